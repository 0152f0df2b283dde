/*
 * Runs the question dialogue of a problem and judges the typed formulas. For each question the
 * variable table is rebuilt, the answer is edited, parsed and confirmed, and the compiled formula
 * is compared with a reference at several random points; a wrong or refused answer is asked again,
 * and a right or skipped one prints the result text. The variable table and the value table are
 * shared state: the first must be rebuilt before an answer is read, and the second is overwritten
 * by the check. Each box keeps its own saved area, so it can be closed separately.
 */
#include "problems/questions.hpp"

#include "formula/fast_evaluator.hpp"
#include "formula/parse_messages.hpp"
#include "formula/parser.hpp"
#include "machine/runtime.hpp"
#include "platform/keys.hpp"
#include "problems/hints.hpp"
#include "problems/messages.hpp"
#include "problems/result_row.hpp"
#include "task/values.hpp"
#include "text/boxes.hpp"
#include "text/catalogue.hpp"
#include "text/heap_text.hpp"
#include "text/line_buffer.hpp"
#include "text/markup.hpp"
#include "ui/help.hpp"
#include "ui/keyboard.hpp"
#include "ui/popups.hpp"
#include "ui/settings.hpp"
#include "video/frames.hpp"
#include "video/raster.hpp"
#include "video/video_state.hpp"

#include "platform/language.hpp"
#include "platform/scoped_value.hpp"
#include "problems/answer_record.hpp"
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace problems {

// Takes the place of a missing or still hidden name, so that an entry of the variable table never
// has a null name.
const char* const PLACEHOLDER_NAME = "Ё"_cp;

// Switched on while an answer is read and looked at when Esc gives the answer up; it stays on for
// the questions that follow.
bool skip_on_escape = false;
// Its size is the question set's variable count, and read_answer takes the number of occupied
// value slots from it.
formula::VariableTable question_variables;

// The task's own table, not a copy: whoever asks questions must save the slots that have to
// survive.
formula::ValueTable& question_values() {
    return task::task_values;
}

namespace {

constexpr uint8_t SCAN_CTRL_F7 = 100; // the hidden key that lets Esc skip the questions

// Box geometry of the dialogue (frame style 2 everywhere).
constexpr int BOX_STYLE = 2;
// The wide prompt is used for the second question, the narrow one for the others.
constexpr int NARROW_MARGIN = 110, WIDE_MARGIN = 20;
constexpr int ERROR_LEFT = 20, ERROR_BOTTOM = 85;
constexpr int CONFIRM_BOTTOM = 85, CONFIRM_TEXT_Y = 58;
constexpr int FEEDBACK_BOTTOM = 275, FEEDBACK_TEXT_Y = 242;
constexpr int HINT_LINE_STEP = 13; // a hint adds one line under the reproach, and the key line
constexpr int MESSAGE_MS = 1200;
// Under a hint: the reproach stays until a key, so that the hint can be read.
constexpr const char* HINT_KEY_LINE = "Нажмите какую-либо клавишу"_cp;
constexpr int LABEL_COLOUR = 9;
constexpr int QUESTION_FILL = 10;

// The boxes on the screen, with their clamped corners for putting the areas back.
struct OpenBox {
    ui::SavedArea slot;
    int x1 = 0, y1 = 0;
    // Lets close_box be called on a box that is not open, as read_answer does with the error box
    // after an edit.
    bool shown = false;
};
OpenBox question_box, prompt_box, error_box, confirm_box, message_box;

// The text of the last accepted answer.
std::string accepted_text;

void open_box(OpenBox& box, const ui::Box& area, int tx, int ty, const char* text, int text_colour,
              int fill, int frame_colour) {
    // The corners kept are those after clamping, since the saved area must go back where the box
    // was really drawn, not where it was asked for.
    const ui::Box b = ui::clamp_to_screen(area);
    ui::open_popup(area, tx, ty, text, BOX_STYLE, text_colour, fill, frame_colour, box.slot);
    box.x1 = b.x1;
    box.y1 = b.y1;
    box.shown = true;
}

void close_box(OpenBox& box) {
    if (!box.shown) return;
    ui::close_popup(box.x1, box.y1, box.slot);
    box.shown = false;
}

int centre_x() {
    return ui::display.centre_x;
}
int max_x() {
    return ui::display.max_x;
}

// Help over the dialogue: the lit edges in white while it is shown.
void help_over_dialogue() {
    const platform::ScopedValue light(video::frame_light_colour, int16_t{15});
    ui::open_help();
}

// The answer prompt of the current attempt.
struct Prompt {
    // All edges follow from the margin and y1. With margin 110, y1 200 and max_x 639 the box is
    // 110..529 by 200..266, and the field in it 130..509 by 224..252.
    int margin = NARROW_MARGIN;
    int y1 = 0;
    int x2() const { return max_x() - margin; }
    int y2() const { return y1 + 66; }
    int field_x1() const { return margin + 20; }
    int field_y1() const { return y1 + 24; }
    int field_x2() const { return max_x() - margin - 20; }
    int field_y2() const { return y1 + 52; }
};

void open_prompt(const Prompt& p) {
    open_box(prompt_box, {p.margin, p.y1, p.x2(), p.y2()}, p.margin + 20, p.y1 + 4,
             text::tr(FIRST_PROMPT), ui::answer_ink_colour, ui::answer_fill_colour, 0);
}

// The prompt's text drawn again in place, without saving the area once more.
void redraw_prompt(const Prompt& p, const char* text) {
    // Saving here would store the old prompt as the background, and closing the box would then
    // bring that prompt back instead of the picture.
    text::EligiKampon({p.margin, p.y1, p.x2(), p.y2()}, p.margin + 20, p.y1 + 4, text, BOX_STYLE,
                      ui::answer_ink_colour, ui::answer_fill_colour, 0);
}

// The cursor mark of an empty field waiting for its first key: 8 x 2 pixels by
// exclusive or, where the editor's cursor will stand.
void draw_cursor_mark(const Prompt& p) {
    // The write mode is put back on return, so later drawing is not done by exclusive or.
    const platform::ScopedValue mode(video::vs.write_mode, int16_t{video::WRITE_XOR});
    video::fill_rect(p.margin + 28, p.y1 + 45, p.margin + 35, p.y1 + 46, 15);
}

// A new confirmation question becomes the shared confirmation text, with its box.
void choose_confirmation() {
    // The text is chosen first because both edges are worked out from its width; the right edge
    // mirrors the left one.
    ui::confirm_text = text::tr(
        CONFIRM_QUESTIONS[static_cast<size_t>(confirmation_index(platform::random_next()))]);
    ui::confirm_left =
        static_cast<int16_t>(centre_x() - text::text_width(ui::confirm_text) / 2 - 20);
    ui::confirm_right = static_cast<int16_t>(max_x() - ui::confirm_left);
}

bool confirm_answer() {
    choose_confirmation();
    open_box(confirm_box, {ui::confirm_left, ui::confirm_top, ui::confirm_right, CONFIRM_BOTTOM},
             ui::confirm_left + 20, CONFIRM_TEXT_Y, ui::confirm_text, ui::box_ink_colour,
             ui::answer_fill_colour, ui::box_ink_colour);
    platform::KeyEvent key = ui::read_key_event();
    // Help must be caught before ask_yes_no takes over. F1 has no character, so it is known by
    // character 0 together with its scan code, and help can be opened any number of times.
    while (key.character == 0 && key.scan == platform::SCAN_F1) {
        help_over_dialogue();
        key = ui::read_key_event();
    }
    // The first key that is not F1 was only looked at; it goes back so that ask_yes_no reads it as
    // the reply.
    ui::push_pending_key(key.character, key.scan);
    const bool yes = ui::ask_yes_no();
    close_box(confirm_box);
    return yes;
}

// A box centred on the screen at the feedback row, shown for a while; a hint line, when
// there is one, one line lower, and under it the key line: then the box stays until a key.
void show_message(const char* text, const char* hint = "") {
    const bool hinted = *hint != '\0';
    int w = text::text_width(text);
    // The box must hold the widest of the three lines, as the hint is often not the same length as
    // the message.
    if (hinted)
        w = std::max({w, text::text_width(hint), text::text_width(text::tr(HINT_KEY_LINE))});
    const int x1 = centre_x() - w / 2 - 20;
    // Two more lines lower the bottom edge by 2 * 13: from 275 to 301.
    open_box(
        message_box,
        {x1, ui::message_top, max_x() - x1, FEEDBACK_BOTTOM + (hinted ? 2 * HINT_LINE_STEP : 0)},
        x1 + 20, FEEDBACK_TEXT_Y, text, ui::box_ink_colour, ui::box_fill_colour,
        ui::box_ink_colour);
    if (hinted) {
        // The box drew only its first line, so the colour has to be set again for the two lines
        // printed over it.
        video::use_colour(ui::box_ink_colour);
        text::print_rich_text(x1 + 20, FEEDBACK_TEXT_Y + HINT_LINE_STEP, hint);
        text::print_rich_text(x1 + 20, FEEDBACK_TEXT_Y + 2 * HINT_LINE_STEP,
                              text::tr(HINT_KEY_LINE));
        ui::wait_key();
    } else {
        platform::delay(MESSAGE_MS);
    }
    close_box(message_box);
}

// A kept answer in the empty field as the editor will show it, the cursor at its end,
// while the first key is awaited.
void draw_kept_answer(const Prompt& p, const char* text) {
    const int x0 = p.field_x1() + 8;
    const int yt = p.field_y1() + (p.field_y2() - p.field_y1() - 22) / 2;
    text::UnitPositions units;
    {
        // Text is confined to the field only while the answer is drawn; the area and the ink
        // return at the end of the block, before the cursor is drawn.
        const platform::ScopedValue area(
            text::text_area.rect,
            video::Rect{p.field_x1(), p.field_y1(), p.field_x2(), p.field_y2()});
        const video::ScopedUsedColour ink;
        video::set_draw_colour(15);
        int x = x0, y = yt;
        text::draw_rich_text(x, y, text, text::RICH_RECORD, &units);
    }
    // A negative last position is taken as 0, so the index into the positions stays valid.
    const size_t end = static_cast<size_t>(std::max<int16_t>(units.last, 0));
    const int cx = x0 + units.pen_x[end];
    // The cursor follows the level of the last position, with the markup flag masked out of the
    // number first.
    const int cy = yt + 13 + (units.level[end] & ~text::UNIT_MARKUP);
    const platform::ScopedValue mode(video::vs.write_mode, int16_t{video::WRITE_XOR});
    video::fill_rect(cx, cy, cx + 7, cy + 1, 15);
}

int question_row(const QuestionSet& set) {
    // A negative question_top means that the set names no row; 0 is a real row.
    return set.question_top >= 0 ? set.question_top : ui::display.centre_y + 13;
}

// The result texts start dark on the panel colour; on Hercules lit on the dark strip,
// or dark on the lit colour-6 strip.
int result_colour(const QuestionSet& set) {
    if (!ui::display.is_hercules) return 0;
    return set.result_strip ? 0 : 15;
}

} // namespace

// Absolute for references up to 1, relative above: a typed answer gets the same verdict
// whatever the size of the drawn data.
bool trial_passes(double value, double reference) {
    // Both values must be finite, so a NaN or an infinity fails on either side. With a reference
    // of 200 the allowed error is 200 times ANSWER_TOLERANCE; with 0.01 it is ANSWER_TOLERANCE
    // itself.
    return std::isfinite(value) && std::isfinite(reference) &&
           std::fabs(value - reference) <= ANSWER_TOLERANCE * std::fmax(1.0, std::fabs(reference));
}

double answer_value(int result_slot, const formula::ValueTable& values) {
    // A negative slot means that the program gave no result slot; it must not be used as an index,
    // so a fixed value stands for the answer.
    return result_slot < 0 ? VALUE_OUT_OF_SLOTS : values[static_cast<size_t>(result_slot)];
}

const char* question_text(const Question& q) {
    return platform::english() && q.text_en ? q.text_en : q.text;
}
const char* question_result(const Question& q) {
    // Depends on text_en, not on result_en, so that question, result and position are always in
    // the same language. A question with an English text therefore needs its English result and
    // position too.
    return platform::english() && q.text_en ? q.result_en : q.result;
}
int question_result_x(const Question& q) {
    return platform::english() && q.text_en ? q.result_x_en : q.result_x;
}

void reset_variable_table(const QuestionSet& set, int q) {
    formula::ValueTable& values = question_values();
    const int n = set.variable_count;
    // Every entry starts afresh, so nothing of the previous question's names or flags remains.
    question_variables.assign(static_cast<size_t>(n), formula::VariableEntry{});
    for (int i = 0; i < n; ++i) {
        formula::VariableEntry& v = question_variables[static_cast<size_t>(i)];
        const size_t k = static_cast<size_t>(i);
        // Bit i of the mask belongs to slot i; a set bit leaves the entry without the defined
        // flag, though it keeps its name.
        const bool unset = (set.unset_slots >> i) & 1u;
        v.flags = unset ? 0 : formula::VARIABLE_DEFINED;
        // q counts from 0 and hidden_until from 1. With hidden_until 2 the name is hidden in the
        // first question (1 < 2) and shown from the second (2 < 2 is false).
        const bool hidden = q + 1 < set.hidden_until[k];
        v.name = (set.names[k] && !hidden) ? set.names[k] : PLACEHOLDER_NAME;
    }
    // Set after the loop, which would overwrite these names, and whatever the set itself says. The
    // table must be long enough to hold both entries.
    question_variables[S_PI].name = "#p";
    question_variables[S_DEGREE].name = "^o";
    // The value table is shared, so both constants are written again for each question.
    values[S_PI] = std::numbers::pi;
    values[S_DEGREE] = std::numbers::pi / 180;
}

void show_question_box(int y, const char* text, PanelLabel panel) {
    const int w = text::text_width(text);
    if (panel == PanelLabel::None) {
        const int x1 = centre_x() - w / 2 - 20;
        open_box(question_box, {x1, y, max_x() - x1, y + 37}, x1 + 20, y + 7, text,
                 ui::box_ink_colour, ui::box_fill_colour, ui::box_ink_colour);
        return;
    }
    // With a panel named, the question stands at y + 12 instead of y + 7 to leave room for the
    // panel's title above it.
    const int x1 = centre_x() - w / 2 - 18;
    open_box(question_box, {x1, y, max_x() - x1, y + 38}, x1 + 18, y + 12, text, 0, QUESTION_FILL,
             0);
    const char* label =
        text::tr(panel == PanelLabel::Left ? ui::left_panel_title : ui::right_panel_title);
    // The title goes on last, because opening the box fills the area under it.
    video::use_colour(LABEL_COLOUR);
    text::print_rich_text(centre_x() - text::text_width(label) / 2, y + 1, label);
}

void show_feedback(bool wrong) {
    std::string text;
    const char* hint = ""; // a reproach's hint line, when hints are on
    if (wrong) {
        const int i = uniform_index(platform::random_next(), static_cast<int>(OPENINGS.size()));
        const int j = uniform_index(platform::random_next(), static_cast<int>(VERDICTS.size()));
        text = std::string(text::tr(OPENINGS[static_cast<size_t>(i)])) +
               text::tr(VERDICTS[static_cast<size_t>(j)]);
        // The hint belongs to the answer last noted, so note_answer has to run before this.
        hint = last_hint();
    } else {
        const int i = uniform_index(platform::random_next(), static_cast<int>(EXCLAMATIONS.size()));
        const int j = uniform_index(platform::random_next(), static_cast<int>(APPROVALS.size()));
        text = std::string(text::tr(EXCLAMATIONS[static_cast<size_t>(i)])) +
               text::tr(APPROVALS[static_cast<size_t>(j)]);
    }
    show_message(text.c_str(), hint);
}

void show_refusal() {
    show_message(text::tr(REFUSAL));
}

void show_input_error(int code, const char* name) {
    // The box is left open on purpose: the message stays in view while the answer is corrected,
    // and read_answer closes it after the next edit.
    const std::string message = formula::parse_error_text(code, name, formula::EXPRESSION_NOUN);
    open_box(error_box, {ERROR_LEFT, ui::confirm_top, max_x() - ERROR_LEFT, ERROR_BOTTOM},
             ERROR_LEFT + 20, ui::confirm_top + 7, message.c_str(), ui::box_ink_colour,
             ui::box_fill_colour, ui::box_ink_colour);
}

void show_completion(int y) {
    const int x1 = centre_x() - 204, x2 = centre_x() + 204;
    // Drawn without saving what is under it; after the key the area is simply filled with colour
    // 0.
    text::EligiKampon({x1, y, x2, y + 45}, centre_x() - 178, y + 4, text::tr(CLOSING_TEXT),
                      BOX_STYLE, ui::box_ink_colour, ui::answer_fill_colour, 0);
    ui::wait_key();
    video::fill_rect(x1, y, x2, y + 45, 0);
}

// Returns nothing when Esc is pressed, otherwise a formula that was parsed and confirmed. Help, an
// input error and a declined confirmation all lead back to the editor with the text typed so far.
std::optional<CompiledAnswer> read_answer(bool wide, const char* kept) {
    const int n = static_cast<int>(question_variables.size());
    Prompt p;
    p.margin = wide ? WIDE_MARGIN : NARROW_MARGIN;
    p.y1 = ui::answer_box_row;
    // An attempt starts with an empty line, or with the answer kept after a wrong one.
    text::HeapText text = text::dup_text(kept);
    int prompt_index = 0;
    bool after_help = false;
    open_prompt(p);
    for (;;) {
        // Only an attempt's first edit waits here for a key, with the field drawn by hand. After
        // help or a correction the editor starts directly on the current text.
        if (prompt_index == 0 && !after_help) {
            video::fill_rect(p.field_x1(), p.field_y1(), p.field_x2(), p.field_y2(), 0);
            if (*text.get() != '\0')
                draw_kept_answer(p, text.get());
            else
                draw_cursor_mark(p);
            const platform::KeyEvent key = ui::read_key_event();
            // The hidden key only sets the flag; it is passed on like the others, and Esc still
            // has to be pressed to skip.
            if (key.character == 0 && key.scan == SCAN_CTRL_F7) skip_on_escape = true;
            ui::push_pending_key(key.character, key.scan); // the editor's first key
        }
        after_help = false;
        text::HeapText edited, error_name;
        formula::CompiledCode code;
        // Slots 0..n-1 hold the variables, so the first slot free for the formula's own use is n.
        int code_length = 0, first_free = n;
        const int status = formula::parse_expression(
            {p.field_x1(), p.field_y1(), p.field_x2(), p.field_y2()}, text.get(), &edited,
            question_variables.data(), n - 1, error_name, question_values().data(), first_free,
            formula::VALUE_SLOTS, code, code_length);
        // Taken over before the status is looked at, so that every way back to the editor keeps
        // what was typed.
        text = std::move(edited);
        record_typed(text.get());
        if (status == formula::PARSE_HELP) {
            help_over_dialogue();
            after_help = true;
            // Goes back before the error box is closed, so an error message stays readable after
            // help.
            continue;
        }
        // Must come before the confirmation, whose box starts at the same row as the error box.
        close_box(error_box);
        if (status == formula::PARSE_ESC) {
            close_box(prompt_box);
            return std::nullopt;
        }
        if (status != formula::PARSE_OK) {
            record_answer(Verdict::InputError, formula::parse_error_text(status, error_name.get(),
                                                                         formula::EXPRESSION_NOUN));
            show_input_error(status, error_name.get());
            prompt_index = 1;
            redraw_prompt(p, text::tr(CORRECTION_PROMPT));
            continue;
        }
        // A declined answer is treated as a correction: the text stays and no attempt is counted
        // as wrong.
        if (!confirm_answer()) {
            prompt_index = 1;
            redraw_prompt(p, text::tr(CORRECTION_PROMPT));
            continue;
        }
        close_box(prompt_box);
        // Kept apart from the compiled formula, so that ask_questions can offer the text again
        // after a wrong answer.
        accepted_text = text.get();
        return CompiledAnswer{std::move(code), code_length, first_free};
    }
}

// The answer is right only if it agrees with the reference at all ANSWER_TRIALS random points, so
// any equivalent form of the formula is accepted; the first disagreement ends the check. The
// random and derived slots are left changed.
bool check_answer(const QuestionSet& set, int q, const CompiledAnswer& compiled) {
    formula::ValueTable& values = question_values();
    const int reference_slot = set.questions[static_cast<size_t>(q)].reference_slot;
    // One answer, ten points: the program is prepared once.
    formula::FastProgram answer;
    formula::prepare_fast_program(answer, compiled.code.get(), compiled.length,
                                  compiled.first_free_slot, formula::VALUE_SLOTS);
    for (int trial = 0; trial < ANSWER_TRIALS; ++trial) {
        // A point where the reference itself cannot be computed is drawn again.
        double reference = NAN;
        for (int draw = 0; draw < REFERENCE_DRAWS && !std::isfinite(reference); ++draw) {
            for (int i = 0; i < set.random_count; ++i) {
                const RandomQuantity& r = set.random[static_cast<size_t>(i)];
                const int k = random_k(platform::random_next());
                // A random whole k is scaled and shifted into the quantity's range: with k 30,
                // divisor 10 and offset 1 the value is 4.
                values[static_cast<size_t>(r.slot)] = k / r.divisor + r.offset;
            }
            // The derived values depend on the random ones, so they are worked out after all of
            // these are drawn and before the reference is read.
            if (set.derive) set.derive(values);
            reference = values[static_cast<size_t>(reference_slot)];
        }
        // When none of the REFERENCE_DRAWS draws gave a finite reference, there is nothing to
        // compare with and the answer is not accepted.
        if (!std::isfinite(reference)) return false;
        // The formula runs on the same table, at the point just drawn; the reference has already
        // been copied out of it.
        const int slot = formula::run_fast_program(answer, values.data());
        if (!trial_passes(answer_value(slot, values), reference)) return false;
    }
    return true;
}

void ask_questions(const QuestionSet& set) {
    const int max_y = ui::display.max_y;
    if (set.result_strip) video::fill_rect(10, max_y - 50, max_x() - 11, max_y - 11, 6);
    for (int q = 0; q < set.question_count; ++q) {
        const Question& question = set.questions[static_cast<size_t>(q)];
        show_question_box(question_row(set), question_text(question), set.panel);
        // Comes before the first read_answer, which takes the names and the number of slots from
        // this table.
        reset_variable_table(set, q);
        record_question_shown(q);
        std::string kept; // with hints, a wrong answer stays in the field to be corrected
        for (;;) {
            const std::optional<CompiledAnswer> answer = read_answer(q == 1, kept.c_str());
            // read_answer has made its own copy. Clearing here means that after a refusal the
            // field starts empty; only a wrong answer fills it again.
            kept.clear();
            if (!answer) {
                // A skip leaves the loop like a right answer, so the result is still printed for
                // the questions that follow.
                if (skip_on_escape) {
                    record_skip(q);
                    break;
                }
                record_answer(Verdict::Refused);
                show_refusal();
                continue;
            }
            const bool right = check_answer(set, q, *answer);
            // The order matters: noting the answer settles the hint, which the record and then the
            // feedback both read.
            note_answer(set, q, *answer, right);
            record_answer(right ? Verdict::Right : Verdict::Wrong, {}, last_hint());
            show_feedback(!right);
            if (right) break;
            if (hints_enabled) kept = accepted_text;
        }
        close_box(question_box);
        // The result stays on the screen below the figure when the question box is gone, and each
        // question's text gets its own x in the row.
        video::use_colour(result_colour(set));
        text::print_rich_text(result_text_x(set, q), max_y - set.result_offset,
                              question_result(question));
    }
    show_completion(max_y - set.closing_offset);
}

} // namespace problems
