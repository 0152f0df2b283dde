/*
 * Interprets a compiled program word by word: a word of zero or more pushes that slot, a negative
 * word applies an operation to the topmost slots. The table, the stack and the code belong to the
 * caller and nothing is kept between calls, but a run that fails midway leaves behind the values
 * it has already written. The function up is summed separately from the binary digits of 1 - |x|,
 * with coefficient tables fixed at compile time.
 */
#include "formula/evaluator.hpp"

#include "formula/operations.hpp"
#include "formula/tables.hpp"

#include <array>
#include <cmath>

namespace formula {

namespace {

// Coefficients of the expansion of up, A[0] = 1.
constexpr std::array<double, 42> UP_A = {
    1.0,
    0.5,
    0.06944444444444445,
    0.003472222222222222,
    6.896219135802469e-05,
    5.726755401234568e-07,
    2.0521756330382807e-09,
    3.242677780955436e-12,
    2.2953031806343213e-15,
    7.367012151469997e-19,
    1.082533106205739e-22,
    7.340028734446217e-27,
    2.311502077448957e-31,
    3.3995749928799906e-36,
    2.3460601335573065e-41,
    7.628066133778678e-47,
    1.172750032486297e-52,
    8.552339519043162e-59,
    2.9667041425873945e-65,
    4.907580283678866e-72,
    3.8801671569735697e-79,
    1.4693211445078334e-86,
    2.669806684841567e-94,
    2.3317594546956986e-102,
    9.804190849698626e-111,
    1.987437770819069e-119,
    1.9449631587982914e-128,
    9.200371837018887e-138,
    2.1060948987464733e-147,
    2.335595308380071e-157,
    1.2560368876642422e-167,
    3.278708332422492e-178,
    4.157997017276341e-189,
    2.5639477685134288e-200,
    7.693422511541819e-212,
    1.124185933805796e-223,
    8.005161795394896e-236,
    2.779742976483483e-248,
    4.709947243067912e-261,
    3.896412346452635e-274,
    1.574704738362758e-287,
    3.110676228471657e-301,
};

// B[k] = 2^(k(k+1)/2) / k!
constexpr std::array<double, 42> make_up_b() {
    std::array<double, 42> b{};
    b[0] = 1.0;
    double power = 1.0;
    for (int k = 1; k < 42; ++k) {
        power *= 2.0;
        // Here power is 2^k, so each entry follows from the one before: b[1] = 2, b[2] = 2 * 4 / 2
        // = 4.
        b[k] = b[k - 1] * power / k;
    }
    return b;
}
constexpr std::array<double, 42> UP_B = make_up_b();

// The loop bound, by the position of the first 1 digit.
constexpr std::array<int, 42> UP_C = {10, 10, 10, 10, 11, 11, 12, 13, 13, 14, 15, 16, 17, 17,
                                      18, 19, 20, 21, 22, 23, 24, 24, 25, 26, 27, 28, 29, 30,
                                      31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 42, 42};

} // namespace

double up(double x) {
    if (std::fabs(x) >= 1.0) return 0.0;
    const double d = x < 0 ? 1.0 + x : 1.0 - x;
    // The digit loop needs d below 1, since it reads only digits after the binary point.
    if (d == 1.0) return 1.0;
    double result = 0.0;
    double sign = 1.0;
    int count = 42;
    bool first = true;
    double o = 0.0;
    double scaled = d, power = 1.0; // d x 2^i and 2^i, formed by doubling
    for (int i = 1; i < count; ++i) {
        const double o_prev = o;
        scaled *= 2.0;
        power *= 2.0;
        o = std::floor(scaled) / power;
        // The difference is either 0 or 2^-i, and the smallest step, 2^-41, is about 4.5e-13, so
        // the threshold separates the two.
        if (o - o_prev < 1e-13) continue; // digit i of d is 0
        const double delta = d - o;
        double v = UP_B[i];
        // Horner's scheme in delta, the part of d below digit i: the sum of A[j] * B[i-j] *
        // delta^(i-j) for j from 0 to i.
        for (int j = 1; j <= i; ++j) v = v * delta + UP_A[j] * UP_B[i - j];
        if (first) {
            result = v;
            // The bound is exclusive: with the first 1 at digit 1, digits 2 to 9 are still
            // examined. The terms after the first alternate in sign, starting with minus.
            count = UP_C[i];
            first = false;
            sign = -1.0;
        } else {
            result += sign * v;
            sign = -sign;
        }
    }
    return result;
}

// With slots 0 and 1 pushed, then OP_ADD, and first_free_slot 10, the sum goes into slot 10 and 10
// is returned. The stack needs at most code_length - 1 entries. An empty program, a missing
// operand or an unknown word also gives -1.
int evaluate_expression(int16_t stack[], const int16_t code[], int code_length, double values[],
                        int first_free_slot, int limit) {
    int next = first_free_slot;
    int result = -1;
    // The slot on top of the stack and its value stay in registers; the entries below it
    // are in the caller's stack.
    int sp = 0;
    int top = -1;
    // Each write to the table makes its slot the new top, so top_value always equals values[top]
    // while top is a slot.
    double top_value = 0.0;
    for (int i = 0; i < code_length; ++i) {
        const int w = code[i];
        if (w >= 0) {
            if (w >= limit) return -1; // a slot outside the table
            if (top >= 0) stack[sp++] = static_cast<int16_t>(top);
            top = w;
            top_value = values[w];
            result = w;
            continue;
        }
        // This holds for a store too, although a store takes no new slot.
        if (next >= limit || top < 0) return -1;
        double v;
        if (w >= OP_DIV) { // two operands
            if (sp == 0) return -1;
            const int s = stack[--sp];
            // The left operand is read only now, so it includes any store made to its slot since
            // it was pushed.
            const double a = values[s];
            switch (w) {
            case OP_STORE:
                values[s] = top_value; // s stays on the stack; the result stays the value's slot
                top = s;
                continue;
            case OP_ADD:
                v = ops::add(a, top_value);
                break;
            case OP_SUB:
                v = ops::subtract(a, top_value);
                break;
            case OP_MUL:
                v = ops::multiply(a, top_value);
                break;
            default:
                v = ops::quotient(a, top_value);
                break;
            }
        } else if (w >= OP_UP) {
            v = ops::UNARY[ops::unary_index(w)](top_value);
        } else {
            return -1; // no program of the parser has other words
        }
        values[next] = v;
        top = next;
        top_value = v;
        result = next++;
    }
    return result;
}

} // namespace formula
