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
// a version. The textbook's sets are built from their problem files.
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

// The short names of a row's parts.
namespace catalogue_row {
constexpr Notice NONE = Notice::None, LEFT = Notice::Left, RIGHT = Notice::Right;
constexpr Version L = LEFT_VERSION, R = RIGHT_VERSION;
} // namespace catalogue_row

// The textbook's problems, read from the problem files built into the program
// (data/problems/) when first asked for.
inline constexpr int PROBLEM_COUNT = 26;
const ProblemEntry& builtin_problem(int p); // 1..PROBLEM_COUNT

// The catalogue: problem p (1..PROBLEM_COUNT) is entry p - 1.
struct BuiltinCatalogue {
    struct Iterator {
        size_t i;
        const ProblemEntry& operator*() const { return builtin_problem(static_cast<int>(i) + 1); }
        Iterator& operator++() {
            ++i;
            return *this;
        }
        bool operator==(const Iterator&) const = default;
    };
    const ProblemEntry& operator[](size_t i) const {
        return builtin_problem(static_cast<int>(i) + 1);
    }
    static constexpr size_t size() { return PROBLEM_COUNT; }
    Iterator begin() const { return {0}; }
    Iterator end() const { return {PROBLEM_COUNT}; }
};
inline constexpr BuiltinCatalogue CATALOGUE{};
// After this problem the farewell closes by itself.
inline constexpr int PROBLEM_WITH_EXTRA_KEY = 13;

// The question set of a set, type and version, with every text, slot and position.
inline QuestionSet make_question_set(QuestionSetId set, int type, Version version) {
    return set->build(type, version);
}

} // namespace problems
