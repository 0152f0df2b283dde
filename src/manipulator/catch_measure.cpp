#include "manipulator/catch_measure.hpp"

#include "manipulator/animation.hpp"
#include "manipulator/variant_layout.hpp"
#include "text/catalogue.hpp"
#include "text/markup.hpp"
#include "text/strings.hpp"
#include "ui/keyboard.hpp"
#include "ui/popups.hpp"
#include "ui/settings.hpp"
#include "video/raster.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace manipulator {

using namespace text::literals;

bool catch_box_enabled = false;
CatchMeasure catch_measure;

namespace {

constexpr int LINE_STEP = 13;
constexpr double SHOWN_LIMIT = 999.999; // larger distances show as asterisks

// A distance that is no number counts as the largest there is.
double gap_or_huge(double d) {
    return std::isfinite(d) ? d : HUGE_VAL;
}

void note(double t, double gap, double bound, double& largest, double& left_at) {
    largest = std::max(largest, gap);
    if (left_at == NEVER_LEFT && gap > bound) left_at = t;
}

std::string metres(double d) {
    if (!(d <= SHOWN_LIMIT)) return "*******";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", d);
    return buf;
}

std::string seconds(double t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", t);
    return buf;
}

} // namespace

void catch_measure_start(double reach, int guide_kind) {
    catch_measure = {};
    catch_measure.bound = CATCH_BOUND_SHARE * reach;
    catch_measure.guide_kind = guide_kind;
}

void catch_measure_sample(double t, const std::array<WorldPoint, 5>& joints, WorldPoint m) {
    CatchMeasure& c = catch_measure;
    const WorldPoint tip = joints[4], point_c = joints[3];
    if (c.samples++ == 0) c.guide_at = point_c;
    const double tip_gap = gap_or_huge(std::hypot(tip.x - m.x, tip.y - m.y));
    // Even kinds guide C along x, odd kinds along y.
    const bool along_x = c.guide_kind % 2 == 0;
    const double guide_gap = gap_or_huge(along_x ? std::fabs(point_c.y - c.guide_at.y)
                                                 : std::fabs(point_c.x - c.guide_at.x));
    note(t, tip_gap, c.bound, c.tip_gap, c.tip_left_at);
    c.tip_reached = c.tip_reached || tip_gap <= c.bound;
    note(t, guide_gap, c.bound, c.guide_gap, c.guide_left_at);
}

bool links_follow(const CatchMeasure& c) {
    return c.tip_left_at == NEVER_LEFT && c.guide_left_at == NEVER_LEFT;
}

std::vector<std::string> catch_box_lines(const CatchMeasure& c) {
    std::vector<std::string> lines = {
        text::tr("Наибольший отход конца звена 3 от схвата M^2: "_cp) + metres(c.tip_gap) +
            text::tr(" м"_cp),
        text::tr("Наибольший отход точки C от направляющей^2: "_cp) + metres(c.guide_gap) +
            text::tr(" м"_cp),
    };
    if (links_follow(c)) {
        lines.push_back(text::tr("Звенья следуют за схватом^2."_cp));
        return lines;
    }
    // A link's end that starts away from M and never comes near it did not leave it.
    if (c.tip_left_at != NEVER_LEFT && !c.tip_reached)
        lines.push_back(text::tr("Конец звена 3 не достигает схвата M^2."_cp));
    else if (c.tip_left_at != NEVER_LEFT)
        lines.push_back(text::tr("Звено 3 отходит от схвата при t = "_cp) + seconds(c.tip_left_at) +
                        text::tr(" с^2."_cp));
    if (c.guide_left_at != NEVER_LEFT)
        lines.push_back(text::tr("Точка C уходит с направляющей при t = "_cp) +
                        seconds(c.guide_left_at) + text::tr(" с^2."_cp));
    return lines;
}

void show_catch_box() {
    const std::vector<std::string> lines = catch_box_lines(catch_measure);
    std::vector<const char*> texts;
    int w = 0;
    for (const std::string& l : lines) {
        texts.push_back(l.c_str());
        w = std::max(w, text::text_width(l.c_str()));
    }
    // Over the window's bottom edge, where the questions that follow stand, growing upwards.
    const bool herc = ui::display.is_hercules;
    const int bottom = ui::animation_window.frame.y2;
    const int n = static_cast<int>(lines.size());
    const int y1 = bottom - 22 - LINE_STEP * (n - 1), y2 = bottom + 23;
    const int x1 = ui::display.centre_x - w / 2 - 20, x2 = ui::display.centre_x + w / 2 + 20;
    const int ink = herc ? 1 : 0, fill = herc ? 10 : 4;
    // On EGA the frames leave plane 3 to the scene; the box takes all four planes while it
    // stands, so that its text is dark over the window too, and puts all four back.
    if (!herc) video::set_plane_mask(15);
    ui::SavedArea under;
    ui::open_popup_lines({x1, y1, x2, y2}, {x1 + 20, y1 + 12}, n, texts.data(), LINE_STEP,
                         {2, ink, fill, ink}, under);
    ui::wait_key();
    const ui::Box b = ui::clamp_to_screen({x1, y1, x2, y2});
    ui::close_popup(b.x1, b.y1, under);
    if (!herc) video::set_plane_mask(7);
}

} // namespace manipulator
