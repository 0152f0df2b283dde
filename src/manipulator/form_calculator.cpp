/*
 * Opens the calculator over a form's item with the current parameters in its value table, then
 * restores the frame colour and redraws the item.
 */
#include "manipulator/form_calculator.hpp"

#include "formula/calculator.hpp"
#include "manipulator/params.hpp"
#include "ui/data_form.hpp"
#include "ui/settings.hpp"
#include "video/frames.hpp"

namespace manipulator {

void run_form_calculator(ui::Panel& form, int calculator_item) {
    const ui::Box b = ui::panel_item_box(form, calculator_item);
    // The call assigns the whole table, so later openings skip it and keep the variables' flags.
    if (task::task_variables.size() < 10) init_formula_variables();
    // the expressions read r1 .. phi3 as the form holds them
    put_param_slots(params, task::task_values);
    formula::run_calculator(b, task::task_variables, task::task_values);
    video::frame_light_colour = ui::display.accent_colour;
    ui::redraw_panel_item(form, calculator_item);
}

} // namespace manipulator
