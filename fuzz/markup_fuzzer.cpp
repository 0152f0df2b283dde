// libFuzzer target: the markup interpreter on arbitrary strings, on both cards. The first
// bytes of the input choose the card, the colour, the level markers, the text area and the
// start; the rest (to its first NUL) is the string. Each string is measured, drawn and
// drawn with recording, and must keep these rules: the three end at the same x and y; the
// drawing changes no pixel outside the text area (the glyphs stay inside the line buffer:
// the buffer's bounds are the address sanitizer's to watch); the recorded units stand in
// the order of the string, end at its NUL and agree with unit_starts. A broken rule prints
// the input and aborts. How to run it: scripts/fuzz.sh markup SECONDS.
#include "machine/cards.hpp"
#include "support/formula_check.hpp"
#include "support/test_text.hpp"
#include "text/markup.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr size_t HEADER = 7;
constexpr size_t TEXT_LIMIT = 4000;

int started_card = -1; // -1: none yet, else 0 EGA, 1 Hercules

[[noreturn]] void broken(const char* rule, const std::string& text, bool hercules) {
    std::fprintf(stderr, "markup_fuzzer: %s (%s)\ntext: %s\n", rule, hercules ? "Hercules" : "EGA",
                 test_support::c_escaped(text.c_str()).c_str());
    std::abort();
}

// The bytes of page 0 of the card in use, into out (kept between runs: no new memory).
void page_bytes(bool hercules, std::vector<uint8_t>& out) {
    out.clear();
    if (hercules) {
        out.insert(out.end(), platform::herc.memory.begin(),
                   platform::herc.memory.begin() + platform::PAGE1_OFFSET);
        return;
    }
    for (const auto& plane : platform::ega.planes)
        out.insert(out.end(), plane.begin(), plane.begin() + platform::PAGE1_OFFSET);
}

// The pixel (x, y) of page 0 behind byte `at` and bit `bit` (7 the leftmost) of page_bytes.
void pixel_of(bool hercules, size_t at, int bit, int& x, int& y) {
    if (hercules) {
        const size_t bank = at / platform::HERC_BANK_SIZE, in_bank = at % platform::HERC_BANK_SIZE;
        y = static_cast<int>(in_bank / platform::HERC_BYTES_PER_ROW * 4 + bank);
        x = static_cast<int>(in_bank % platform::HERC_BYTES_PER_ROW * 8) + 7 - bit;
        return;
    }
    const size_t in_plane = at % platform::PAGE1_OFFSET;
    y = static_cast<int>(in_plane / platform::EGA_BYTES_PER_ROW);
    x = static_cast<int>(in_plane % platform::EGA_BYTES_PER_ROW * 8) + 7 - bit;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < HEADER) return 0;
    const bool hercules = data[0] & 1;
    if (started_card != hercules) {
        test_support::start_test_text(hercules);
        started_card = hercules;
    }
    std::string text(reinterpret_cast<const char*>(data + HEADER),
                     std::min(size - HEADER, TEXT_LIMIT));
    text.resize(std::strlen(text.c_str()));

    const int max_x = video::vs.max_x, max_y = video::vs.max_y;
    text::show_level_markers = data[0] & 2;
    const int colour = data[0] >> 4;
    text::TextArea& area = text::text_area;
    const int left = data[1] * max_x / 255, right = left + data[2] * (max_x - left) / 255;
    const int top = data[3] * max_y / 255, bottom = top + data[4] * (max_y - top) / 255;
    area.rect = {left, top, right, bottom};
    const int x0 = left + data[5] * (right - left) / 255;
    const int y0 = top - 5 + data[6] * (bottom - top) / 255;

    video::set_draw_colour(colour);
    static std::vector<uint8_t> before, after;
    page_bytes(hercules, before);
    int xm = x0, ym = y0, xd = x0, yd = y0, xr = x0, yr = y0;
    text::draw_rich_text(xm, ym, text.c_str(), text::RICH_MEASURE);
    page_bytes(hercules, after);
    if (after != before) broken("measuring drew", text, hercules);
    text::draw_rich_text(xd, yd, text.c_str(), text::RICH_DRAW);
    text::UnitPositions units;
    text::draw_rich_text(xr, yr, text.c_str(), text::RICH_RECORD, &units);
    if (xm != xd || ym != yd || xr != xd || yr != yd)
        broken("measuring, drawing and recording end at different places", text, hercules);

    // Only the blocks that differ are looked at bit by bit (a loop over every byte would
    // cost the fuzzer most of its time).
    page_bytes(hercules, after);
    constexpr size_t BLOCK = 256;
    for (size_t block = 0; block < after.size(); block += BLOCK) {
        if (std::memcmp(before.data() + block, after.data() + block, BLOCK) == 0) continue;
        for (size_t at = block; at < block + BLOCK; ++at) {
            const uint8_t changed = before[at] ^ after[at];
            for (int bit = 0; bit < 8; ++bit) {
                if (!((changed >> bit) & 1)) continue;
                int x = 0, y = 0;
                pixel_of(hercules, at, bit, x, y);
                if (x < left || x > right || y < top || y > bottom)
                    broken("a pixel outside the text area changed", text, hercules);
            }
        }
    }

    const int last = units.last;
    if (last < 0 || last >= text::UNIT_ENTRIES)
        broken("the last entry is out of range", text, hercules);
    for (int i = 0; i <= last; ++i) {
        if (i > 0 && units.index[i] <= units.index[i - 1])
            broken("the units are not in the order of the string", text, hercules);
        if (units.pen_x[i] < 0) broken("a unit stands left of the start", text, hercules);
    }
    if (units.index[last] != static_cast<int16_t>(text.size()))
        broken("the last entry is not at the NUL", text, hercules);
    const std::vector<int> starts = text::unit_starts(text.c_str());
    if (starts.size() < static_cast<size_t>(last) ||
        (last < text::UNIT_ENTRIES - 1 && starts.size() != static_cast<size_t>(last)))
        broken("unit_starts finds another number of units", text, hercules);
    for (int i = 0; i < last; ++i)
        if (starts[static_cast<size_t>(i)] != units.index[i])
            broken("unit_starts differs from the recording", text, hercules);
    return 0;
}
