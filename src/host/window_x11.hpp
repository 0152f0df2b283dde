// What the window front end needs to know of the X display beneath SDL, kept apart
// because the X headers define names (None, Bool, Status) that clash with ours.
#pragma once

struct SDL_Window;

namespace platform {

// Whether a window manager takes care of the window: without one (a bare X server) a
// request for full screen goes unanswered and the window must cover the display itself.
// True on other video systems, where the compositor always does it.
bool window_manager_present(SDL_Window* window);

} // namespace platform
