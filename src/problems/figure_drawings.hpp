// The drawings of the figures, one per mechanism (or family), each defined in the file of
// its figure; the figures' records name them.
#pragma once

#include "problems/figures.hpp"

#include <array>

namespace problems {

extern const FigureDrawing CRANK_DRAWING;
// The rolling bodies from FIG_SPOOL_1 to FIG_BLOCK_2, by name, in the order of the rows of
// the family's tables: the bodies the drawings draw, the figures' texts.
enum class Rolling : uint8_t { SPOOL_1, SPOOL_2, SPOOL_3, SPOOL_4, BLOCK_1, BLOCK_2 };
inline constexpr size_t ROLLING_BODIES = 6;
// Each body's drawing, at the place of its name.
extern const std::array<FigureDrawing, ROLLING_BODIES> ROLLING_DRAWINGS;

// One row of the family's figures: the body it shows and its parts beside the drawing.
struct RollingFigure {
    Rolling body;
    const FigureLayout& layout;
    const FigureTexts& texts;
    FrameTables& tables;
};

// The record of the figure of a body: the row of Rows at the body's place, which must be
// that body's, with the body's drawing. A body past the family or a row of another body
// does not compile.
template <Rolling Body, const auto& Rows> constexpr FigureRecord rolling_figure() {
    constexpr size_t i = static_cast<size_t>(Body);
    static_assert(i < ROLLING_BODIES, "no rolling body of this number");
    static_assert(Rows.size() == ROLLING_BODIES, "one row for every rolling body");
    static_assert(Rows[i].body == Body, "the row at the body's place shows another body");
    return {Rows[i].layout, Rows[i].texts, ROLLING_DRAWINGS[i], Rows[i].tables};
}
extern const FigureDrawing SQUARE_A_DRAWING;
extern const FigureDrawing SQUARE_B_DRAWING;
extern const FigureDrawing SLIDER_ROD_1_DRAWING;
extern const FigureDrawing SLIDER_ROD_2_DRAWING;
extern const FigureDrawing OFFSET_CRANK_DRAWING;

} // namespace problems
