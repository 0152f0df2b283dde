// The seven question sets of the textbook problems: names and slots of their quantities,
// the random ranges, the formulas of the reference values, the questions and the result
// texts with their places in the result strip.
#include "problems/catalogue.hpp"
#include "text/strings.hpp"

#include <cmath>
#include <utility>

namespace problems {

using namespace text::literals;
using formula::ValueTable;

namespace {

// A result text and its x in the result strip.
struct Shown {
    const char* text;
    int16_t x;
};

// clang-format off
constexpr std::array<const char*, 3> CRANK_QUESTIONS = {
    "Запишите выражение для скорости точки^10A"_cp,
    "Запишите значение угловой скорости стержня AB"_cp,
    "Чему равна угловая скорость стержня AO^3?"_cp,
};
constexpr std::array<Shown, 3> CRANK_RESULTS_LEFT = {{
    {"^bV#<A#=^3=^4u^2/^2( 2^2sin^2#a^4)^2,^D"_cp, 47},
    {"^b#w#<AB#=^3=^4u^2/^2( 2^2b^2sin^2#a^4)^2,^D"_cp, 197},
    {"^b#w#<AO#=^4=^4#w#<AB#=^2.^D"_cp, 367},
}};
constexpr std::array<Shown, 3> CRANK_RESULTS_RIGHT = {{
    {"^bV#<A#=^3=^4u^2/^2( 2^2sin^2#b^4)^2,^D"_cp, 47},
    {"^b#w#<AB#=^3=^4u^2/^2( 2^2b^2sin^2#b^4)^2,^D"_cp, 197},
    {"^b#w#<AO#=^4=^4#w#<AB#=^2.^D"_cp, 367},
}};
constexpr std::array<const char*, 3> SQUARE_A_QUESTIONS = {
    "1.^5Запишите выражение для скорости в точке^10B"_cp,
    "2.^5Запишите значение угловой скорости стержня"_cp,
    "3.^5Чему равна скорость^10V#<C#=^3?"_cp,
};
constexpr std::array<std::array<Shown, 3>, 4> SQUARE_A_RESULTS = {{
    {{
    {"^bV#<B#=^3=^4u^2b^2/^2a^2,^D"_cp, 27},
    {"^r#w^3=^4u^2/^2a^2,^D"_cp, 137},
    {"^bV#<C#=^3= 0^2.^D"_cp, 247},
    }},
    {{
    {"^bV#<B#=^3= 0^2,^D"_cp, 27},
    {"^r#w^3=^4u^2/^2#V^3a*a^4+^4b*b^2#V^2,^D"_cp, 137},
    {"^bV#<C#=^3=^4u^2b^2/^2#V^3a*a^4+^4b*b^2#V^2,^D"_cp, 267},
    }},
    {{
    {"^bV#<B#=^3=^4u^2a^2/^2b^2,^D"_cp, 27},
    {"^r#w^3=^4u^2/^2b^2,^D"_cp, 137},
    {"^bV#<C#=^3=^4u^3#V^3a*a^4+^4b*b#V^3/^3b^2.^D"_cp, 247},
    }},
    {{
    {"^bV#<B#=^3= 0^2,^D"_cp, 27},
    {"^r#w^3=^4u^2/^2#V^3a*a^4+^4b*b#V^2,^D"_cp, 121},
    {"^bV#<C#=^3=^4u^2b^2/^3#V^3a*a^4+^4b*b#V^2.^D"_cp, 277},
    }},
}};
constexpr std::array<const char*, 5> SPOOL_QUESTIONS = {
    "Запишите выражение для скорости в точке^10A"_cp,
    "Запишите значение угловой скорости катушки"_cp,
    "Чему равна скорость^10V#<C#= ?"_cp,
    "Запишите выражение для скорости в точке^10O"_cp,
    "Чему равна скорость^10V#<D#= ?"_cp,
};
constexpr std::array<std::array<Shown, 5>, 5> SPOOL_RESULTS = {{
    {{
    {"^rV#<A#=^3=^4u^2r^3#V 2^3#V/^2(^2R^3+^3r^2)^2,^D"_cp, 15},
    {"^b#w^3=^4u^2/^2(^2R^3+^3r^2)^2,^D"_cp, 182},
    {"^rV#<C#=^3=^4#w^2#V^2R*R^4+^4r*r^3#V^2,^D"_cp, 305},
    {"^rV#<O#=^3=^4#w^2r^2,^D"_cp, 461},
    {"^rV#<D#=^4= 2^2#w^2r^2.^D"_cp, 537},
    }},
    {{
    {"^rV#<A#=^4=^4u^2R^3#V 2^3#V/^2(^2R^3+^3r^2)^2,^D"_cp, 21},
    {"^b#w^4=^4u^2/^2(^2R^3+^3r^2)^2,^D"_cp, 190},
    {"^rV#<C#=^4=^4#w^2(^2R^4-^4r^3)^2,^D"_cp, 315},
    {"^rV#<O#=^4=^4#w^2R^2,^D"_cp, 457},
    {"^rV#<D#=^4= 2^2#w^2R^2.^D"_cp, 537},
    }},
    {{
    {"^rV#<A#=^3=^4u^2r^3#V 2^3#V/^2(^2R^3+^3r^2)^2,^D"_cp, 15},
    {"^b#w^3=^4u^2/^2(^2R^3+^3r^2)^2,^D"_cp, 180},
    {"^rV#<C#=^4=^4#w^2(^2R^4-^4r^3)^2,^D"_cp, 301},
    {"^rV#<O#=^3=^4#w^2r^2,^D"_cp, 419},
    {"^rV#<D#=^3=^4#w^2#V^2R*R^4+^4r*r^3#V^2.^D"_cp, 495},
    }},
    {{
    {"^rV#<A#=^4=^4u^2R^3#V 2^3#V/^2(^2R^3+^3r^2)^2,^D"_cp, 15},
    {"^b#w^4=^4u^2/^2(^2R^3+^3r^2)^2,^D"_cp, 182},
    {"^rV#<C#=^4=^4#w^2#V^2R*R^4+^4r*r^3#V^2,^D"_cp, 305},
    {"^rV#<O#=^4=^4#w^2R^2,^D"_cp, 457},
    {"^rV#<D#=^4= 2^2#w^2R^2.^D"_cp, 537},
    }},
    {{
    {"^rV#<A#=^3=^4u^2R^3#V 2^3#V/^2(^2R^3-^3r^2)^2,^D"_cp, 15},
    {"^b#w^3=^4u^2/^2(^2R^3-^3r^2)^2,^D"_cp, 182},
    {"^rV#<C#=^3=^4#w^2#V^2R*R^4+^4r*r^3#V^2,^D"_cp, 305},
    {"^rV#<O#=^3=^4#w^2R^2,^D"_cp, 462},
    {"^rV#<D#=^5= 2^2#w^2R^2.^D"_cp, 542},
    }},
}};
constexpr std::array<int16_t, 5> SPOOL_ROW_OFFSETS = {45, 35, 35, 45, 35};
constexpr std::array<const char*, 3> SLIDER_QUESTIONS = {
    "Запишите выражение для скорости в точке^10A"_cp,
    "Запишите значение угловой скорости стержня"_cp,
    "Чему равна скорость^10V#<C#=^3?"_cp,
};
constexpr std::array<std::array<Shown, 3>, 2> SLIDER_RESULTS_LEFT = {{
    {{
    {"^rV#<A#=^3=^4u^2/^2tg^2#a^2,^D"_cp, 142},
    {"^b#w#<AB#=^3=^4u^2/^2(^2b^2sin^2#a^2)^2,^D"_cp, 252},
    {"^rV#<C#=^3=^4#w#<AB#=^2b^2/^2^r2^2.^D"_cp, 402},
    }},
    {{
    {"^rV#<A#=^3=^4u^2/^2tg^2#a^2,^D"_cp, 147},
    {"^b#w#<AB#=^3=^4u^2/^2(^2b^2sin^2#a^2)^2,^D"_cp, 257},
    {"^rV#<C#=^3=^4#w#<AB#=^2b^2/ 2^2.^D"_cp, 407},
    }},
}};
constexpr std::array<std::array<Shown, 3>, 2> SLIDER_RESULTS_RIGHT = {{
    {{
    {"^rV#<A#=^3=^4u^2/^2tg^2#b^2,^D"_cp, 142},
    {"^b#w#<AB#=^3=^4u^2/^2(^2b^2sin^2#b^2)^2,^D"_cp, 252},
    {"^rV#<C#=^3=^4#w#<AB#=^2b^2/^2^r2^2.^D"_cp, 402},
    }},
    {{
    {"^rV#<A#=^3=^4u^2/^2tg^2#b^2,^D"_cp, 147},
    {"^b#w#<AB#=^3=^4u^2/^2(^2b^2sin^2#b^2)^2,^D"_cp, 257},
    {"^rV#<C#=^3=^4#w#<AB#=^2b^2/ 2^2.^D"_cp, 407},
    }},
}};
constexpr std::array<const char*, 4> OFFSET_QUESTIONS = {
    "Запишите выражение для скорости точки^10A"_cp,
    "Запишите значение угловой скорости стержня^10AB"_cp,
    "Чему равна угловая скорость стержня^10OA^3?"_cp,
    "Запишите выражение для скорости точки^10C"_cp,
};
constexpr std::array<Shown, 3> OFFSET_RESULTS_0 = {{
    {"^rV#<A#=^3=^4u^2cos^2#g^2,"_cp, 87},
    {"^b#w#<AB#=^4=^4u^2sin^2#g^2/^2b^2,"_cp, 241},
    {"^b#w#<OA#=^4=^4V#<A#=^2/^2a^2."_cp, 411},
}};
constexpr std::array<Shown, 3> OFFSET_RESULTS_1 = {{
    {"^rV#<A#=^3=^4u^2tg^2#g^2,"_cp, 119},
    {"^b#w#<AB#=^4=^4u^2/^2(^2b^2cos^2#g^2)^2,"_cp, 241},
    {"^b#w#<OA#=^4=^4V#<A#=^2/^2a^2."_cp, 411},
}};
constexpr std::array<Shown, 4> OFFSET_RESULTS_2_4 = {{
    {"^rV#<A#=^3=^4u^2,^D"_cp, 67},
    {"^b#w#<AB#=^4=^4^D0^2,"_cp, 207},
    {"^b#w#<OA#=^4=^4V#<A#=^2/^2a^2,^D"_cp, 347},
    {"^rV#<C#=^3=^4u^2.^D"_cp, 487},
}};
constexpr std::array<const char*, 3> SQUARE_B_QUESTIONS = {
    "Запишите значение угловой скорости стержня"_cp,
    "Запишите выражение для скорости в точке^10A"_cp,
    "Чему равна скорость^10V#<C#=^3?"_cp,
};
constexpr std::array<std::array<Shown, 3>, 4> SQUARE_B_RESULTS = {{ // types 0, 3, 4, 5
    {{
    {"^r#w^3=^4u^2/^2#V^3a*a^4+^4b*b^2#V^2,"_cp, 135},
    {"^bV#<A#=^3= 0^2,"_cp, 305},
    {"^bV#<C#=^3=^4#w^2a^2."_cp, 395},
    }},
    {{
    {"^r#w^3=^4u^2/^2b^2,"_cp, 135},
    {"^bV#<A#=^3=^4#w^2a^2,"_cp, 281},
    {"^bV#<C#=^4=^4^b0^2."_cp, 425},
    }},
    {{
    {"^r#w^3=^4u^2/^2#V^3a*a^4+^4b*b^2#V^2,"_cp, 135},
    {"^bV#<A#=^3=^4^b0^2,"_cp, 305},
    {"^bV#<C#=^3=^4#w^2a^2."_cp, 395},
    }},
    {{
    {"^r#w^3=^4u^2/^2a^2,"_cp, 50},
    {"^bV#<A#=^3=^4#w^2b^2,"_cp, 260},
    {"^bV#<C#=^3=^4#w^2#V^2a*a^4+^4b*b^3#V^2."_cp, 450},
    }},
}};
// clang-format on

// --- derived quantities: one function per set and type ---

double hypot2(double a, double b) {
    return std::sqrt(a * a + b * b);
}

// QS_CRANK: theta is alpha (left) or beta (right).
void crank_common(ValueTable& v, double theta) {
    v[S_OMEGA_AB] = v[S_U] / (2 * v[S_B] * std::sin(theta));
    v[S_OMEGA_AO] = v[S_OMEGA_AB];
    v[S_V_A] = v[S_OMEGA_AB] * v[S_B];
    v[S_V_B] = v[S_U];
}
void derive_crank_left(ValueTable& v) {
    crank_common(v, v[S_ALPHA]);
}
void derive_crank_right(ValueTable& v) {
    crank_common(v, v[S_BETA]);
}

// QS_SQUARE_A.
void derive_square_a_0(ValueTable& v) {
    v[S_OMEGA] = v[S_U] / v[S_A];
    v[S_V_B] = v[S_OMEGA] * v[S_B];
    v[S_V_C] = 0;
    v[S_V_A] = v[S_U];
}
void derive_square_a_1(ValueTable& v) { // types 1 and 3
    v[S_OMEGA] = v[S_U] / hypot2(v[S_A], v[S_B]);
    v[S_V_B] = 0;
    v[S_V_C] = v[S_U] * v[S_B] / hypot2(v[S_A], v[S_B]);
    v[S_V_A] = v[S_U];
}
void derive_square_a_2(ValueTable& v) {
    v[S_OMEGA] = v[S_U] / v[S_B];
    v[S_V_B] = v[S_OMEGA] * v[S_A];
    v[S_V_C] = v[S_OMEGA] * hypot2(v[S_A], v[S_B]);
    v[S_V_A] = v[S_U];
}

// QS_SPOOL.
// R is the outer rim in every drawing: of the two radii drawn, the larger is R. The swap
// draws nothing, so the draws that follow stay the same.
void order_radii(ValueTable& v) {
    if (v[S_BIG_R] < v[S_SMALL_R]) std::swap(v[S_BIG_R], v[S_SMALL_R]);
}
void spool_common(ValueTable& v) {
    v[S_V_A] = std::sqrt(2.0) * v[S_V_O];
    v[S_V_B] = v[S_U];
}
void derive_spool_0(ValueTable& v) {
    order_radii(v);
    v[S_OMEGA] = v[S_U] / (v[S_BIG_R] + v[S_SMALL_R]);
    v[S_V_O] = v[S_OMEGA] * v[S_SMALL_R];
    v[S_V_C] = v[S_OMEGA] * hypot2(v[S_BIG_R], v[S_SMALL_R]);
    v[S_V_D] = 2 * v[S_V_O];
    spool_common(v);
}
void derive_spool_1(ValueTable& v) {
    order_radii(v);
    v[S_OMEGA] = v[S_U] / (v[S_BIG_R] + v[S_SMALL_R]);
    v[S_V_O] = v[S_OMEGA] * v[S_BIG_R];
    v[S_V_C] = v[S_OMEGA] * (v[S_BIG_R] - v[S_SMALL_R]);
    v[S_V_D] = 2 * v[S_V_O];
    spool_common(v);
}
void derive_spool_2(ValueTable& v) {
    order_radii(v);
    v[S_OMEGA] = v[S_U] / (v[S_BIG_R] + v[S_SMALL_R]);
    v[S_V_O] = v[S_OMEGA] * v[S_SMALL_R];
    v[S_V_C] = v[S_OMEGA] * (v[S_BIG_R] - v[S_SMALL_R]);
    v[S_V_D] = v[S_OMEGA] * hypot2(v[S_BIG_R], v[S_SMALL_R]);
    spool_common(v);
}
void derive_spool_3(ValueTable& v) {
    order_radii(v);
    v[S_OMEGA] = v[S_U] / (v[S_BIG_R] + v[S_SMALL_R]);
    v[S_V_O] = v[S_OMEGA] * v[S_BIG_R];
    v[S_V_C] = v[S_OMEGA] * hypot2(v[S_BIG_R], v[S_SMALL_R]);
    v[S_V_D] = 2 * v[S_V_O];
    spool_common(v);
}
void derive_spool_4(ValueTable& v) {
    order_radii(v);
    v[S_OMEGA] = v[S_U] / (v[S_BIG_R] - v[S_SMALL_R]);
    v[S_V_O] = v[S_OMEGA] * v[S_BIG_R];
    v[S_V_C] = v[S_OMEGA] * hypot2(v[S_BIG_R], v[S_SMALL_R]);
    v[S_V_D] = 2 * v[S_V_O];
    spool_common(v);
}

// QS_SLIDER_ROD.
void slider_common(ValueTable& v, double theta) {
    v[S_OMEGA_AB] = v[S_U] / (v[S_B] * std::sin(theta));
    v[S_V_A] = v[S_U] / std::tan(theta);
    v[S_V_C] = v[S_OMEGA_AB] * v[S_B] / 2;
    v[S_V_B] = v[S_U];
}
void derive_slider_left(ValueTable& v) {
    slider_common(v, v[S_ALPHA]);
}
void derive_slider_right(ValueTable& v) {
    slider_common(v, v[S_BETA]);
}

// QS_OFFSET_CRANK: omega 1 and 2 also under the links' names.
void offset_common(ValueTable& v) {
    v[S_OMEGA_1] = v[S_V_A] / v[S_A];
    v[S_OMEGA_OA] = v[S_OMEGA_1];
    v[S_OMEGA_ROD] = v[S_OMEGA_2];
    v[S_V_B] = v[S_U];
}
void derive_offset_0(ValueTable& v) {
    v[S_H] = v[S_B] * std::sin(v[S_GAMMA]) - v[S_A] * std::cos(v[S_GAMMA]);
    v[S_OMEGA_2] = v[S_U] * std::sin(v[S_GAMMA]) / v[S_B];
    v[S_V_A] = v[S_U] * std::cos(v[S_GAMMA]);
    offset_common(v);
}
void derive_offset_1(ValueTable& v) {
    v[S_H] = v[S_B] * std::cos(v[S_GAMMA]);
    v[S_OMEGA_2] = v[S_U] / (v[S_B] * std::cos(v[S_GAMMA]));
    v[S_V_A] = v[S_U] * std::tan(v[S_GAMMA]);
    offset_common(v);
}
void derive_offset_2(ValueTable& v) { // types 2 and 4; h is drawn
    v[S_OMEGA_2] = 0;
    v[S_V_A] = v[S_U];
    v[S_V_C] = v[S_U];
    offset_common(v);
}

// QS_SQUARE_B.
void derive_square_b_0(ValueTable& v) { // types 0 and 4
    v[S_OMEGA] = v[S_U] / hypot2(v[S_A], v[S_B]);
    v[S_V_A] = 0;
    v[S_V_C] = v[S_OMEGA] * v[S_A];
    v[S_V_B] = v[S_U];
}
void derive_square_b_3(ValueTable& v) {
    v[S_OMEGA] = v[S_U] / v[S_B];
    v[S_V_A] = v[S_U] * v[S_A] / v[S_B];
    v[S_V_C] = 0;
    v[S_V_B] = v[S_U];
}
void derive_square_b_5(ValueTable& v) {
    v[S_OMEGA] = v[S_U] / v[S_A];
    v[S_V_A] = v[S_OMEGA] * v[S_B];
    v[S_V_C] = v[S_OMEGA] * hypot2(v[S_A], v[S_B]);
    v[S_V_B] = v[S_U];
}

// --- assembling a set ---

struct SlotName {
    int8_t slot;
    const char* name;
    int8_t hidden_until;
};

template <size_t N> void set_names(QuestionSet& s, const std::array<SlotName, N>& names) {
    for (const SlotName& n : names) {
        s.names[static_cast<size_t>(n.slot)] = n.name;
        s.hidden_until[static_cast<size_t>(n.slot)] = n.hidden_until;
    }
}

// The first count quantities of random (all of them by default).
template <size_t N>
void set_random(QuestionSet& s, const std::array<RandomQuantity, N>& random, size_t count = N) {
    for (size_t i = 0; i < count; ++i) s.random[i] = random[i];
    s.random_count = static_cast<int8_t>(count);
}

template <size_t N>
void set_questions(QuestionSet& s, const std::array<const char*, N>& texts,
                   const std::array<int8_t, N>& reference_slots, const std::array<Shown, N>& shown,
                   int count = static_cast<int>(N)) {
    for (int i = 0; i < count; ++i) {
        const size_t k = static_cast<size_t>(i);
        s.questions[k] = {texts[k], reference_slots[k], shown[k].text, shown[k].x};
    }
    s.question_count = static_cast<int8_t>(count);
}

constexpr int8_t ALWAYS = SHOWN_ALWAYS, NEVER = HIDDEN_ALWAYS;

QuestionSet crank_set(int, Version version) {
    QuestionSet s;
    s.variable_count = 16;
    const bool left = version == LEFT_VERSION;
    set_names(s, std::array<SlotName, 10>{{
                     {S_U, "u", ALWAYS},
                     {S_ALPHA, left ? "#a" : nullptr, ALWAYS},
                     {S_BETA, left ? nullptr : "#b", ALWAYS},
                     {S_OMEGA, "#w", ALWAYS},
                     {S_A, "a", ALWAYS},
                     {S_B, "b", ALWAYS},
                     {S_OMEGA_AB, "#w#<AB#=", 3},
                     {S_OMEGA_AO, "#w#<AO#=", NEVER}, // the answer to question 3 itself
                     {S_V_A, "V#<A#=", 2},
                     {S_V_B, "V#<B#=", ALWAYS},
                 }});
    // "#w" and "a" are named but get no value here: reading them is an error.
    s.unset_slots = (1u << S_OMEGA) | (1u << S_A);
    set_random(
        s, std::array<RandomQuantity, 4>{
               {{S_U, 10000, 0}, {S_ALPHA, 10000, 0.1}, {S_BETA, 10000, 0.1}, {S_B, 10000, 1}}});
    s.derive = left ? derive_crank_left : derive_crank_right;
    set_questions(s, CRANK_QUESTIONS, {S_V_A, S_OMEGA_AB, S_OMEGA_AO},
                  left ? CRANK_RESULTS_LEFT : CRANK_RESULTS_RIGHT);
    s.result_offset = 42;
    s.panel = PanelLabel::None;
    s.closing_offset = 150;
    return s;
}

QuestionSet square_a_set(int type, Version) {
    QuestionSet s;
    s.variable_count = 16;
    set_names(s, std::array<SlotName, 6>{{
                     {S_U, "u", ALWAYS},
                     {S_OMEGA, "#w", 3},
                     {S_A, "a", ALWAYS},
                     {S_B, "b", ALWAYS},
                     {S_V_A, "V#<A#=", ALWAYS},
                     {S_V_B, "V#<B#=", 2},
                 }});
    set_random(s,
               std::array<RandomQuantity, 3>{{{S_U, 10000, 0}, {S_A, 10000, 0}, {S_B, 5000, 0}}});
    constexpr DeriveQuantities BY_TYPE[4] = {derive_square_a_0, derive_square_a_1,
                                             derive_square_a_2, derive_square_a_1};
    s.derive = BY_TYPE[type];
    // V_C has no name of its own.
    set_questions(s, SQUARE_A_QUESTIONS, {S_V_B, S_OMEGA, S_V_C},
                  SQUARE_A_RESULTS[static_cast<size_t>(type)]);
    // low in the strip the set fills, as the others stand in theirs, with the subscripts and
    // the lower halves of the letters inside it
    s.result_offset = 33;
    s.panel = type == 0 ? PanelLabel::Left : PanelLabel::Right;
    if (type == 3) s.question_top = 37;
    s.result_strip = true;
    return s;
}

QuestionSet spool_set(int type, Version) {
    QuestionSet s;
    s.variable_count = 20;
    set_names(s, std::array<SlotName, 9>{{
                     {S_U, "u", ALWAYS},
                     {S_OMEGA, "#w", 3},
                     {S_V_A, "V#<A#=", 2},
                     {S_V_C, "V#<C#=", 4},
                     {S_V_B, "V#<B#=", ALWAYS},
                     {S_V_O, "V#<O#=", 5},
                     {S_V_D, "V#<D#=", NEVER},
                     {S_SMALL_R, "r", ALWAYS},
                     {S_BIG_R, "R", ALWAYS},
                 }});
    set_random(s, std::array<RandomQuantity, 3>{
                      {{S_U, 10000, 0}, {S_SMALL_R, 10000, 0.1}, {S_BIG_R, 10000, 0.1}}});
    constexpr DeriveQuantities BY_TYPE[5] = {derive_spool_0, derive_spool_1, derive_spool_2,
                                             derive_spool_3, derive_spool_4};
    s.derive = BY_TYPE[type];
    set_questions(s, SPOOL_QUESTIONS, {S_V_A, S_OMEGA, S_V_C, S_V_O, S_V_D},
                  SPOOL_RESULTS[static_cast<size_t>(type)]);
    s.result_offset = SPOOL_ROW_OFFSETS[static_cast<size_t>(type)];
    s.panel = PanelLabel::Right;
    return s;
}

QuestionSet slider_rod_set(int layout, Version version) {
    QuestionSet s;
    s.variable_count = 16;
    const bool left = version == LEFT_VERSION;
    set_names(s, std::array<SlotName, 7>{{
                     {S_U, "u", ALWAYS},
                     {S_ALPHA, left ? "#a" : nullptr, ALWAYS},
                     {S_BETA, left ? nullptr : "#b", ALWAYS},
                     {S_B, "b", ALWAYS},
                     {S_OMEGA_AB, "#w#<AB#=", 3},
                     {S_V_A, "V#<A#=", 2},
                     {S_V_B, "V#<B#=", ALWAYS},
                 }});
    set_random(
        s, std::array<RandomQuantity, 4>{
               {{S_U, 10000, 0}, {S_ALPHA, 10000, 0.1}, {S_BETA, 10000, 0.1}, {S_B, 10000, 0.1}}});
    s.derive = left ? derive_slider_left : derive_slider_right;
    const auto& shown = left ? SLIDER_RESULTS_LEFT : SLIDER_RESULTS_RIGHT;
    set_questions(s, SLIDER_QUESTIONS, {S_V_A, S_OMEGA_AB, S_V_C},
                  shown[static_cast<size_t>(layout - 1)]);
    s.result_offset = 35;
    s.panel = left ? PanelLabel::Left : PanelLabel::Right;
    return s;
}

QuestionSet offset_crank_set(int type, Version) {
    QuestionSet s;
    s.variable_count = 28;
    set_names(s, std::array<SlotName, 12>{{
                     {S_U, "u", ALWAYS},
                     {S_GAMMA, "#g", ALWAYS},
                     {S_A, "a", ALWAYS},
                     {S_B, "b", ALWAYS},
                     {S_H, "h", ALWAYS},
                     {S_OMEGA_1, "#w#<1#=", 4},
                     {S_OMEGA_2, "#w#<2#=", 3},
                     {S_V_A, "V#<A#=", 2},
                     {S_V_C, "V#<C#=", NEVER},
                     {S_V_B, "V#<B#=", ALWAYS},
                     {S_OMEGA_OA, "#w#<OA#=", 4},
                     {S_OMEGA_ROD, "#w#<AB#=", 3},
                 }});
    const bool h_drawn = type == 2 || type == 4;
    // h is a random quantity where it is given (types 2 and 4); else it is derived
    set_random(s,
               std::array<RandomQuantity, 7>{{{S_U, 10000, 0},
                                              {S_ALPHA, 10000, 0},
                                              {S_BETA, 10000, 0},
                                              {S_GAMMA, 10000, 0},
                                              {S_A, 10000, 0.2},
                                              {S_B, 5000, 0.3},
                                              {S_H, 10000, 0.1}}},
               h_drawn ? 7 : 6);
    if (type == 0) {
        s.derive = derive_offset_0;
        set_questions(s, OFFSET_QUESTIONS, {S_V_A, S_OMEGA_2, S_OMEGA_1, S_V_C},
                      {OFFSET_RESULTS_0[0], OFFSET_RESULTS_0[1], OFFSET_RESULTS_0[2], Shown{}}, 3);
    } else if (type == 1) {
        s.derive = derive_offset_1;
        set_questions(s, OFFSET_QUESTIONS, {S_V_A, S_OMEGA_2, S_OMEGA_1, S_V_C},
                      {OFFSET_RESULTS_1[0], OFFSET_RESULTS_1[1], OFFSET_RESULTS_1[2], Shown{}}, 3);
    } else {
        s.derive = derive_offset_2;
        set_questions(s, OFFSET_QUESTIONS, {S_V_A, S_OMEGA_2, S_OMEGA_1, S_V_C},
                      OFFSET_RESULTS_2_4);
    }
    s.result_offset = 35;
    s.panel = PanelLabel::Right;
    return s;
}

QuestionSet square_b_set(int type, Version) {
    QuestionSet s;
    s.variable_count = 16;
    set_names(s, std::array<SlotName, 9>{{
                     {S_U, "u", ALWAYS},
                     {S_ALPHA, "#a", ALWAYS},
                     {S_BETA, "#b", ALWAYS},
                     {S_GAMMA, "#g", ALWAYS},
                     {S_OMEGA, "#w", 2},
                     {S_A, "a", ALWAYS},
                     {S_B, "b", ALWAYS},
                     {S_V_A, "V#<A#=", 3},
                     {S_V_B, "V#<B#=", ALWAYS},
                 }});
    set_random(s, std::array<RandomQuantity, 6>{{{S_U, 10000, 0.3},
                                                 {S_ALPHA, 10000, 0.1},
                                                 {S_BETA, 10000, 0.2},
                                                 {S_GAMMA, 10000, 0.3},
                                                 {S_A, 5000, 0.1},
                                                 {S_B, 5000, 0.2}}});
    const size_t row = type == 0 ? 0 : type == 3 ? 1 : type == 4 ? 2 : 3;
    s.derive = type == 3 ? derive_square_b_3 : type == 5 ? derive_square_b_5 : derive_square_b_0;
    // V_C has no name of its own.
    set_questions(s, SQUARE_B_QUESTIONS, {S_OMEGA, S_V_A, S_V_C}, SQUARE_B_RESULTS[row]);
    s.result_offset = 35;
    s.panel = type == 5 ? PanelLabel::Right : PanelLabel::Left;
    return s;
}

} // namespace

// clang-format off
constinit const QuestionSetRecord CRANK_SET = {"QS_CRANK", crank_set, true};
constinit const QuestionSetRecord SQUARE_A_SET = {"QS_SQUARE_A", square_a_set, false};
constinit const QuestionSetRecord SPOOL_SET = {"QS_SPOOL", spool_set, false};
constinit const QuestionSetRecord SLIDER_ROD_SET = {"QS_SLIDER_ROD", slider_rod_set, true};
constinit const QuestionSetRecord OFFSET_CRANK_SET = {"QS_OFFSET_CRANK", offset_crank_set, false};
constinit const QuestionSetRecord SQUARE_B_SET = {"QS_SQUARE_B", square_b_set, false};
// clang-format on

} // namespace problems
