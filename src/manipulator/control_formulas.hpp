// The formula menu of the manipulator task: the four control formulas typed, corrected
// and finally joined into one program (control_program.hpp).
#pragma once

#include "ui/panels.hpp"

#include <string>

namespace manipulator {

// Items of the menu: 1..3 the entries, 5..8 the lines of formulas 1..4, 9 the instruction.
inline constexpr int MENU_NEXT = 1, MENU_CORRECT = 2, MENU_FINISH = 3;
inline constexpr int FORMULA_LINE_OFFSET = 4; // formula s is shown in item s + 4

enum class PromptKind { First, Correction };

// The instruction of the menu for the guide letter of the result variable v_C.
std::string formula_instruction(char guide_letter);
// The menu line of formula slot s (1..4): its number, and its text when it is filled.
std::string formula_menu_line(int s);

// One entry of formula s (1..4) with the starting text; the slot is empty when it starts.
void enter_formula(ui::Panel& menu, int s, const char* text, PromptKind kind);

// The message for a parser result code in its box across the top of the screen; the area
// under it is saved in slot.
void show_formula_error(int code, const char* name, ui::SavedArea& slot);
// Puts back what show_formula_error covered.
void close_formula_error(const ui::SavedArea& slot);

} // namespace manipulator
