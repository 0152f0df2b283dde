#include "manipulator/progress.hpp"

#include "machine/cards.hpp"
#include "machine/graphics.hpp"
#include "platform/trace.hpp"
#include "text/boxes.hpp"
#include "text/catalogue.hpp"
#include "text/line_buffer.hpp"
#include "text/markup.hpp"
#include "text/strings.hpp"
#include "ui/settings.hpp"
#include "video/frames.hpp"
#include "video/raster.hpp"
#include "video/shapes.hpp"
#include "video/video_state.hpp"

#include <array>
#include <cstring>
#include <type_traits>
#include <vector>

namespace manipulator {

using namespace text::literals;

namespace {

constexpr int BOX_TOP = 160, BOX_BOTTOM = 208;
constexpr int BAR_TOP = 185, BAR_BOTTOM = 195;
constexpr int BAR_WIDTH = 230; // centre x - 113 .. centre x + 116
constexpr int TEXT_Y = 164;
constexpr const char* WAIT_TEXT = "Пожалуйста, немного подождите"_cp;

// The text of the box, and where it starts: the Russian at its own place, the English
// centred in the box.
const char* wait_text() {
    return text::tr(WAIT_TEXT);
}
int wait_text_x() {
    const int cx = ui::display.centre_x;
    return platform::english() ? cx - text::text_width(wait_text()) / 2 : cx - 114;
}

struct Progress {
    int steps = 0, segments = 1;
    int filled = 0;    // segments filled so far
    int threshold = 0; // the step at which the next one is filled
};
Progress progress;

int bar_left() {
    return ui::display.centre_x - 113;
}

// The box with its text and the empty bar.
void draw_box() {
    const int cx = ui::display.centre_x;
    text::EligiKampon({cx - 150, BOX_TOP, cx + 150, BOX_BOTTOM}, wait_text_x(), TEXT_Y, wait_text(),
                      2, 0, 15, 0);
    const int left = bar_left(), right = left + BAR_WIDTH - 1;
    video::draw_frame(left - 2, BAR_TOP, right + 2, BAR_BOTTOM, 1, 0);
    const video::ScopedDrawColour ink(0);
    for (int y = BAR_TOP + 2; y < BAR_BOTTOM; y += 2) video::hline(left, right, y);
}

// ---- The box as last drawn ----
//
// Every run of the simulation draws the same box, and most of its time goes into composing
// its text. The drawing is kept: the bytes of the box's rows before and after it, and all
// the state it reads and leaves. When the box is opened again with the same bytes under it
// and the same state, the bytes and the state it left are put back (and its text is traced
// as the drawing traces it): the same pixels, the same state, without composing the text
// again.

void put_bytes(std::vector<uint8_t>& out, const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    out.insert(out.end(), b, b + n);
}
template <class T> void put(std::vector<uint8_t>& out, const T& v) {
    static_assert(std::has_unique_object_representations_v<T> || std::is_same_v<T, bool>);
    put_bytes(out, &v, sizeof v);
}

// The video state field by field (no padding between them).
void put_video_state(std::vector<uint8_t>& out, const video::VideoState& s) {
    put(out, s.is_hercules);
    put(out, s.bytes_per_row);
    put(out, s.max_x);
    put(out, s.max_y);
    put(out, s.draw_page);
    for (const video::FarAddress& a : s.bank_base) {
        put(out, a.segment);
        put(out, a.offset);
    }
    put(out, s.page_base.segment);
    put(out, s.page_base.offset);
    for (const int16_t v : {s.clip_left, s.clip_top, s.clip_right, s.clip_bottom, s.write_mode,
                            s.plane_enable, s.draw_colour, s.device_colour})
        put(out, v);
    put(out, s.mono_mask);
    put(out, s.remap_on);
    put(out, s.remap_table);
    put(out, s.line_pattern);
    put(out, s.draw_first_point);
    put(out, s.overlay_active);
    put(out, s.saved_palette);
}
// A field added to the video state must be added above.
static_assert(sizeof(video::VideoState) == 90);

// The bytes of the box's rows on the draw page, from the left byte of the box to its right:
// f(first, count) for each row (of each plane on EGA).
template <class F> void for_each_box_row(F&& f) {
    const int cx = ui::display.centre_x, page = video::vs.draw_page;
    const int left = cx - 150, right = cx + 150;
    const size_t count = static_cast<size_t>((right >> 3) - (left >> 3) + 1);
    for (int y = BOX_TOP; y <= BOX_BOTTOM; ++y) {
        if (video::vs.is_hercules) {
            f(&platform::herc.memory[platform::herc_offset(page, left, y)], count);
        } else {
            for (auto& plane : platform::ega.planes)
                f(&plane[platform::ega_offset(page, left, y)], count);
        }
    }
}
std::vector<uint8_t> box_bytes() {
    std::vector<uint8_t> out;
    for_each_box_row([&out](const uint8_t* p, size_t n) { out.insert(out.end(), p, p + n); });
    return out;
}

// The line buffer's glyph band: every drawing of a text clears it first, so that what it
// holds after the box's text depends on that text alone. (Its row image is scratch space
// that every merge of a row fills before it reads it.)
size_t band_size() {
    return static_cast<size_t>(text::LINE_BUFFER_ROWS * text::line_buffer.bytes_per_row);
}
void put_band(std::vector<uint8_t>& out) {
    const text::LineBuffer& b = text::line_buffer;
    if (b.mask) put_bytes(out, b.mask.get(), band_size());
    if (b.plane_block) put_bytes(out, b.plane_block.get(), 4 * band_size());
    for (const bool dirty : b.row_dirty) put(out, dirty);
}

// Everything but the box's bytes that the drawing reads (what it sets before reading, such
// as the pen position, the text colour of the card at hand and the glyph band, is left out).
std::vector<uint8_t> state_bytes() {
    std::vector<uint8_t> out;
    put(out, ui::display.centre_x);
    put(out, platform::english());
    put_video_state(out, video::vs);
    const text::TextArea& a = text::text_area;
    for (const int v : {a.rect.x1, a.rect.y1, a.rect.x2, a.rect.y2, int{a.y}, int{a.line_step}})
        put(out, static_cast<int16_t>(v));
    // The text colour of the other card is left as it is.
    if (video::vs.is_hercules) {
        for (const bool f : text::text_planes) put(out, f);
    } else {
        put(out, text::text_lit);
    }
    put(out, text::SenFona);
    put(out, text::background_colours);
    put(out, text::show_level_markers);
    for (const int16_t v : {video::frame_light_colour, video::frame_dark_colour, video::frame_flash,
                            video::flash_solid, video::flash_dither})
        put(out, v);
    put(out, video::fill_style.pattern);
    put(out, video::fill_style.colour);
    put(out, bgi::getcolor());
    put(out, bgi::getactivepage());
    const platform::EgaCard& e = platform::ega;
    put(out, e.latch);
    put(out, e.gc_index);
    put(out, e.gc);
    put(out, e.seq_index);
    put(out, e.seq);
    const text::LineBuffer& b = text::line_buffer;
    put(out, b.bytes_per_row);
    for (const bool held : {b.mask != nullptr, b.plane_block != nullptr}) put(out, held);
    return out;
}

struct DrawnBox {
    bool kept = false;
    std::vector<uint8_t> state_before, bytes_before; // what the drawing found
    std::vector<uint8_t> bytes_after;                // and what it left
    // The state it left, to put back.
    video::VideoState vs;
    text::TextArea area;
    text::PlaneFlags planes;
    uint8_t lit;
    int16_t flash_solid, flash_dither;
    video::FillStyle fill;
    int colour, x, y;
    struct {
        std::array<uint8_t, 4> latch;
        uint8_t gc_index;
        std::array<uint8_t, 9> gc;
        uint8_t seq_index;
        std::array<uint8_t, 5> seq;
    } registers; // the EGA card's latches and registers
    std::vector<uint8_t> line_buffer;
    int trace_colour;
};
DrawnBox drawn;
bool put_back = false;

void keep_drawing(std::vector<uint8_t> state_before, std::vector<uint8_t> bytes_before,
                  int trace_colour) {
    DrawnBox& d = drawn;
    d.state_before = std::move(state_before);
    d.bytes_before = std::move(bytes_before);
    d.bytes_after = box_bytes();
    d.vs = video::vs;
    d.area = text::text_area;
    d.planes = text::text_planes;
    d.lit = text::text_lit;
    d.flash_solid = video::flash_solid;
    d.flash_dither = video::flash_dither;
    d.fill = video::fill_style;
    d.colour = bgi::getcolor();
    d.x = bgi::getx();
    d.y = bgi::gety();
    d.registers.latch = platform::ega.latch;
    d.registers.gc_index = platform::ega.gc_index;
    d.registers.gc = platform::ega.gc;
    d.registers.seq_index = platform::ega.seq_index;
    d.registers.seq = platform::ega.seq;
    d.line_buffer.clear();
    put_band(d.line_buffer);
    d.trace_colour = trace_colour;
    d.kept = true;
}

void put_back_drawing() {
    const DrawnBox& d = drawn;
    platform::trace_text(video::vs.draw_page, wait_text_x(), TEXT_Y, d.trace_colour, wait_text());
    const uint8_t* from = d.bytes_after.data();
    for_each_box_row([&from](uint8_t* p, size_t n) {
        std::memcpy(p, from, n);
        from += n;
    });
    video::vs = d.vs;
    text::text_area = d.area;
    text::text_planes = d.planes;
    text::text_lit = d.lit;
    video::flash_solid = d.flash_solid;
    video::flash_dither = d.flash_dither;
    video::fill_style = d.fill;
    bgi::setcolor(d.colour);
    bgi::moveto(d.x, d.y);
    platform::ega.latch = d.registers.latch;
    platform::ega.gc_index = d.registers.gc_index;
    platform::ega.gc = d.registers.gc;
    platform::ega.seq_index = d.registers.seq_index;
    platform::ega.seq = d.registers.seq;
    text::LineBuffer& b = text::line_buffer;
    const uint8_t* p = d.line_buffer.data();
    const auto take = [&p](void* to, size_t n) {
        std::memcpy(to, p, n);
        p += n;
    };
    if (b.mask) take(b.mask.get(), band_size());
    if (b.plane_block) take(b.plane_block.get(), 4 * band_size());
    for (bool& dirty : b.row_dirty) take(&dirty, sizeof dirty);
}

} // namespace

void progress_open(int steps, int segments) {
    progress = {steps, segments > 0 ? segments : 1, 0, steps / (segments > 0 ? segments : 1)};
    // The colour the text is traced with: the text colour 0, remapped as it is drawn.
    const video::VideoState& vs = video::vs;
    const int trace_colour = vs.remap_on ? vs.remap_table[0] : 0;
    std::vector<uint8_t> state = state_bytes(), bytes = box_bytes();
    if (drawn.kept && state == drawn.state_before && bytes == drawn.bytes_before &&
        bgi::getactivepage() == vs.draw_page) {
        put_back_drawing();
        put_back = true;
        return;
    }
    put_back = false;
    draw_box();
    keep_drawing(std::move(state), std::move(bytes), trace_colour);
}

void progress_step() {
    Progress& p = progress;
    ++p.filled;
    p.threshold = p.steps * (p.filled + 1) / p.segments;
    if (p.filled <= p.segments)
        video::fill_rect(bar_left() + (p.filled - 1) * BAR_WIDTH / p.segments, BAR_TOP,
                         bar_left() + p.filled * BAR_WIDTH / p.segments - 1, BAR_BOTTOM, 0);
}

void progress_finish() {
    // Once every segment is filled the bar is full already.
    if (progress.filled >= progress.segments) return;
    video::fill_rect(bar_left(), BAR_TOP, bar_left() + BAR_WIDTH - 1, BAR_BOTTOM, 0);
}

bool progress_box_put_back() {
    return put_back;
}

int progress_threshold() {
    return progress.threshold;
}

} // namespace manipulator
