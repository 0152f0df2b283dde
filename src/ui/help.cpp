#include "ui/help.hpp"

namespace ui {

// The help pages come with the main menus; until then F1 returns at once.
void open_help() {}

} // namespace ui
