// Compiled by ctest with one of the macros below: the figure of a rolling body from its row
// of the family's table must compile; one whose row at the body's place shows another body,
// or a body past the family, must not.
#include "problems/figure_drawings.hpp"

namespace problems {
namespace {

constexpr FigureLayout LAYOUT{};
constexpr FigureTexts SPOOL_1_TEXTS{{}, "1", "1", "1"}, SPOOL_2_TEXTS{{}, "2", "2", "2"},
    OTHER_TEXTS{{}, "", "", ""};
FrameTables tables[ROLLING_BODIES];

#if defined(SWAPPED_ROWS)
constexpr std::array<RollingFigure, ROLLING_BODIES> ROWS = {{
    {Rolling::SPOOL_2, LAYOUT, SPOOL_2_TEXTS, tables[1]},
    {Rolling::SPOOL_1, LAYOUT, SPOOL_1_TEXTS, tables[0]},
#else
constexpr std::array<RollingFigure, ROLLING_BODIES> ROWS = {{
    {Rolling::SPOOL_1, LAYOUT, SPOOL_1_TEXTS, tables[0]},
    {Rolling::SPOOL_2, LAYOUT, SPOOL_2_TEXTS, tables[1]},
#endif
    {Rolling::SPOOL_3, LAYOUT, OTHER_TEXTS, tables[2]},
    {Rolling::SPOOL_4, LAYOUT, OTHER_TEXTS, tables[3]},
    {Rolling::BLOCK_1, LAYOUT, OTHER_TEXTS, tables[4]},
    {Rolling::BLOCK_2, LAYOUT, OTHER_TEXTS, tables[5]},
}};

#if defined(COMPLETE) || defined(SWAPPED_ROWS)
constexpr Rolling BODY = Rolling::SPOOL_2;
#elif defined(PAST_THE_FAMILY)
constexpr Rolling BODY = static_cast<Rolling>(ROLLING_BODIES);
#endif

} // namespace

extern const FigureRecord FIGURE;
constinit const FigureRecord FIGURE = rolling_figure<BODY, ROWS>();

} // namespace problems
