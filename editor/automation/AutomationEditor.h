#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// Automation clicks of AAX hosts: Ctrl + Windows (+ Alt) on a control asks the
// host to act on the automation of the control's parameter. A transparent
// shield over the editor catches exactly those clicks on bound controls and
// tells the framework's client which parameter was hit.
namespace hvxAaxAutomation
{
// Holds, on a control, the index of the processor parameter it controls.
extern const juce::Identifier parameterPropertyId;

// For a component that covers several parameters.
class ParameterHitTest
{
public:
    virtual ~ParameterHitTest() = default;
    // Index at a point in the component's own coordinates, -1 for none.
    virtual int getParameterIndexAt(juce::Point<int> point) = 0;
};

// Marks a control with its parameter's index, only under the AAX client and
// only for automatable parameters of the tree.
void setParameterProperty(juce::Component& component, juce::AudioProcessorValueTreeState& tree,
                          const juce::String& parameterId);

class Editor : public juce::AudioProcessorEditor
{
public:
    explicit Editor(juce::AudioProcessor& processor);
    ~Editor() override;

    int getControlParameterIndex(juce::Component& component) override;

    class GestureShield : public juce::Component, public juce::ComponentListener
    {
    public:
        explicit GestureShield(Editor& owner);
        ~GestureShield() override;

        void mouseDown(const juce::MouseEvent& event) override;
        void mouseDrag(const juce::MouseEvent&) override {}
        void mouseUp(const juce::MouseEvent&) override {}
        void mouseDoubleClick(const juce::MouseEvent&) override {}
        bool hitTest(int x, int y) override;

        void componentMovedOrResized(juce::Component& component, bool wasMoved,
                                     bool wasResized) override;
        void componentChildrenChanged(juce::Component& component) override;

        struct SearchResult
        {
            bool found = false;
            int index = -1;
        };
        SearchResult findParameterAt(juce::Point<int> point);

        int getLastParameterIndex() const noexcept { return lastParameterIndex; }

        // Stops following the editor; safe to call more than once.
        void stopListening();

    private:
        int lastParameterIndex = -1;
        Editor* editor = nullptr;
        bool searchInProgress = false;
        bool raiseInProgress = false;
        bool listening = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(GestureShield)
    };

    GestureShield* getGestureShield() const noexcept { return gestureShield.get(); }

protected:
    // Removes and deletes the shield. A derived editor calls it before its own
    // children go, so their removal no longer raises a shield over a
    // half-destroyed editor.
    void releaseGestureShield();

private:
    std::unique_ptr<GestureShield> gestureShield;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Editor)
};
} // namespace hvxAaxAutomation
