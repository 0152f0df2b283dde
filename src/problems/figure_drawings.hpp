// The drawings of the figures, one per mechanism (or family), each defined in the file of
// its figure; the figures' records name them.
#pragma once

#include "problems/figures.hpp"

#include <array>

namespace problems {

extern const FigureDrawing CRANK_DRAWING;
// The rolling bodies from FIG_SPOOL_1 to FIG_BLOCK_2, one row of the family's table each,
// in the order of the figures; each row's drawing draws the body of its row.
inline constexpr size_t ROLLING_BODIES = 6;
extern const std::array<FigureDrawing, ROLLING_BODIES> ROLLING_DRAWINGS;
extern const FigureDrawing SQUARE_A_DRAWING;
extern const FigureDrawing SQUARE_B_DRAWING;
extern const FigureDrawing SLIDER_ROD_1_DRAWING;
extern const FigureDrawing SLIDER_ROD_2_DRAWING;
extern const FigureDrawing OFFSET_CRANK_DRAWING;

} // namespace problems
