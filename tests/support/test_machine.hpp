// A machine for unit tests: a host that has a screen and no keys, and graphics started on
// the chosen card, as the start of the program leaves them.
#pragma once

#include "machine/cards.hpp"
#include "machine/graphics.hpp"
#include "platform/host.hpp"

namespace test_support {

inline void install_test_host() {
    platform::Host h = platform::picture_host();
    h.clock_seconds = [] { return 1000.0; };
    platform::install_host(h);
}

// Starts the graphics library on EGA (mode 1) or Hercules (mode 0) with cleared pages.
inline void start_test_graphics(bool hercules) {
    install_test_host();
    bgi::closegraph();
    bgi::set_detected_adapter(hercules);
    int driver = 0, mode = 0;
    bgi::detectgraph(&driver, &mode);
    bgi::registerfarbgidriver(hercules ? &bgi::Herc_driver_far : &bgi::EGAVGA_driver_far);
    bgi::initgraph(&driver, &mode, "");
    bgi::graphresult();
}

} // namespace test_support
