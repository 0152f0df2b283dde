// The catalogue of the textbook problems: a row per problem names its figure and the
// question set it asks.
#pragma once

#include "problems/figures.hpp"
#include "problems/questions.hpp"

#include <array>
#include <cstdint>
#include <cstdlib>

namespace problems {

// The panel a question set's version is about (the crank and the slider rods).
enum Version : uint8_t { LEFT_VERSION, RIGHT_VERSION };

// A question set: its name in the session record and the builder of its set for a type and
// a version.
struct QuestionSetRecord {
    const char* name;
    QuestionSet (*build)(int type, Version version);
    bool versioned; // the version matters (it is recorded)
};
using QuestionSetId = const QuestionSetRecord*;

extern const QuestionSetRecord CRANK_SET, SQUARE_A_SET, SPOOL_SET, SLIDER_ROD_SET, OFFSET_CRANK_SET,
    SQUARE_B_SET;
inline constexpr QuestionSetId QS_CRANK = &CRANK_SET, QS_SQUARE_A = &SQUARE_A_SET,
                               QS_SPOOL = &SPOOL_SET, QS_SLIDER_ROD = &SLIDER_ROD_SET,
                               QS_OFFSET_CRANK = &OFFSET_CRANK_SET, QS_SQUARE_B = &SQUARE_B_SET;

enum class Notice : uint8_t { None, Left, Right };

// A part a catalogue row cannot do without, given by its address: it has no default and
// no null, so that a built-in row that leaves it out, or gives none, does not compile.
template <class T> struct RowPart {
    const T* part;
    constexpr RowPart(const T* p) : part(p) {
        if (!p) std::abort(); // in a constant row: not a constant expression
    }
    constexpr const T* operator->() const { return part; }
    constexpr operator const T*() const { return part; }
};

struct ProblemEntry {
    RowPart<FigureRecord> figure;
    int8_t variant;
    int16_t frames; // n: the animation shows frames 1..n + 1
    int16_t y_layout;
    int16_t key_box_y;
    int16_t delay_ms; // between frames
    int16_t pause_ms; // after the last frame
    Notice notice;
    RowPart<QuestionSetRecord> set;
    int8_t type; // the set's type; the layout for the slider rods
    Version version;
};

// The short names of the rows.
namespace catalogue_row {
constexpr Notice NONE = Notice::None, LEFT = Notice::Left, RIGHT = Notice::Right;
constexpr Version L = LEFT_VERSION, R = RIGHT_VERSION;

// Problem p (1..PROBLEM_COUNT) is entry p - 1.
// clang-format off
inline constexpr auto CATALOGUE = std::to_array<ProblemEntry>({
    // figure, variant, n, y_layout, key box y, delay, pause, notice, question set, type, version
    {FIG_SPOOL_4,      0,  44, 240, 200, 100, 400, NONE,  QS_SPOOL,        4, L}, // 1
    {FIG_BLOCK_2,      0,  66, 305, 150, 100, 400, NONE,  QS_SPOOL,        2, L}, // 2
    {FIG_SLIDER_ROD_1, 0,  60, 240, 220,  50, 400, LEFT,  QS_SLIDER_ROD,   1, L}, // 3
    {FIG_SPOOL_1,      0,  66, 240, 195, 100, 400, NONE,  QS_SPOOL,        3, L}, // 4
    {FIG_BLOCK_1,      0,  66, 305, 180, 100, 400, NONE,  QS_SPOOL,        1, L}, // 5
    {FIG_OFFSET_CRANK, 4,  36, 248, 220,  10, 400, RIGHT, QS_OFFSET_CRANK, 4, R}, // 6
    {FIG_SQUARE_B,     0,  34, 240, 220,  10, 500, LEFT,  QS_SQUARE_B,     0, L}, // 7
    {FIG_SQUARE_B,     3,  68, 240, 220,  10, 500, LEFT,  QS_SQUARE_B,     3, L}, // 8
    {FIG_SPOOL_2,      0,  44, 240, 195, 100, 400, NONE,  QS_SPOOL,        0, L}, // 9
    {FIG_SPOOL_3,      0,  44, 240, 200, 100, 400, NONE,  QS_SPOOL,        0, L}, // 10
    {FIG_OFFSET_CRANK, 2,  24, 248, 220,  10, 400, RIGHT, QS_OFFSET_CRANK, 2, R}, // 11
    {FIG_CRANK,        0,  60, 248, 220, 100, 300, LEFT,  QS_CRANK,        0, L}, // 12
    {FIG_CRANK,        0,  60, 248, 220, 100, 300, RIGHT, QS_CRANK,        0, R}, // 13
    {FIG_SQUARE_B,     4,  50, 240, 220,  10, 500, LEFT,  QS_SQUARE_B,     4, L}, // 14
    {FIG_SQUARE_B,     5,  24, 240, 220,  10, 500, RIGHT, QS_SQUARE_B,     5, R}, // 15
    {FIG_OFFSET_CRANK, 1,  40, 248, 220,  10, 400, RIGHT, QS_OFFSET_CRANK, 1, R}, // 16
    {FIG_OFFSET_CRANK, 0,  34, 248, 220,  10, 400, RIGHT, QS_OFFSET_CRANK, 0, R}, // 17
    {FIG_CRANK,        0, 180, 248, 220, 100, 300, RIGHT, QS_CRANK,        0, R}, // 18
    {FIG_CRANK,        0, 140, 248, 220, 100, 300, RIGHT, QS_CRANK,        0, R}, // 19
    {FIG_SLIDER_ROD_2, 0,  60, 240, 220,  10, 400, LEFT,  QS_SLIDER_ROD,   2, L}, // 20
    {FIG_SLIDER_ROD_1, 0,  60, 240, 220,  50, 400, RIGHT, QS_SLIDER_ROD,   1, R}, // 21
    {FIG_SLIDER_ROD_2, 0,  60, 240, 220,  10, 400, RIGHT, QS_SLIDER_ROD,   2, R}, // 22
    {FIG_SQUARE_A,     2,  60, 240, 220, 100,   0, NONE,  QS_SQUARE_A,     0, L}, // 23
    {FIG_SQUARE_A,     1,  40, 240, 220, 100,   0, NONE,  QS_SQUARE_A,     1, R}, // 24
    {FIG_SQUARE_A,     2,  60, 240, 220, 100,   0, NONE,  QS_SQUARE_A,     2, R}, // 25
    {FIG_SQUARE_A,     3,  96, 240, 220, 100,   0, NONE,  QS_SQUARE_A,     3, R}, // 26
});
// clang-format on
} // namespace catalogue_row
using catalogue_row::CATALOGUE;
inline constexpr int PROBLEM_COUNT = static_cast<int>(CATALOGUE.size());
// After this problem the farewell closes by itself.
inline constexpr int PROBLEM_WITH_EXTRA_KEY = 13;

// The question set of a set, type and version, with every text, slot and position.
inline QuestionSet make_question_set(QuestionSetId set, int type, Version version) {
    return set->build(type, version);
}

} // namespace problems
