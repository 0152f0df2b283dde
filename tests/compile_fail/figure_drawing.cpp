// Compiled by ctest with one of the macros below: the complete drawing must compile, the
// ones without their table shape or with no table must not.
#include "problems/figures.hpp"

namespace problems {
namespace {

void build(int, int) {}

#if defined(COMPLETE)
constexpr FigureDrawing DRAWING{{2, TableShape::SHARED}, build};
#elif defined(WITHOUT_TABLE_SHAPE)
constexpr FigureDrawing DRAWING{build};
#elif defined(NO_TABLE)
constexpr FigureDrawing DRAWING{{0, TableShape::SHARED}, build};
#endif

constexpr FigureLayout LAYOUT{};
constexpr FigureTexts TEXTS{{}, "", "", ""};
FrameTables tables;

} // namespace

extern const FigureRecord FIGURE;
const FigureRecord FIGURE{LAYOUT, TEXTS, DRAWING, tables};

} // namespace problems
