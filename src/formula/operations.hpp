// The arithmetic of the evaluator's operations, one function each, shared by the checked
// loop and the fast form so that both give the same bits. Each operation is one rounding
// step of its own (nothing here may be fused or reordered).
#pragma once

#include "formula/evaluator.hpp"
#include "formula/tables.hpp"

#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <iterator>
#include <math.h>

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

// quotient without a branch: the quotient is always formed, and where the dividend is
// zero (either sign) it is masked to +0, which is what quotient gives; a NaN dividend is
// not equal to 0 and keeps its quotient, as in quotient.
inline double quotient_masked(double a, double b) {
#if defined(__SSE2__)
    const __m128d dividend = _mm_set_sd(a);
    const __m128d q = _mm_div_sd(dividend, _mm_set_sd(b));
    return _mm_cvtsd_f64(_mm_and_pd(q, _mm_cmpneq_sd(dividend, _mm_setzero_pd())));
#else
    return quotient(a, b);
#endif
}

// square_root by the processor's instruction alone: the same value (the library's sqrt is
// that instruction too), without the library's setting of errno for a negative argument,
// which nothing reads, and so without a call to prepare for.
inline double square_root_quiet(double x) {
#if defined(__SSE2__)
    const __m128d v = _mm_set_sd(x);
    return _mm_cvtsd_f64(_mm_sqrt_sd(v, v));
#else
    return std::sqrt(x);
#endif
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

// The functions of UNARY that are calls into the C library (and up), as the library's own
// functions, so that a caller holding one calls it directly: the same function, the same
// bits. Empty for the three that compile to a few instructions. /* ORDER OP */
inline constexpr int FIRST_LIBRARY_FUNCTION = 3; // negate, absolute, square_root come first
inline const Unary LIBRARY[] = {
    nullptr,
    nullptr,
    nullptr,
    static_cast<Unary>(::exp),
    static_cast<Unary>(::sin),
    static_cast<Unary>(::cos),
    static_cast<Unary>(::tan),
    static_cast<Unary>(::sinh),
    static_cast<Unary>(::cosh),
    static_cast<Unary>(::tanh),
    static_cast<Unary>(::log),
    static_cast<Unary>(::log10),
    static_cast<Unary>(::asin),
    static_cast<Unary>(::acos),
    static_cast<Unary>(::atan),
    up,
};
static_assert(std::size(LIBRARY) == std::size(UNARY));

} // namespace formula::ops
