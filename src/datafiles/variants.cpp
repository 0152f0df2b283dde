#include "datafiles/variants.hpp"

#include "datafiles/data_file.hpp"
#include "formula/editor.hpp"
#include "manipulator/d_range.hpp"
#include "manipulator/params.hpp"
#include "manipulator/task.hpp"
#include "manipulator/variant_layout.hpp"
#include "platform/cp866.hpp"
#include "platform/record.hpp"
#include "platform/scoped_value.hpp"
#include "problems/problem_run.hpp"
#include "text/boxes.hpp"
#include "text/catalogue.hpp"
#include "text/heap_text.hpp"
#include "text/markup.hpp"
#include "text/strings.hpp"
#include "ui/help.hpp"
#include "ui/keyboard.hpp"
#include "ui/panels.hpp"
#include "ui/popups.hpp"
#include "ui/settings.hpp"
#include "video/frames.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace datafiles {

using namespace text::literals;

namespace {

// ---- texts ----

constexpr const char* VARIANT_PROMPT = "Введите номер своего варианта^3:"_cp;
constexpr const char* SAVE_NAMED_HEAD = "Хотите ли Вы сохранить данные варианта "_cp;
constexpr const char* SAVE_NAMED_TAIL = "^3?";
constexpr const char* SAVE_NAMED_TAIL_ENGLISH = "?"; // no blank before the sign in English
constexpr const char* SAVE_UNNAMED = "Хотите ли Вы сохранить свои данные^3?"_cp;
constexpr const char* FIRST_TIME = "Вы впервые решаете эту задачу^3?"_cp;
constexpr const char* HAVE_FILE = "Есть ли у Вас файл с данными^3?"_cp;

constexpr const char* NAME_PROMPT = "Введите имя Вашего файла^2:"_cp;
constexpr const char* LOAD_NAME_PROMPT =
    "Введите имя Вашего файла (^1или ^b*^D, если файла у Вас нет^1)^2:"_cp;
constexpr const char* CORRECT_NAME = "Исправьте имя Вашего файла^2:"_cp;
constexpr const char* CHANGE_NAME = "Измените имя Вашего файла^2:"_cp;
constexpr const char* CANNOT_OPEN = "Не могу открыть файл. Исправьте его имя^2:"_cp;
constexpr const char* DAMAGED = "Увы, Ваши данные запорчены. Вводите все вновь..."_cp;
// A file that could not be written: why, and how to leave the dialog without saving.
constexpr const char* READ_ONLY = "Папка закрыта для записи, файл не записан.\n"
                                  "Другое имя, или ^b*^D (^1Esc^1): не сохранять^2:"_cp;
constexpr const char* DISK_FULL = "Диск заполнен, файл не записан.\n"
                                  "Другое имя, или ^b*^D (^1Esc^1): не сохранять^2:"_cp;
constexpr const char* NAME_NOT_ALLOWED = "Такое имя файла недопустимо. Исправьте его,\n"
                                         "или ^b*^D (^1Esc^1): не сохранять^2:"_cp;
constexpr const char* NOT_WRITTEN = "Не могу записать файл. Исправьте его имя,\n"
                                    "или ^b*^D (^1Esc^1): не сохранять^2:"_cp;

constexpr const char* FILE_NAMED = "Файл с именем ^b\""_cp; // then the name
constexpr const char* EXISTS_TAIL = "\"^D уже существует. Стереть его^3?"_cp;
constexpr const char* NOT_YOURS_TAIL = "\"^D не содержит Ваших данных.\nИсправьте имя файла^2:"_cp;
constexpr const char* SAVED_HEAD = "Ваши данные сохранены в файле с именем ^b\""_cp;
// The same message for a name too long for one line: the name and the rest on a second line.
constexpr const char* SAVED_HEAD_ABOVE = "Ваши данные сохранены в файле с именем\n^b\""_cp;
constexpr const char* SAVED_TAIL = "\"^D. Нажмите^5^b Enter"_cp;

// What stands for the middle of a name too long for its message.
constexpr const char* ELLIPSIS = "...";

// A lone "*" for the file name: no file (never a valid name).
constexpr const char* NO_FILE = "*";

// ---- boxes ----

// The colours of every dialog box here: frame style 2, text 0, fill 10, frame 0.
void open_dialog_box(const ui::Box& box, int text_x, int text_y, const char* text,
                     ui::SavedArea& slot) {
    ui::open_popup(box, {text_x, text_y}, text, ui::MESSAGE_STYLE, slot);
}

void close_box(const ui::Box& box, const ui::SavedArea& slot) {
    const ui::Box b = ui::clamp_to_screen(box);
    ui::close_popup(b.x1, b.y1, slot);
}

constexpr int LINE_STEP = 13;

// The width of the widest line of a text.
int widest_line(const std::string& text) {
    int widest = 0;
    for (size_t from = 0; from <= text.size();) {
        const size_t end = std::min(text.find('\n', from), text.size());
        widest = std::max(widest, text::text_width(text.substr(from, end - from).c_str()));
        from = end + 1;
    }
    return widest;
}

// A text centred on the screen in a box from y - 17 to y + 18, a line step lower for each
// further line; shown while act runs.
template <typename Act> auto with_centred_box(const std::string& text, int y, Act act) {
    const int w = widest_line(text);
    const int left = ui::display.centre_x - w / 2 - 20;
    const int right = ui::display.max_x - left;
    const int bottom =
        y + 18 + LINE_STEP * static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    ui::SavedArea slot;
    open_dialog_box({left, y - 17, right, bottom}, ui::display.centre_x - w / 2, y - 9,
                    text.c_str(), slot);
    const auto result = act();
    close_box({left, y - 17, right, bottom}, slot);
    return result;
}

bool ask_centred(const std::string& question, int y) {
    return with_centred_box(question, y, [] { return ui::ask_yes_no(); });
}

// confirm_text in its box with the given top.
bool confirm(int top) {
    ui::SavedArea slot;
    open_dialog_box({ui::confirm_left, top, ui::confirm_right, top + 35}, ui::confirm_left + 20,
                    top + 8, ui::confirm_text, slot);
    const bool yes = ui::ask_yes_no();
    close_box({ui::confirm_left, top, ui::confirm_right, top + 35}, slot);
    return yes;
}

// Edits text in the field until Enter or Esc (the outcome); F1 shows help and the editing
// goes on.
int edit_with_help(const ui::Box& field, text::HeapText& text) {
    for (;;) {
        text::HeapText edited;
        const int outcome = formula::edit_formula(field, text.get(), edited);
        text = std::move(edited);
        if (outcome != formula::EDIT_HELP) return outcome;
        ui::open_help();
    }
}

// Why a data file was not written, for the save dialog's prompt.
const char* not_written_prompt(int error) {
    switch (error) {
    case EROFS:
    case EACCES:
    case EPERM:
        return READ_ONLY;
    case ENOSPC:
    case EDQUOT:
        return DISK_FULL;
    case EINVAL:
    case ENAMETOOLONG:
    case EILSEQ:
    case ENOENT:
    case ENOTDIR:
    case EISDIR:
        return NAME_NOT_ALLOWED;
    default:
        return NOT_WRITTEN;
    }
}

// The task's data as they were last saved, loaded or set up for the variant; none while
// a variant is being entered.
std::vector<uint8_t> settled_data;
bool data_settled = false;

void settle_data() {
    settled_data = encode_task_data(current_task_data(ui::current_variant));
    data_settled = true;
}

// ---- the file name dialog ----

// The box in which both file dialogs read a name: from (40, y) to (max_x - 40, y + 80),
// the prompt at (60, y + 8), the field from (60, y + 42) to (max_x - 60, y + 68).
struct NameDialog {
    explicit NameDialog(int top) : y(top) {}
    int y;
    ui::SavedArea slot;
    text::HeapText name = text::dup_text(""); // empty only at the start
    bool corrected = false;                   // the "correct the name" prompt is shown

    int right() const { return ui::display.max_x - 40; }
    int field_right() const { return ui::display.max_x - 60; }

    void open(const char* prompt) {
        video::frame_light_colour = ui::display.accent_colour;
        video::frame_dark_colour = 8;
        ui::open_field_box({40, y, right(), y + 80}, {60, y + 8}, prompt,
                           text::plaque_style(ui::display.panel_colour),
                           {60, y + 42, field_right(), y + 68}, true, slot);
        video::frame_light_colour = 15;
    }
    void show_prompt(const char* prompt) {
        video::frame_light_colour = ui::display.accent_colour;
        video::frame_dark_colour = 8;
        ui::draw_field_box({40, y, right(), y + 80}, {60, y + 8}, prompt,
                           text::plaque_style(ui::display.panel_colour),
                           {60, y + 42, field_right(), y + 68}, true);
        video::frame_light_colour = 15;
    }
    void close() const { close_box({40, y, right(), y + 80}, slot); }

    // Reads the name and its confirmation: false for No, which asks to correct the name
    // the first time after a Yes (and at the start). With esc_leaves, Esc in the field
    // leaves as the name "*" does, without the confirmation.
    bool read_confirmed(bool esc_leaves = false) {
        const int outcome = edit_with_help({60, y + 42, field_right(), y + 68}, name);
        if (esc_leaves && outcome == formula::EDIT_ESC) {
            name = text::dup_text(NO_FILE);
            return true;
        }
        if (confirm(y - 17)) {
            corrected = false;
            return true;
        }
        if (!corrected) show_prompt(text::tr(CORRECT_NAME));
        corrected = true;
        return false;
    }
    bool no_file() const { return std::string(name.get()) == NO_FILE; }
};

// A message with a name the student typed in it, shown as typed; a name that would make
// a line of the message wider than room pixels keeps its beginning and its end and
// loses the middle for "..." (the font has no glyph of a single ellipsis).
std::string quoted(const char* head, const std::string& name, const char* tail,
                   int room = std::numeric_limits<int>::max()) {
    const auto fits = [&](const std::string& shown) {
        return widest_line(head + text::literal_markup(shown) + tail) <= room;
    };
    std::string shown = name;
    for (size_t kept = name.size(); !fits(shown) && kept > 0;) {
        --kept;
        shown = name.substr(0, (kept + 1) / 2) + ELLIPSIS + name.substr(name.size() - kept / 2);
    }
    return head + text::literal_markup(shown) + tail;
}

// The widest text of a centred message with a name: its box stays 20 pixels clear of the
// screen's edges.
int centred_room() {
    return 2 * (ui::display.centre_x - 20 - 20);
}

// The widest first line of a prompt in the name dialog, from x 60 to a blank before the
// right edge of its box.
int prompt_room() {
    return ui::display.max_x - 40 - 60 - 8;
}

// The confirmation of a saved file: on one line where the whole name fits there, else on
// two lines, the name (shortened where even that line cannot hold it) on the second.
std::string saved_message(const std::string& file_name) {
    const char* const tail = text::tr(SAVED_TAIL);
    const std::string one_line = quoted(text::tr(SAVED_HEAD), file_name, tail);
    if (widest_line(one_line) <= centred_room()) return one_line;
    return quoted(text::tr(SAVED_HEAD_ABOVE), file_name, tail, centred_room());
}

// ---- the variant ----

// The number at the start of the text as the C library's atol reads it (blanks, a sign,
// digits; 0 without digits), but a number beyond the range of long is that range's end
// instead of undefined: it is refused like any other number above 31.
long leading_number(const char* text) {
    return std::strtol(text, nullptr, 10);
}

// Every formula slot without a formula; the texts stay as the start of the next entry.
void mark_formulas_empty() {
    for (manipulator::ControlFormula& f : manipulator::control_formulas)
        manipulator::empty_formula(f);
}

// The label "Вариант ..." centred between y 54 and 89, drawn over the screen.
void draw_variant_label() {
    const int w = ui::variant_label_width;
    const int left = ui::display.centre_x - w / 2 - 20;
    text::EligiKampon({left, 54, ui::display.max_x - left, 89}, {ui::display.centre_x - w / 2, 62},
                      ui::variant_label.get(), ui::MESSAGE_STYLE);
}

// Reads a variant number from 1 to 31, confirmed; returns the text as typed.
text::HeapText read_variant_number(int y, long& number) {
    const int cx = ui::display.centre_x;
    ui::SavedArea slot;
    video::frame_light_colour = ui::display.accent_colour;
    video::frame_dark_colour = 8;
    ui::open_field_box({cx - 176, y, cx + 176, y + 50}, {cx - 156, y + 15},
                       text::tr(VARIANT_PROMPT), text::plaque_style(ui::display.panel_colour),
                       {cx + 113, y + 12, cx + 161, y + 38}, true, slot);
    video::frame_light_colour = 15;
    for (;;) {
        text::HeapText text = text::dup_text(""); // every attempt starts with an empty field
        edit_with_help({cx + 121, y + 12, cx + 161, y + 38}, text);
        number = leading_number(text.get());
        if (number >= 1 && number <= manipulator::DEMONSTRATION_NUMBER && confirm(y + 33)) {
            close_box({cx - 176, y, cx + 176, y + 50}, slot);
            return text; // the box's saved area is released with slot
        }
    }
}

// ---- the session record ----

void record_file(const char* action, const std::string& file_name, const char* outcome) {
    platform::record_event("file",
                           {{"action", platform::json_text(action)},
                            {"name", platform::json_text(platform::cp866_to_utf8(file_name))},
                            {"outcome", platform::json_text(outcome)}});
}

void record_saved(const WriteResult& w, bool replacing) {
    record_file("save", w.file_name,
                w.written  ? (replacing ? "replaced" : "saved")
                : w.exists ? "exists"
                           : "not written");
}

void record_loaded(const ReadResult& r) {
    constexpr const char* NOT_LOADED[] = {"not opened", "not yours", "damaged"};
    record_file("load", r.file_name,
                r.loaded ? "loaded" : NOT_LOADED[r.status >= 0 && r.status <= 2 ? r.status : 0]);
}

} // namespace

bool unsaved_variant() {
    return ui::current_variant != 0 && data_settled &&
           settled_data != encode_task_data(current_task_data(ui::current_variant));
}

void enter_variant(int y) {
    long number = 0;
    text::HeapText typed = read_variant_number(y, number);
    const int16_t previous = ui::current_variant;
    const text::HeapText previous_name = std::move(ui::variant_name); // released on return
    const bool previous_settled = data_settled;
    data_settled = false; // no question while the variant is being entered

    ui::set_variant_label(typed.get());
    manipulator::d_range_active = false; // every choice of a variant ends the range of D
    draw_variant_label();
    ui::variant_name = std::move(typed);
    ui::current_variant =
        static_cast<int16_t>(number == manipulator::DEMONSTRATION_NUMBER ? 0 : number);

    if (previous != 0) {
        if (previous == ui::current_variant) {
            data_settled = previous_settled; // the same variant: its data stay
            return;
        }
        offer_save(previous, previous_name.get(), y);
    }
    const bool loaded = ui::current_variant != 0 && offer_load(y);
    if (!loaded) mark_formulas_empty();
    if (ui::current_variant != 0) problems::run_textbook_problem();
    manipulator::init_formula_variables(manipulator::guide_letter(manipulator::current_layout));
    if (!loaded) manipulator::reset_manipulator_params();
    settle_data();
}

void offer_save(int variant, const char* name, int y) {
    const char* const tail = platform::english() ? SAVE_NAMED_TAIL_ENGLISH : SAVE_NAMED_TAIL;
    const std::string question = name != nullptr
                                     ? quoted(text::tr(SAVE_NAMED_HEAD), name, tail, centred_room())
                                     : text::tr(SAVE_UNNAMED);
    bool wanted = false;
    {
        const platform::ScopedValue letter_or_enter(ui::esc_means_no, false); // must answer here
        wanted = ask_centred(question, y);
    }
    if (!wanted) return;

    NameDialog dialog(y);
    dialog.open(text::tr(NAME_PROMPT));
    for (;;) {
        if (!dialog.read_confirmed(true)) continue;
        if (dialog.no_file()) break; // leaves without saving
        WriteResult w = write_data_file(static_cast<int16_t>(variant), dialog.name.get());
        record_saved(w, false);
        if (w.exists) {
            if (!ask_centred(quoted(text::tr(FILE_NAMED), w.file_name, text::tr(EXISTS_TAIL),
                                    centred_room()),
                             y)) {
                dialog.show_prompt(text::tr(CHANGE_NAME));
                continue;
            }
            w = write_data_file(static_cast<int16_t>(variant), dialog.name.get(), true);
            record_saved(w, true);
        }
        if (!w.written) {
            // an earlier file of that name is kept
            dialog.show_prompt(text::tr(not_written_prompt(w.error)));
            continue;
        }
        if (variant == ui::current_variant) settle_data();
        with_centred_box(saved_message(w.file_name), y, [] {
            ui::read_key_with_help();
            return true;
        });
        break;
    }
    dialog.close();
}

bool offer_load(int y) {
    if (ask_centred(text::tr(FIRST_TIME), y)) return false;
    if (!ask_centred(text::tr(HAVE_FILE), y)) return false;
    NameDialog dialog(y);
    dialog.open(text::tr(LOAD_NAME_PROMPT));
    bool loaded = false;
    for (;;) {
        if (!dialog.read_confirmed()) continue;
        if (dialog.no_file()) break;
        const ReadResult r = read_data_file(dialog.name.get());
        record_loaded(r);
        if (r.loaded) {
            loaded = true;
            break;
        }
        if (r.status == STATUS_DAMAGED) {
            dialog.show_prompt(text::tr(DAMAGED));
            ui::read_key_with_help();
            break;
        }
        dialog.show_prompt(
            r.status == STATUS_NOT_YOURS
                ? quoted(text::tr(FILE_NAMED), r.file_name, text::tr(NOT_YOURS_TAIL), prompt_room())
                      .c_str()
                : text::tr(CANNOT_OPEN));
    }
    dialog.close();
    return loaded;
}

} // namespace datafiles
