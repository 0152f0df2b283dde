/*
 * Asks for the student's name in a framed box and returns it trimmed. ask_student_name draws the
 * box, runs the formula editor in its field until it ends with something other than the help key,
 * clears the screen and turns the edited text into readable form. Graphics and the display
 * settings must be ready before the call, since the box is placed from max_x and coloured from the
 * settings.
 */
#include "app/student_box.hpp"

#include "app/display_settings.hpp"
#include "formula/editor.hpp"
#include "machine/graphics.hpp"
#include "platform/scoped_value.hpp"
#include "text/catalogue.hpp"
#include "text/heap_text.hpp"
#include "text/readable_text.hpp"
#include "text/strings.hpp"
#include "ui/popups.hpp"
#include "video/frames.hpp"

namespace app {

using namespace text::literals;

namespace {

constexpr const char* STUDENT_PROMPT = "Пожалуйста, введите свои фамилию и имя\n"
                                       "(Enter - готово, Esc - без имени):"_cp;

// The box: from (40, 110) to (max_x - 40, 220), the prompt at (60, 120), the field from
// (60, 172) to (max_x - 60, 198).
constexpr int BOX_TOP = 110, BOX_BOTTOM = 220, BOX_MARGIN = 40, FIELD_MARGIN = 60;
constexpr int PROMPT_Y = 120, FIELD_TOP = 172, FIELD_BOTTOM = 198;

// Drops blanks at both ends and keeps those between words; a string of blanks alone gives an empty
// name. The early return also guarantees that find_last_not_of finds a character.
std::string trimmed(std::string s) {
    const size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    s.erase(0, first);
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

} // namespace

std::string ask_student_name() {
    const int right = ui::display.max_x - BOX_MARGIN;
    const int field_right = ui::display.max_x - FIELD_MARGIN;
    // The panels' colour as the menus show it (the main loop sets the same when it starts).
    if (!ui::display.is_hercules && ui::display.config_defaulted) bgi::setpalette(6, 46);
    ui::SavedArea slot;
    {
        // Both frame colours hold for this block only and go back to their former values at its
        // end.
        const platform::ScopedValue light(video::frame_light_colour, ui::display.accent_colour);
        const platform::ScopedValue dark(video::frame_dark_colour, static_cast<int16_t>(8));
        ui::open_field_box({BOX_MARGIN, BOX_TOP, right, BOX_BOTTOM}, {FIELD_MARGIN, PROMPT_Y},
                           text::tr(STUDENT_PROMPT), text::plaque_style(ui::display.panel_colour),
                           {FIELD_MARGIN, FIELD_TOP, field_right, FIELD_BOTTOM}, true, slot);
    }
    text::HeapText name = text::dup_text("");
    int outcome = formula::EDIT_HELP;
    while (outcome == formula::EDIT_HELP) {
        text::HeapText edited;
        outcome = formula::edit_formula({FIELD_MARGIN, FIELD_TOP, field_right, FIELD_BOTTOM},
                                        name.get(), edited);
        // The text typed so far becomes the start of the next round, so pressing the help key
        // loses nothing.
        name = std::move(edited);
    }
    bgi::cleardevice();
    if (outcome == formula::EDIT_ESC) return {};
    return trimmed(text::readable_text(name.get()));
}

} // namespace app
