// The results of a run after its animation: the questions that lead on, the menu of the
// four graphs against time, one graph, and the table of numbers at eleven instants.
#pragma once

#include <string>

namespace manipulator {

// The menu of graphs until its last entry; its strings built on opening, released on
// closing.
void show_graph_menu();
// The graph of result k (0 to 3: omega1z, omega2z, omega3z, v_C) over the run's time,
// until a key.
void plot_result_graph(int k);
// The table of the run until a key.
void show_numeric_table();

// A table cell: zero as "0.0  ", a printed value longer than 7 characters (or one that is
// not a finite number) as seven asterisks.
std::string format_table_cell(double value, const char* format);

// The texts of result k's graph: its name with the guide letter of v_C, the axis title,
// the caption and the entry of the graph menu.
struct GraphTexts {
    std::string title, caption, entry;
    int caption_half_width = 0;
};
GraphTexts graph_texts(int k);

} // namespace manipulator
