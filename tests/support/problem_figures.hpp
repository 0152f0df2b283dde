// The figures of the textbook problems by kind, for tests that check each mechanism's own
// geometry.
#pragma once

#include "problems/figures.hpp"

#include <array>
#include <cstddef>

namespace test_support {

enum FigureKind {
    KIND_CRANK,
    KIND_SQUARE_A,
    KIND_SPOOL_1,
    KIND_SPOOL_2,
    KIND_SPOOL_3,
    KIND_SPOOL_4,
    KIND_BLOCK_1,
    KIND_BLOCK_2,
    KIND_SLIDER_ROD_1,
    KIND_SLIDER_ROD_2,
    KIND_OFFSET_CRANK,
    KIND_SQUARE_B,
    KIND_OTHER,
};

inline FigureKind figure_kind(problems::Figure f) {
    using namespace problems;
    constexpr std::array<Figure, KIND_OTHER> FIGURES = {
        FIG_CRANK,        FIG_SQUARE_A,     FIG_SPOOL_1,      FIG_SPOOL_2,
        FIG_SPOOL_3,      FIG_SPOOL_4,      FIG_BLOCK_1,      FIG_BLOCK_2,
        FIG_SLIDER_ROD_1, FIG_SLIDER_ROD_2, FIG_OFFSET_CRANK, FIG_SQUARE_B};
    for (size_t i = 0; i < FIGURES.size(); ++i)
        if (FIGURES[i] == f) return static_cast<FigureKind>(i);
    return KIND_OTHER;
}

// The spools and the blocks.
inline bool is_rolling_body(problems::Figure f) {
    const FigureKind k = figure_kind(f);
    return k >= KIND_SPOOL_1 && k <= KIND_BLOCK_2;
}

} // namespace test_support
