// The texts of the help subsystem.
#pragma once

#include <array>
#include <span>

namespace ui {

struct HelpTopic {
    const char* entry;                  // the topic's entry in the help menu
    std::span<const char* const> lines; // the page, one printed line each
    int text_x, text_y;                 // where the first line starts
    int y2;                             // the bottom of the page's box
};

extern const std::array<HelpTopic, 9> HELP_TOPICS;

} // namespace ui
