// The browser front end (built with Emscripten only): the screen of the machine on the
// page's canvas, the keyboard from the page's key presses, the speaker as a square wave of
// the page's audio, files in the browser's persistent storage. The page itself
// (web/page.js) does what only a page can do; this side holds the keys and the picture.
#pragma once

#include "platform/host.hpp"

namespace platform {

// The host record of the browser front end, ready for install_host.
Host web_host();

} // namespace platform
