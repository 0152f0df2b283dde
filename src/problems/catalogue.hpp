// The catalogue of the 26 textbook problems and the seven question sets they ask.
#pragma once

#include "problems/figures.hpp"
#include "problems/questions.hpp"

#include <array>
#include <cstdint>

namespace problems {

enum QuestionSetId : uint8_t {
    QS_CRANK,
    QS_SQUARE_A,
    QS_SPOOL,
    QS_SLIDER_ROD,
    QS_OFFSET_CRANK,
    QS_SQUARE_B,
};

// The panel a question set's version is about (the crank and the slider rods).
enum Version : uint8_t { LEFT_VERSION, RIGHT_VERSION };

enum class Notice : uint8_t { None, Left, Right };

struct ProblemEntry {
    Figure figure;
    int8_t variant;
    int16_t frames; // n: the animation shows frames 1..n + 1
    int16_t y_layout;
    int16_t key_box_y;
    int16_t delay_ms; // between frames
    int16_t pause_ms; // after the last frame
    Notice notice;
    QuestionSetId set;
    int8_t type; // the set's type; the layout for the slider rods
    Version version;
};

inline constexpr int PROBLEM_COUNT = 26;
// Problem p (1..26) is entry p - 1.
extern const std::array<ProblemEntry, PROBLEM_COUNT> CATALOGUE;
// After this problem the farewell closes by itself.
inline constexpr int PROBLEM_WITH_EXTRA_KEY = 13;

// The question set of a set, type and version, with every text, slot and position.
QuestionSet make_question_set(QuestionSetId set, int type, Version version);

} // namespace problems
