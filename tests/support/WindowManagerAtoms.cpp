// Creates on the X server the atoms that a window manager would create. On a
// bare X server (no window manager) they are missing, and the framework's
// windows then fail on their first property change.

#include <X11/Xlib.h>

#include <cstdlib>

namespace
{
// Left open for the life of the process: an X server resets, forgetting every
// atom, when its last client disconnects. Held here, the connection stays
// reachable, so the leak checker does not report it.
Display* atomsConnection = nullptr;
} // namespace

void createWindowManagerAtoms()
{
    if (std::getenv("DISPLAY") == nullptr || atomsConnection != nullptr)
        return;
    atomsConnection = XOpenDisplay(nullptr);
    if (auto* display = atomsConnection)
    {
        static const char* names[] = {"WM_PROTOCOLS",
                                      "WM_TAKE_FOCUS",
                                      "WM_DELETE_WINDOW",
                                      "WM_CHANGE_STATE",
                                      "WM_STATE",
                                      "_NET_WM_PING",
                                      "_NET_WM_WINDOW_TYPE",
                                      "_NET_WM_WINDOW_TYPE_NORMAL",
                                      "_NET_WM_WINDOW_TYPE_COMBO",
                                      "_KDE_NET_WM_WINDOW_TYPE_OVERRIDE",
                                      "_NET_WM_STATE",
                                      "_NET_WM_STATE_HIDDEN",
                                      "_NET_WM_STATE_FULLSCREEN",
                                      "_NET_WM_STATE_MAXIMIZED_HORZ",
                                      "_NET_WM_STATE_MAXIMIZED_VERT",
                                      "_NET_WM_ALLOWED_ACTIONS",
                                      "_NET_ACTIVE_WINDOW",
                                      "_NET_FRAME_EXTENTS",
                                      "_NET_WM_ICON",
                                      "_NET_WM_MOVERESIZE",
                                      "_NET_WM_PID",
                                      "_NET_WM_USER_TIME",
                                      "_NET_WORKAREA",
                                      "_MOTIF_WM_HINTS",
                                      "_WIN_HINTS",
                                      "KWM_WIN_DECORATION",
                                      "_XEMBED",
                                      "_XEMBED_INFO"};
        for (auto* name : names)
            XInternAtom(display, name, False);
        XSync(display, False);
    }
}
