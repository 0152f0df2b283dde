// The comparison screen of the individual assignment: the data as the student typed them
// and the system's answers, to be compared with the results found by hand.
#pragma once

#include "assignment/solver.hpp" // the header and the answers' labels
#include "ui/panels.hpp"

namespace assignment {

// Where the comparison screen prints, relative to the panel's origin.
struct ComparisonPositions {
    int header_x, header_y;   // the header line; the data line stands 16 pixels lower
    int answers_x, answers_y; // the answers' line
};

// Fills the panel of the comparison screen, given its height h and the header's width w.
ComparisonPositions build_comparison_panel(ui::Panel& panel, int h, int w);

// The whole comparison screen for the current data: the plaque with the panel, the header,
// the data line and the answers.
void show_comparison();

} // namespace assignment
