#include "manipulator/progress.hpp"

#include "text/boxes.hpp"
#include "text/strings.hpp"
#include "ui/settings.hpp"
#include "video/frames.hpp"
#include "video/raster.hpp"
#include "video/video_state.hpp"

namespace manipulator {

using namespace text::literals;

namespace {

constexpr int BAR_TOP = 185, BAR_BOTTOM = 195;
constexpr int BAR_WIDTH = 230; // centre x - 113 .. centre x + 116

struct Progress {
    int steps = 0, segments = 1;
    int filled = 0;    // segments filled so far
    int threshold = 0; // the step at which the next one is filled
};
Progress progress;

int bar_left() {
    return app::display.centre_x - 113;
}

} // namespace

void progress_open(int steps, int segments) {
    const int cx = app::display.centre_x;
    progress = {steps, segments > 0 ? segments : 1, 0, steps / (segments > 0 ? segments : 1)};
    text::EligiKampon(cx - 150, 160, cx + 150, 208, cx - 114, 164,
                      "Пожалуйста, немного подождите"_cp, 2, 0, 15, 0);
    const int left = bar_left(), right = left + BAR_WIDTH - 1;
    video::draw_frame(left - 2, BAR_TOP, right + 2, BAR_BOTTOM, 1, 0);
    const int previous = video::vs.draw_colour;
    video::set_draw_colour(0);
    for (int y = BAR_TOP + 2; y < BAR_BOTTOM; y += 2) video::hline(left, right, y);
    video::set_draw_colour(previous);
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
    video::fill_rect(bar_left(), BAR_TOP, bar_left() + BAR_WIDTH - 1, BAR_BOTTOM, 0);
}

int progress_threshold() {
    return progress.threshold;
}

} // namespace manipulator
