// The questions of a textbook problem: the answer dialogue around the formula editor, the
// equivalence test at ten random points, and the praise or reproach that follows.
#pragma once

#include "formula/tables.hpp"

#include <array>
#include <cstdint>
#include <optional>

namespace problems {

inline constexpr int MAX_SET_SLOTS = 28;
inline constexpr int MAX_QUESTIONS = 5;
inline constexpr int MAX_RANDOM_QUANTITIES = 8;

// The slots of the value table (shared with the manipulator's task) as the question sets use
// them: one name per meaning. Slots 0 and 1 hold pi and the degree for every question; the
// given quantities lie in 2..10 (2..9 are the manipulator's too and are kept across a
// problem run), what is derived from them from 11 on. Where two names share a slot they
// belong to different sets: the crank and the slider rods call 11 and 12 after their links,
// the offset crank numbers its two angular velocities and also names them after the links
// in 26 and 27.
enum Slot : int8_t {
    S_PI = 0,
    S_DEGREE = 1,
    S_U = 2,     // the given velocity u (of B, or of A for square A)
    S_ALPHA = 3, // the angles of the figure's two positions
    S_BETA = 4,
    S_GAMMA = 5,
    S_OMEGA = 6, // the angular velocity of a rigid body or of a spool
    S_A = 8,     // the lengths a and b
    S_B = 9,
    S_H = 10,        // the offset crank's shortest distance from O to the channel's axis
    S_OMEGA_AB = 11, // crank, slider rods: the rod's angular velocity
    S_OMEGA_AO = 12, // crank: the crank's (the same as the rod's)
    S_OMEGA_1 = 11,  // offset crank: the crank's angular velocity, named 1
    S_OMEGA_2 = 12,  // offset crank: the rod's, named 2
    S_V_A = 13,      // the velocities of the points
    S_V_C = 14,
    S_V_B = 15,
    S_V_O = 16,
    S_V_D = 17,
    S_SMALL_R = 18, // the spools' radii r < R
    S_BIG_R = 19,
    S_OMEGA_OA = 26,  // offset crank: omega 1 under the crank's name
    S_OMEGA_ROD = 27, // offset crank: omega 2 under the rod's name
};

static_assert(S_OMEGA_ROD < MAX_SET_SLOTS, "every named slot in a set's tables");

// hidden_until of a slot: the question from which its name may be typed.
inline constexpr int8_t SHOWN_ALWAYS = 1;
inline constexpr int8_t HIDDEN_ALWAYS = 99;

// The placeholder name of a slot the student cannot name.
extern const char* const PLACEHOLDER_NAME;

enum class PanelLabel : uint8_t { None, Left, Right };

// A quantity drawn afresh at every trial: k / divisor + offset, k = 0..10000.
struct RandomQuantity {
    int8_t slot;
    double divisor;
    double offset;
};

struct Question {
    const char* text;
    int8_t reference_slot;
    const char* result; // shown in the result strip after a right answer
    int16_t result_x;
    // The English texts and the result's x on English screens; none: the problem is
    // Russian only.
    const char* text_en = nullptr;
    const char* result_en = nullptr;
    int16_t result_x_en = 0;
};

// A question's texts and its result's x in the language of the screens: the English ones
// where the screens are English and the problem has them.
const char* question_text(const Question& q);
const char* question_result(const Question& q);
int question_result_x(const Question& q);

// The values a set computes from its random quantities, the reference values among them.
using DeriveQuantities = void (*)(formula::ValueTable& values);

struct QuestionSet {
    int8_t variable_count = 16;                     // 16, 20 or 28
    std::array<const char*, MAX_SET_SLOTS> names{}; // none: the placeholder
    std::array<int8_t, MAX_SET_SLOTS> hidden_until{};
    // Named slots that the set gives no value: their names are known, reading them is an
    // error (a bit per slot).
    uint32_t unset_slots = 0;
    std::array<RandomQuantity, MAX_RANDOM_QUANTITIES> random{}; // in slot order
    int8_t random_count = 0;
    DeriveQuantities derive = nullptr;
    std::array<Question, MAX_QUESTIONS> questions{};
    int8_t question_count = 0;
    int16_t result_offset = 35; // results at max_y - result_offset
    PanelLabel panel = PanelLabel::None;
    int16_t question_top = -1;    // a fixed row, or -1: centre_y + 13
    int16_t closing_offset = 100; // the closing box at max_y - closing_offset
    bool result_strip = false;    // the result strip is filled with colour 6 first
};

// An accepted answer, compiled.
struct CompiledAnswer {
    formula::CompiledCode code;
    int length = 0;
    int first_free_slot = 0; // N + the number of constants
};

// Set by the hidden key Ctrl+F7 at the start of an attempt: from then on Esc skips the
// questions of the problem run silently.
extern bool skip_on_escape;

// The variable table of the questions and the value table they share with the
// manipulator task.
extern formula::VariableTable question_variables;
formula::ValueTable& question_values();

// Runs every question of the set, then the closing box.
void ask_questions(const QuestionSet& set);
// One attempt of answer entry: the accepted answer, or none when the student left with Esc.
// The field starts with kept (empty: an empty line).
std::optional<CompiledAnswer> read_answer(bool wide, const char* kept = "");
// The equivalence test of an answer against the reference of question q (from 0).
bool check_answer(const QuestionSet& set, int q, const CompiledAnswer& answer);
// Names and flags for question q (from 0), slots 0 and 1.
void reset_variable_table(const QuestionSet& set, int q);

void show_question_box(int y, const char* text, PanelLabel panel);
void show_feedback(bool wrong);
void show_refusal();
// The parser's message for a status code in a box over the dialogue.
void show_input_error(int code, const char* name);
void show_completion(int y);

// A random quantity's k from a generator value r: r * 10000 div 32767.
constexpr int random_k(int r) {
    return static_cast<int>(static_cast<int32_t>(r) * 10000 / 32767);
}
// The confirmation question for a generator value r: entry 7 only for r = 32767.
constexpr int confirmation_index(int r) {
    return static_cast<int>(static_cast<int32_t>(r) * 7 / 32767);
}
// A uniform choice among n entries from a generator value r.
constexpr int uniform_index(int r, int n) {
    return static_cast<int>(static_cast<int32_t>(r) * n / 32768);
}
// Whether a trial passes: both values finite and |value - reference| within the tolerance
// times the larger of 1 and |reference|.
bool trial_passes(double value, double reference);
// The student's value from the evaluator's result slot (negative: out of working slots).
double answer_value(int result_slot, const formula::ValueTable& values);

inline constexpr double ANSWER_TOLERANCE = 0.0001;
inline constexpr double VALUE_OUT_OF_SLOTS = 10000.0;
inline constexpr int ANSWER_TRIALS = 10;
inline constexpr int REFERENCE_DRAWS = 10; // draws of a trial whose reference is not finite

} // namespace problems
