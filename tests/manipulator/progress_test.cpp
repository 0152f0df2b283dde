// The progress box opened again over the same screen with the same state: the box as it was
// drawn is put back, which must leave every byte of both cards, the module state and the
// trace exactly as drawing it leaves them; over other bytes it is drawn again.
#include "manipulator/progress.hpp"

#include "machine/cards.hpp"
#include "machine/graphics.hpp"
#include "platform/trace.hpp"
#include "support/task_screens.hpp"
#include "text/line_buffer.hpp"
#include "video/raster.hpp"
#include "video/video_state.hpp"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <tuple>
#include <unistd.h>
#include <vector>

using namespace manipulator;

namespace {

// Both cards' memory and the state a drawing may leave.
struct Machine {
    platform::EgaCard ega;
    platform::HercCard herc;
    video::VideoState vs;
    text::TextArea area;
    int colour, x, y, active_page;
    std::vector<uint8_t> line_buffer;
};

Machine machine() {
    const text::LineBuffer& b = text::line_buffer;
    const size_t n = static_cast<size_t>(text::LINE_BUFFER_ROWS * b.bytes_per_row);
    std::vector<uint8_t> buffer(b.mask.get(), b.mask.get() + n);
    if (b.plane_block)
        buffer.insert(buffer.end(), b.plane_block.get(), b.plane_block.get() + 4 * n);
    for (const bool dirty : b.row_dirty) buffer.push_back(dirty);
    return {platform::ega,   platform::herc,       video::vs,
            text::text_area, bgi::getcolor(),      bgi::getx(),
            bgi::gety(),     bgi::getactivepage(), buffer};
}

void restore(const Machine& m) {
    platform::ega = m.ega;
    platform::herc = m.herc;
    video::vs = m.vs;
    text::text_area = m.area;
    bgi::setcolor(m.colour);
    bgi::moveto(m.x, m.y);
    bgi::setactivepage(m.active_page);
    text::clear_line_buffer(); // as another text leaves it
}

std::string differs(const Machine& a, const Machine& b) {
    for (size_t p = 0; p < 4; ++p)
        if (a.ega.planes[p] != b.ega.planes[p]) return "EGA plane " + std::to_string(p);
    if (a.ega.latch != b.ega.latch || a.ega.gc != b.ega.gc || a.ega.seq != b.ega.seq)
        return "EGA registers";
    if (a.herc.memory != b.herc.memory) return "Hercules memory";
    const auto video = [](const video::VideoState& v) {
        return std::tie(v.draw_page, v.page_base.offset, v.clip_left, v.clip_top, v.clip_right,
                        v.clip_bottom, v.write_mode, v.plane_enable, v.draw_colour, v.device_colour,
                        v.mono_mask, v.remap_on, v.remap_table, v.line_pattern, v.draw_first_point,
                        v.overlay_active);
    };
    if (video(a.vs) != video(b.vs)) return "video state";
    const auto area = [](const text::TextArea& t) {
        return std::tie(t.rect.x1, t.rect.y1, t.rect.x2, t.rect.y2, t.y, t.line_step);
    };
    if (area(a.area) != area(b.area)) return "text area";
    if (a.colour != b.colour || a.x != b.x || a.y != b.y) return "graphics colour or position";
    if (a.line_buffer != b.line_buffer) return "line buffer";
    return {};
}

// A background under the box that its frame's corners would show: stripes of two colours.
void stripes() {
    for (int y = 150; y <= 215; ++y) video::fill_rect(0, y, ui::display.max_x, y, y % 3 ? 6 : 9);
}

std::string read_text(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ProgressBox : public ::testing::TestWithParam<bool> {};

} // namespace

TEST_P(ProgressBox, OpenedAgainLeavesWhatDrawingLeaves) {
    test_support::start_task_screens(GetParam());
    stripes();
    const std::string trace = (std::filesystem::temp_directory_path() /
                               ("progress_test_" + std::to_string(::getpid()) + ".trace"))
                                  .string();
    ASSERT_TRUE(platform::open_trace(trace));

    // Drawn on page 1 first, so that the box on page 0 is drawn, not put back.
    const Machine before = machine();
    video::select_draw_page(1);
    bgi::setactivepage(1);
    progress_open(201, 10);
    EXPECT_FALSE(progress_box_put_back());
    restore(before);
    progress_open(201, 10);
    EXPECT_FALSE(progress_box_put_back());
    const Machine drawn = machine();

    restore(before);
    progress_open(201, 10);
    EXPECT_TRUE(progress_box_put_back());
    EXPECT_EQ(differs(machine(), drawn), "");

    // Another byte under the box: drawn again.
    restore(before);
    video::fill_rect(ui::display.centre_x - 150, 160, ui::display.centre_x - 150, 160, 4);
    progress_open(201, 10);
    EXPECT_FALSE(progress_box_put_back());
    platform::close_trace();

    // Every opening traces its text once, at the same place, with the same colour.
    std::istringstream lines(read_text(trace));
    std::vector<std::string> texts;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("text ", 0) == 0) texts.push_back(line.substr(line.find(' ', 5)));
    std::filesystem::remove(trace);
    ASSERT_EQ(texts.size(), 4u);
    for (const std::string& t : texts) EXPECT_EQ(t, texts[0]);
    EXPECT_NE(texts[0].find("Пожалуйста, немного подождите"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Cards, ProgressBox, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return p.param ? "Hercules" : "EGA";
                         });
