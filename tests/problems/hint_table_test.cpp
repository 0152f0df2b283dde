// Every hint true: for every question of the catalogue's problems, typical wrong answers and
// right answers in other forms; each finding given is checked against what it claims, at
// points of the test's own, with the reference as worked out by hand from the mechanism.
#include "problems/catalogue.hpp"
#include "problems/hints.hpp"
#include "problems/questions.hpp"
#include "text/heap_text.hpp"

#include "formula/evaluator.hpp"
#include "formula/parser.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace problems;

namespace {

// The answers of one question: its reference, right answers in other forms and wrong ones.
struct QuestionRows {
    const char* reference;
    std::vector<const char*> right;
    std::vector<const char*> wrong;
};

// A question set's type and version, the problems of the catalogue that ask it, and its
// questions in order.
struct SetRows {
    QuestionSetId set;
    int type;
    Version version;
    std::vector<int> problems;
    std::vector<QuestionRows> questions;
};

constexpr Version L = LEFT_VERSION, R = RIGHT_VERSION;

// The references, worked out from the mechanisms (the names as the student types them:
// #a alpha, #b beta, #g gamma, #w omega, V#<A#= V_A ...). The wrong answers are the usual
// slips: sin for cos, a lost factor 2, the other rim's radius, the velocity of the wrong
// point, a quantity missing or one too many, the angle from the other line.
const std::vector<SetRows> TABLE = {
    // the crank: V_A = u/(2 sin theta), omega_AB = V_A/b = omega_AO
    {QS_CRANK,
     0,
     L,
     {12},
     {{"u/(2 sin #a)",
       {"u/2/sin #a", "0.5 u b/(b sin #a)", "V#<B#=/(2 sin #a)"},
       {"u/sin #a", "u/(2 cos #a)", "1/(2 sin #a)", "u b/(2 sin #a)", "u sin #a/2", "u/0",
        "sqrt(0 - u)/(2 sin #a)", "u/(2 sin #a) - u"}},
      {"u/(2 b sin #a)",
       {"V#<A#=/b", "u/(b sin #a)/2", "V#<B#=/(2 b sin #a)"},
       {"u/(2 sin #a)", "V#<A#=", "V#<A#= b", "u/(2 b cos #a)", "u/(b sin #a)", "V#<A#=/(2b)"}},
      {"u/(2 b sin #a)",
       {"#w#<AB#=", "V#<A#=/b", "#w#<AB#= b/b"},
       {"2 #w#<AB#=", "V#<A#=", "#w#<AB#= b", "-#w#<AB#=", "u/(2 b cos #a)"}}}},
    {QS_CRANK,
     0,
     R,
     {13, 18, 19},
     {{"u/(2 sin #b)",
       {"u/2/sin #b", "V#<B#=/(2 sin #b)", "u/(2 cos(#p/2 - #b))"},
       {"u/sin #b", "u/(2 cos #b)", "1/(2 sin #b)", "u b/(2 sin #b)", "u sin #b/2"}},
      {"u/(2 b sin #b)",
       {"V#<A#=/b", "u/(b sin #b)/2", "V#<B#=/(2 b sin #b)"},
       {"u/(2 sin #b)", "V#<A#=", "V#<A#= b", "u/(2 b cos #b)", "V#<A#=/(2b)"}},
      {"u/(2 b sin #b)",
       {"#w#<AB#=", "V#<A#=/b", "2 #w#<AB#=/2"},
       {"2 #w#<AB#=", "V#<A#=", "#w#<AB#= b", "u/(2 b cos #b)", "u/(2 sin #b)"}}}},
    // square A: the instant centre from u at A and the directions at B and C
    {QS_SQUARE_A,
     0,
     L,
     {23},
     {{"u b/a",
       {"V#<A#= b/a", "b u/a", "u/(a/b)"},
       {"u a/b", "u b", "u/a", "u b/a + 0.001", "u b/a + 0.0001", "u b/(2a)", "u b/a/0"}},
      {"u/a", {"V#<B#=/b", "V#<A#=/a", "u b/(a b)"}, {"u/b", "u", "u b/a", "V#<B#=/a", "2u/a"}},
      {"0", {"0 u", "V#<B#= - #w b", "u - V#<A#="}, {"u", "#w a", "#w b", "V#<B#=", "u/a", "1"}}}},
    {QS_SQUARE_A,
     1,
     R,
     {24},
     {{"0", {"0 u", "u - V#<A#=", "0/a"}, {"u", "u b/a", "u a/b", "V#<A#=/2", "1"}},
      {"u/sqrt(a a + b b)",
       {"V#<A#=/sqrt(a a + b b)", "u/sqrt(b b + a a)", "u/sqrt(a*a+b*b)"},
       {"u/a", "u/b", "u/(a + b)", "u/(a a + b b)", "u sqrt(a a + b b)", "u/sqrt(a a - b b)"}},
      {"u b/sqrt(a a + b b)",
       {"#w b", "V#<A#= b #w/u", "u b #w/V#<A#="},
       {"#w a", "#w sqrt(a a + b b)", "u", "#w", "u a/sqrt(a a + b b)"}}}},
    {QS_SQUARE_A,
     2,
     R,
     {25},
     {{"u a/b",
       {"V#<A#= a/b", "a u/b", "u/(b/a)"},
       {"u b/a", "u a", "u/b", "u a/b + 1", "2 u a/b"}},
      {"u/b", {"V#<B#=/a", "V#<A#=/b", "u a/(a b)"}, {"u/a", "u", "u a/b", "V#<B#=/b", "u/(2b)"}},
      {"u sqrt(a a + b b)/b",
       {"#w sqrt(a a + b b)", "sqrt(u u + V#<B#= V#<B#=)", "#w sqrt(b b + a a)"},
       {"#w a", "#w b", "#w (a + b)", "u sqrt(a a + b b)/a", "#w sqrt(a a - b b)", "u"}}}},
    {QS_SQUARE_A,
     3,
     R,
     {26},
     {{"0", {"0 u", "u - V#<A#=", "0 b"}, {"u", "u b/a", "V#<A#=", "u/sqrt(a a + b b)", "2"}},
      {"u/sqrt(a a + b b)",
       {"V#<A#=/sqrt(a a + b b)", "u/sqrt(b b + a a)", "1/sqrt(a a + b b)*u"},
       {"u/a", "u/b", "u/(a + b)", "u sqrt(a a + b b)", "u/(a a + b b)"}},
      {"u b/sqrt(a a + b b)",
       {"#w b", "b #w", "V#<A#= b #w/u"},
       {"#w a", "#w sqrt(a a + b b)", "u", "u a/sqrt(a a + b b)", "#w"}}}},
    // the spools: the instant centre at the contact, R the outer rim, r the inner
    {QS_SPOOL,
     0,
     L,
     {9, 10},
     {{"u r sqrt(2)/(R + r)",
       {"sqrt(2) u r/(r + R)", "u r 1.41421356/(R + r)", "V#<B#= r sqrt(2)/(R + r)"},
       {"u R sqrt(2)/(R + r)", "u r/(R + r)", "u r sqrt(2)/(R - r)", "u sqrt(2)/(R + r)",
        "u r 1.41/(R + r)"}},
      {"u/(R + r)",
       {"V#<A#=/(r sqrt(2))", "u/(r + R)", "(sqrt(2) u - V#<A#=)/(sqrt(2) R)"},
       {"u/R", "u/(R r)", "u/(R - r)", "2u/(R + r)", "V#<A#=/r", "u/r"}},
      {"#w sqrt(R R + r r)",
       {"#w sqrt(r r + R R)", "u sqrt(R R + r r)/(R + r)", "sqrt(#w #w (R R + r r))"},
       {"#w (R - r)", "#w (R + r)", "#w R", "#w sqrt(R R - r r)", "#w sqrt(r r - R R)", "#w r"}},
      {"#w r",
       {"V#<A#=/sqrt(2)", "u r/(R + r)", "r #w"},
       {"#w R", "#w (R + r)", "u", "#w r/2", "#w sqrt(R R + r r)"}},
      {"2 #w r",
       {"2 V#<O#=", "V#<O#= + #w r", "sqrt(2) V#<A#="},
       {"V#<O#=", "#w r", "2 #w R", "V#<C#=", "2 #w (R + r)"}}}},
    {QS_SPOOL,
     1,
     L,
     {5},
     {{"u R sqrt(2)/(R + r)",
       {"sqrt(2) u R/(r + R)", "V#<B#= R sqrt(2)/(R + r)", "u R/(R + r)*sqrt(2)"},
       {"u r sqrt(2)/(R + r)", "u R/(R + r)", "u R sqrt(2)/(R - r)", "u sqrt(2)", "u R 2/(R + r)"}},
      {"u/(R + r)",
       {"V#<A#=/(R sqrt(2))", "u/(r + R)", "V#<B#=/(R + r)"},
       {"u/R", "u/(R - r)", "V#<A#=/R", "u/r", "2u/(R + r)"}},
      {"#w (R - r)",
       {"#w R - #w r", "u (R - r)/(R + r)", "(R - r) #w"},
       {"#w (R + r)", "#w sqrt(R R + r r)", "#w (r - R)", "#w R", "#w r"}},
      {"#w R",
       {"V#<A#=/sqrt(2)", "u R/(R + r)", "R #w"},
       {"#w r", "#w (R + r)", "#w (R - r)", "u", "2 #w R"}},
      {"2 #w R",
       {"2 V#<O#=", "sqrt(2) V#<A#=", "V#<O#= + #w R"},
       {"V#<O#=", "#w R", "2 #w r", "V#<C#=", "u"}}}},
    {QS_SPOOL,
     2,
     L,
     {2},
     {{"u r sqrt(2)/(R + r)",
       {"sqrt(2) u r/(r + R)", "V#<B#= r sqrt(2)/(R + r)", "u r/(R + r)*sqrt(2)"},
       {"u R sqrt(2)/(R + r)", "u r/(R + r)", "u r sqrt(2)/(R - r)", "u sqrt(2)", "u r 2/(R + r)"}},
      {"u/(R + r)",
       {"V#<A#=/(r sqrt(2))", "u/(r + R)", "V#<B#=/(R + r)"},
       {"u/r", "u/(R - r)", "V#<A#=/r", "u/R", "2u/(R + r)"}},
      {"#w (R - r)",
       {"#w R - #w r", "u (R - r)/(R + r)", "(R - r) #w"},
       {"#w (R + r)", "#w sqrt(R R + r r)", "#w (r - R)", "#w r", "#w R"}},
      {"#w r",
       {"V#<A#=/sqrt(2)", "u r/(R + r)", "r #w"},
       {"#w R", "#w (R + r)", "#w (R - r)", "u", "2 #w r"}},
      {"#w sqrt(R R + r r)",
       {"#w sqrt(r r + R R)", "u sqrt(R R + r r)/(R + r)", "sqrt(V#<O#= V#<O#= + #w R #w R)"},
       {"2 V#<O#=", "#w (R + r)", "#w sqrt(R R - r r)", "#w R", "V#<O#="}}}},
    {QS_SPOOL,
     3,
     L,
     {4},
     {{"u R sqrt(2)/(R + r)",
       {"sqrt(2) u R/(r + R)", "V#<B#= R sqrt(2)/(R + r)", "u R/(R + r)*sqrt(2)"},
       {"u r sqrt(2)/(R + r)", "u R/(R + r)", "u R sqrt(2)/(R - r)", "u sqrt(2)", "u R 2/(R + r)"}},
      {"u/(R + r)",
       {"V#<A#=/(R sqrt(2))", "u/(r + R)", "V#<B#=/(R + r)"},
       {"u/R", "u/(R - r)", "V#<A#=/R", "u/r", "2u/(R + r)"}},
      {"#w sqrt(R R + r r)",
       {"#w sqrt(r r + R R)", "u sqrt(R R + r r)/(R + r)", "sqrt(#w #w (R R + r r))"},
       {"#w (R - r)", "#w (R + r)", "#w R", "#w sqrt(R R - r r)", "#w r"}},
      {"#w R",
       {"V#<A#=/sqrt(2)", "u R/(R + r)", "R #w"},
       {"#w r", "#w (R + r)", "#w sqrt(R R + r r)", "u", "2 #w R"}},
      {"2 #w R",
       {"2 V#<O#=", "sqrt(2) V#<A#=", "V#<O#= + #w R"},
       {"V#<O#=", "#w R", "2 #w r", "V#<C#=", "u"}}}},
    {QS_SPOOL,
     4,
     L,
     {1},
     {{"u R sqrt(2)/(R - r)",
       {"sqrt(2) u R/(R - r)", "V#<B#= R sqrt(2)/(R - r)", "u R/(R - r)*sqrt(2)"},
       {"u R sqrt(2)/(R + r)", "u r sqrt(2)/(R - r)", "u R/(R - r)", "u R sqrt(2)/(r - R)",
        "u sqrt(2)"}},
      {"u/(R - r)",
       {"V#<A#=/(R sqrt(2))", "V#<B#=/(R - r)", "1/(R - r)*u"},
       {"u/(R + r)", "u/R", "u/(r - R)", "V#<A#=/R", "2u/(R - r)"}},
      {"#w sqrt(R R + r r)",
       {"#w sqrt(r r + R R)", "u sqrt(R R + r r)/(R - r)", "sqrt(#w #w (R R + r r))"},
       {"#w (R - r)", "#w (R + r)", "#w sqrt(R R - r r)", "#w sqrt(r r - R R)", "#w R"}},
      {"#w R",
       {"V#<A#=/sqrt(2)", "u R/(R - r)", "R #w"},
       {"#w r", "#w (R - r)", "#w sqrt(R R + r r)", "u", "2 #w R"}},
      {"2 #w R",
       {"2 V#<O#=", "sqrt(2) V#<A#=", "V#<O#= + #w R"},
       {"V#<O#=", "#w R", "2 #w r", "V#<C#=", "u"}}}},
    // the slider rods: the instant centre of AB from the directions at A and B
    {QS_SLIDER_ROD,
     1,
     L,
     {3},
     {{"u/tg #a",
       {"u cos #a/sin #a", "V#<B#=/tg #a", "u tg(#p/2 - #a)"},
       {"u tg #a", "u/sin #a", "u cos #a", "u/(2 tg #a)", "1/tg #a", "u b/tg #a"}},
      {"u/(b sin #a)",
       {"V#<A#=/(b cos #a)", "V#<B#=/(b sin #a)", "u/b/sin #a"},
       {"u/(b cos #a)", "u/sin #a", "u/(2 b sin #a)", "V#<A#=/b", "u/b"}},
      {"#w#<AB#= b/2",
       {"u/(2 sin #a)", "#w#<AB#=/2*b", "0.5 b #w#<AB#="},
       {"#w#<AB#= b", "#w#<AB#=/2", "u/2", "V#<A#=/2", "#w#<AB#= b/(2 sin #a)"}}}},
    {QS_SLIDER_ROD,
     2,
     L,
     {20},
     {{"u/tg #a",
       {"u cos #a/sin #a", "V#<B#=/tg #a", "u tg(#p/2 - #a)"},
       {"u tg #a", "u/sin #a", "u sin #a", "u/tg #a + 1", "2u/tg #a"}},
      {"u/(b sin #a)",
       {"V#<A#=/(b cos #a)", "V#<B#=/(b sin #a)", "u/b/sin #a"},
       {"u/(b cos #a)", "u/sin #a", "u/(2 b sin #a)", "V#<A#=/b", "u b/sin #a"}},
      {"#w#<AB#= b/2",
       {"u/(2 sin #a)", "#w#<AB#=/2*b", "0.5 b #w#<AB#="},
       {"#w#<AB#= b", "#w#<AB#=/2", "u/2", "V#<A#=/2", "-#w#<AB#= b/2"}}}},
    {QS_SLIDER_ROD,
     1,
     R,
     {21},
     {{"u/tg #b",
       {"u cos #b/sin #b", "V#<B#=/tg #b", "u tg(#p/2 - #b)"},
       {"u tg #b", "u/sin #b", "u cos #b", "1/tg #b", "u b/tg #b"}},
      {"u/(b sin #b)",
       {"V#<A#=/(b cos #b)", "V#<B#=/(b sin #b)", "u/b/sin #b"},
       {"u/(b cos #b)", "u/sin #b", "u/(2 b sin #b)", "V#<A#=/b", "u/b"}},
      {"#w#<AB#= b/2",
       {"u/(2 sin #b)", "#w#<AB#=/2*b", "0.5 b #w#<AB#="},
       {"#w#<AB#= b", "#w#<AB#=/2", "u/2", "V#<A#=/2", "#w#<AB#= b/(2 cos #b)"}}}},
    {QS_SLIDER_ROD,
     2,
     R,
     {22},
     {{"u/tg #b",
       {"u cos #b/sin #b", "V#<B#=/tg #b", "u tg(#p/2 - #b)"},
       {"u tg #b", "u/sin #b", "u sin #b", "u/tg #b + 1", "2u/tg #b"}},
      {"u/(b sin #b)",
       {"V#<A#=/(b cos #b)", "V#<B#=/(b sin #b)", "u/b/sin #b"},
       {"u/(b cos #b)", "u/sin #b", "u/(2 b sin #b)", "V#<A#=/b", "u b/sin #b"}},
      {"#w#<AB#= b/2",
       {"u/(2 sin #b)", "#w#<AB#=/2*b", "0.5 b #w#<AB#="},
       {"#w#<AB#= b", "#w#<AB#=/2", "u/2", "V#<A#=/2", "-#w#<AB#= b/2"}}}},
    // the offset crank: h = b sin gamma - a cos gamma (type 0), b cos gamma (type 1), given
    // (types 2 and 4)
    {QS_OFFSET_CRANK,
     0,
     R,
     {17},
     {{"u cos #g",
       {"u sin(#p/2 - #g)", "u (b sin #g - h)/a", "V#<B#= cos #g"},
       {"u sin #g", "u (b sin #g + h)/a", "u h/b", "u", "u/cos #g", "u cos #g/2"}},
      {"u sin #g/b",
       {"V#<A#= tg #g/b", "u/b*sin #g", "V#<B#= sin #g/b"},
       {"u cos #g/b", "u sin #g", "u/b", "V#<A#=/b", "u sin #g/a", "2u sin #g/b"}},
      {"V#<A#=/a",
       {"u cos #g/a", "V#<A#=/a*b/b", "#w#<2#= b/(tg #g a)"},
       {"V#<A#=/b", "V#<A#=", "u/a", "#w#<2#=", "V#<A#= a"}}}},
    {QS_OFFSET_CRANK,
     1,
     R,
     {16},
     {{"u tg #g",
       {"u sin #g/cos #g", "V#<B#= tg #g", "u/tg(#p/2 - #g)"},
       {"u/tg #g", "u sin #g", "u h/b", "u cos #g", "u", "u tg #g/2"}},
      {"u/(b cos #g)",
       {"u/h", "V#<B#=/(b cos #g)", "V#<A#=/(b sin #g)"},
       {"u/(b sin #g)", "u/b", "u cos #g/b", "V#<A#=/b", "u/(a cos #g)"}},
      {"V#<A#=/a",
       {"u tg #g/a", "V#<A#=/a*b/b", "#w#<2#= b sin #g/a"},
       {"V#<A#=/b", "V#<A#=", "u/a", "#w#<2#=", "V#<A#= a"}}}},
    {QS_OFFSET_CRANK,
     2,
     R,
     {11},
     {{"u", {"V#<B#=", "u a/a", "2u - V#<B#="}, {"u cos #g", "u/cos #g", "2u", "u + 1", "u a/b"}},
      {"0", {"0 u", "u - V#<A#=", "0 b"}, {"u/b", "V#<A#=/b", "u/a", "u/h", "1"}},
      {"V#<A#=/a",
       {"u/a", "V#<B#=/a", "V#<A#= b/(a b)"},
       {"V#<A#=/b", "u/h", "u", "u a", "u/(2a)"}},
      {"u", {"V#<A#=", "V#<B#=", "#w#<1#= a"}, {"2u", "u/2", "#w#<1#=", "u a", "u + h"}}}},
    {QS_OFFSET_CRANK,
     4,
     R,
     {6},
     {{"u", {"V#<B#=", "u b/b", "2u - V#<B#="}, {"u sin #g", "u/cos #g", "2u", "u - 1", "u h/a"}},
      {"0", {"0 u", "u - V#<A#=", "0 a"}, {"u/b", "V#<A#=/b", "u/a", "u/h", "2"}},
      {"V#<A#=/a", {"u/a", "V#<B#=/a", "V#<A#= h/(a h)"}, {"V#<A#=/b", "u/h", "u", "u a", "2u/a"}},
      {"u", {"V#<A#=", "V#<B#=", "#w#<1#= a"}, {"2u", "u/2", "#w#<1#=", "u b", "u - h"}}}},
    // square B
    {QS_SQUARE_B,
     0,
     L,
     {7},
     {{"u/sqrt(a a + b b)",
       {"V#<B#=/sqrt(a a + b b)", "u/sqrt(b b + a a)", "u/sqrt(a*a+b*b)"},
       {"u/a", "u/b", "u/(a + b)", "u/(a a + b b)", "u sqrt(a a + b b)", "u/sqrt(a a - b b)"}},
      {"0", {"0 u", "u - V#<B#=", "0 #w"}, {"u", "#w a", "#w b", "#w sqrt(a a + b b)", "1"}},
      {"#w a",
       {"u a/sqrt(a a + b b)", "a #w", "V#<B#= a/sqrt(a a + b b)"},
       {"#w b", "#w sqrt(a a + b b)", "u", "#w", "u a"}}}},
    {QS_SQUARE_B,
     4,
     L,
     {14},
     {{"u/sqrt(a a + b b)",
       {"V#<B#=/sqrt(a a + b b)", "u/sqrt(b b + a a)", "1/sqrt(a a + b b)*u"},
       {"u/a", "u/b", "u/(a + b)", "u sqrt(a a + b b)", "2u/sqrt(a a + b b)"}},
      {"0", {"0 u", "u - V#<B#=", "0 a"}, {"u", "#w a", "#w b", "u/a", "2"}},
      {"#w a",
       {"u a/sqrt(a a + b b)", "a #w", "V#<B#= a/sqrt(a a + b b)"},
       {"#w b", "#w sqrt(a a + b b)", "u", "#w", "#w a + 1"}}}},
    {QS_SQUARE_B,
     3,
     L,
     {8},
     {{"u/b", {"V#<B#=/b", "u a/(a b)", "2u/(b+b)"}, {"u/a", "u/(3b)", "u", "u/b + #a", "u b"}},
      {"#w a", {"u a/b", "a #w", "V#<B#= a/b"}, {"#w b", "u b/a", "u", "#w", "#w sqrt(a a + b b)"}},
      {"0", {"0 u", "u - V#<B#=", "V#<A#= - #w a"}, {"u", "#w a", "V#<A#=", "#w b", "1"}}}},
    {QS_SQUARE_B,
     5,
     R,
     {15},
     {{"u/a",
       {"V#<B#=/a", "u b/(a b)", "1/a*u"},
       {"u/b", "u", "u a", "u/(2a)", "u/sqrt(a a + b b)"}},
      {"#w b", {"u b/a", "b #w", "V#<B#= b/a"}, {"#w a", "u a/b", "u", "#w", "#w sqrt(a a + b b)"}},
      {"#w sqrt(a a + b b)",
       {"u sqrt(a a + b b)/a", "sqrt(u u + V#<A#= V#<A#=)", "#w sqrt(b b + a a)"},
       {"#w a", "#w b", "#w (a + b)", "u", "#w sqrt(a a - b b)"}}}},
};

// Wrong answers made from a reference that is not 0, each with the finding it must get.
struct Made {
    const char* before;
    const char* after;
    Finding finding;
};
const Made MADE_WRONG[] = {
    {"-(", ")", Finding::Sign},
    {"2*(", ")", Finding::Factor},
    {"(", ")/3", Finding::Factor},
    {"(", ")+1", Finding::Term},
    {"(", ")-0.5", Finding::Term},
    {"(", ")/0", Finding::NotComputable},
    {"sqrt(0-1-u)*(", ")", Finding::NotComputable},
};
// Right answers made from any reference.
const Made MADE_RIGHT[] = {{"2*(", ")/2", Finding::None}, {"(", ")*(3+u)/(3+u)", Finding::None}};

bool is_zero(const char* reference) {
    return std::string(reference) == "0";
}

// --- the test's own points ---

std::vector<int16_t> stack_space(formula::VALUE_SLOTS);

struct Compiled {
    formula::CompiledCode code;
    int length = 0;
    int first_free = 0;
};

// Compiles text over the question's variable table, its constants from slot first on.
bool compile_at(const char* text, int first, Compiled& out) {
    text::HeapText name;
    int first_free = first;
    const int status = formula::parse_expression(
        {0, 0, 0, 0}, text, nullptr, question_variables.data(),
        static_cast<int>(question_variables.size()) - 1, name, question_values().data(), first_free,
        formula::VALUE_SLOTS, out.code, out.length);
    out.first_free = first_free;
    return status == 0;
}

// The value of c at the values (its working slots in a copy, so that the other program's
// constants stay).
double value_of(const Compiled& c, formula::ValueTable values) {
    const int slot =
        formula::evaluate_expression(stack_space.data(), c.code.get(), c.length, values.data(),
                                     c.first_free, formula::VALUE_SLOTS);
    return slot < 0 ? NAN : values[static_cast<size_t>(slot)];
}

// The names the student can type at question q, by slot.
std::vector<int> typed_slots(const QuestionSet& set, int q) {
    std::vector<int> slots;
    for (int s = 2; s < set.variable_count; ++s)
        if (set.names[static_cast<size_t>(s)] &&
            q + 1 >= set.hidden_until[static_cast<size_t>(s)] && ((set.unset_slots >> s) & 1u) == 0)
            slots.push_back(s);
    return slots;
}

// Whether name stands in text as a name of its own (not inside a longer one).
bool occurs(const std::string& text, const std::string& name) {
    auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
    for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
        const bool starts = at == 0 || (!letter(text[at - 1]) && text[at - 1] != '#');
        const size_t end = at + name.size();
        const bool ends =
            end == text.size() || (!letter(text[end]) && text.compare(end, 2, "#<") != 0);
        if (starts && ends) return true;
    }
    return false;
}

struct TestPoint {
    formula::ValueTable values{};
    double answer = 0, reference = 0;
};

// Draws and evaluates the test's points of one question: the drawn quantities as the
// set's ranges give them, everything else as the set derives it.
struct Checker {
    const QuestionSet& set;
    int q;
    const Compiled& answer;
    const Compiled& reference;
    std::mt19937 random{12345};
    std::vector<TestPoint> points;

    double draw(int i) {
        const RandomQuantity& r = set.random[static_cast<size_t>(i)];
        return std::uniform_int_distribution<int>(0, 10000)(random) / r.divisor + r.offset;
    }
    TestPoint at(formula::ValueTable values) {
        if (set.derive) set.derive(values);
        TestPoint p;
        p.values = values;
        p.answer = value_of(answer, p.values);
        p.reference = value_of(reference, p.values);
        return p;
    }
    void draw_points(int n) {
        for (int draws = 0; static_cast<int>(points.size()) < n && draws < 100 * n; ++draws) {
            formula::ValueTable values = question_values();
            for (int i = 0; i < set.random_count; ++i)
                values[static_cast<size_t>(set.random[static_cast<size_t>(i)].slot)] = draw(i);
            const TestPoint p = at(values);
            if (std::isfinite(p.reference)) points.push_back(p);
        }
    }
    // The point p with drawn quantity i at value v.
    TestPoint moved(const TestPoint& p, int i, double v) {
        formula::ValueTable values = p.values;
        values[static_cast<size_t>(set.random[static_cast<size_t>(i)].slot)] = v;
        return at(values);
    }
    static bool same(double a, double b) {
        return std::fabs(a - b) <= 1e-9 * std::fmax(1.0, std::fabs(a));
    }
    // The typed quantities that are the same as slot s at every point (s among them).
    std::vector<int> aliases(int s) {
        std::vector<int> out;
        for (int t : typed_slots(set, q))
            if (std::all_of(points.begin(), points.end(), [&](const TestPoint& p) {
                    return same(p.values[static_cast<size_t>(t)], p.values[static_cast<size_t>(s)]);
                }))
                out.push_back(t);
        return out;
    }
    // The moves of slot s: a new draw of one drawn quantity that changes s while every
    // quantity in held stays.
    template <typename Use> int moves_of(int s, const std::vector<int>& held, Use use) {
        int n = 0;
        for (const TestPoint& p : points)
            for (int i = 0; i < set.random_count; ++i) {
                const TestPoint m = moved(p, i, draw(i));
                if (!std::isfinite(m.reference) ||
                    same(m.values[static_cast<size_t>(s)], p.values[static_cast<size_t>(s)]))
                    continue;
                if (std::any_of(held.begin(), held.end(), [&](int t) {
                        return !same(m.values[static_cast<size_t>(t)],
                                     p.values[static_cast<size_t>(t)]);
                    }))
                    continue;
                ++n;
                use(p, m);
            }
        return n;
    }
};

bool close(double a, double b, double scale) {
    return std::isfinite(a) && std::isfinite(b) && std::fabs(a - b) <= 1e-6 * std::fmax(1.0, scale);
}

// Checks that the finding h holds of the answer text: an empty string when it does, else
// what does not.
std::string check_claim(const QuestionSet& set, int q, const std::string& text, const Hint& h,
                        Checker& c) {
    c.draw_points(40);
    const auto& pts = c.points;
    if (pts.size() < 40) return "the reference cannot be computed";
    auto every = [&](auto pred) { return std::all_of(pts.begin(), pts.end(), pred); };
    auto some = [&](auto pred) { return std::any_of(pts.begin(), pts.end(), pred); };
    const char* name = h.slot >= 0 ? set.names[static_cast<size_t>(h.slot)] : "";
    switch (h.finding) {
    case Finding::None:
        return "";
    case Finding::Sign:
        if (!every([](const TestPoint& p) {
                return close(p.answer, -p.reference, std::fabs(p.reference));
            }))
            return "the sign: the answer is not -reference at every point";
        if (!some([](const TestPoint& p) { return std::fabs(p.reference) > 1e-3; }))
            return "the sign: the reference is 0";
        return "";
    case Finding::Factor: {
        const TestPoint& w = *std::max_element(pts.begin(), pts.end(), [](auto& a, auto& b) {
            return std::fabs(a.reference) < std::fabs(b.reference);
        });
        const double k = w.answer / w.reference;
        if (!std::isfinite(k) || std::fabs(k - 1) < 1e-3 || k == 0)
            return "the factor: no constant ratio other than 1";
        if (!every([k](const TestPoint& p) {
                return close(p.answer, k * p.reference, std::fabs(k * p.reference));
            }))
            return "the factor: the ratio is not constant";
        return "";
    }
    case Finding::Term: {
        const double d = pts[0].answer - pts[0].reference;
        if (!std::isfinite(d) || std::fabs(d) < 1e-4) return "the term: no constant difference";
        if (!every([d](const TestPoint& p) {
                return close(p.answer, p.reference + d, std::fabs(p.reference));
            }))
            return "the term: the difference is not constant";
        return "";
    }
    case Finding::NotComputable:
        if (some([](const TestPoint& p) { return std::isfinite(p.answer); }))
            return "not computable: the answer has a value at some point";
        return "";
    case Finding::MissingQuantity: {
        // The named quantity (under none of its names) is not in the answer; changed alone,
        // every other typed quantity held, it changes the reference and never the answer.
        const std::vector<int> same_names = c.aliases(h.slot);
        for (int s : same_names)
            if (occurs(text, set.names[static_cast<size_t>(s)]))
                return std::string("missing: the answer contains ") + name;
        std::vector<int> held;
        for (int t : typed_slots(set, q))
            if (std::find(same_names.begin(), same_names.end(), t) == same_names.end())
                held.push_back(t);
        bool reference_changed = false, answer_changed = false;
        const int n = c.moves_of(h.slot, held, [&](const TestPoint& p, const TestPoint& m) {
            reference_changed =
                reference_changed || !close(m.reference, p.reference, std::fabs(p.reference));
            answer_changed = answer_changed || !close(m.answer, p.answer, std::fabs(p.reference));
        });
        if (n == 0) return std::string("missing: ") + name + " cannot change alone";
        if (!reference_changed) return std::string("missing: the reference holds with ") + name;
        if (answer_changed) return std::string("missing: the answer changes with ") + name;
        return "";
    }
    case Finding::ExtraQuantity: {
        // The named quantity is in the answer; changed with every other quantity of the
        // answer held, it changes the answer and never the reference.
        if (!occurs(text, name)) return std::string("extra: the answer does not contain ") + name;
        const std::vector<int> same_names = c.aliases(h.slot);
        std::vector<int> held;
        for (int t : typed_slots(set, q))
            if (std::find(same_names.begin(), same_names.end(), t) == same_names.end() &&
                occurs(text, set.names[static_cast<size_t>(t)]))
                held.push_back(t);
        bool reference_changed = false, answer_changed = false;
        const int n = c.moves_of(h.slot, held, [&](const TestPoint& p, const TestPoint& m) {
            reference_changed =
                reference_changed || !close(m.reference, p.reference, std::fabs(p.reference));
            answer_changed = answer_changed || !close(m.answer, p.answer, std::fabs(p.reference));
        });
        if (n == 0) return std::string("extra: ") + name + " cannot change alone";
        if (reference_changed) return std::string("extra: the reference changes with ") + name;
        if (!answer_changed) return std::string("extra: the answer holds with ") + name;
        return "";
    }
    case Finding::ComplementAngle: {
        // The answer is the reference with the angle from the other line: theta replaced
        // by pi/2 - theta, the answer's other quantities held.
        int i = 0;
        while (i < set.random_count && set.random[static_cast<size_t>(i)].slot != h.slot) ++i;
        if (i == set.random_count || !occurs(text, name)) return "the angle: no such angle";
        for (const TestPoint& p : pts) {
            const TestPoint m =
                c.moved(p, i, std::numbers::pi / 2 - p.values[static_cast<size_t>(h.slot)]);
            for (int t : typed_slots(set, q))
                if (t != h.slot && occurs(text, set.names[static_cast<size_t>(t)]) &&
                    !Checker::same(m.values[static_cast<size_t>(t)],
                                   p.values[static_cast<size_t>(t)]))
                    return "the angle: another quantity of the answer changes with it";
            if (!close(p.answer, m.reference, std::fabs(m.reference)))
                return "the angle: the answer is not the reference of the other angle";
        }
        return "";
    }
    }
    return "unknown finding";
}

const SetRows* rows_of(int problem) {
    for (const SetRows& r : TABLE)
        if (std::find(r.problems.begin(), r.problems.end(), problem) != r.problems.end()) return &r;
    return nullptr;
}

std::string describe(const SetRows& r, int q, const std::string& answer) {
    return std::string(r.set->name) + " type " + std::to_string(r.type) +
           (r.version == L ? " left" : " right") + " question " + std::to_string(q + 1) + ": " +
           answer;
}

// One answer of the table: compiled, checked, classified; the finding's claim checked.
struct Outcome {
    bool right = false;
    Hint hint;
    std::string claim; // what of the finding's claim does not hold ("" when it holds)
};

Outcome try_answer(const QuestionSet& set, int q, const char* reference, const std::string& text) {
    reset_variable_table(set, q);
    Outcome o;
    Compiled answer, ref;
    EXPECT_TRUE(compile_at(text.c_str(), set.variable_count, answer)) << text;
    CompiledAnswer a{std::move(answer.code), answer.length, answer.first_free};
    o.right = check_answer(set, q, a);
    o.hint = classify_answer(set, q, a);
    answer.code = std::move(a.code);
    // The reference's constants after the answer's, where the runs above worked.
    EXPECT_TRUE(compile_at(reference, answer.first_free, ref)) << reference;
    Checker c{set, q, answer, ref, std::mt19937{12345}, {}};
    o.claim = check_claim(set, q, text, o.hint, c);
    return o;
}

} // namespace

TEST(HintTable, EveryProblemHasItsRowsWithEnoughAnswersEachQuestion) {
    for (int p = 1; p <= PROBLEM_COUNT; ++p) {
        const SetRows* r = rows_of(p);
        ASSERT_NE(r, nullptr) << "problem " << p;
        const ProblemEntry& e = CATALOGUE[static_cast<size_t>(p - 1)];
        EXPECT_EQ(e.set, r->set) << p;
        EXPECT_EQ(e.type, r->type) << p;
        if (e.set->versioned) {
            EXPECT_EQ(e.version, r->version) << p;
        }
        const QuestionSet set = make_question_set(r->set, r->type, r->version);
        ASSERT_EQ(static_cast<int>(r->questions.size()), set.question_count) << p;
        for (const QuestionRows& qr : r->questions) {
            const size_t made = is_zero(qr.reference) ? 0 : std::size(MADE_WRONG);
            EXPECT_GE(qr.wrong.size() + made, 5u) << p << " " << qr.reference;
            EXPECT_GE(qr.right.size() + std::size(MADE_RIGHT), 3u) << p << " " << qr.reference;
            EXPECT_GE(qr.wrong.size(), 5u) << p << " " << qr.reference; // the slips by hand
        }
    }
}

TEST(HintTable, EveryFindingHoldsAndRightAnswersGetNone) {
    int findings = 0, answers = 0;
    for (const SetRows& r : TABLE) {
        const QuestionSet set = make_question_set(r.set, r.type, r.version);
        for (int q = 0; q < set.question_count; ++q) {
            const QuestionRows& qr = r.questions[static_cast<size_t>(q)];
            // The reference itself and the right answers: right, and no line.
            std::vector<std::string> right = {qr.reference};
            for (const char* a : qr.right) right.push_back(a);
            for (const Made& m : MADE_RIGHT)
                right.push_back(std::string(m.before) + qr.reference + m.after);
            for (const std::string& a : right) {
                const Outcome o = try_answer(set, q, qr.reference, a);
                ++answers;
                EXPECT_TRUE(o.right) << describe(r, q, a);
                EXPECT_EQ(o.hint.finding, Finding::None) << describe(r, q, a);
            }
            // The wrong ones: each finding true; the made ones get theirs.
            std::vector<std::pair<std::string, std::optional<Finding>>> wrong;
            for (const char* a : qr.wrong) wrong.push_back({a, std::nullopt});
            if (!is_zero(qr.reference))
                for (const Made& m : MADE_WRONG)
                    wrong.push_back({std::string(m.before) + qr.reference + m.after, m.finding});
            for (const auto& [a, expected] : wrong) {
                const Outcome o = try_answer(set, q, qr.reference, a);
                ++answers;
                findings += o.hint.finding != Finding::None;
                EXPECT_EQ(o.claim, "") << describe(r, q, a);
                if (expected) {
                    EXPECT_EQ(o.hint.finding, *expected) << describe(r, q, a);
                }
            }
        }
    }
    // Most wrong answers of the table get a line.
    EXPECT_GT(findings, answers / 3);
}

namespace {

Hint hint_of(int problem, int q, const char* answer, bool* right = nullptr) {
    const SetRows* r = rows_of(problem);
    const QuestionSet set = make_question_set(r->set, r->type, r->version);
    const Outcome o = try_answer(set, q, r->questions[static_cast<size_t>(q)].reference, answer);
    EXPECT_EQ(o.claim, "") << problem << ": " << answer;
    if (right) *right = o.right;
    return o.hint;
}

} // namespace

TEST(HintTable, TheCasesThatWereUntrue) {
    // No value anywhere: a line of its own, no dependence.
    EXPECT_EQ(hint_of(12, 0, "u/0").finding, Finding::NotComputable);
    EXPECT_EQ(hint_of(12, 0, "sqrt(0 - u)/(2 sin #a)").finding, Finding::NotComputable);
    EXPECT_EQ(hint_of(1, 2, "#w sqrt(r r - R R)").finding, Finding::NotComputable);
    // h given but derived from a, b and gamma: a is no quantity too many.
    // (In type 1, where h = b cos gamma leaves a free, a is indeed one too many.)
    for (const char* a : {"u (b sin #g + h)/a", "u h/b"}) {
        const Hint h = hint_of(17, 0, a);
        EXPECT_FALSE(h.finding == Finding::ExtraQuantity && h.slot == S_A) << a;
    }
    const Hint h_type_1 = hint_of(16, 0, "u h/b");
    EXPECT_FALSE(h_type_1.finding == Finding::ExtraQuantity && h_type_1.slot == S_A);
    // Only quantities of the answer are named as too many: omega, not u.
    const Hint omega_a = hint_of(23, 2, "#w a");
    EXPECT_FALSE(omega_a.finding == Finding::ExtraQuantity && omega_a.slot == S_U);
    // At the tolerance's edge a term is no factor; a term well above it is a term.
    EXPECT_NE(hint_of(23, 0, "u b/a + 0.0001").finding, Finding::Factor);
    EXPECT_EQ(hint_of(23, 0, "u b/a + 0.001").finding, Finding::Term);
    // A quantity in the answer is never missing.
    const Hint in_answer = hint_of(15, 1, "#w a");
    EXPECT_FALSE(in_answer.finding == Finding::MissingQuantity && in_answer.slot == S_A);
}
