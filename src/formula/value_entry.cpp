#include "formula/value_entry.hpp"

#include "formula/editor.hpp"
#include "text/catalogue.hpp"
#include "text/heap_text.hpp"
#include "text/markup.hpp"
#include "ui/help.hpp"
#include "ui/popups.hpp"
#include "ui/settings.hpp"

namespace formula {

namespace {

// Insets of the prompt and the typing field from the corners of the entry area.
constexpr int PROMPT_DX = 22, PROMPT_DY = 3;
constexpr int FIELD_DX = 22, FIELD_TOP = 23, FIELD_BOTTOM = 11;

// The message row across the top of the screen. The text of the range message stands 22
// pixels right of the box's left edge, that of a malformed number 18.
constexpr int MESSAGE_TOP = 20, MESSAGE_BOTTOM = 54, MESSAGE_TEXT_Y = 27;
constexpr int MESSAGE_MARGIN = 20;
constexpr int RANGE_TEXT_DX = 22, SYNTAX_TEXT_DX = 18;

enum class Verdict { Accepted, Malformed, OutOfRange };

struct MessageBox {
    int left, right;
};

MessageBox message_box(const ValueEntry& entry, const char* text) {
    const int cx = ui::display.centre_x;
    if (entry.message_half_width != MESSAGES_FITTED)
        return {cx - entry.message_half_width, cx + entry.message_half_width};
    const int left = cx - text::text_width(text) / 2 - MESSAGE_MARGIN;
    return {left, ui::display.max_x - left};
}

// The message of a refused text; at most one is on the screen.
struct Messages {
    explicit Messages(const ValueEntry& e) : entry(e) {}
    const ValueEntry& entry;
    Verdict shown = Verdict::Accepted;
    int shown_left = 0;
    ui::SavedArea slot;

    void show(Verdict verdict) {
        if (verdict == shown) return; // the same error again: the box stays as it is
        if (shown != Verdict::Accepted) ui::close_popup(shown_left, MESSAGE_TOP, slot);
        shown = verdict;
        if (verdict == Verdict::Accepted) return;
        const bool range = verdict == Verdict::OutOfRange;
        const char* text = text::tr(range                               ? ui::range_error_text
                                    : entry.kind == NumberKind::Integer ? ui::integer_error_text
                                                                        : ui::real_error_text);
        const MessageBox b = message_box(entry, text);
        ui::open_popup({b.left, MESSAGE_TOP, b.right, MESSAGE_BOTTOM},
                       {b.left + (range ? RANGE_TEXT_DX : SYNTAX_TEXT_DX), MESSAGE_TEXT_Y}, text,
                       ui::MESSAGE_STYLE, slot);
        shown_left = ui::clamp_to_screen({b.left, MESSAGE_TOP, b.right, MESSAGE_BOTTOM}).x1;
    }
};

Verdict test_text(const ValueEntry& entry, const char* text, double& value) {
    bool well_formed = false;
    if (entry.kind == NumberKind::Integer) {
        int whole = 0;
        well_formed = formula::text_to_int(text, whole) == 1;
        value = whole;
    } else {
        well_formed = formula::text_to_number(text, value) == 1;
    }
    if (!well_formed) return Verdict::Malformed;
    return value >= entry.lower && value <= entry.upper ? Verdict::Accepted : Verdict::OutOfRange;
}

} // namespace

double enter_value(const ValueEntry& entry) {
    const video::Rect& a = entry.area;
    const int fx1 = a.x1 + FIELD_DX, fy1 = a.y1 + FIELD_TOP;
    const int fx2 = a.x2 - FIELD_DX, fy2 = a.y2 - FIELD_BOTTOM;
    constexpr ui::BoxStyle ENTRY_STYLE = {2, ui::box_ink_colour, ui::box_fill_colour,
                                          ui::box_ink_colour};
    ui::draw_field_box(a, {a.x1 + PROMPT_DX, a.y1 + PROMPT_DY}, text::tr(ui::value_prompt),
                       ENTRY_STYLE, {fx1, fy1, fx2, fy2}, true);
    Messages messages(entry);
    text::HeapText text = text::dup_text(""); // the field starts empty
    for (;;) {
        for (;;) {
            text::HeapText edited;
            const int outcome = formula::edit_formula({fx1, fy1, fx2, fy2}, text.get(), edited);
            text = std::move(edited);
            if (outcome != formula::EDIT_HELP) break; // Enter and Esc both end the typing
            ui::open_help();
        }
        double value = 0;
        const Verdict verdict = test_text(entry, text.get(), value);
        messages.show(verdict);
        if (verdict == Verdict::Accepted) return value;
    }
}

} // namespace formula
