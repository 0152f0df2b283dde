/*
 * Runs a pop-up calculator over the manipulator's variables. The caller's rectangle becomes a
 * panel with two entries: one reads, compiles and evaluates an expression and shows its value, the
 * other ends the run. Expressions read the task's first ten variables by name and put their
 * constants into the task's own value table from slot 10 on. The manipulator's results live there
 * too, so a KeptSlots object takes charge of them before the first parse.
 */
#include "formula/calculator.hpp"

#include "formula/evaluator.hpp"
#include "formula/kept_slots.hpp"
#include "formula/number_signs.hpp"
#include "formula/parse_messages.hpp"
#include "text/boxes.hpp"
#include "text/catalogue.hpp"
#include "text/heap_text.hpp"
#include "text/markup.hpp"
#include "text/strings.hpp"
#include "ui/help.hpp"
#include "ui/keyboard.hpp"
#include "ui/menu_loop.hpp"
#include "ui/settings.hpp"
#include "video/frames.hpp"
#include "video/video_state.hpp"

#include <algorithm>
#include <array>
#include <cstdio>

namespace formula {

using namespace text::literals;

namespace {

constexpr int CALCULATOR_VARIABLES = 10; // the manipulator's inputs
// Slots 0 to 9 belong to the inputs, so constants start at 10: an expression with two constants
// takes 10 and 11 and leaves 12 as the first free slot. A smaller number here would let constants
// overwrite inputs.
constexpr int FIRST_FREE = 10;
constexpr int SAVED_FIRST = 10, SAVED_LAST = 13; // the manipulator's result variables

constexpr const char* TITLE = "^rКАЛЬКУЛЯТОР^D приветствует Вас^3!"_cp;
constexpr const char* ENTRY_EVALUATE = "^rВ^Dычислить выражение"_cp;
constexpr const char* ENTRY_CLOSE = "^rЗ^Dавершить вычисления"_cp;
constexpr const char* FIRST_PROMPT = "Введите выражение^2:"_cp;
constexpr const char* SECOND_PROMPT = "Исправьте выражение^2:"_cp;
constexpr const char* RESULT_LABEL = "Результат^2:"_cp;
constexpr const char* CONFIRMATION = "Вы уверены^2?"_cp;

void build_calculator_panel(ui::Panel& p, int w, int h) {
    const int panel = ui::display.panel_colour, accent = ui::display.accent_colour;
    ui::create_panel(p, 2, 3);
    // Colours 0, 4 and 8 map to themselves, while the panel and accent colours change places. The
    // swap is written second, so it wins if either of them is one of the three.
    for (int c : {0, 4, 8}) p.remap_table[static_cast<size_t>(c)] = static_cast<uint8_t>(c);
    p.remap_table[static_cast<size_t>(panel & 15)] = static_cast<uint8_t>(accent);
    p.remap_table[static_cast<size_t>(accent & 15)] = static_cast<uint8_t>(panel);
    auto style = [&](ui::PanelItem& item, const char* text, int frame_style) {
        item.text = text::dup_text(text);
        item.frame_style = static_cast<uint8_t>(frame_style);
        item.text_colour = 0;
        item.fill_colours = static_cast<uint8_t>(panel);
        item.frame_colour = 0;
    };
    ui::set_panel_item(p, 0, {0, 0, w, h}, (w - text::text_width(text::tr(TITLE))) / 2, 1);
    style(p.items[0], text::tr(TITLE), 7);
    const int w1 = text::text_width(text::tr(ENTRY_EVALUATE)) + 40,
              w2 = text::text_width(text::tr(ENTRY_CLOSE)) + 40;
    // The room left over is split into equal gaps before, between and after the entries: with w
    // 400, w1 150 and w2 160 the gap is 30, and the entries start at 30 and 210.
    const int gap = (w - w1 - w2) / 3;
    const int bx[2] = {gap, gap + w1 + gap}, bw[2] = {w1, w2};
    const char* entries[2] = {text::tr(ENTRY_EVALUATE), text::tr(ENTRY_CLOSE)};
    for (int k = 1; k <= 2; ++k) {
        ui::set_panel_item(p, k, {bx[k - 1], 22, bx[k - 1] + bw[k - 1], 39}, bx[k - 1] + 20, 19);
        style(p.items[static_cast<size_t>(k)], entries[k - 1], 9);
        // Item 0 is the title and takes no part in navigation, so these tables are indexed by k -
        // 1. Left and right both lead to the other entry (3 - k turns 1 into 2 and 2 into 1); up
        // and down stay put.
        p.nav_left[static_cast<size_t>(k - 1)] = p.nav_right[static_cast<size_t>(k - 1)] =
            static_cast<int8_t>(3 - k);
        p.nav_up[static_cast<size_t>(k - 1)] = p.nav_down[static_cast<size_t>(k - 1)] =
            static_cast<int8_t>(k);
    }
}

// The first ten names of the task's table, readable and never assigned.
VariableTable calculator_variables(const VariableTable& task_variables) {
    // A copy, because the flags are overwritten below and the task's own table must keep its own.
    // A table shorter than ten names is copied whole.
    VariableTable vars(
        task_variables.begin(),
        task_variables.begin() +
            std::min<std::ptrdiff_t>(CALCULATOR_VARIABLES,
                                     static_cast<std::ptrdiff_t>(task_variables.size())));
    for (VariableEntry& v : vars) v.flags = VARIABLE_DEFINED;
    return vars;
}

// An accepted expression: its program and the first slot after its constants.
struct Accepted {
    CompiledCode code;
    int length = 0;
    int value_count = 0;
};

// Repeats editing, parsing and confirming until the student says Yes (true) or presses Esc
// (false). Only a Yes fills out; the constants of the accepted expression stay in values, where
// the evaluation needs them.
bool read_expression(VariableTable& vars, ValueTable& values, Accepted& out) {
    const int max_x = ui::display.max_x, cx = ui::display.centre_x;
    const int y = ui::display.centre_y + 56;
    ui::SavedArea prompt_slot, error_slot, confirm_slot;
    text::HeapText text = text::dup_text("");
    bool first_round = true, error_shown = false, accepted = false;
    for (;;) {
        const char* prompt = text::tr(first_round ? FIRST_PROMPT : SECOND_PROMPT);
        // Only the first round opens the box and fills prompt_slot. Later rounds draw over it, so
        // the slot still holds the screen from before the dialog when the box is closed.
        if (first_round)
            ui::open_popup({110, y, max_x - 110, y + 66}, {130, y + 4}, prompt, ui::MESSAGE_STYLE,
                           prompt_slot);
        else
            text::EligiKampon({110, y, max_x - 110, y + 66}, {130, y + 4}, prompt,
                              ui::MESSAGE_STYLE);
        first_round = false;
        text::HeapText edited, error_name;
        int first_free = FIRST_FREE;
        int code_length = 0;
        CompiledCode code;
        int result = PARSE_HELP;
        for (;;) {
            // Each pass compiles afresh, so the count goes back to 10; otherwise constants from a
            // pass broken off for help would still take up slots.
            first_free = FIRST_FREE;
            result = parse_expression({130, y + 24, max_x - 130, y + 52}, text.get(), &edited,
                                      vars.data(), static_cast<int>(vars.size()) - 1, error_name,
                                      values.data(), first_free, VALUE_SLOTS, code, code_length);
            text = std::move(edited); // the text as edited, in every outcome
            if (result != PARSE_HELP) break;
            ui::open_help();
        }
        // The message on the last mistake stays up while the student corrects the text, through
        // help as well. It must go before the next message or the confirmation, which open on the
        // same rows.
        if (error_shown) {
            ui::close_popup(20, 50, error_slot);
            error_shown = false;
        }
        if (result == PARSE_ESC) break;
        if (result != PARSE_OK) {
            const std::string message = calculator_error_text(result, error_name.get());
            ui::open_popup({20, 50, max_x - 20, 85}, {40, 57}, message.c_str(), ui::MESSAGE_STYLE,
                           error_slot);
            error_shown = true;
            continue;
        }
        ui::confirm_text = text::tr(CONFIRMATION); // for the rest of the run
        const int t = text::text_width(ui::confirm_text);
        // The text is centred with 20 pixels on either side: with cx 320 and a width of 100 the
        // box starts at 250 and the text at 270.
        const int left = cx - t / 2 - 20;
        ui::open_popup({left, 50, max_x - left, 85}, {cx - t / 2, 58}, ui::confirm_text,
                       ui::MESSAGE_STYLE, confirm_slot);
        const bool yes = ui::ask_yes_no();
        ui::close_popup(ui::clamp_to_screen({left, 50, max_x - left, 85}).x1, 50, confirm_slot);
        // After No the loop goes on with the text as typed, under the second prompt.
        if (yes) {
            out.code = std::move(code);
            out.length = code_length;
            out.value_count = first_free;
            accepted = true;
            break;
        }
    }
    if (error_shown) ui::close_popup(20, 50, error_slot);
    ui::close_popup(110, ui::clamp_to_screen({110, y, max_x - 110, y + 66}).y1, prompt_slot);
    return accepted;
}

void show_result(double value) {
    const int cx = ui::display.centre_x;
    ui::SavedArea slot;
    constexpr ui::BoxStyle RESULT_STYLE = {2, 0, 11, 0}; // black on light cyan
    ui::open_popup({cx - 200, 10, cx + 200, 55}, {cx - 180, 22}, text::tr(RESULT_LABEL),
                   RESULT_STYLE, slot);
    const std::string shown = format_calculator_result(value);
    // The label starts at cx - 180, so the value follows 10 pixels after its end.
    text::print_rich_textf(cx - 170 + text::text_width(text::tr(RESULT_LABEL)), 22, "%s",
                           shown.c_str());
    ui::read_key_with_help();
    ui::close_popup(ui::clamp_to_screen({cx - 200, 10, cx + 200, 55}).x1, 10, slot);
}

} // namespace

std::string calculator_error_text(int code, const char* name) {
    return parse_error_text(code, name, EXPRESSION_NOUN);
}

std::string format_calculator_result(double value) {
    // Infinities and NaN get their sign here, before printf could spell them in its own way.
    if (const char* sign = non_finite_sign(value)) return sign;
    char buffer[64];
    // Five decimals, rounded: 2.5 gives "2.50000" and one third "0.33333".
    std::snprintf(buffer, sizeof buffer, "%6.5lf", value);
    return buffer;
}

void run_calculator(const video::Rect& item, const VariableTable& task_variables,
                    ValueTable& values) {
    VariableTable vars = calculator_variables(task_variables);
    // Must be set up before the menu runs, since every parse may write constants into slots 10 to
    // 13.
    const KeptSlots<SAVED_FIRST, SAVED_LAST> results(values);

    ui::Panel panel;
    build_calculator_panel(panel, item.x2 - item.x1, item.y2 - item.y1);
    video::frame_light_colour = ui::display.accent_colour;
    video::frame_dark_colour = 8;
    ui::draw_panel(panel, item.x1, item.y1);
    ui::run_menu(panel, ui::MenuLight::Accent, [&](int choice) {
        if (choice == 1) {
            video::frame_light_colour = 15;
            Accepted expression;
            if (read_expression(vars, values, expression)) {
                int16_t stack[VALUE_SLOTS];
                const int slot =
                    evaluate_expression(stack, expression.code.get(), expression.length,
                                        values.data(), expression.value_count, VALUE_SLOTS);
                // The evaluator answers with the index of the slot holding the result, not the
                // value; a negative index is shown as 0.
                show_result(slot < 0 ? 0.0 : values[static_cast<size_t>(slot)]);
            } else {
                ui::read_key_with_help();
            }
        }
        return choice == 2;
    });
    video::frame_light_colour = 15;
    ui::release_panel(panel);
}

} // namespace formula
