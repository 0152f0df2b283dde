#include "formula/editor.hpp"

#include "formula/edit_buffer.hpp"
#include "machine/graphics.hpp"
#include "platform/keys.hpp"
#include "platform/scoped_value.hpp"
#include "text/char_classes.hpp"
#include "text/heap_text.hpp"
#include "text/line_buffer.hpp"
#include "text/markup.hpp"
#include "ui/keyboard.hpp"
#include "video/raster.hpp"
#include "video/video_state.hpp"

#include <array>
#include <cstring>
#include <string_view>

namespace formula {

namespace {

enum class Prefix { None, Greek, Sign, Colour };

constexpr uint8_t KEY_BACKSPACE = 8;
constexpr uint8_t KEY_CTRL_ENTER = 10;
constexpr uint8_t SCAN_F3 = platform::SCAN_F1 + 2; // the Greek prefix
constexpr uint8_t SCAN_F4 = platform::SCAN_F1 + 3; // the sign prefix
constexpr uint8_t SCAN_F5 = platform::SCAN_F1 + 4; // the colour prefix

using text::in_class;

// The Greek mode prefixes '#' to every character but those that stand for themselves
// after '#': ordinary bytes (Cyrillic letters among them), digits, '.', ':' and the
// letters with national forms.
bool greek_accepts(uint8_t c) {
    const bool latin = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    return latin || c == '@' || in_class(text::RULE_TOGGLES, c) || in_class(text::LEVEL_CODES, c) ||
           in_class(text::SIGNS, c) || in_class("#^\t\n", c);
}

bool mode_accepts(Prefix mode, uint8_t c) {
    switch (mode) {
    case Prefix::Greek:
        return greek_accepts(c);
    case Prefix::Sign:
        // the '^' forms: Ĉ … °, ⩽ ≠ ⩾, ¬, the accent and the other Cyrillic letters
        return in_class(text::HAT_FORMS, c) || in_class(text::LEVEL_CODES, c) ||
               in_class(text::SIGNS, c) || in_class(text::NATIONAL_FORMS, c);
    case Prefix::Colour:
        return in_class(text::COLOUR_LETTERS, c) || c == text::ROOT_LETTER;
    default:
        return false;
    }
}

char prefix_char(Prefix mode) {
    return mode == Prefix::Greek ? '#' : '^';
}

// The state of one call, handed to every step of it.
struct Editor {
    video::Rect field{0, 0, 0, 0};
    int x0 = 0, yt = 0;
    char* buffer = nullptr;
    text::UnitPositions units;
    int cursor = 0;
    Prefix mode = Prefix::None;
    // the cursor as drawn: its position and form, or none
    bool cursor_shown = false;
    int cursor_x = 0, cursor_y = 0;
    bool cursor_broken = false;
};

// The two cursor images, 8 x 2, in colour 15, put by exclusive or.
std::array<uint8_t, 4 + 2 * 4> solid_image{}, broken_image{};

void build_cursor_images() {
    auto build = [](std::array<uint8_t, 12>& image, uint8_t row) {
        image.fill(0);
        image[0] = 7; // width - 1
        image[2] = 1; // height - 1
        const int planes = video::vs.is_hercules ? 1 : 4;
        for (int r = 0; r < 2; ++r)
            for (int p = 0; p < planes; ++p) image[static_cast<size_t>(4 + r * planes + p)] = row;
    };
    build(solid_image, 0xFF);
    build(broken_image, 0xE7);
}

int length(const Editor& e) {
    return static_cast<int>(std::strlen(e.buffer));
}

void redraw(Editor& e) {
    video::fill_rect(e.x0, e.field.y1, e.field.x2, e.field.y2, 0);
    int x = e.x0, y = e.yt;
    text::draw_rich_text(x, y, e.buffer, text::RICH_RECORD, &e.units);
    if (e.cursor > e.units.last) e.cursor = e.units.last;
}

void toggle_cursor(const Editor& e) {
    bgi::putimage(e.cursor_x, e.cursor_y,
                  e.cursor_broken ? broken_image.data() : solid_image.data(), bgi::XOR_PUT);
}

void show_cursor(Editor& e) {
    const int c = e.cursor;
    const uint8_t level = e.units.level[static_cast<size_t>(c)];
    e.cursor_x = e.x0 + e.units.pen_x[static_cast<size_t>(c)];
    e.cursor_y = e.yt + 13 + (level & ~text::UNIT_MARKUP);
    e.cursor_broken = (level & text::UNIT_MARKUP) != 0;
    toggle_cursor(e);
    e.cursor_shown = true;
}

void hide_cursor(Editor& e) {
    if (e.cursor_shown) toggle_cursor(e);
    e.cursor_shown = false;
}

int unit_start(const Editor& e, int c) {
    return e.units.index[static_cast<size_t>(c)];
}

// The unit table holds the first RECORDED_UNITS units and the end; a longer text has
// units beyond them, which the cursor reaches only at the end. Their bytes are found
// from the text itself.
constexpr int RECORDED_UNITS = text::UNIT_ENTRIES - 1;

// The first byte of the unit before cursor position c > 0.
int start_before(const Editor& e, int c) {
    if (c == e.units.last && c == RECORDED_UNITS) return text::unit_starts(e.buffer).back();
    return unit_start(e, c - 1);
}

// Deletes the unit whose first byte is from, all its bytes and no more.
void delete_unit_at(Editor& e, int from) {
    int to = length(e);
    for (const int start : text::unit_starts(e.buffer)) {
        if (start > from) {
            to = start;
            break;
        }
    }
    std::memmove(e.buffer + from, e.buffer + to, static_cast<size_t>(length(e) - to + 1));
}

// Inserts bytes at p; only below byte 362, keeping a long text at its length.
bool insert_at(Editor& e, int p, const char* bytes, int n) {
    if (p >= EDIT_MAX_LENGTH - 1) return false;
    int len = length(e);
    if (len > EDIT_MAX_LENGTH - 2) { // longer than 361: drop as many bytes from the end
        len -= n;
        e.buffer[len] = '\0';
    }
    if (p > len) p = len;
    std::memmove(e.buffer + p + n, e.buffer + p, static_cast<size_t>(len - p + 1));
    std::memcpy(e.buffer + p, bytes, static_cast<size_t>(n));
    return true;
}

void insert_character(Editor& e, uint8_t ch) {
    const int p = unit_start(e, e.cursor);
    ++e.cursor;
    char bytes[2];
    int n = 0;
    if (mode_accepts(e.mode, ch)) bytes[n++] = prefix_char(e.mode);
    bytes[n++] = static_cast<char>(ch);
    e.mode = Prefix::None;
    insert_at(e, p, bytes, n);
    redraw(e);
}

bool is_level_code_at(const Editor& e, int i) {
    return e.buffer[i] == '#' &&
           (e.buffer[i + 1] == '<' || e.buffer[i + 1] == '=' || e.buffer[i + 1] == '>');
}

void change_level(Editor& e, int step) {
    const int level = e.units.level[static_cast<size_t>(e.cursor)] & ~text::UNIT_MARKUP;
    int new_level = level + step;
    if (new_level < 0) new_level = 0;
    if (new_level > 10) new_level = 10;
    const char code[2] = {'#', new_level == 0 ? '>' : new_level == 5 ? '=' : '<'};
    if (e.cursor > 0 && is_level_code_at(e, start_before(e, e.cursor))) {
        e.buffer[start_before(e, e.cursor) + 1] = code[1];
        --e.cursor;
    } else {
        insert_at(e, unit_start(e, e.cursor), code, 2);
    }
    redraw(e);
    ++e.cursor;
    if (e.cursor > e.units.last) e.cursor = e.units.last;
}

// Copies the initial text up to its NUL, a newline not escaped by an odd run of '#', or
// 363 bytes.
void copy_initial(Editor& e, const char* initial) {
    int n = 0, hashes = 0;
    for (; initial[n] && n < EDIT_MAX_LENGTH; ++n) {
        if (initial[n] == '\n' && hashes % 2 == 0) break;
        hashes = initial[n] == '#' ? hashes + 1 : 0;
        e.buffer[n] = initial[n];
    }
    e.buffer[n] = '\0';
}

// What a key does to the text and the cursor; false when it ends the editing, with its
// outcome.
bool apply_key(Editor& e, ui::KeyEvent key, int& outcome) {
    const int last = e.units.last;
    if (key.character == 0) {
        switch (key.scan) {
        case platform::SCAN_F1:
            outcome = EDIT_HELP;
            return false;
        case platform::SCAN_LEFT:
            if (e.cursor > 0) --e.cursor;
            break;
        case platform::SCAN_RIGHT:
            if (e.cursor < last) ++e.cursor;
            break;
        case platform::SCAN_HOME:
            e.cursor = 0;
            break;
        case platform::SCAN_END:
            e.cursor = last;
            break;
        case platform::SCAN_UP:
            e.mode = Prefix::None;
            change_level(e, -5);
            break;
        case platform::SCAN_DOWN:
            e.mode = Prefix::None;
            change_level(e, +5);
            break;
        case platform::SCAN_DELETE:
            e.mode = Prefix::None;
            if (e.cursor < last) {
                delete_unit_at(e, unit_start(e, e.cursor));
                redraw(e);
            }
            break;
        case SCAN_F3:
            e.mode = Prefix::Greek;
            break;
        case SCAN_F4:
            e.mode = Prefix::Sign;
            break;
        case SCAN_F5:
            e.mode = Prefix::Colour;
            break;
        default:
            break;
        }
        return true;
    }
    switch (key.character) {
    case ui::KEY_ENTER:
        outcome = EDIT_ENTER;
        return false;
    case ui::KEY_ESC:
        outcome = EDIT_ESC;
        return false;
    case KEY_BACKSPACE:
        e.mode = Prefix::None;
        if (e.cursor > 0) {
            delete_unit_at(e, start_before(e, e.cursor));
            if (e.cursor < last) --e.cursor; // at the end the cursor stays at the end
            redraw(e);
        }
        return true;
    case KEY_CTRL_ENTER: // the level codes shown as arrows until the next key
        e.mode = Prefix::None;
        {
            const platform::ScopedValue markers(text::show_level_markers, true);
            redraw(e);
            ui::read_key_event();
        }
        redraw(e);
        return true;
    default:
        insert_character(e, key.character);
        return true;
    }
}

} // namespace

int edit_formula(const video::Rect& field, const char* initial_text, text::HeapText& result_text) {
    const auto [x1, y1, x2, y2] = field;
    if (!edit_buffer) allocate_edit_buffer();
    Editor e;
    e.field = field;
    e.x0 = x1 + 8;
    e.yt = y1 + (y2 - y1 - 22) / 2;
    e.buffer = edit_buffer.get();
    build_cursor_images();

    // the text area's rectangle, as it was at the end (its pen and line step are the caller's)
    const platform::ScopedValue area(text::text_area.rect, field);
    const video::ScopedUsedColour ink;
    video::set_draw_colour(15);

    video::fill_rect(field, 0);
    copy_initial(e, initial_text ? initial_text : "");
    redraw(e);
    e.cursor = e.units.last;
    show_cursor(e);

    int outcome = EDIT_ENTER;
    for (;;) {
        const ui::KeyEvent key = ui::read_key_event();
        hide_cursor(e);
        if (!apply_key(e, key, outcome)) break;
        show_cursor(e);
    }

    const size_t n = std::strlen(e.buffer);
    result_text = std::make_unique<char[]>(n + 1);
    std::memcpy(result_text.get(), e.buffer, n);
    hide_cursor(e);
    return outcome;
}

} // namespace formula
