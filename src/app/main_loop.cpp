/*
 * Runs the program from the first menu to process exit as a state machine over one int16_t.
 * run_main_loop passes the state by reference to main_menu, which may hand it on to task_menu; on
 * return the loop starts the simulation or the assignment, or ends. The state is kept between
 * rounds, so after a simulation main_menu goes straight to the sub-menu, while an assignment puts
 * the main menu back. Both panels belong to run_main_loop, are built on the first call of their
 * menu function and are released at the end.
 */
#include "app/main_loop.hpp"

#include "app/dialog_settings.hpp"
#include "app/display_settings.hpp"
#include "app/emblem.hpp"
#include "app/menu_pages.hpp"
#include "assignment/assignment.hpp"
#include "datafiles/variants.hpp"
#include "machine/graphics.hpp"
#include "machine/runtime.hpp"
#include "manipulator/d_range.hpp"
#include "manipulator/simulation.hpp"
#include "manipulator/task.hpp"
#include "platform/scoped_value.hpp"
#include "text/boxes.hpp"
#include "text/catalogue.hpp"
#include "text/strings.hpp"
#include "ui/help.hpp"
#include "ui/keyboard.hpp"
#include "ui/menu_loop.hpp"
#include "ui/menus.hpp"
#include "video/frames.hpp"
#include "video/raster.hpp"
#include "video/shapes.hpp"
#include "video/video_state.hpp"

#include <array>

namespace app {

using namespace text::literals;

// Each flag stays true until its menu function has run once, so each panel is built a single time.
// first_task_menu also tells run_main_loop whether there is a sub-menu panel to release.
bool first_main_menu = true;
bool first_task_menu = true;

namespace {

constexpr const char* TITLE_LINES[] = {"Обучающая система ^bTAVRO"_cp, "\t   Версия 1.4"_cp};
// The credits line of the upper right plaque.
constexpr const char* CREDITS_LINE[] = {"Кафедра теоретической механики"_cp};

// Dialogs opened from the sub-menu stand below its lower plaque.
constexpr int TASK_DIALOG_Y = 244;

void screws_at(int x1, int x2, int y) {
    video::draw_screw(x1 + 13, y, ui::display.accent_colour, 0, 8, 11);
    video::draw_screw(x2 - 13, y, ui::display.accent_colour, 0, 8, 11);
}

void full_width_plaque(int y1, int y2) {
    ui::draw_screen_plaque({0, y1, ui::display.max_x, y2});
}

void clear_screen() {
    bgi::cleardevice();
    bgi::moveto(0, 0);
    video::restore_palette(); // the graphs' overlay palette, if it is installed
}

// Draws a menu panel over its plaques and chooses from it until an entry is chosen: Esc
// gives the highlight back, F1 opens help.
int draw_and_choose(ui::Panel& panel, int x, int y) {
    video::frame_light_colour = ui::display.accent_colour;
    video::frame_dark_colour = 8;
    {
        const platform::ScopedValue see_through(text::SenFona, true);
        ui::draw_panel(panel, x, y);
    }
    int result = 0;
    // The callback keeps the latest choice and accepts positive ones; result starts at 0, for
    // which neither menu has a case.
    ui::run_menu(panel, ui::MenuLight::Accent, [&](int choice) {
        result = choice;
        return choice > 0;
    });
    // Only the light colour goes back to 15. The dark one stays at 8, which is why main_menu sets
    // both before it draws the title plaques.
    video::frame_light_colour = 15;
    return result;
}

void draw_title_plaques() {
    const int max_x = ui::display.max_x;
    const text::BoxStyle plaque = text::plaque_style(ui::display.panel_colour);
    text::draw_text_lines_box({0, 0, 255, 37}, {30, 1}, 2, text::tr_lines(TITLE_LINES).data(), 14,
                              plaque);
    screws_at(0, 255, 18);
    text::draw_text_lines_box({max_x - 360, 0, max_x, 37}, {max_x - 308, 7}, 1,
                              text::tr_lines(CREDITS_LINE).data(), 14, plaque);
    video::set_draw_colour(0);
    // The rightmost strips start 19 pixels in and are 8 wide, so the emblem reaches max_x - 312,
    // just short of the credits text at max_x - 308.
    video::draw_bit_sprite(max_x - 338, 18, EMBLEM_DX.data(), EMBLEM_DY.data(), EMBLEM_BITS.data(),
                           static_cast<int>(EMBLEM_BITS.size()));
    screws_at(max_x - 360, max_x, 18);
}

} // namespace

void main_menu(ui::Panel& main_panel, ui::Panel& task_panel, int x, int y, int16_t& state) {
    // The loop shows this panel at y = 46, so its upper part of 185 ends at 231 and its lower part
    // runs from 232 to 46 + 185 + 92 + 1 = 324. These are the edges of the two plaques drawn
    // below; change the numbers together.
    if (first_main_menu) build_main_panel(main_panel, 185, 92);
    clear_screen();
    // Entry 2 is preset for the rounds that skip the main menu: when the state is still 1 or 2
    // after a simulation, the sub-menu opens at once.
    int item = 2;
    if (state == STATE_MAIN_MENU) {
        // The title plaques keep the edges of the first showing, whatever screen set the
        // frame colours since.
        video::frame_light_colour = video::frame_dark_colour = 15;
        draw_title_plaques();
        full_width_plaque(46, 231);
        full_width_plaque(232, 324);
        item = draw_and_choose(main_panel, x, y);
    }
    switch (item) {
    case 1:
        state = STATE_ASSIGNMENT;
        break;
    case 2:
        task_menu(task_panel, 0, 0, state);
        // Ending the sub-menu only leads back to the main menu. Without this the loop would take
        // the state for the main menu's own entry 3 and close the program.
        if (state == STATE_END) state = STATE_MAIN_MENU;
        break;
    case 3:
        state = STATE_END;
        break;
    default:
        break;
    }
    first_main_menu = false;
}

void task_menu(ui::Panel& task_panel, int x, int y, int16_t& state) {
    if (first_task_menu) build_task_panel(task_panel, 196, 46);
    clear_screen();
    full_width_plaque(0, 196);
    full_width_plaque(197, 243);
    const int item = draw_and_choose(task_panel, x, y);
    switch (item) {
    case 1:
        if (ui::current_variant != 0) {
            // The offer has to come before the two resets, since it is given the variant's number
            // and the name pointer that they clear.
            datafiles::offer_save(ui::current_variant, ui::variant_name.get(), TASK_DIALOG_Y);
            ui::variant_name.reset();
            ui::current_variant = 0;
        }
        ui::set_variant_label("31");
        manipulator::d_range_active = false;
        manipulator::reset_manipulator_params();
        break;
    case 2:
        datafiles::enter_variant(TASK_DIALOG_Y);
        break;
    case 3:
        if (ui::current_variant != 0) {
            datafiles::offer_save(ui::current_variant, nullptr, TASK_DIALOG_Y);
            ui::variant_name.reset();
        }
        ui::current_variant = 0;
        break;
    default:
        break;
    }
    // The entry number is itself the new state: entries 1, 2 and 3 match STATE_DEMONSTRATION,
    // STATE_OWN_VARIANT and STATE_END, so the order of the entries and the enum values must change
    // together.
    state = static_cast<int16_t>(item);
    first_task_menu = false;
}

namespace {
// Closing the window with a variant whose data changed since they were last saved asks
// what the end-of-work entry asks, on the page the student sees.
void ask_before_closing() {
    bgi::setactivepage(bgi::getvisualpage());
    datafiles::offer_save(ui::current_variant, nullptr, TASK_DIALOG_Y);
}
} // namespace

void run_main_loop() {
    platform::set_close_question(datafiles::unsaved_variant, ask_before_closing);
    ui::help_key_enabled = true;
    init_dialog_settings();
    ui::variant_label.reset();
    manipulator::init_control_formulas();
    int x_aspect = 0, y_aspect = 0;
    bgi::getaspectratio(&x_aspect, &y_aspect);
    ui::display.aspect_x = static_cast<int16_t>(x_aspect);
    ui::display.aspect_y = static_cast<int16_t>(y_aspect);
    if (!ui::display.is_hercules) {
        bgi::setpalette(11, 31);
        bgi::setpalette(6, 6);
        // With the built-in colours this second call replaces the value just given to entry 6, so
        // the configuration must have been read before the loop starts.
        if (ui::display.config_defaulted) bgi::setpalette(6, 46);
    }

    ui::Panel main_panel, task_panel, task_form;
    // The program of the last finish of the formula menu with all four formulas in place.
    manipulator::ControlProgram control_program;
    int16_t state = STATE_MAIN_MENU;
    for (;;) {
        main_menu(main_panel, task_panel, 0, 46, state);
        if (state == STATE_DEMONSTRATION || state == STATE_OWN_VARIANT) {
            platform::delay(500);
            clear_screen();
            // Variant number 0, which the demonstration entry leaves behind, skips the layout and
            // both forms; the motion then runs on the parameters as they stand.
            if (ui::current_variant != 0) {
                ui::task_aborted = false;
                manipulator::load_variant_layout();
                manipulator::edit_manipulator_params(task_form);
                manipulator::edit_control_formulas(task_form, control_program);
                // The flag is cleared before the forms and read once after both. The state is
                // still 1 or 2 here, so the next round shows the sub-menu.
                if (ui::task_aborted) continue;
                clear_screen();
            }
            manipulator::simulate_motion(manipulator::params, control_program);
            manipulator::show_simulation_results();
        } else if (state == STATE_END) {
            break;
        } else if (state == STATE_ASSIGNMENT) {
            assignment::run_individual_assignment();
            state = STATE_MAIN_MENU;
        }
    }
    // Ending from the main menu without ever opening the sub-menu leaves task_panel unbuilt.
    // main_panel needs no such test, because main_menu has run at least once by now.
    if (!first_task_menu) ui::release_panel(task_panel);
    ui::variant_label.reset();
    ui::release_panel(main_panel);
    bgi::closegraph();
    platform::exit_process(0);
}

} // namespace app
