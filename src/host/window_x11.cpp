#include "host/window_x11.hpp"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11) && defined(TAVRO_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace platform {

#if defined(SDL_VIDEO_DRIVER_X11) && defined(TAVRO_X11)

namespace {

int ignore_error(Display*, XErrorEvent*) {
    return 0;
}

// The window named by the property check of window w, or 0.
Window checked_window(Display* display, Window w, Atom check) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Window found = 0;
    if (XGetWindowProperty(display, w, check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                           &after, &data) == Success &&
        type == XA_WINDOW && format == 32 && count == 1 && data)
        found = *reinterpret_cast<Window*>(data);
    if (data) XFree(data);
    return found;
}

} // namespace

// A window manager of the desktop standards announces itself by a window named in the
// root's _NET_SUPPORTING_WM_CHECK that names itself again; a manager that has gone leaves
// a stale name behind, whose check fails.
bool window_manager_present(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    Display* display = info.info.x11.display;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    const Window child = checked_window(display, DefaultRootWindow(display), check);
    if (child == 0) return false;
    XSync(display, False);
    auto* previous = XSetErrorHandler(ignore_error);
    const Window again = checked_window(display, child, check);
    XSync(display, False);
    XSetErrorHandler(previous);
    return again == child;
}

#else

bool window_manager_present(SDL_Window*) {
    return true;
}

#endif

} // namespace platform
