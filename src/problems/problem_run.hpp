// The problem run: a greeting, one textbook problem drawn at random (its page, its
// animation, its questions) and a farewell.
#pragma once

#include "problems/catalogue.hpp"

namespace problems {

// The whole problem run; the value slots 2..9 are the same afterwards.
void run_textbook_problem();
// One problem of the catalogue (1..PROBLEM_COUNT), from its page to its questions.
void run_problem(int p);

// "Press any key" in a box at y, until a key is pressed.
void show_press_any_key(int y);
// The box's height.
inline constexpr int PRESS_ANY_KEY_HEIGHT = 33;
// Where a row's "press any key" box stands over its starting picture: at the row's y
// where it keeps below the drawing areas, else in the middle of the text strip under the
// panels, so that it covers nothing of the figure.
int key_box_row(const ProblemEntry& entry);
// The notice that the questions are about the left (or the right) panel.
void show_panel_notice(bool left);
// The animation of a catalogue row on the alternating display pages.
void run_animation_page(const ProblemEntry& entry);

// The value slots a problem run keeps for the manipulator task.
inline constexpr int SAVED_FIRST_SLOT = 2, SAVED_LAST_SLOT = 9;

} // namespace problems
