// Compiled by ctest with one of the macros below: a complete catalogue row must compile;
// one that leaves out its question set, or gives none, or no figure, must not.
#include "problems/catalogue.hpp"

namespace problems {
namespace {

using namespace catalogue_row;

#if defined(COMPLETE)
constexpr ProblemEntry ROW{FIG_SPOOL_1, 0, 44, 240, 195, 100, 400, NONE, QS_SPOOL, 3, L};
#elif defined(WITHOUT_SET)
constexpr ProblemEntry ROW{FIG_SPOOL_1, 0, 44, 240, 195, 100, 400, NONE};
#elif defined(NULL_SET)
constexpr ProblemEntry ROW{FIG_SPOOL_1, 0, 44, 240, 195, 100, 400, NONE, nullptr, 3, L};
#elif defined(NULL_FIGURE)
constexpr ProblemEntry ROW{nullptr, 0, 44, 240, 195, 100, 400, NONE, QS_SPOOL, 3, L};
#endif

} // namespace

const ProblemEntry* row() {
    return &ROW;
}

} // namespace problems
