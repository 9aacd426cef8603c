/*
 * Tells whether the automation click is being held, from live key and mouse state. readKeyState
 * asks the installed reader or, while none is installed, the platform's, and
 * automationClickModifiers turns that reading into 0, 1 or 2. The installed reader is a bare,
 * non-owning pointer shared through an atomic.
 */
#include "editor/automation/AutomationKeyState.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

#if JUCE_WINDOWS
#include <windows.h>
#endif

namespace hvxAaxAutomation
{
namespace
{
#if JUCE_WINDOWS
bool isKeyDown(int virtualKey)
{
    // The result is a signed 16-bit value whose top bit means the key is down now, so a held key
    // reads as negative.
    return GetAsyncKeyState(virtualKey) < 0;
}

class PlatformKeyStateReader final : public KeyStateReader
{
public:
    KeyState read() const override
    {
        KeyState state;
        state.ctrl = isKeyDown(VK_CONTROL);
        state.windowsKey = isKeyDown(VK_LWIN) || isKeyDown(VK_RWIN);
        state.shift = isKeyDown(VK_SHIFT);
        state.alt = isKeyDown(VK_MENU);
        state.leftButton = isKeyDown(VK_LBUTTON);
        state.rightButton = isKeyDown(VK_RBUTTON);
        state.middleButton = isKeyDown(VK_MBUTTON);
        return state;
    }
};
#else
// Hosts here have no Windows key gesture, so the key always reads as up and
// the shield never catches a click.
class PlatformKeyStateReader final : public KeyStateReader
{
public:
    KeyState read() const override
    {
        const auto mods = juce::ModifierKeys::getCurrentModifiersRealtime();
        KeyState state;
        state.ctrl = mods.isCtrlDown();
        state.windowsKey = false;
        state.shift = mods.isShiftDown();
        state.alt = mods.isAltDown();
        state.leftButton = mods.isLeftButtonDown();
        state.rightButton = mods.isRightButtonDown();
        state.middleButton = mods.isMiddleButtonDown();
        return state;
    }
};
#endif

const PlatformKeyStateReader platformReader;
std::atomic<const KeyStateReader*> installedReader{nullptr};
} // namespace

KeyState readKeyState()
{
    // Acquire pairs with the release in setKeyStateReader, so a thread that sees the pointer also
    // sees what was written to the reader before it was installed.
    const auto* reader = installedReader.load(std::memory_order_acquire);
    return reader != nullptr ? reader->read() : platformReader.read();
}

void setKeyStateReader(const KeyStateReader* reader) noexcept
{
    installedReader.store(reader, std::memory_order_release);
}

int automationClickModifiers()
{
    const auto keys = readKeyState();
    // Ctrl, Windows and Alt together give 2; adding Shift gives 0.
    if (!keys.ctrl || !keys.windowsKey || keys.shift || keys.rightButton || keys.middleButton)
        return 0;
    return keys.alt ? 2 : 1;
}
} // namespace hvxAaxAutomation
