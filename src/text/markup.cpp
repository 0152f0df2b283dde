/*
 * Turns a string with '#' and '^' codes into glyphs and rules in the line buffer and merges each
 * finished line into the screen. lay_out feeds the string byte by byte to Layout::byte, where the
 * prefix left by earlier bytes decides what the byte means. Drawing, measuring and recording run
 * through the same pass, so a measured width agrees with the drawn one. The line buffer and the
 * text colour are shared globals: draw_rich_text clears the one and sets the other before the
 * first glyph.
 */
#include "text/markup.hpp"

#include "machine/graphics.hpp"
#include "platform/trace.hpp"
#include "text/char_classes.hpp"
#include "text/font.hpp"
#include "text/line_buffer.hpp"
#include "video/video_state.hpp"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

namespace text {

bool show_level_markers = false;
void (*drawn_text_observer)(const char* text, int x, int y, bool drawn) = nullptr;

namespace {

// The glyphs of HAT_FORMS, in its order.
constexpr std::array<int, 14> HAT_GLYPHS = {0x11B, 0x11C, 0x11D, 0x11E, 0x141, 0x11F, 0x120,
                                            0x13B, 0x13C, 0x13D, 0x13E, 0x142, 0x13F, 0x140};
// A colour letter's position here is its colour; d and D return to the starting colour.
constexpr std::string_view COLOUR_ORDER = "nbvtrpfaNBVTRPFAdD";
// The glyphs of NATIONAL_FORMS lie in one run from here, in the order of that set.
constexpr int NATIONAL_GLYPH_FIRST = 0x148;
constexpr int GREEK_OFFSET = 192; // '#' and a Latin letter: the glyph 192 codes further

// The pen, the pending space and the line's y saturate here, far past any screen width:
// a longer line is simply cut off, and no string, however long, can overflow them.
constexpr int LAYOUT_LIMIT = 0x3FFF; // the pen also fits the units' 16-bit x

// a + b for 0 <= b, saturated at LAYOUT_LIMIT (a <= LAYOUT_LIMIT).
int advanced(int a, int b) {
    return std::min(a + b, LAYOUT_LIMIT);
}

bool in(std::string_view set, uint8_t b) {
    return in_class(set, b);
}

enum RuleKind { ROOT_BAR, MID_LINE, UNDERLINE, OVERLINE, RULE_KINDS };

// The colour planes are taken when the rule opens, so a colour code inside it does not recolour
// the rule.
struct Rule {
    bool open = false;
    int start = 0;
    int row = 0;
    PlaneFlags planes{};
};

// The state of one call.
struct Layout {
    int mode = RICH_DRAW;
    bool measuring = false;
    UnitPositions* units = nullptr;
    // References to the caller's variables: newline and lay_out move them directly.
    int& x;
    int& y;
    // pen counts pixels from the line's left edge. pending is space asked for but not yet added to
    // pen, level is the buffer row of a glyph's top, index_start is the pen where an index began,
    // and line_width is the furthest the line is known to reach.
    int pen = 0, pending = 0, level = 5, index_start = 0, line_width = 0;
    char prefix = 0;
    bool digits = false;
    int number_base = 0, number = 0;
    std::array<Rule, RULE_KINDS> rules{};
    bool close_request = false;
    bool drew = false; // the byte just read drew a glyph
    int start_colour = 0;
    // True when the next byte begins a new unit; false inside a code, so that its further bytes
    // stay in the unit of its first.
    bool armed = false;
    int entry = -1;                         // the last entry written
    int unit_entry = -1;                    // the entry of the unit being read, -1 when it has none
    std::vector<int>* all_starts = nullptr; // when set: every unit's first byte, unbounded

    bool recording() const { return mode < 0 && units; }

    void record(int index) {
        if (!armed) return;
        if (all_starts) all_starts->push_back(index);
        unit_entry = -1;
        // Units fill entries 0 to 158; entry 159 stays free for the closing entry of lay_out. Past
        // the limit unit_entry stays -1, so a later code cannot alter the entry of an earlier
        // unit.
        if (entry >= 158) return;
        ++entry;
        units->index[entry] = static_cast<int16_t>(index);
        units->pen_x[entry] = static_cast<int16_t>(pen);
        units->level[entry] = static_cast<uint8_t>(level);
        unit_entry = entry;
    }

    void start_prefix(char p) {
        prefix = p;
        armed = false;
    }

    // A markup code that draws nothing ends its unit.
    void end_markup_unit() {
        // The flag is added to the level already stored: level 5 becomes 0x45.
        if (recording() && unit_entry >= 0) units->level[unit_entry] |= UNIT_MARKUP;
        prefix = 0;
        digits = false;
        armed = recording();
    }

    // Pending space goes in before the glyph and the glyph's own width after it: with pen 8 and
    // pending 12 the glyph stands at 20. code must be an index of GLYPH_WIDTHS.
    void draw_glyph(int code) {
        pen = advanced(pen, pending);
        if (!measuring) put_glyph(code, pen, level);
        pending = 0;
        pen = advanced(pen, GLYPH_WIDTHS[code]);
        drew = true;
        prefix = 0;
        digits = false;
        armed = recording();
    }

    void flush() {
        if (line_width > 0 && !measuring)
            flush_line(x, y, line_width, text_lit, line_buffer.row_dirty);
    }

    // Moves on by 32 pixels plus the width of the blank, 40 for a blank of 8.
    void tab() {
        pending = advanced(pending, 32);
        draw_glyph(' ');
    }

    // Space pending at the end still counts in the width. The flush has to come before x, y and
    // the buffer change, since it merges the old line at its old place. A rule still open is
    // dropped undrawn, while the text colour carries over to the next line.
    void newline() {
        pen = advanced(pen, pending);
        line_width = std::max(line_width, pen);
        flush();
        x = text_area.rect.x1;
        if (y < LAYOUT_LIMIT) y += text_area.line_step;
        if (!measuring) clear_line_buffer();
        level = 5;
        pen = line_width = pending = 0;
        prefix = 0;
        digits = false;
        rules = {};
        close_request = false;
        armed = recording();
    }

    void level_code(uint8_t b) {
        if (show_level_markers) {
            draw_glyph(b == '<'   ? GLYPH_MARKER_DOWN
                       : b == '=' ? GLYPH_MARKER_NORMAL
                                  : GLYPH_MARKER_UP);
            return;
        }
        // '<' gives 10, '=' gives 5 and '>' gives 0, the row where the glyphs' tops go.
        const int new_level = ('>' - b) * 5;
        // Leaving the normal level remembers the pen, and a change from one index to another
        // returns to it, so a subscript and a superscript stand one above the other. With the base
        // ending at 20, a subscript 8 wide reaches 28, '>' goes back to 20, a superscript 16 wide
        // reaches 36, and '=' resumes at 36, the end of the wider one.
        if (level == 5) {
            pen = advanced(pen, pending);
            index_start = pen;
            line_width = std::max(line_width, pen);
        } else {
            line_width = std::max(line_width, pen);
            pen = index_start;
        }
        level = new_level;
        if (level == 5 && pen < line_width) pen = line_width;
        pending = 0;
        // The entry takes the pen and level as they are after the change. end_markup_unit must
        // follow, because this store would wipe out the flag it adds.
        if (recording() && unit_entry >= 0) {
            units->pen_x[unit_entry] = static_cast<int16_t>(pen);
            units->level[unit_entry] = static_cast<uint8_t>(new_level);
        }
        end_markup_unit();
    }

    // The first code opens the rule after any pending space; the second only asks for closing,
    // which lay_out carries out once the byte is done.
    void open_or_close(RuleKind kind, int row) {
        Rule& r = rules[kind];
        if (!r.open) {
            pen = advanced(pen, pending);
            pending = 0;
            r = {true, pen, row, text_planes};
        } else {
            close_request = true;
        }
    }

    void root() {
        if (!rules[ROOT_BAR].open) {
            draw_glyph(GLYPH_ROOT);
            // Set after the root sign is drawn, so that the bar starts at the sign's right edge.
            rules[ROOT_BAR] = {true, pen, level, text_planes};
            return;
        }
        close_request = true;
        end_markup_unit();
    }

    // One request ends all open rules, not just the kind whose code was read. Pending space is
    // added first, so the rules run over it.
    void close_rules() {
        pen = advanced(pen, pending);
        pending = 0;
        for (Rule& r : rules) {
            if (!r.open) continue;
            if (!measuring) put_rule(r.start, pen, r.row, r.planes);
            r.open = false;
        }
        prefix = 0;
        close_request = false;
    }

    void colour_code(uint8_t b) {
        if (!video::vs.is_hercules) {
            const auto pos = static_cast<int>(COLOUR_ORDER.find(static_cast<char>(b)));
            // start_colour has already been through the remap table, so 'd' and 'D' use it as it
            // is. Other letters are remapped here: 'R' stands at position 12 and gives colour 12,
            // or entry 12 of the table.
            int colour = start_colour;
            if (pos < 16) colour = video::vs.remap_on ? video::vs.remap_table[pos] : pos;
            set_text_colour(colour);
        }
        end_markup_unit();
    }

    // pending is worked out anew from number_base at each digit. For "^12" with nothing pending it
    // becomes 1, then 12; a following "^3" starts from 12 and gives 15.
    void hat_digit(uint8_t b) {
        if (!digits) {
            digits = true;
            number_base = pending;
            number = 0;
        }
        number = advanced(number * 10, b - '0');
        pending = advanced(number_base, number);
    }

    // One byte after '#'.
    void after_hash(uint8_t b) {
        // Letters with another meaning after '^' are plain Greek analogues here: byte 0x41 gives
        // glyph 0x101.
        if (in(GREEK_ANALOGUES, b) || in(HAT_FORMS, b) || in(COLOUR_LETTERS, b))
            draw_glyph(b + GREEK_OFFSET);
        else if (b == ROOT_LETTER)
            root();
        else if (b == '-')
            open_or_close(MID_LINE, level + 6), end_markup_unit();
        else if (b == '_')
            open_or_close(UNDERLINE, level + 12), end_markup_unit();
        else if (b == '~')
            open_or_close(OVERLINE, level), end_markup_unit();
        else if (b == '<' || b == '=' || b == '>')
            level_code(b);
        else
            draw_glyph(b); // digits, signs, '#', '^', tab and newline print themselves
    }

    // One byte after '^'.
    void after_hat(uint8_t b) {
        if (digits && !(b >= '0' && b <= '9')) {
            // The number has ended: the byte stands on its own, and its unit (recording
            // stays disarmed) runs on to the next printed byte.
            prefix = 0;
            digits = false;
            // prefix must be cleared by now, or byte would come back here and take the b of "^12b"
            // for a code after '^'.
            byte(b);
            return;
        }
        if (in(HAT_FORMS, b))
            draw_glyph(HAT_GLYPHS[HAT_FORMS.find(static_cast<char>(b))]);
        else if (in(COLOUR_LETTERS, b) || b == ROOT_LETTER)
            colour_code(b);
        else if (b >= '0' && b <= '9')
            hat_digit(b);
        else if (b == '<' || b == '=' || b == '>')
            draw_glyph(GLYPH_LESS_EQUAL + (b - '<')); // ^< ^= ^>
        else if (b == '!')
            draw_glyph(GLYPH_NOT);
        else if (b == '/')
            draw_glyph(GLYPH_ACUTE);
        else if (in(NATIONAL_FORMS, b))
            draw_glyph(NATIONAL_GLYPH_FIRST +
                       static_cast<int>(NATIONAL_FORMS.find(static_cast<char>(b))));
        else if (b == '#')
            start_prefix('#'), digits = false; // the '^' is dropped
        else if (b == '^')
            ; // stays in '^' mode
        else if (b == '\t')
            tab();
        else if (b == '\n')
            newline();
        else
            draw_glyph(b); // Greek analogues, rule signs and all other bytes
    }

    void byte(uint8_t b) {
        if (prefix == '#') {
            after_hash(b);
            return;
        }
        if (prefix == '^') {
            after_hat(b);
            return;
        }
        switch (b) {
        case '#':
            start_prefix('#');
            break;
        case '^':
            start_prefix('^');
            break;
        case '\t':
            tab();
            break;
        case '\n':
            newline();
            break;
        default:
            draw_glyph(b);
            break;
        }
    }
};

} // namespace

namespace {

// Lays out the whole text with the state t: every byte, then the end of the last line.
void lay_out(Layout& t, const char* text) {
    UnitPositions* units = t.units;
    t.armed = t.recording();
    size_t i = 0;
    for (; text[i]; ++i) {
        // Recorded before the byte is handled, so that the entry holds the pen where the unit
        // starts.
        t.record(static_cast<int>(i));
        t.drew = false;
        t.byte(static_cast<uint8_t>(text[i]));
        if (!t.drew && t.close_request) t.close_rules();
    }
    bool any_open = false;
    for (const Rule& r : t.rules) any_open = any_open || r.open;
    // Space left pending at the end of the text widens the line only under a rule that is still
    // open.
    if (any_open) t.pen = advanced(t.pen, t.pending);
    t.line_width = std::max(t.line_width, t.pen);
    // The closing entry holds the index of the terminating NUL and the width of the last line. An
    // empty text gets this entry alone, with last 0.
    if (t.recording() && t.entry < UNIT_ENTRIES - 1) {
        ++t.entry;
        units->index[t.entry] = static_cast<int16_t>(i);
        units->pen_x[t.entry] = static_cast<int16_t>(t.line_width);
        units->level[t.entry] = static_cast<uint8_t>(t.level);
        units->last = static_cast<int16_t>(t.entry);
    }
    t.flush();
    // Only after the flush, which needs x at the line's left edge.
    t.x += t.line_width;
}

} // namespace

void draw_rich_text(int& x, int& y, const char* text, int mode, UnitPositions* units) {
    Layout t{mode, mode > 0, units, x, y};
    const video::VideoState& vs = video::vs;
    t.start_colour = vs.remap_on ? vs.remap_table[vs.draw_colour & 15] : vs.draw_colour;
    if (!t.measuring) {
        clear_line_buffer();
        set_text_colour(t.start_colour);
        // Colour codes change nothing on Hercules, so one lit byte serves the whole string.
        if (vs.is_hercules) text_lit = video::mono_bit(vs.mono_mask, t.start_colour) ? 0xFF : 0x00;
        platform::trace_text(vs.draw_page, x, y, t.start_colour, text);
        if (drawn_text_observer) drawn_text_observer(text, x, y, false);
    }
    // lay_out moves x and y, and the second observer call needs the starting point.
    const int x0 = x, y0 = y;
    lay_out(t, text);
    if (!t.measuring && drawn_text_observer) drawn_text_observer(text, x0, y0, true);
}

std::vector<int> unit_starts(const char* text) {
    std::vector<int> starts;
    UnitPositions scratch;
    int x = 0, y = 0;
    // scratch takes the bounded entries, while starts goes on growing past their limit.
    Layout t{RICH_RECORD, true, &scratch, x, y}; // records, measuring only
    t.all_starts = &starts;
    lay_out(t, text);
    return starts;
}

// Meant for a single line: after a newline the result is the text area's left edge plus the width
// of the last line.
int text_width(const char* text) {
    int x = 0, y = 0;
    draw_rich_text(x, y, text, RICH_MEASURE);
    return x;
}

void print_rich_text(int x, int y, const char* text) {
    if (!text || !*text) return;
    draw_rich_text(x, y, text, RICH_DRAW);
    bgi::moveto(x, y);
}

void print_rich_textf(int x, int y, const char* format, ...) {
    // Shared by all calls and overwritten by each; at most 243 bytes of text remain before the
    // NUL.
    static char buffer[RICH_TEXTF_BUFFER];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args); // cuts what does not fit
    va_end(args);
    print_rich_text(x, y, buffer);
}

std::string literal_markup(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (const char c : s) {
        // "a#1^" becomes "a##1#^". A doubled '^' would not do, since after '^' another '^' only
        // keeps the prefix in force.
        if (c == '#' || c == '^') out += '#';
        out += c;
    }
    return out;
}

} // namespace text
