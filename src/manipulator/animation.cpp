#include "manipulator/animation.hpp"

#include "machine/graphics.hpp"
#include "machine/runtime.hpp"
#include "manipulator/simulation.hpp"
#include "manipulator/variant_layout.hpp"
#include "platform/scoped_value.hpp"
#include "text/boxes.hpp"
#include "text/catalogue.hpp"
#include "text/markup.hpp"
#include "text/strings.hpp"
#include "ui/keyboard.hpp"
#include "ui/panels.hpp"
#include "ui/settings.hpp"
#include "video/frames.hpp"
#include "video/raster.hpp"
#include "video/shapes.hpp"
#include "video/video_state.hpp"

#include <cmath>
#include <vector>

namespace manipulator {

using namespace text::literals;

namespace {

// ---- State ----------------------------------------------------------------------------

// The images of the guide strips and of the pivot support, drawn once on page 1 and put
// into the scene of both pages.
struct SceneImages {
    std::array<video::ImageBuffer, 2> strips;
    video::ImageBuffer support;
    ui::Box support_box{};
};
SceneImages scene;

constexpr int FRAME_PAUSE_MS = 100; // EGA only: Hercules draws without pauses

// The colour of the Hercules passes: any lit colour (logical 1 is dark under the usual
// mono mask, and XOR with it would draw nothing).
constexpr int HERCULES_LIT = 15;

// ---- Shapes drawn with the video layer's primitives -----------------------------------

// One row of a small shape: the pixels x1..x2 of row dy, relative to its centre.
struct RowSpan {
    int8_t dy, x1, x2;
};
// The part D: a filled ellipse 13 x 9 (rows of 5, 9, 11, 13, 13, 13, 11, 9, 5 pixels).
constexpr RowSpan PART_D[] = {{-4, -2, 2}, {-3, -4, 4}, {-2, -5, 5}, {-1, -6, 6}, {0, -6, 6},
                              {1, -6, 6},  {2, -5, 5},  {3, -4, 4},  {4, -2, 2}};
// A joint ring: an outline ellipse 7 x 5.
constexpr RowSpan JOINT_RING[] = {{-2, -1, 1}, {-1, -2, -2}, {-1, 2, 2}, {0, -3, -3},
                                  {0, 3, 3},   {1, -2, -2},  {1, 2, 2},  {2, -1, 1}};
// The dot inside a ring (EGA): a filled ellipse 5 x 3.
constexpr RowSpan JOINT_DOT[] = {{-1, -1, 1}, {0, -2, 2}, {1, -1, 1}};

template <size_t N> void draw_spans(ScreenPoint p, const RowSpan (&rows)[N]) {
    for (const RowSpan& r : rows) video::hline(p.x + r.x1, p.x + r.x2, p.y + r.dy);
}

// The outline of the wheel, rx = 18 and ry = Rh: every pixel once, so that XOR draws it.
void draw_wheel_outline(ScreenPoint c, int ry) {
    constexpr int rx = 18;
    std::array<int, 64> half{}; // half width of row |dy|
    const int rows = std::min(ry, static_cast<int>(half.size()) - 2);
    for (int dy = 0; dy <= rows; ++dy) {
        const double f = dy / (rows + 0.5);
        half[static_cast<size_t>(dy)] = static_cast<int>(std::lround(rx * std::sqrt(1 - f * f)));
    }
    for (int dy = -rows; dy <= rows; ++dy) {
        const int a = std::abs(dy);
        const int w = half[static_cast<size_t>(a)];
        const int y = c.y + dy;
        if (a == rows) {
            video::hline(c.x - w, c.x + w, y);
            continue;
        }
        const int inner = std::max(1, std::min(w, half[static_cast<size_t>(a + 1)] + 1));
        video::hline(c.x + inner, c.x + w, y);
        video::hline(c.x - w, c.x - inner, y);
    }
}

// The sliders: 31 x 11 with sides two pixels thick between horizontal guides, 17 x 21
// between vertical ones.
void draw_slider(ScreenPoint c, int guide_kind) {
    if (guide_kind == GUIDE_SLIDER_HORIZONTAL) {
        video::hline(c.x - 15, c.x + 15, c.y - 5);
        video::hline(c.x - 15, c.x + 15, c.y + 5);
        video::vline2(c.x - 15, c.y - 4, c.y + 4);
        video::vline2(c.x + 14, c.y - 4, c.y + 4);
    } else {
        video::hline(c.x - 8, c.x + 8, c.y - 10);
        video::hline(c.x - 8, c.x + 8, c.y + 10);
        video::vline(c.x - 8, c.y - 9, c.y + 9);
        video::vline(c.x + 8, c.y - 9, c.y + 9);
    }
}

void draw_gripper(ScreenPoint m) {
    const int x = m.x, y = m.y;
    video::draw_line(x - 1, y - 2, x - 5, y - 7);
    video::draw_line(x - 6, y - 7, x - 10, y - 2);
    video::draw_line(x - 1, y + 2, x - 5, y + 7);
    video::draw_line(x - 6, y + 7, x - 10, y + 2);
}

void draw_link(ScreenPoint a, ScreenPoint b) {
    if (is_finite(a) && is_finite(b)) video::draw_line(a.x, a.y, b.x, b.y);
}

void draw_point(ScreenPoint p) {
    if (is_finite(p)) video::put_pixel(p.x, p.y);
}

// C on its guide: its coordinate along the guide from sample j, across it from sample 0.
ScreenPoint guided_point(int j) {
    const SimulationRecord& rec = simulation_record;
    const ScreenPoint now = rec.samples[static_cast<size_t>(j)].joints[3];
    const ScreenPoint start = rec.samples[0].joints[3];
    const ScreenPoint c =
        guided_along_y(rec.guide_kind) ? ScreenPoint{start.x, now.y} : ScreenPoint{now.x, start.y};
    return is_finite(start) && is_finite(now) ? c : ScreenPoint{NOT_FINITE, NOT_FINITE};
}

// ---- One pass of a frame ----------------------------------------------------------------

} // namespace

// On EGA the erasing pass ANDs with colour 8, which clears planes 0 to 2 and leaves the
// scene of plane 3; on Hercules both passes XOR in the lit colour.
void draw_animation_pass(int j, bool erase) {
    const SimulationRecord& rec = simulation_record;
    const Sample& s = rec.samples[static_cast<size_t>(j)];
    const bool herc = video::vs.is_hercules != 0;
    const platform::ScopedValue mode(video::vs.write_mode);
    if (!herc) video::vs.write_mode = erase ? video::WRITE_AND : video::WRITE_REPLACE;
    auto colour = [&](int ega_colour) {
        video::set_draw_colour(herc ? HERCULES_LIT : erase ? 8 : ega_colour);
    };

    colour(1); // the path of D (on Hercules that of M too), then D
    for (int i = 0; i < j; ++i) {
        draw_point(rec.samples[static_cast<size_t>(i)].d);
        if (herc) draw_point(rec.samples[static_cast<size_t>(i)].m);
    }
    if (is_finite(s.d)) draw_spans(s.d, PART_D);

    colour(2);
    if (!herc)
        for (int i = 0; i < j; ++i) draw_point(rec.samples[static_cast<size_t>(i)].m);
    const ManipulatorVariant& l = current_layout;
    draw_link(s.joints[0], s.joints[1]);
    draw_link(s.joints[l.from_joint2 & 3], s.joints[2]);
    draw_link(s.joints[l.from_joint3 & 3], s.joints[3]);
    draw_link(s.joints[l.from_joint4 & 3], s.joints[4]);

    const ScreenPoint c = guided_point(j);
    if (is_finite(c)) {
        if (is_wheel(rec.guide_kind)) {
            if (s.spokes[0] != NOT_FINITE) {
                const auto [a, b, cc, d] = s.spokes;
                video::draw_line(c.x + a, c.y + b, c.x - a, c.y - b);
                video::draw_line(c.x + cc, c.y + d, c.x - cc, c.y - d);
            }
            draw_wheel_outline(c, rec.wheel_height);
        } else {
            draw_slider(c, rec.guide_kind);
        }
    }
    if (is_finite(s.m)) draw_gripper(s.m);

    const std::array<ScreenPoint, 5> rings = {s.joints[0], s.joints[1], s.joints[2], c, s.m};
    for (const ScreenPoint& p : rings)
        if (is_finite(p)) draw_spans(p, JOINT_RING);
    if (!herc) {
        colour(3);
        for (const ScreenPoint& p : rings)
            if (is_finite(p)) draw_spans(p, JOINT_DOT);
    }
}

namespace {

// ---- The scene ------------------------------------------------------------------------

int strip_fill() {
    return ui::display.is_hercules ? 11 : 8;
}
int surface_colour() {
    return ui::display.is_hercules ? 1 : 0;
}

void draw_strip(const GuideStrip& s) {
    video::fill_rect(s.rect, strip_fill());
    video::use_colour(8);
    video::hatch_rect(s.rect, 6);
    video::set_draw_colour(surface_colour());
    if (s.horizontal)
        video::hline(s.rect.x1, s.rect.x2, s.surface);
    else
        video::vline(s.surface, s.rect.y1, s.rect.y2);
}

// The fixed support of O: a box filled like the strips, two lines from O down to the
// ground line 9 pixels below it, and a hatched base from 10 to 15 pixels below O.
ui::Box support_box() {
    const PivotPosition o = pivot_position;
    return {o.x - 11, o.y, o.x + 11, o.y + 15};
}

void draw_support() {
    const PivotPosition o = pivot_position;
    const ui::Box b = support_box();
    video::fill_rect(b, strip_fill());
    video::use_colour(6);
    video::hatch_rect(b.x1, o.y + 10, b.x2, o.y + 15, 4);
    video::set_draw_colour(surface_colour());
    video::draw_line(o.x, o.y, o.x - 8, o.y + 9);
    video::draw_line(o.x, o.y, o.x + 8, o.y + 9);
    video::hline(b.x1, b.x2, o.y + 9);
}

void draw_and_save_scene_images() {
    const GuideGeometry& g = simulation_record.guide;
    for (int i = 0; i < g.count; ++i) {
        const GuideStrip& s = g.strips[static_cast<size_t>(i)];
        draw_strip(s);
        video::save_screen_rect(s.rect, scene.strips[static_cast<size_t>(i)]);
    }
    draw_support();
    scene.support_box = ui::clamp_to_screen(support_box());
    const ui::Box& b = scene.support_box;
    video::save_screen_rect(b, scene.support);
}

// The variant label in a box centred above the window.
void draw_label_box() {
    if (!ui::variant_label) return;
    const text::Box& f = ui::animation_window.frame;
    const int max_x = ui::display.max_x;
    const int b = ui::display.centre_x - ui::variant_label_width / 2; // the title's left
    const int top = f.y1 - 29, bottom = f.y1 - 1, text_y = f.y1 - 26;
    if (ui::display.is_hercules) {
        constexpr text::BoxStyle HERCULES_LABEL = {2, 1, 11, 12};
        text::EligiKampon({b - 20, top, max_x - b + 20, bottom}, {b, text_y},
                          ui::variant_label.get(), HERCULES_LABEL);
        return;
    }
    constexpr text::BoxStyle EGA_LABEL = {5, 0, 5, 0};
    {
        // colour 6 shows in the accent colour under the overlay palette
        const platform::ScopedValue light(video::frame_light_colour, int16_t{6});
        text::EligiKampon({b - 36, top, max_x - b + 36, bottom}, {b, text_y},
                          ui::variant_label.get(), EGA_LABEL);
    }
    video::draw_screw(b - 19, f.y1 - 15, 6, 0, 0, 3);
    video::draw_screw(max_x - b + 20, f.y1 - 15, 6, 0, 0, 3);
}

// EGA: a bevelled border of colour 5, lit in colour 6 and shaded in colour 0, the inside
// in colour 8 (plane 3 alone). Hercules: lit inside, a double frame.
void draw_window() {
    const text::Box& f = ui::animation_window.frame;
    const text::Box& in = ui::animation_window.inner;
    if (ui::display.is_hercules) {
        video::fill_rect(f, 11);
        video::draw_frame(f, 2, 12);
        return;
    }
    video::fill_rect(f, 5);
    video::set_draw_colour(6); // the outer edge lit at the top and left
    video::hline(f.x1, f.x2 - 1, f.y1);
    video::vline(f.x1, f.y1, f.y2 - 1);
    video::hline(in.x1 - 1, in.x2 + 1, in.y2 + 1); // the inner edge the other way
    video::vline(in.x2 + 1, in.y1 - 1, in.y2 + 1);
    video::set_draw_colour(0);
    video::hline(f.x1 + 1, f.x2, f.y2);
    video::vline(f.x2, f.y1 + 1, f.y2);
    video::hline(in.x1 - 1, in.x2, in.y1 - 1);
    video::vline(in.x1 - 1, in.y1 - 1, in.y2);
    video::fill_rect(in, 8);
}

void draw_scene() {
    draw_label_box();
    draw_window();
    const GuideGeometry& g = simulation_record.guide;
    for (int i = 0; i < g.count; ++i) {
        const GuideStrip& s = g.strips[static_cast<size_t>(i)];
        bgi::putimage(s.rect.x1, s.rect.y1, scene.strips[static_cast<size_t>(i)].get(),
                      bgi::COPY_PUT);
    }
    bgi::putimage(scene.support_box.x1, scene.support_box.y1, scene.support.get(), bgi::COPY_PUT);
}

// ---- Clipping and write mode of the frames ------------------------------------------

struct DrawingModes {
    int16_t clip_left, clip_top, clip_right, clip_bottom, write_mode;
};
DrawingModes current_modes() {
    const video::VideoState& v = video::vs;
    return {v.clip_left, v.clip_top, v.clip_right, v.clip_bottom, v.write_mode};
}
// The modes m for the time of a scope; those before it at its end.
struct ScopedModes {
    explicit ScopedModes(const DrawingModes& m)
        : left(video::vs.clip_left, m.clip_left), top(video::vs.clip_top, m.clip_top),
          right(video::vs.clip_right, m.clip_right), bottom(video::vs.clip_bottom, m.clip_bottom),
          write_mode(video::vs.write_mode, m.write_mode) {}
    const platform::ScopedValue<int16_t> left, top, right, bottom, write_mode;
};

// Frame 0 stays until a key, under a box that asks for one; the box is drawn in the
// modes of the rest of the screen.
void wait_under_key_box(const DrawingModes& normal) {
    const ScopedModes normal_modes(normal); // the frames' modes again at the end
    const bool herc = ui::display.is_hercules;
    const int bottom = ui::animation_window.frame.y2;
    ui::SavedArea under;
    const ui::Box b =
        open_centred_box(text::tr("Нажмите какую-либо клавишу"_cp), bottom - 22, bottom + 23,
                         bottom - 10, herc ? 1 : 0, herc ? 10 : 4, herc ? 1 : 0, under);
    ui::wait_key();
    ui::close_popup(b.x1, b.y1, under);
}

} // namespace

ui::Box open_centred_box(const char* text, int y1, int y2, int text_y, int text_colour, int fill,
                         int frame_colour, ui::SavedArea& slot) {
    const int w = text::text_width(text), cx = ui::display.centre_x;
    const int x1 = cx - w / 2 - 20, x2 = cx + w / 2 + 20;
    ui::open_popup({x1, y1, x2, y2}, {x1 + 20, text_y}, text, {2, text_colour, fill, frame_colour},
                   slot);
    return ui::clamp_to_screen({x1, y1, x2, y2});
}

void draw_animation_frame(int k) {
    if (k >= 2) draw_animation_pass(k - 2, true);
    draw_animation_pass(k, false);
}

void run_animation() {
    const bool herc = ui::display.is_hercules;
    ui::help_key_enabled = false; // until the questions after the animation are answered

    video::select_draw_page(1);
    bgi::cleardevice();
    bgi::moveto(0, 0);
    draw_and_save_scene_images();
    draw_scene();
    if (!herc)
        video::set_overlay_palette(0, 11, 12, 9, 11, 10, ui::display.panel_colour,
                                   ui::display.accent_colour, 8);
    video::select_draw_page(0);
    draw_scene();

    const DrawingModes normal = current_modes();
    const text::Box& in = ui::animation_window.inner;
    const int16_t frames_mode = herc ? int16_t{video::WRITE_XOR} : normal.write_mode;
    const ScopedModes frame_modes({static_cast<int16_t>(in.x1), static_cast<int16_t>(in.y1),
                                   static_cast<int16_t>(in.x2), static_cast<int16_t>(in.y2),
                                   frames_mode});
    if (!herc) video::set_plane_mask(7);

    draw_animation_frame(0);
    wait_under_key_box(normal);
    for (int k = 1; k <= ANIMATION_FRAMES; ++k) {
        video::select_draw_page(k % 2);
        draw_animation_frame(k);
        bgi::setvisualpage(k % 2);
        if (!herc) platform::delay(FRAME_PAUSE_MS);
    }
}

void release_scene_images() {
    for (auto& s : scene.strips) s.reset();
    scene.support.reset();
}

} // namespace manipulator
