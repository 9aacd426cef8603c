/*
 * Routes AAX automation clicks to the parameter under the mouse. Controls carry a parameter index
 * as a component property, and an editor running under AAX owns a transparent child that covers
 * it. While the click's keys and the left button are held, that shield's hit test searches the
 * components beneath it and claims the click on a match; its mouse-down then stores the index,
 * which getControlParameterIndex returns for the shield. The shield listens to the editor to keep
 * its size and its place in front.
 */
#include "editor/automation/AutomationEditor.h"

#include "editor/automation/AutomationKeyState.h"

namespace hvxAaxAutomation
{
const juce::Identifier parameterPropertyId{"hvxAaxAutomationParameter"};

namespace
{
bool runsUnderAax(const juce::AudioProcessor& processor)
{
    return processor.wrapperType == juce::AudioProcessor::wrapperType_AAX;
}

bool isInsideTextEditor(juce::Component* component, juce::Component* stopAt)
{
    for (auto* c = component; c != nullptr && c != stopAt; c = c->getParentComponent())
        if (dynamic_cast<juce::TextEditor*>(c) != nullptr)
            return true;
    return false;
}

bool isAutomatableIndex(juce::AudioProcessor& processor, int index)
{
    const auto& list = processor.getParameters();
    return index >= 0 && index < list.size() && list[index] != nullptr &&
           list[index]->isAutomatable();
}
} // namespace

void setParameterProperty(juce::Component& component, juce::AudioProcessorValueTreeState& tree,
                          const juce::String& parameterId)
{
    if (!runsUnderAax(tree.processor))
        return;

    // Cleared first, so rebinding a control to an unknown or non-automatable parameter leaves no
    // old index behind.
    component.getProperties().remove(parameterPropertyId);
    if (auto* parameter = tree.getParameter(parameterId);
        parameter != nullptr && parameter->isAutomatable())
        component.getProperties().set(parameterPropertyId, parameter->getParameterIndex());
}

Editor::Editor(juce::AudioProcessor& p) : juce::AudioProcessorEditor(p)
{
    if (runsUnderAax(p))
        gestureShield = std::make_unique<GestureShield>(*this);
}

Editor::~Editor()
{
    releaseGestureShield();
}

void Editor::releaseGestureShield()
{
    if (gestureShield == nullptr)
        return;
    // Listening ends first because removing the shield changes the editor's children, which would
    // call back and raise the shield during its own removal.
    gestureShield->stopListening();
    removeChildComponent(gestureShield.get());
    gestureShield.reset();
}

int Editor::getControlParameterIndex(juce::Component& component)
{
    if (gestureShield != nullptr && &component == gestureShield.get())
        return gestureShield->getLastParameterIndex();
    return -1;
}

Editor::GestureShield::GestureShield(Editor& owner) : editor(&owner)
{
    setMouseClickGrabsKeyboardFocus(false);
    setWantsKeyboardFocus(false);
    setAccessible(false);
    setInterceptsMouseClicks(true, false);
    setVisible(true);
    owner.addChildComponent(this);
    toFront(false);
    setBounds(owner.getLocalBounds());
    // Registered last, so the shield's own insertion, raise and sizing don't call back into it.
    owner.addComponentListener(this);
    listening = true;
}

Editor::GestureShield::~GestureShield()
{
    stopListening();
}

void Editor::GestureShield::stopListening()
{
    if (listening && editor != nullptr)
        editor->removeComponentListener(this);
    listening = false;
}

bool Editor::GestureShield::hitTest(int x, int y)
{
    // The search flag makes the shield transparent to its own search; without it getComponentAt
    // would land here again and recurse.
    if (searchInProgress || !readKeyState().leftButton || automationClickModifiers() == 0 ||
        juce::Component::getCurrentlyModalComponent() != nullptr)
        return false;
    return findParameterAt({x, y}).found;
}

void Editor::GestureShield::mouseDown(const juce::MouseEvent& event)
{
    // Reset first, so a rejected click can't report the previous control's parameter.
    lastParameterIndex = -1;
    const auto& mods = event.mods;
    if (automationClickModifiers() == 0 || !mods.isLeftButtonDown() || mods.isRightButtonDown() ||
        mods.isMiddleButtonDown())
        return;

    const auto result = findParameterAt(event.getPosition());
    lastParameterIndex = result.found ? result.index : -1;
}

Editor::GestureShield::SearchResult Editor::GestureShield::findParameterAt(juce::Point<int> point)
{
    const juce::ScopedValueSetter<bool> looking(searchInProgress, true);

    SearchResult result;
    if (editor == nullptr)
        return result;

    const auto inEditor = editor->getLocalPoint(this, point);
    auto* hit = editor->getComponentAt(inEditor);
    // Empty background and text fields count as no match, so those clicks pass through to what
    // lies below.
    if (hit == nullptr || hit == editor || isInsideTextEditor(hit, editor))
        return result;

    // The nearest marked component wins, so a click on a plain child of a bound control finds that
    // control's parameter. A disabled component ends the search unmatched.
    for (auto* c = hit; c != nullptr && c != editor; c = c->getParentComponent())
    {
        if (!c->isEnabled())
            return result;

        if (auto* tester = dynamic_cast<ParameterHitTest*>(c))
        {
            result.found = true;
            result.index = tester->getParameterIndexAt(c->getLocalPoint(editor, inEditor));
            break;
        }

        if (const auto* value = c->getProperties().getVarPointer(parameterPropertyId))
        {
            result.found = true;
            result.index = static_cast<int>(*value);
            break;
        }
    }

    // Only the index is dropped: found stays true, so the shield still takes the click but reports
    // no parameter. With 10 parameters, an index of 12 becomes -1.
    if (result.found && !isAutomatableIndex(editor->processor, result.index))
        result.index = -1;
    return result;
}

void Editor::GestureShield::componentMovedOrResized(juce::Component& component, bool, bool)
{
    setBounds(0, 0, component.getWidth(), component.getHeight());
}

void Editor::GestureShield::componentChildrenChanged(juce::Component&)
{
    // toFront can reorder the children and call back here; the flag stops that nested call.
    if (raiseInProgress)
        return;
    const juce::ScopedValueSetter<bool> raising(raiseInProgress, true);
    toFront(false);
}
} // namespace hvxAaxAutomation
