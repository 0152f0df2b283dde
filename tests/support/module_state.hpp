// The module settings a screen may change only for the time of its drawing: a snapshot
// to compare before and after, so that a test finds a setting left changed.
#pragma once

#include "text/boxes.hpp"
#include "text/line_buffer.hpp"
#include "video/frames.hpp"
#include "video/video_state.hpp"

#include <gtest/gtest.h>

namespace test_support {

struct ModuleState {
    text::TextArea area;
    int16_t draw_colour, write_mode, remap_on, frame_light, frame_dark;
    uint16_t mono_mask;
    bool sen_fona;

    static ModuleState now() {
        return {text::text_area,           video::vs.draw_colour,
                video::vs.write_mode,      video::vs.remap_on,
                video::frame_light_colour, video::frame_dark_colour,
                video::vs.mono_mask,       text::SenFona};
    }
};

// Settings unlike their start values, so that "put back" and "set to the start value"
// differ.
inline void unusual_module_state() {
    text::text_area = {3, 4, 600, 330, 17, 11};
    video::vs.draw_colour = 5;
    video::vs.write_mode = video::WRITE_REPLACE;
    video::vs.remap_on = 0;
    video::vs.mono_mask = 0x5555;
    video::frame_light_colour = 3;
    video::frame_dark_colour = 4;
    text::SenFona = false;
}

// Boxes with a text leave the text colour as the drawing colour: compare it only where a
// routine promises to keep it.
inline void expect_same_state(const ModuleState& before, const ModuleState& after,
                              bool with_draw_colour) {
    EXPECT_EQ(after.area.rect.x1, before.area.rect.x1);
    EXPECT_EQ(after.area.rect.y1, before.area.rect.y1);
    EXPECT_EQ(after.area.rect.x2, before.area.rect.x2);
    EXPECT_EQ(after.area.rect.y2, before.area.rect.y2);
    EXPECT_EQ(after.area.y, before.area.y);
    EXPECT_EQ(after.area.line_step, before.area.line_step);
    if (with_draw_colour) {
        EXPECT_EQ(after.draw_colour, before.draw_colour);
    }
    EXPECT_EQ(after.write_mode, before.write_mode);
    EXPECT_EQ(after.remap_on, before.remap_on);
    EXPECT_EQ(after.frame_light, before.frame_light);
    EXPECT_EQ(after.frame_dark, before.frame_dark);
    EXPECT_EQ(after.mono_mask, before.mono_mask);
    EXPECT_EQ(after.sen_fona, before.sen_fona);
}

} // namespace test_support
