#pragma once

#include "interface_kit/look/HalvexHitboxLNF.h"
#include "interface_kit/widgets/BarButton.h"
#include "interface_kit/widgets/HalvexPanelToggleHitboxButton.h"
#include "interface_kit/widgets/InfoPanel.h"
#include "processor/VyrAudioProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ButtonFlash;

// The info panel (manual, website, shortcut setting), the hitbox over the
// logo that opens it, and the rule that a click anywhere outside closes it.
class InfoPanelView : public juce::Button::Listener
{
public:
    struct Host
    {
        virtual ~Host() = default;
        virtual bool isClosing() const = 0;
        virtual int modalCount() const = 0;
        virtual void applyBypassDimming() = 0;
        virtual void restackLayers() = 0;
    };

    InfoPanelView(VyrAudioProcessor& processor, juce::Component& window, Host& host,
                  ButtonFlash& flash);
    ~InfoPanelView() override;

    InfoPanel& panel() { return infoPanel; }
    HalvexPanelToggleHitboxButton& infoHitbox() { return hitbox; }
    BarButton& manualButton() { return manual; }
    BarButton& websiteButton() { return website; }
    BarButton& shortcutsButton() { return shortcuts; }
    bool shortcutsShownOn() const { return shortcuts.getToggleState(); }
    juce::MouseListener& globalMouseCloser() { return mouseCloser; }
    bool globalMouseCloserActive() const { return closerActive; }

    void buttonClicked(juce::Button* button) override;
    void layOut();
    void toggleInfoPanel();
    void updateShortcutsButton();
    bool isOutsideInfoPanel(juce::Point<int> screenPoint) const;
    void setGlobalMouseCloserActive(bool active);
    // A click on the window or anywhere else; true when it posted a close.
    bool handleOutsideClick(const juce::MouseEvent& event);
    // The rule at a given time.
    bool handleOutsideClick(const juce::MouseEvent& event, juce::uint32 nowMs);

    // The window is going: without the components when this thread may not
    // touch them.
    void detachCallbacks(bool mayTouchComponents);
    void releaseLookAndFeel();

private:
    class HalvexGlobalMouseCloser : public juce::MouseListener
    {
    public:
        HalvexGlobalMouseCloser(juce::Component& window, InfoPanelView& owner);
        void mouseDown(const juce::MouseEvent& event) override;

    private:
        juce::Component::SafePointer<juce::Component> window;
        InfoPanelView& owner;
    };

    struct OutsideClick
    {
        juce::uint32 timeMs = 0;
        juce::Point<int> point;
        bool valid = false;
    };

    void asyncCloseInfoPanel();

    VyrAudioProcessor& processor;
    juce::Component& window;
    Host& host;
    ButtonFlash& buttonFlash;
    std::unique_ptr<HalvexHitboxLNF> hitboxLookAndFeel;
    InfoPanel infoPanel;
    HalvexPanelToggleHitboxButton hitbox{"halvexPanelToggleHitbox"};
    BarButton manual, website, shortcuts;
    HalvexGlobalMouseCloser mouseCloser{window, *this};
    OutsideClick lastOutsideClick;
    bool closerActive = false;
    juce::ComponentAnimator animator;

    JUCE_DECLARE_NON_COPYABLE(InfoPanelView)
};
