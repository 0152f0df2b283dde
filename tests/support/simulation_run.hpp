// The manipulator's run over the test machine: the demonstration or a variant with typed
// control formulas, as the main loop starts them.
#pragma once

#include "manipulator/control_program.hpp"
#include "manipulator/simulation.hpp"
#include "support/task_screens.hpp"
#include "ui/panels.hpp"

#include <array>
#include <string>

namespace test_support {

// The demonstration variant with its defaults, as the sub-menu's first entry leaves it.
inline void start_demonstration(bool hercules) {
    start_task_screens(hercules);
    ui::current_variant = 0;
    ui::set_variant_label("31");
    manipulator::reset_manipulator_params();
}

// The demonstration's law typed as the four control formulas of a variant with the same
// mechanism (variant 1), v_C along x.
inline const std::array<const char*, 4> DEMONSTRATION_FORMULAS = {
    "#w#<3z#==v#<My#=/(2cos#f#<3#=+sin#f#<3#=)r#<3#=",
    "v#<Cx#==v#<Mx#=-#w#<3z#=r#<3#=(cos#f#<3#=-2sin#f#<3#=)",
    "#w#<1z#==(#w#<3z#=r#<3#=cos(#f#<3#=-#f#<2#=)+v#<Cx#=cos#f#<2#=)/r#<1#=sin(#f#<2#=-#f#<1#=)",
    "#w#<2z#==(#w#<3z#=r#<3#=cos(#f#<3#=-#f#<1#=)+v#<Cx#=cos#f#<1#=)/r#<2#=sin(#f#<1#=-#f#<2#=)",
};

// Variant v with its layout loaded, the defaults, and the formulas joined into the program;
// false when a formula does not compile or the program cannot be joined.
inline bool start_variant(bool hercules, int v, const std::array<const char*, 4>& formulas) {
    start_task_screens(hercules);
    ui::current_variant = static_cast<int16_t>(v);
    ui::set_variant_label(std::to_string(v).c_str());
    manipulator::reset_manipulator_params();
    manipulator::init_formula_variables('x');
    manipulator::load_variant_layout();
    for (int s = 1; s <= 4; ++s)
        if (!fill_formula_slot(s, formulas[static_cast<size_t>(s - 1)])) return false;
    return manipulator::build_control_program(manipulator::control_formulas, task::task_values,
                                              control_program) == 0;
}

} // namespace test_support
