// Compiled by ctest with one of the macros below: the complete drawings must compile, the
// ones without their table shape or with a negative count must not.
#include "problems/figures.hpp"

namespace problems {
namespace {

void build(Figure, int, int) {}

#if defined(COMPLETE)
constexpr FigureDrawing DRAWING{{2, TableShape::SHARED}, build};
#elif defined(COMPLETE_WITHOUT_TABLES)
constexpr FigureDrawing DRAWING{NO_TABLES, build};
#elif defined(WITHOUT_TABLE_SHAPE)
constexpr FigureDrawing DRAWING{build};
#elif defined(NEGATIVE_COUNT)
constexpr FigureDrawing DRAWING{{-1, TableShape::SHARED}, build};
#endif

constexpr FigureLayout LAYOUT{};
constexpr FigureTexts TEXTS{{}, "", "", ""};
FrameTables tables;

} // namespace

extern const FigureRecord FIGURE;
const FigureRecord FIGURE{LAYOUT, TEXTS, DRAWING, tables};

} // namespace problems
