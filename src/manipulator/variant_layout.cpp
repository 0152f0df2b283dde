#include "manipulator/variant_layout.hpp"

namespace manipulator {

ManipulatorVariant current_layout = DEMONSTRATION_LAYOUT;
SimulationClock simulation_clock;

} // namespace manipulator
