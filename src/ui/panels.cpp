#include "ui/panels.hpp"

#include "machine/graphics.hpp"
#include "platform/scoped_value.hpp"
#include "text/boxes.hpp"
#include "text/catalogue.hpp"
#include "text/heap_text.hpp"
#include "text/line_buffer.hpp"
#include "text/markup.hpp"
#include "text/strings.hpp"
#include "ui/settings.hpp"
#include "video/frames.hpp"
#include "video/video_state.hpp"

namespace ui {

using namespace text::literals;

text::HeapText variant_label;
int variant_label_width = 0;

namespace {

// The settings a panel changes while it is drawn: its mono mask and the text area (the
// line step with it) are put back at the end, its remap table stays.
struct PanelSettings {
    explicit PanelSettings(const Panel& panel) : mask(video::vs.mono_mask, panel.mono_mask) {
        video::vs.remap_table = panel.remap_table;
    }
    const platform::ScopedValue<uint16_t> mask;
    const platform::ScopedValue<text::TextArea> area{text::text_area};
};

// --- Hercules: every colour is lit or dark by the mono mask ---

// The colours an item shows when drawn, as the box routine paints them: the fill (on
// Hercules a dither covers the whole box, so the dither colour shows when there is one;
// bevelled styles fill their solid colour without remapping), the text and the frame.
struct ShownColours {
    int fill, text, frame;
};

ShownColours shown_colours(const PanelItem& item, bool remapped) {
    const auto& table = video::vs.remap_table;
    auto remap = [&](int c) { return remapped ? table[static_cast<size_t>(c & 15)] : c & 15; };
    const text::FillColours f = text::split_fill(item.fill_colours);
    const bool bevelled = item.frame_style >= 6 && item.frame_style <= 9;
    const int solid = bevelled ? f.solid : remap(f.solid);
    const int dither = remap(f.dither);
    return {dither != solid ? dither : solid, remap(item.text_colour),
            bevelled ? item.frame_colour & 15 : remap(item.frame_colour)};
}

uint16_t with_lit(uint16_t mask, int colour, bool lit) {
    const auto bit = static_cast<uint16_t>(1u << (15 - (colour & 15)));
    return lit ? static_cast<uint16_t>(mask | bit) : static_cast<uint16_t>(mask & ~bit);
}

// The mono mask to draw an item with on Hercules. A highlighted entry whose fill and text
// would both be lit (or both dark), or that would look as it does without the highlight,
// is shown inverted against its normal look, its frame in the text's state; a shadow (a
// box with neither text nor frame) that would vanish against the panel is drawn in the
// opposite state.
uint16_t readable_mask(const Panel& panel, const PanelItem& item, bool highlighted) {
    const uint16_t mask = video::vs.mono_mask;
    auto lit = [&](int c) { return video::mono_bit(mask, c) != 0; };
    if (highlighted) {
        const ShownColours normal = shown_colours(item, false), high = shown_colours(item, true);
        const bool unreadable = lit(high.fill) == lit(high.text);
        const bool unchanged =
            lit(high.fill) == lit(normal.fill) && lit(high.text) == lit(normal.text);
        if ((!unreadable && !unchanged) || high.fill == high.text) return mask;
        const bool fill_lit = !lit(normal.fill);
        uint16_t m = with_lit(mask, high.fill, fill_lit);
        m = with_lit(m, high.text, !fill_lit);
        if (item.frame_style > 0 && high.frame != high.fill) m = with_lit(m, high.frame, !fill_lit);
        return m;
    }
    const bool shadow = item.frame_style == 0 && (!item.text || !*item.text.get());
    if (!shadow || &item == &panel.items[0]) return mask;
    const int behind = shown_colours(panel.items[0], false).fill;
    const int fill = shown_colours(item, false).fill;
    if (fill == behind || lit(fill) != lit(behind)) return mask;
    return with_lit(mask, fill, !lit(behind));
}

} // namespace

void create_panel(Panel& panel, int entry_count, int item_count) {
    panel = Panel{};
    panel.last_item = static_cast<uint8_t>(item_count - 1);
    panel.entry_count = static_cast<uint8_t>(entry_count);
    panel.current = 1;
    panel.remap_table = PANEL_REMAP;
    panel.items.resize(static_cast<size_t>(item_count));
    if (entry_count > 0) {
        for (auto* nav : {&panel.nav_left, &panel.nav_up, &panel.nav_right, &panel.nav_down})
            nav->assign(static_cast<size_t>(entry_count), 0);
    }
}

void set_panel_item(Panel& panel, int index, const Box& box, int text_x, int text_y) {
    if (index < 0 || index > panel.last_item || panel.items.empty()) return;
    PanelItem& item = panel.items[static_cast<size_t>(index)];
    item.box = box;
    item.text_x = static_cast<int16_t>(text_x);
    item.text_y = static_cast<int16_t>(text_y);
}

void draw_panel_item(const Panel& panel, int index, bool highlighted) {
    const PanelItem& item = panel.items[static_cast<size_t>(index)];
    const int x = panel.origin_x, y = panel.origin_y;
    text::text_area.line_step = item.line_step;
    const platform::ScopedValue mask(video::vs.mono_mask);
    if (video::vs.is_hercules) video::vs.mono_mask = readable_mask(panel, item, highlighted);
    video::vs.remap_on = highlighted ? 1 : 0;
    text::EligiKampon(video::moved(item.box, x, y), {x + item.text_x, y + item.text_y},
                      item.text ? item.text.get() : "",
                      {item.frame_style, item.text_colour, item.fill_colours, item.frame_colour});
    video::vs.remap_on = 0;
}

void draw_panel(Panel& panel, int x, int y) {
    const PanelSettings settings(panel);
    panel.origin_x = static_cast<int16_t>(x);
    panel.origin_y = static_cast<int16_t>(y);
    text::background_colours = panel.items[0].fill_colours;
    // Background items first, so that the entries lie on top of them.
    for (int i = 0; i <= panel.last_item; ++i)
        if (i == 0 || i > panel.entry_count) draw_panel_item(panel, i, false);
    for (int i = 1; i <= panel.entry_count && i <= panel.last_item; ++i)
        draw_panel_item(panel, i, i == panel.current);
}

void draw_screen_plaque(const Box& box) {
    text::draw_plaque(box, 7, 0, ui::display.panel_colour, 0, 13, 9, ui::display.accent_colour, 8);
}

void redraw_panel_item(Panel& panel, int index) {
    if (index < 1 || index > panel.last_item) return;
    const PanelSettings settings(panel);
    draw_panel_item(panel, index, index == panel.current);
}

void release_panel(Panel& panel) {
    panel = Panel{};
}

void set_variant_label(const char* name) {
    text::HeapText label = text::dup_text(text::tr("Вариант "_cp));
    text::append_text(label, text::literal_markup(name).c_str()); // the number as typed
    variant_label = std::move(label);
    variant_label_width = text::text_width(variant_label.get());
}

} // namespace ui
