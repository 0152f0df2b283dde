// The shared dialog settings are declared with the other shared settings; the main loop
// gives them their start values.
#pragma once

#include "ui/settings.hpp"

namespace app {

// Start values of the dialog settings (and of the dialog state of the other subsystems).
void init_dialog_settings();

} // namespace app
