// The markup interpreter: code page 866 strings with '#' and '^' codes, tab and newline,
// laid out through the line buffer.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace text {

// mode > 0 measures only, 0 draws, < 0 draws and records the units' positions.
enum RichTextMode : int { RICH_RECORD = -1, RICH_DRAW = 0, RICH_MEASURE = 1 };

inline constexpr int UNIT_ENTRIES = 160;
inline constexpr uint8_t UNIT_MARKUP = 0x40; // the unit is a markup code, not a character

// Where each unit of a string was laid out (filled in recording mode).
struct UnitPositions {
    std::array<int16_t, UNIT_ENTRIES> index{}; // index of the unit's first byte
    std::array<int16_t, UNIT_ENTRIES> pen_x{};
    std::array<uint8_t, UNIT_ENTRIES> level{}; // 0, 5 or 10, plus UNIT_MARKUP
    int16_t last = -1;                         // the last entry written
};

// While set, the level codes draw their marker glyphs instead of changing the level.
extern bool show_level_markers;

// When set, called before (drawn false) and after (drawn true) every text that is drawn,
// not measured, with the point it starts at: the layout's checks look at what each text puts
// on the page.
extern void (*drawn_text_observer)(const char* text, int x, int y, bool drawn);

// Lays out text with the top of its 22-row line at y; x advances by the width of the last
// line (after a newline it first returns to the text area's left), y by the line step for
// every newline. units receives the positions in recording mode.
void draw_rich_text(int& x, int& y, const char* text, int mode, UnitPositions* units = nullptr);
int text_width(const char* text);
// The index of every unit's first byte, as recording would give them, without the
// recording's limit on the number of entries.
std::vector<int> unit_starts(const char* text);
// Draws text at (x, y) and moves the graphics position to where it ended; nothing for "".
void print_rich_text(int x, int y, const char* text);
// printf formatting into a buffer of 244 bytes (a longer result is cut), then
// print_rich_text.
void print_rich_textf(int x, int y, const char* format, ...) __attribute__((format(printf, 3, 4)));

inline constexpr int RICH_TEXTF_BUFFER = 244;

// The markup that shows the characters of s as they are: every '#' becomes "##" and every
// '^' becomes "#^", the two codes that print the sign itself. For what the student typed
// (a file name, a variant number) put into a marked-up line.
std::string literal_markup(std::string_view s);

} // namespace text
