#include "formula/editor.hpp"

#include "formula/edit_buffer.hpp"
#include "platform/graphics.hpp"
#include "platform/keys.hpp"
#include "text/char_classes.hpp"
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

// The state of one call.
struct Editor {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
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

Editor E;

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

int length() {
    return static_cast<int>(std::strlen(E.buffer));
}

void redraw() {
    video::fill_rect(E.x0, E.y1, E.x2, E.y2, 0);
    int x = E.x0, y = E.yt;
    text::draw_rich_text(x, y, E.buffer, text::RICH_RECORD, &E.units);
    if (E.cursor > E.units.last) E.cursor = E.units.last;
}

void toggle_cursor() {
    bgi::putimage(E.cursor_x, E.cursor_y,
                  E.cursor_broken ? broken_image.data() : solid_image.data(), bgi::XOR_PUT);
}

void show_cursor() {
    const int c = E.cursor;
    const uint8_t level = E.units.level[static_cast<size_t>(c)];
    E.cursor_x = E.x0 + E.units.pen_x[static_cast<size_t>(c)];
    E.cursor_y = E.yt + 13 + (level & ~text::UNIT_MARKUP);
    E.cursor_broken = (level & text::UNIT_MARKUP) != 0;
    toggle_cursor();
    E.cursor_shown = true;
}

void hide_cursor() {
    if (E.cursor_shown) toggle_cursor();
    E.cursor_shown = false;
}

int unit_start(int c) {
    return E.units.index[static_cast<size_t>(c)];
}

// The unit table holds the first RECORDED_UNITS units and the end; a longer text has
// units beyond them, which the cursor reaches only at the end. Their bytes are found
// from the text itself.
constexpr int RECORDED_UNITS = text::UNIT_ENTRIES - 1;

// The first byte of the unit before cursor position c > 0.
int start_before(int c) {
    if (c == E.units.last && c == RECORDED_UNITS) return text::unit_starts(E.buffer).back();
    return unit_start(c - 1);
}

// Deletes the unit whose first byte is from, all its bytes and no more.
void delete_unit_at(int from) {
    int to = length();
    for (const int start : text::unit_starts(E.buffer)) {
        if (start > from) {
            to = start;
            break;
        }
    }
    std::memmove(E.buffer + from, E.buffer + to, static_cast<size_t>(length() - to + 1));
}

// Inserts bytes at p; only below byte 362, keeping a long text at its length.
bool insert_at(int p, const char* bytes, int n) {
    if (p >= EDIT_MAX_LENGTH - 1) return false;
    int len = length();
    if (len > EDIT_MAX_LENGTH - 2) { // longer than 361: drop as many bytes from the end
        len -= n;
        E.buffer[len] = '\0';
    }
    if (p > len) p = len;
    std::memmove(E.buffer + p + n, E.buffer + p, static_cast<size_t>(len - p + 1));
    std::memcpy(E.buffer + p, bytes, static_cast<size_t>(n));
    return true;
}

void insert_character(uint8_t ch) {
    const int p = unit_start(E.cursor);
    ++E.cursor;
    char bytes[2];
    int n = 0;
    if (mode_accepts(E.mode, ch)) bytes[n++] = prefix_char(E.mode);
    bytes[n++] = static_cast<char>(ch);
    E.mode = Prefix::None;
    insert_at(p, bytes, n);
    redraw();
}

bool is_level_code_at(int i) {
    return E.buffer[i] == '#' &&
           (E.buffer[i + 1] == '<' || E.buffer[i + 1] == '=' || E.buffer[i + 1] == '>');
}

void change_level(int step) {
    const int level = E.units.level[static_cast<size_t>(E.cursor)] & ~text::UNIT_MARKUP;
    int new_level = level + step;
    if (new_level < 0) new_level = 0;
    if (new_level > 10) new_level = 10;
    const char code[2] = {'#', new_level == 0 ? '>' : new_level == 5 ? '=' : '<'};
    if (E.cursor > 0 && is_level_code_at(start_before(E.cursor))) {
        E.buffer[start_before(E.cursor) + 1] = code[1];
        --E.cursor;
    } else {
        insert_at(unit_start(E.cursor), code, 2);
    }
    redraw();
    ++E.cursor;
    if (E.cursor > E.units.last) E.cursor = E.units.last;
}

// Copies the initial text up to its NUL, a newline not escaped by an odd run of '#', or
// 363 bytes.
void copy_initial(const char* initial) {
    int n = 0, hashes = 0;
    for (; initial[n] && n < EDIT_MAX_LENGTH; ++n) {
        if (initial[n] == '\n' && hashes % 2 == 0) break;
        hashes = initial[n] == '#' ? hashes + 1 : 0;
        E.buffer[n] = initial[n];
    }
    E.buffer[n] = '\0';
}

} // namespace

int edit_formula(int x1, int y1, int x2, int y2, const char* initial_text,
                 ui::HeapText& result_text) {
    if (!edit_buffer) allocate_edit_buffer();
    E = Editor{};
    E.x1 = x1;
    E.y1 = y1;
    E.x2 = x2;
    E.y2 = y2;
    E.x0 = x1 + 8;
    E.yt = y1 + (y2 - y1 - 22) / 2;
    E.buffer = edit_buffer.get();
    build_cursor_images();

    const text::TextArea area_was = text::text_area;
    text::text_area.left = static_cast<int16_t>(x1);
    text::text_area.top = static_cast<int16_t>(y1);
    text::text_area.right = static_cast<int16_t>(x2);
    text::text_area.bottom = static_cast<int16_t>(y2);
    const int colour_was = video::vs.draw_colour;
    video::set_draw_colour(15);

    video::fill_rect(x1, y1, x2, y2, 0);
    copy_initial(initial_text ? initial_text : "");
    redraw();
    E.cursor = E.units.last;
    show_cursor();

    int outcome = EDIT_ENTER;
    for (bool editing = true; editing;) {
        const ui::KeyEvent key = ui::read_key_event();
        hide_cursor();
        const int last = E.units.last;
        if (key.character == 0) {
            switch (key.scan) {
            case platform::SCAN_F1:
                outcome = EDIT_HELP;
                editing = false;
                break;
            case platform::SCAN_LEFT:
                if (E.cursor > 0) --E.cursor;
                break;
            case platform::SCAN_RIGHT:
                if (E.cursor < last) ++E.cursor;
                break;
            case platform::SCAN_HOME:
                E.cursor = 0;
                break;
            case platform::SCAN_END:
                E.cursor = last;
                break;
            case platform::SCAN_UP:
                E.mode = Prefix::None;
                change_level(-5);
                break;
            case platform::SCAN_DOWN:
                E.mode = Prefix::None;
                change_level(+5);
                break;
            case platform::SCAN_DELETE:
                E.mode = Prefix::None;
                if (E.cursor < last) {
                    delete_unit_at(unit_start(E.cursor));
                    redraw();
                }
                break;
            case platform::SCAN_F1 + 2:
                E.mode = Prefix::Greek;
                break; // F3
            case platform::SCAN_F1 + 3:
                E.mode = Prefix::Sign;
                break; // F4
            case platform::SCAN_F1 + 4:
                E.mode = Prefix::Colour;
                break; // F5
            default:
                break;
            }
        } else if (key.character == ui::KEY_ENTER) {
            outcome = EDIT_ENTER;
            editing = false;
        } else if (key.character == ui::KEY_ESC) {
            outcome = EDIT_ESC;
            editing = false;
        } else if (key.character == 8) { // Backspace
            E.mode = Prefix::None;
            if (E.cursor > 0) {
                delete_unit_at(start_before(E.cursor));
                if (E.cursor < last) --E.cursor; // at the end the cursor stays at the end
                redraw();
            }
        } else if (key.character == 10) { // Ctrl+Enter: the level codes as arrows
            E.mode = Prefix::None;
            text::show_level_markers = true;
            redraw();
            ui::read_key_event();
            text::show_level_markers = false;
            redraw();
        } else {
            insert_character(key.character);
        }
        if (editing) show_cursor();
    }

    const size_t n = std::strlen(E.buffer);
    result_text = std::make_unique<char[]>(n + 1);
    std::memcpy(result_text.get(), E.buffer, n);
    hide_cursor();
    video::use_colour(colour_was);
    text::text_area.left = area_was.left;
    text::text_area.top = area_was.top;
    text::text_area.right = area_was.right;
    text::text_area.bottom = area_was.bottom;
    return outcome;
}

} // namespace formula
