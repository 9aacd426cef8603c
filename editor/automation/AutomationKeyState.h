#pragma once

namespace hvxAaxAutomation
{
// The live keyboard and mouse state the automation click is read from,
// independent of which event is being delivered.
struct KeyState
{
    bool ctrl = false;
    bool windowsKey = false;
    bool shift = false;
    bool alt = false;
    bool leftButton = false;
    bool rightButton = false;
    bool middleButton = false;
};

class KeyStateReader
{
public:
    virtual ~KeyStateReader() = default;
    virtual KeyState read() const = 0;
};

// The platform's reader unless another one was installed.
KeyState readKeyState();

// Installs a reader in place of the platform's; nullptr restores it. The
// caller keeps the reader alive while it is installed.
void setKeyStateReader(const KeyStateReader* reader) noexcept;

// Non-zero while the host's automation click (Ctrl and a Windows key, no
// Shift, no right or middle button) is held: 2 with Alt, 1 without.
int automationClickModifiers();
} // namespace hvxAaxAutomation
