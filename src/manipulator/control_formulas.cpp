/*
 * Lets the user type, correct and finish the four control formulas of a task from a full-screen
 * menu. Each entry is parsed against the shared variable table, confirmed, and stored in its slot
 * of control_formulas together with its code and its own copy of its constants. The defined flags
 * in task::task_variables carry the order rule between slots: while one formula is entered, the
 * targets of the filled slots after it are hidden from the parser. Finishing joins the slots into
 * the caller's ControlProgram, or sets ui::task_aborted and builds nothing if a slot is still
 * empty.
 */
#include "manipulator/control_formulas.hpp"

#include "formula/parse_messages.hpp"
#include "formula/parser.hpp"
#include "machine/graphics.hpp"
#include "manipulator/control_program.hpp"
#include "manipulator/params.hpp"
#include "manipulator/task.hpp"
#include "manipulator/variant_layout.hpp"
#include "platform/scoped_value.hpp"
#include "text/boxes.hpp"
#include "text/catalogue.hpp"
#include "text/heap_text.hpp"
#include "text/markup.hpp"
#include "text/strings.hpp"
#include "ui/data_form.hpp"
#include "ui/help.hpp"
#include "ui/keyboard.hpp"
#include "ui/menu_loop.hpp"
#include "ui/settings.hpp"
#include "video/frames.hpp"

#include <array>

namespace manipulator {

using namespace text::literals;

namespace {

// ---- Texts --------------------------------------------------------------------------

constexpr const char* ENTRY_TEXTS[3] = {
    "^bВ^Dвод очередной формулы"_cp,
    "^bИ^Dсправление ранее введенной формулы"_cp,
    "^bЗ^Dавершение ввода формул"_cp,
};
constexpr const char* LINE_NUMBERS[4] = {"^b1. ^D", "^b2. ^D", "^b3. ^D", "^b4. ^D"};
// The instruction, around the guide letter of v_C.
constexpr const char* INSTRUCTION_HEAD =
    "\tВведите формулы^9для вычисления^13^b#w#<1z#=^D^1,^11^b#w#<2z#=^D^1,^11^b#w#<3z#=^D^1,"
    "^10^bv#<C"_cp;
constexpr const char* INSTRUCTION_TAIL =
    "#=^D^1,\nзаписав их в нужном^7порядке. В правой части формулы могут\nфигурировать "
    "переменные^9^br#<1#=^D, ^br#<2#=^D, ^br#<3#=^D,^9^b#f#<1#=^D,^9^b#f#<2#=^D,^9^b#f#<3#=^D, "
    "^bv#<Mx#=^D, ^bv#<My#=^D,\nа также^9пе^1ре^1ме^1н^1н^1ые,^9уже определе^1н^1н^1ые "
    "Ва^1м^1и^9в п^1редыду^1щих\nформулах.\n\tПример правильной записи формулы:\n^96^b#w#<1z#"
    "==(v#<Mx#=cos#f#<2#=+v#<My#=sin#f#<2#=)/2r#<1#=sin(#f#<2#=-#f#<1#=)"_cp;
constexpr const char* ALL_ENTERED = "Вы же все формулы уже ввели^2!  Выберите другой пункт меню"_cp;
constexpr const char* FIRST_PROMPT = "Введите формулу^2:"_cp;
constexpr const char* CORRECTION_PROMPT = "Исправьте формулу^2:"_cp;
constexpr const char* CHOOSER_TITLE = "Выберите номер исправляемой формулы^2:"_cp;
constexpr const char* CHOOSER_NUMBERS[4] = {"1.", "2.", "3.", "4."};

// ---- Geometry -----------------------------------------------------------------------

constexpr int MENU_X = 0, MENU_Y = 5;
// Item 0 is the upper part, 1 to 3 are the selectable entries, 4 is the lower part and 9 the
// instruction. The formula lines, at s + FORMULA_LINE_OFFSET, must stay clear of these numbers and
// below MENU_ITEMS.
constexpr int MENU_ITEMS = 10, MENU_ENTRIES = 3, INSTRUCTION_ITEM = 9, LOWER_PART_ITEM = 4;
constexpr int ERROR_TOP = 50, ERROR_BOTTOM = 85, ERROR_TEXT_X = 40, ERROR_TEXT_Y = 57;
constexpr int CHOOSER_X = 160, CHOOSER_Y = 140, CHOOSER_HEIGHT = 81;
constexpr int SLOT_COUNT = 4;

int prompt_top() {
    return ui::display.centre_y - 39;
}

// ---- Panels -------------------------------------------------------------------------

void style(ui::PanelItem& item, int frame_style, int text_colour) {
    item.frame_style = static_cast<uint8_t>(frame_style);
    item.text_colour = static_cast<uint8_t>(text_colour);
    item.fill_colours = static_cast<uint8_t>(ui::display.panel_colour);
    item.frame_colour = 0;
}

// Each box's text line is centred in its 21-row box; the instruction's seven lines in
// theirs.
void build_formula_menu(ui::Panel& p, char guide_letter) {
    // Coordinates here are relative to the panel, which edit_control_formulas draws at MENU_X,
    // MENU_Y.
    const int max_x = ui::display.max_x;
    ui::create_panel(p, MENU_ENTRIES, MENU_ITEMS);
    ui::use_menu_highlight(p);
    ui::set_panel_item(p, 0, {0, 0, max_x, 230}, 79, 0);
    style(p.items[0], 7, 0);
    ui::set_panel_item(p, INSTRUCTION_ITEM, {59, 12, max_x - 59, 125}, 90, 18);
    style(p.items[INSTRUCTION_ITEM], 0, 0);
    p.items[INSTRUCTION_ITEM].text = text::dup_text(formula_instruction(guide_letter).c_str());
    for (int k = 1; k <= MENU_ENTRIES; ++k) {
        // The entries stand at y = 135, 165 and 195, 30 rows apart, so 9 rows separate one 21-row
        // box from the next.
        const int y = 135 + 30 * (k - 1);
        ui::set_panel_item(p, k, {160, y, max_x - 160, y + 21}, 180, y);
        style(p.items[static_cast<size_t>(k)], 8, 0);
        p.items[static_cast<size_t>(k)].text = text::dup_text(text::tr(ENTRY_TEXTS[k - 1]));
        // Items count from 1 because 0 is the background, while the navigation tables count from
        // 0; their values are item numbers again.
        const auto i = static_cast<size_t>(k - 1); // Up and Down go round, Left and Right stay
        p.nav_up[i] = static_cast<int8_t>(k == 1 ? MENU_ENTRIES : k - 1);
        p.nav_down[i] = static_cast<int8_t>(k == MENU_ENTRIES ? 1 : k + 1);
        p.nav_left[i] = p.nav_right[i] = static_cast<int8_t>(k);
    }
    ui::set_panel_item(p, LOWER_PART_ITEM, {0, 231, max_x, 339}, 79, 231);
    style(p.items[LOWER_PART_ITEM], 7, 0);
    for (int s = 1; s <= SLOT_COUNT; ++s) {
        // The lines start at y = 237, 260, 283 and 306; the last ends at 327, inside the lower
        // part that reaches to 339.
        const int y = 237 + 23 * (s - 1), item = s + FORMULA_LINE_OFFSET;
        ui::set_panel_item(p, item, {60, y, max_x - 60, y + 21}, 78, y);
        style(p.items[static_cast<size_t>(item)], 0, 0);
        p.items[static_cast<size_t>(item)].text = text::dup_text(formula_menu_line(s).c_str());
    }
}

// The chooser of the formula to correct, over the menu's entries: as wide as they are, or
// as its title needs, centred on them.
int choose_formula_number() {
    const char* const chooser_title = text::tr(CHOOSER_TITLE);
    const int title = text::text_width(chooser_title);
    int w = ui::display.max_x - 2 * CHOOSER_X, x = CHOOSER_X;
    // The title needs 30 pixels of margin on each side. With max_x = 639 the entries are 319 wide;
    // a title of 300 pixels needs 360, so x moves left by 41 / 2 = 20 to 140 and the box stays
    // centred.
    if (title + 60 > w) {
        x -= (title + 60 - w) / 2;
        w = title + 60;
    }
    ui::Panel p;
    ui::create_panel(p, SLOT_COUNT, SLOT_COUNT + 1);
    ui::use_menu_highlight(p);
    ui::set_panel_item(p, 0, {0, 0, w, CHOOSER_HEIGHT}, 30, 9);
    style(p.items[0], 7, 0);
    p.items[0].text = text::dup_text(chooser_title);
    for (int k = 1; k <= SLOT_COUNT; ++k) {
        // The three gaps share what is left of the width after the margins and the four 32-pixel
        // boxes. For w = 319 the step is 131 / 3 + 32 = 75, which puts the boxes at 28, 103, 178
        // and 253.
        const int bx = 28 + (k - 1) * ((w - 188) / 3 + 32);
        ui::set_panel_item(p, k, {bx, 39, bx + 32, 62}, bx + 11, 39);
        style(p.items[static_cast<size_t>(k)], 8, 1);
        p.items[static_cast<size_t>(k)].text = text::dup_text(CHOOSER_NUMBERS[k - 1]);
        const auto i = static_cast<size_t>(k - 1); // Left and Right go round
        p.nav_left[i] = static_cast<int8_t>(k == 1 ? SLOT_COUNT : k - 1);
        p.nav_right[i] = static_cast<int8_t>(k == SLOT_COUNT ? 1 : k + 1);
        p.nav_up[i] = p.nav_down[i] = static_cast<int8_t>(k);
    }
    ui::SavedArea under;
    ui::open_panel(p, x, CHOOSER_Y, under);
    int n = 0;
    ui::run_menu(p, ui::MenuLight::Accent, [&](int choice) {
        n = choice;
        // Returning false keeps the chooser open for a choice below 1. The number goes straight to
        // slot_of, which needs at least 1.
        return choice >= 1;
    });
    const ui::Box b = ui::clamp_to_screen({x, CHOOSER_Y, x + w, CHOOSER_Y + CHOOSER_HEIGHT});
    ui::close_popup(b.x1, b.y1, under);
    ui::release_panel(p);
    return n;
}

// ---- Formula slots ------------------------------------------------------------------

ControlFormula& slot_of(int s) {
    // Slots are numbered from 1 as on the screen, the array from 0. There is no range check: s
    // must be 1 to SLOT_COUNT.
    return control_formulas[static_cast<size_t>(s - 1)];
}

// Switches only the flag by which the parser knows a variable as usable; its number in task_values
// stays as it is. An index outside the table is ignored.
void set_defined(int variable, bool defined) {
    if (variable < 0 || variable >= task::TASK_VARIABLES) return;
    uint8_t& flags = task::task_variables[static_cast<size_t>(variable)].flags;
    flags = defined ? (flags | formula::VARIABLE_DEFINED)
                    : static_cast<uint8_t>(flags & ~formula::VARIABLE_DEFINED);
}

// The targets of the filled slots after s: undefined while s is entered, so that formula
// s reads only the inputs and the results of the formulas before it.
void mark_later_targets(int s, bool defined) {
    for (int k = s + 1; k <= SLOT_COUNT; ++k) {
        // The first element of a formula's code is the index of the variable it assigns to. When
        // slot 2 is corrected with all four filled, this hides the targets of 3 and 4 but leaves
        // that of 1 readable.
        const ControlFormula& f = slot_of(k);
        if (!f.empty && f.code) set_defined(f.code[0], defined);
    }
}

// Slot s loses its formula: its target has no value any more, its line is the number.
void empty_slot(ui::Panel& menu, int s) {
    ControlFormula& f = slot_of(s);
    if (f.empty) return;
    // The target has to be read from the code before empty_formula clears the slot.
    if (f.code) set_defined(f.code[0], false);
    empty_formula(f);
    const int item = s + FORMULA_LINE_OFFSET;
    menu.items[static_cast<size_t>(item)].text = text::dup_text(formula_menu_line(s).c_str());
    ui::redraw_panel_item(menu, item);
}

int first_empty_slot() {
    for (int s = 1; s <= SLOT_COUNT; ++s)
        if (slot_of(s).empty) return s;
    // No slot has the number 0, so it can mean that all are filled.
    return 0;
}

// A message box in the prompt's row until a key, help allowed meanwhile.
void tell_all_entered() {
    const int top = prompt_top();
    const char* const message = text::tr(ALL_ENTERED);
    const int left = ui::display.centre_x - text::text_width(message) / 2 - 20;
    ui::SavedArea under;
    ui::open_popup({left, top, ui::display.max_x - left, top + 35}, {left + 20, top + 8}, message,
                   ui::MESSAGE_STYLE, under);
    ui::read_key_with_help();
    const ui::Box b = ui::clamp_to_screen({left, top, ui::display.max_x - left, top + 35});
    ui::close_popup(b.x1, b.y1, under);
}

// Takes the slots in order, so the first gap is filled before any later one.
void next_formula(ui::Panel& menu) {
    const int s = first_empty_slot();
    if (s == 0) {
        tell_all_entered();
        return;
    }
    // An empty slot may still hold text from an earlier entry. It is then offered for editing
    // under the correction prompt; otherwise the line starts blank.
    const char* text = slot_of(s).text ? slot_of(s).text.get() : "";
    enter_formula(menu, s, text, *text ? PromptKind::Correction : PromptKind::First);
}

void correct_formula(ui::Panel& menu) {
    const int s = choose_formula_number();
    // Emptying comes first so that the formula being corrected cannot read its own old result. The
    // slot is filled again only by an accepted entry: leaving with Esc keeps it empty.
    empty_slot(menu, s);
    enter_formula(menu, s, slot_of(s).text ? slot_of(s).text.get() : "", PromptKind::Correction);
}

// The finish with all four formulas: the joined program, or a refusal shown until a key
// when it would not fit the value table. True when the menu may close.
bool finish_formulas(ControlProgram& program) {
    // One empty slot is enough to give up the task: the menu closes and the program is left
    // untouched.
    for (int s = 1; s <= SLOT_COUNT; ++s)
        if (slot_of(s).empty) {
            ui::task_aborted = true;
            return true;
        }
    const int result = build_control_program(control_formulas, task::task_values, program);
    if (result == formula::PARSE_OK) return true;
    ui::SavedArea under;
    show_formula_error(result, nullptr, under);
    ui::read_key_with_help();
    close_formula_error(under);
    // The menu goes on, so the user can correct a formula and try to finish again.
    return false;
}

// With a SavedArea the box is opened and the screen beneath it kept. With null it is only drawn
// again over the box already standing; saving at that point would keep the box itself instead of
// the menu beneath.
void draw_prompt_box(const char* prompt, ui::SavedArea* under) {
    const int top = prompt_top(), max_x = ui::display.max_x;
    prompt = text::tr(prompt);
    if (under)
        ui::open_popup({20, top, max_x - 20, top + 66}, {40, top + 4}, prompt, ui::MESSAGE_STYLE,
                       *under);
    else
        text::EligiKampon({20, top, max_x - 20, top + 66}, {40, top + 4}, prompt,
                          ui::MESSAGE_STYLE);
}

// Asks "Вы уверены?" in the confirmation box.
bool confirmed() {
    // Uses the same rows as the error box, so an error still on the screen must be closed before
    // this is called.
    ui::SavedArea under;
    ui::open_popup({ui::confirm_left, ERROR_TOP, ui::confirm_right, ERROR_BOTTOM},
                   {ui::confirm_left + 20, 58}, ui::confirm_text, ui::MESSAGE_STYLE, under);
    const bool yes = ui::ask_yes_no();
    const ui::Box b =
        ui::clamp_to_screen({ui::confirm_left, ERROR_TOP, ui::confirm_right, ERROR_BOTTOM});
    ui::close_popup(b.x1, b.y1, under);
    return yes;
}

} // namespace

std::string formula_instruction(char guide_letter) {
    return std::string(text::tr(INSTRUCTION_HEAD)) + guide_letter + text::tr(INSTRUCTION_TAIL);
}

// An empty slot shows its number alone, even if it still holds text; s must be 1 to 4.
std::string formula_menu_line(int s) {
    const ControlFormula& f = slot_of(s);
    std::string line = LINE_NUMBERS[s - 1];
    if (!f.empty && f.text) line += f.text.get();
    return line;
}

// The name may be null, as it is for a refusal of the whole program. The slot must stay alive
// until close_formula_error gets it back.
void show_formula_error(int code, const char* name, ui::SavedArea& slot) {
    const std::string message = formula::parse_error_text(code, name, formula::FORMULA_NOUN);
    ui::open_popup({20, ERROR_TOP, ui::display.max_x - 20, ERROR_BOTTOM},
                   {ERROR_TEXT_X, ERROR_TEXT_Y}, message.c_str(), ui::MESSAGE_STYLE, slot);
}

void close_formula_error(const ui::SavedArea& slot) {
    // The corner must match the one show_formula_error opens the box at.
    ui::close_popup(20, ERROR_TOP, slot);
}

// Repeats parsing until a formula is confirmed or Esc is pressed. A refused or unconfirmed text
// stays in the editor, so the user goes on from what was typed. Both ways out pass through the
// same ending, which stores the text, redraws the menu line, closes the prompt and gives the later
// targets back.
void enter_formula(ui::Panel& menu, int s, const char* start_text, PromptKind kind) {
    const int top = prompt_top(), max_x = ui::display.max_x;
    mark_later_targets(s, false);
    ui::SavedArea prompt_under, error_under;
    draw_prompt_box(kind == PromptKind::First ? FIRST_PROMPT : CORRECTION_PROMPT, &prompt_under);
    // A working copy, because start_text may point into the slot's own text, which is replaced at
    // the end.
    text::HeapText text = text::dup_text(start_text);
    formula::CompiledCode code;
    int code_length = 0, value_count = task::TASK_VARIABLES;
    bool error_shown = false, accepted = false;
    for (;;) {
        int result = formula::PARSE_HELP;
        text::HeapText error_name;
        for (;;) {
            text::HeapText edited;
            // Constants of a formula are placed after the task variables. Starting the count anew
            // for each parse keeps those of an earlier attempt from piling up in front.
            value_count = task::TASK_VARIABLES;
            result = formula::parse_expression(
                {40, top + 24, max_x - 40, top + 52}, text.get(), &edited,
                task::task_variables.data(), task::TASK_VARIABLES - 1, error_name,
                task::task_values.data(), value_count, formula::VALUE_SLOTS, code, code_length);
            text = std::move(edited); // the slot's working text in every case
            if (result != formula::PARSE_HELP) break;
            ui::open_help();
        }
        // Only code that ends by storing a result is a formula: a bare sum parses well but assigns
        // nothing. The test for zero length comes first, as it guards the index code_length - 1.
        if (result == formula::PARSE_OK &&
            (!code || code_length == 0 ||
             code[static_cast<size_t>(code_length - 1)] != formula::OP_STORE)) {
            result = formula::PARSE_NOT_FORMULA; // an expression, not an assignment
            code.reset();
        }
        // The error stays visible while the user edits and goes only when the next parse has
        // returned. It must go before the confirmation or a new error opens in the same rows, and
        // error_under can then be used again.
        if (error_shown) {
            close_formula_error(error_under);
            error_shown = false;
        }
        if (result == formula::PARSE_ESC) break;
        if (result == formula::PARSE_OK) {
            if (confirmed()) {
                accepted = true;
                break;
            }
            // The target index is read before the code is dropped. Without this, a formula the
            // user declined would leave its target looking computed.
            set_defined(code[0], false); // the parser had given the target its value
            code.reset();
        } else {
            show_formula_error(result, error_name.get(), error_under);
            error_shown = true;
        }
        draw_prompt_box(CORRECTION_PROMPT, nullptr);
    }

    ControlFormula& f = slot_of(s);
    f.text = std::move(text);
    // The slot is emptied in either case, then filled only if the entry was accepted, so Esc
    // leaves the typed text but no code.
    empty_formula(f);
    if (accepted) {
        f.empty = false;
        f.code = std::move(code);
        f.code_length = code_length;
        f.value_count = value_count;
        // The slot needs its own copy, since the next parse writes its constants to the same
        // places. If value_count is TASK_VARIABLES + 2, two numbers are copied.
        f.constants.assign(task::task_values.begin() + task::TASK_VARIABLES,
                           task::task_values.begin() + value_count);
    }
    const int item = s + FORMULA_LINE_OFFSET;
    menu.items[static_cast<size_t>(item)].text = text::dup_text(formula_menu_line(s).c_str());
    ui::redraw_panel_item(menu, item);
    const ui::Box b = ui::clamp_to_screen({20, top, max_x - 20, top + 66});
    ui::close_popup(b.x1, b.y1, prompt_under);
    // Pairs with the call at the start; without it the later formulas' results would stay
    // undefined after this entry.
    mark_later_targets(s, true);
}

void edit_control_formulas(ui::Panel& panel, ControlProgram& program) {
    // The table is set up only when it is still too small, so coming back here keeps the variables
    // and their flags.
    if (task::task_variables.size() < task::TASK_VARIABLES)
        init_formula_variables(guide_letter(current_layout));
    const int max_x = ui::display.max_x;
    build_formula_menu(panel, task::v_c_letter());
    bgi::cleardevice();
    // These rows are the two panel parts moved down by MENU_Y: 0 to 230 becomes 5 to 235, and 231
    // to 339 becomes 236 to 344.
    for (const auto& [y1, y2] : {std::pair{5, 235}, std::pair{236, 344}})
        ui::draw_screen_plaque({0, y1, max_x, y2});
    video::frame_light_colour = ui::display.accent_colour;
    video::frame_dark_colour = 8;
    {
        // the plaques show through the boxes of their colour
        const platform::ScopedValue see_through(text::SenFona, true);
        // The setting lasts only for this block, so popups opened later from the menu are drawn
        // with the previous value.
        ui::draw_panel(panel, MENU_X, MENU_Y);
    }
    // Only the finish entry can end the menu, and only when finish_formulas agrees; every other
    // choice returns false and the menu continues.
    ui::run_menu(panel, ui::MenuLight::White, [&](int choice) {
        if (choice == MENU_NEXT) {
            next_formula(panel);
        } else if (choice == MENU_CORRECT) {
            correct_formula(panel);
        } else if (choice == MENU_FINISH) {
            return finish_formulas(program);
        }
        return false;
    });
    ui::release_panel(panel);
}

} // namespace manipulator
