// The arithmetic of the evaluator's operations, one function each, shared by the checked
// loop and the fast form so that both give the same bits. Each operation is one rounding
// step of its own (nothing here may be fused or reordered).
#pragma once

#include "formula/evaluator.hpp"
#include "formula/tables.hpp"

#include <cmath>
#include <iterator>

namespace formula::ops {

inline double add(double a, double b) {
    return a + b;
}
inline double subtract(double a, double b) {
    return a - b;
}
inline double multiply(double a, double b) {
    return a * b;
}
// A zero dividend gives 0 whatever the divisor, so 0 / 0 is 0.
inline double quotient(double a, double b) {
    return a == 0.0 ? 0.0 : a / b;
}

inline double negate(double x) {
    return -x;
}
inline double absolute(double x) {
    return x >= 0 ? x : -x;
}
inline double square_root(double x) {
    return std::sqrt(x);
}
inline double exponent(double x) {
    return std::exp(x);
}
inline double sine(double x) {
    return std::sin(x);
}
inline double cosine(double x) {
    return std::cos(x);
}
inline double tangent(double x) {
    return std::tan(x);
}
inline double hyperbolic_sine(double x) {
    return std::sinh(x);
}
inline double hyperbolic_cosine(double x) {
    return std::cosh(x);
}
inline double hyperbolic_tangent(double x) {
    return std::tanh(x);
}
inline double natural_log(double x) {
    return std::log(x);
}
inline double decimal_log(double x) {
    return std::log10(x);
}
inline double arc_sine(double x) {
    return std::asin(x);
}
inline double arc_cosine(double x) {
    return std::acos(x);
}
inline double arc_tangent(double x) {
    return std::atan(x);
}
inline double up_function(double x) {
    return up(x);
}

using Binary = double (*)(double, double);
using Unary = double (*)(double);

// Indexed by OP_ADD - op. /* ORDER OP */
inline constexpr Binary BINARY[] = {add, subtract, multiply, quotient};
static_assert(std::size(BINARY) == OP_ADD - OP_DIV + 1);
inline constexpr int binary_index(int op) {
    return OP_ADD - op;
}

// Indexed by OP_NEG - op. /* ORDER OP */
inline constexpr Unary UNARY[] = {
    negate,   absolute,        square_root,       exponent,           sine,        cosine,
    tangent,  hyperbolic_sine, hyperbolic_cosine, hyperbolic_tangent, natural_log, decimal_log,
    arc_sine, arc_cosine,      arc_tangent,       up_function,
};
static_assert(std::size(UNARY) == OP_NEG - OP_UP + 1);
inline constexpr int unary_index(int op) {
    return OP_NEG - op;
}

} // namespace formula::ops
