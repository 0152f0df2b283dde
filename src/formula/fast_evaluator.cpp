#include "formula/fast_evaluator.hpp"

#include "formula/evaluator.hpp"
#include "formula/operations.hpp"
#include "formula/tables.hpp"

#include <array>
#include <cstddef>
#include <string>
#include <utility>

namespace formula {

namespace {

// ---- The steps ----
//
// Every step reads its operands, writes each result into its slot and passes the last one
// on in a register, then jumps to the next step (the call in tail position compiles to a
// jump), so a run is one indirect jump per step and nothing else. A value kept in a
// register is always also the value of its slot: the register only saves the reload. The
// operations of one step run in the program's order, each reading its operands after the
// results before it are written, so a step gives what the operations one by one give.

// Where a two-operand operation takes its operands from: both are read through in[], or
// one of them is the register (the result of the operation before).
enum BinaryShape : uint8_t { SLOTS, ACC_LEFT, ACC_RIGHT, BINARY_SHAPES };
// Where a one-operand operation (or a store) takes its operand from: through in[], or the
// register.
enum UnaryShape : uint8_t { SLOT, ACC, UNARY_SHAPES };
// How a step computes a function: the three that are a few instructions each are compiled
// into the step (indexed as in ops::UNARY); the others are called through fn[].
enum UnaryKind : uint8_t { U_NEG, U_ABS, U_SQRT, U_CALL, UNARY_KINDS };
static_assert(U_CALL == ops::FIRST_LIBRARY_FUNCTION);

constexpr int BINARY_OPS = static_cast<int>(std::size(ops::BINARY));

// ---- The steps kept ----
//
// A step of one operation exists for every operation and shape: any program can be run
// by those alone. Of the joined steps only the shapes in KEPT exist; an operation sequence
// without its shape there is joined into a shorter step, down to single operations.

// The digits of a joined step, in the order of its template's arguments.
enum BinaryOp : uint8_t { ADD, SUB, MUL, DIV }; // as in ops::BINARY
constexpr uint8_t T_RIGHT = 0, T_LEFT = 1;      // the result before: right or left operand
constexpr uint8_t Z_SLOT = 0, Z_ACC = 1;        // the other operand: its slot or the register
constexpr uint8_t NO_F = UNARY_KINDS;           // two_binaries_step without its function
static_assert(ops::binary_index(OP_ADD) == ADD && ops::binary_index(OP_DIV) == DIV);

enum StepKind : uint8_t {
    BINARY_PAIR,          // OP1, SHAPE, OP2, T_LEFT or T_RIGHT, Z_ACC or Z_SLOT
    BINARY_UNARY,         // OP, SHAPE, U
    UNARY_BINARY,         // U, SHAPE, OP, T_..., Z_...
    UNARY_TRIPLE,         // U1, SHAPE, U2, U3
    TWO_BINARIES,         // OP1, OP2, OP3, U or NO_F
    BINARY_UNARY_BINARY,  // OP1, U, OP2, T_..., Z_...
    TWO_PAIRS,            // OP1, OP2, T_..., Z_..., OP3, OP4
    PAIR_FUNCTION_BINARY, // OP1, OP2, T_... (of OP2), U (not U_CALL), OP3, T_... (of OP3)
};

struct KeptStep {
    StepKind kind;
    std::array<uint8_t, 6> digits;
};

// The joined steps that exist. In the forms, x, y, z and w are slots, r the register (the
// value the step before wrote last) and f a library function; the counts are the steps of
// that shape among the programs the system compiles (the problems' right answers, the
// control laws joined, the benchmark's and the tests' expressions, the parser's fuzz
// corpus: build-test/fast_steps lists them), as last counted.
// clang-format off
constexpr KeptStep KEPT[] = {
    //                       digits                           form          count  for
    {BINARY_PAIR,           {ADD, SLOTS,     DIV, T_RIGHT, Z_SLOT}},  // z/(x+y)       1  u/(R + r)
    {BINARY_PAIR,           {ADD, SLOTS,     DIV, T_RIGHT, Z_ACC}},   // r/(x+y)       2  u r sqrt 2/(R + r)
    {BINARY_PAIR,           {ADD, ACC_RIGHT, MUL, T_RIGHT, Z_SLOT}},  // z*(x+r)       1  a control law
    {BINARY_PAIR,           {SUB, SLOTS,     MUL, T_RIGHT, Z_SLOT}},  // z*(x-y)       1  #w (R - r)
    {BINARY_PAIR,           {SUB, SLOTS,     DIV, T_RIGHT, Z_SLOT}},  // z/(x-y)       1  u/(R - r)
    {BINARY_PAIR,           {SUB, SLOTS,     DIV, T_RIGHT, Z_ACC}},   // r/(x-y)       1  u R sqrt 2/(R - r)
    {BINARY_PAIR,           {SUB, ACC_RIGHT, MUL, T_RIGHT, Z_SLOT}},  // z*(x-r)       1  a control law
    {BINARY_PAIR,           {MUL, SLOTS,     ADD, T_RIGHT, Z_ACC}},   // r+x*y         1  a+b*c-a/b+...+a*b
    {BINARY_PAIR,           {MUL, SLOTS,     SUB, T_RIGHT, Z_SLOT}},  // z-x*y         1  (a*b-c)-(b/a)(c-a*b)
    {BINARY_PAIR,           {MUL, SLOTS,     SUB, T_LEFT,  Z_SLOT}},  // x*y-z         2  ab-x, a*b-c
    {BINARY_PAIR,           {MUL, SLOTS,     DIV, T_RIGHT, Z_SLOT}},  // z/(x*y)       2  a/2b
    {BINARY_PAIR,           {MUL, SLOTS,     DIV, T_LEFT,  Z_SLOT}},  // x*y/z         3  u b/a, #w#<AB#= b/2
    {BINARY_PAIR,           {MUL, ACC_LEFT,  DIV, T_RIGHT, Z_SLOT}},  // z/(r*y)       1  a control law
    {BINARY_PAIR,           {MUL, ACC_RIGHT, SUB, T_RIGHT, Z_SLOT}},  // z-x*r         1  (a*b-c)-(b/a)(c-a*b)
    {BINARY_PAIR,           {MUL, ACC_RIGHT, DIV, T_LEFT,  Z_SLOT}},  // x*r/z         1  u sqrt(a*a + b*b)/b
    {BINARY_PAIR,           {DIV, SLOTS,     MUL, T_LEFT,  Z_SLOT}},  // x/y*z         1  a/2*b
    {BINARY_PAIR,           {DIV, SLOTS,     DIV, T_LEFT,  Z_SLOT}},  // x/y/z         2  a/b/c, u/2/b/sin #a
    {BINARY_PAIR,           {DIV, ACC_RIGHT, DIV, T_LEFT,  Z_SLOT}},  // x/r/z         2  a/((a+b)(a-b))/b, a law
    {BINARY_UNARY,          {ADD, ACC_RIGHT, U_SQRT}},                // sqrt(x+r)     1  sqrt(1-sin 2a+cos(#p/b)/3)
    {BINARY_UNARY,          {MUL, SLOTS,     U_CALL}},                // f(x*y)        3  sin 2a, sin 60^o
    {BINARY_UNARY,          {DIV, ACC_RIGHT, U_NEG}},                 // -(x/r)        3  -x/(2 r sin #a), the laws
    {UNARY_BINARY,          {U_NEG,  SLOT, ADD, T_LEFT,  Z_SLOT}},    // -x+z          1  -a+b
    {UNARY_BINARY,          {U_SQRT, SLOT, MUL, T_RIGHT, Z_ACC}},     // r*sqrt(x)     3  u r sqrt 2
    {UNARY_BINARY,          {U_SQRT, SLOT, MUL, T_LEFT,  Z_SLOT}},    // sqrt(x)*z     1  x*y + sqrt(z)*3
    {UNARY_BINARY,          {U_CALL, SLOT, ADD, T_RIGHT, Z_SLOT}},    // z+f(x)        2  up(0.5) + arctg a, a law
    {UNARY_BINARY,          {U_CALL, SLOT, SUB, T_RIGHT, Z_SLOT}},    // z-f(x)        1  a control law
    {UNARY_BINARY,          {U_CALL, SLOT, MUL, T_RIGHT, Z_SLOT}},    // z*f(x)       25  u/(2 sin #a), r cos #f (the laws)
    {UNARY_BINARY,          {U_CALL, SLOT, MUL, T_LEFT,  Z_SLOT}},    // f(x)*z        1  sin x y
    {UNARY_BINARY,          {U_CALL, SLOT, DIV, T_RIGHT, Z_SLOT}},    // z/f(x)        3  u/tg #a, .../sin #a
    {UNARY_TRIPLE,          {U_CALL, SLOT, U_CALL, U_CALL}},          // f(g(h(x)))    1  sin(cos(sin a))
    {TWO_BINARIES,          {ADD, SUB, MUL, NO_F}},                   // (x+y)*(z-w)   1  (a+b)(a-b)
    {TWO_BINARIES,          {MUL, MUL, ADD, U_SQRT}},                 // sqrt(x*y+z*w) 6  sqrt(a a + b b)
    {BINARY_UNARY_BINARY,   {SUB, U_CALL, MUL, T_RIGHT, Z_SLOT}},     // z*f(x-y)     10  r cos(#f3-#f2) (the laws)
    {BINARY_UNARY_BINARY,   {MUL, U_CALL, SUB, T_RIGHT, Z_SLOT}},     // z-f(x*y)      1  1 - sin 2a
    {BINARY_UNARY_BINARY,   {DIV, U_CALL, ADD, T_RIGHT, Z_SLOT}},     // z+f(x/y)      1  sin 2a + cos(#p/b)
    {BINARY_UNARY_BINARY,   {DIV, U_CALL, SUB, T_RIGHT, Z_SLOT}},     // z-f(x/y)      1  ... - arcsin(b/3)
    {BINARY_UNARY_BINARY,   {DIV, U_CALL, DIV, T_LEFT,  Z_SLOT}},     // f(x/y)/z      1  cos(#p/b)/3
    {TWO_PAIRS,             {MUL, ADD, T_RIGHT, Z_SLOT, DIV, SUB}},   // z+x*y-x'/y'   1  a+b*c-a/b
    {TWO_PAIRS,             {MUL, ADD, T_RIGHT, Z_ACC,  DIV, SUB}},   // r+x*y-x'/y'   1  ...+c*a-b/c+a*b
    {PAIR_FUNCTION_BINARY,  {MUL, ADD, T_LEFT, U_SQRT, MUL, T_RIGHT}}, // r*sqrt(x*y+z) 1  sin(...)sqrt(a*a+1)
};
// clang-format on

// The quotient without a branch (the same bits, see ops::quotient_masked): the dividend is
// zero only now and then, and a branch in every step would be a branch to mispredict.
template <int OP> double binary(double a, double b) {
    if constexpr (OP == ops::binary_index(OP_DIV))
        return ops::quotient_masked(a, b);
    else
        return ops::BINARY[OP](a, b);
}

// Function k of the step.
template <int U> double unary(const FastStep* s, int k, double x) {
    if constexpr (U == U_CALL)
        return s->fn[k](x);
    else if constexpr (U == U_SQRT)
        return ops::square_root_quiet(x);
    else
        return ops::UNARY[U](x);
}

// The operands of the step's first operation.
template <int SHAPE> double left_operand(const FastStep* s, double acc) {
    if constexpr (SHAPE == ACC_LEFT)
        return acc;
    else
        return *s->in[0];
}
template <int SHAPE> double right_operand(const FastStep* s, double acc) {
    if constexpr (SHAPE == ACC_RIGHT)
        return acc;
    else
        return *s->in[1];
}
template <int SHAPE> double only_operand(const FastStep* s, double acc) {
    if constexpr (SHAPE == ACC)
        return acc;
    else
        return *s->in[0];
}

// The second operation's result t op z (T_LEFT) or z op t, z being in[k] or (Z_ACC) the
// register as the step found it.
template <int OP, bool T_LEFT, bool Z_ACC>
double with_z(const FastStep* s, int k, double t, double acc) {
    const double z = Z_ACC ? acc : *s->in[k];
    return T_LEFT ? binary<OP>(t, z) : binary<OP>(z, t);
}

void end_run(const FastStep*, double) {}

// The jump to the steps after s, with r the value s wrote last. A step that calls nothing
// reads the function to jump to before its work, so that the jump needs nothing more; one
// that calls a library function reads it after the call rather than keep it across.
template <bool CALLS> struct Then {
    FastStepFn then;
    explicit Then(const FastStep* s) : then(CALLS ? nullptr : s->then) {}
    void operator()(const FastStep* s, double r) const { (CALLS ? s->then : then)(s + 1, r); }
};
template <int... U> constexpr bool calls() {
    return ((U == U_CALL) || ...);
}

// dst[0] := x op y
template <int OP, int SHAPE> void binary_step(const FastStep* s, double acc) {
    const Then<false> then(s);
    const double r = binary<OP>(left_operand<SHAPE>(s, acc), right_operand<SHAPE>(s, acc));
    s->dst[0] = r;
    then(s, r);
}

// dst[0] := f(x)
template <int U, int SHAPE> void unary_step(const FastStep* s, double acc) {
    const Then<calls<U>()> then(s);
    const double r = unary<U>(s, 0, only_operand<SHAPE>(s, acc));
    s->dst[0] = r;
    then(s, r);
}

// *dst := x, the end of a formula (dst is its target)
template <int SHAPE> void store_step(const FastStep* s, double acc) {
    const Then<false> then(s);
    const double r = only_operand<SHAPE>(s, acc);
    *s->dst = r;
    then(s, r);
}

// dst[0] := t := x op1 y; dst[1] := t op2 z or z op2 t
template <int OP1, int SHAPE, int OP2, bool T_LEFT, bool Z_ACC>
void binary_pair_step(const FastStep* s, double acc) {
    const Then<false> then(s);
    const double t = binary<OP1>(left_operand<SHAPE>(s, acc), right_operand<SHAPE>(s, acc));
    s->dst[0] = t;
    const double r = with_z<OP2, T_LEFT, Z_ACC>(s, 2, t, acc);
    s->dst[1] = r;
    then(s, r);
}

// dst[0] := t := x op y; dst[1] := f(t)
template <int OP, int SHAPE, int U> void binary_unary_step(const FastStep* s, double acc) {
    const Then<calls<U>()> then(s);
    const double t = binary<OP>(left_operand<SHAPE>(s, acc), right_operand<SHAPE>(s, acc));
    s->dst[0] = t;
    const double r = unary<U>(s, 0, t);
    s->dst[1] = r;
    then(s, r);
}

// dst[0] := t := f(x); dst[1] := t op z or z op t
template <int U, int SHAPE, int OP, bool T_LEFT, bool Z_ACC>
void unary_binary_step(const FastStep* s, double acc) {
    const Then<calls<U>()> then(s);
    const double t = unary<U>(s, 0, only_operand<SHAPE>(s, acc));
    s->dst[0] = t;
    const double r = with_z<OP, T_LEFT, Z_ACC>(s, 2, t, acc);
    s->dst[1] = r;
    then(s, r);
}

// dst[0] := t := f(x); dst[1] := u := g(t); dst[2] := h(u)
template <int U1, int SHAPE, int U2, int U3> void unary_triple_step(const FastStep* s, double acc) {
    const Then<calls<U1, U2, U3>()> then(s);
    const double t = unary<U1>(s, 0, only_operand<SHAPE>(s, acc));
    s->dst[0] = t;
    const double u = unary<U2>(s, 1, t);
    s->dst[1] = u;
    const double r = unary<U3>(s, 2, u);
    s->dst[2] = r;
    then(s, r);
}

// dst[0] := t := x op1 y; dst[1] := u := z op2 w; dst[2] := t op3 u, then (WITH_F) dst[3] :=
// f(dst[2])
template <int OP1, int OP2, int OP3, int U, bool WITH_F>
void two_binaries_step(const FastStep* s, double) {
    const Then<WITH_F && calls<U>()> then(s);
    const double t = binary<OP1>(*s->in[0], *s->in[1]);
    s->dst[0] = t;
    const double u = binary<OP2>(*s->in[2], *s->in[3]);
    s->dst[1] = u;
    double r = binary<OP3>(t, u);
    s->dst[2] = r;
    if constexpr (WITH_F) {
        r = unary<U>(s, 0, r);
        s->dst[3] = r;
    }
    then(s, r);
}

// dst[0] := t := x op1 y; dst[1] := u := f(t); dst[2] := u op2 z or z op2 u
template <int OP1, int U, int OP2, bool T_LEFT, bool Z_ACC>
void binary_unary_binary_step(const FastStep* s, double acc) {
    const Then<calls<U>()> then(s);
    const double t = binary<OP1>(*s->in[0], *s->in[1]);
    s->dst[0] = t;
    const double u = unary<U>(s, 0, t);
    s->dst[1] = u;
    const double r = with_z<OP2, T_LEFT, Z_ACC>(s, 2, u, acc);
    s->dst[2] = r;
    then(s, r);
}

// dst[0] := t := x op1 y; dst[1] := u := t op2 z or z op2 t; dst[2] := v := x' op3 y';
// dst[3] := u op4 v (a sum of products, two terms at a time)
template <int OP1, int OP2, bool T_LEFT, bool Z_ACC, int OP3, int OP4>
void two_pairs_step(const FastStep* s, double acc) {
    const Then<false> then(s);
    const double t = binary<OP1>(*s->in[0], *s->in[1]);
    s->dst[0] = t;
    const double u = with_z<OP2, T_LEFT, Z_ACC>(s, 2, t, acc);
    s->dst[1] = u;
    const double v = binary<OP3>(*s->in[3], *s->in[4]);
    s->dst[2] = v;
    const double r = binary<OP4>(u, v);
    s->dst[3] = r;
    then(s, r);
}

// dst[0] := t := x op1 y; dst[1] := u := t op2 z or z op2 t; dst[2] := v := f(u), f one of
// the functions compiled into the step; dst[3] := v op3 w or w op3 v, w being the register
// as the step found it (a factor computed before, times a function of a sum)
template <int OP1, int OP2, bool T2_LEFT, int U, int OP3, bool T3_LEFT>
void pair_function_binary_step(const FastStep* s, double acc) {
    static_assert(U != U_CALL); // the register is not kept across a call
    const Then<false> then(s);
    const double t = binary<OP1>(*s->in[0], *s->in[1]);
    s->dst[0] = t;
    const double u = with_z<OP2, T2_LEFT, false>(s, 2, t, acc);
    s->dst[1] = u;
    const double v = unary<U>(s, 0, u);
    s->dst[2] = v;
    const double r = with_z<OP3, T3_LEFT, true>(s, 3, v, acc);
    s->dst[3] = r;
    then(s, r);
}

// ---- Making the kept steps ----

// The step function of KEPT[I].
template <size_t I> constexpr FastStepFn kept_step() {
    constexpr std::array<uint8_t, 6> d = KEPT[I].digits;
    constexpr StepKind kind = KEPT[I].kind;
    if constexpr (kind == BINARY_PAIR)
        return binary_pair_step<d[0], d[1], d[2], d[3] == T_LEFT, d[4] == Z_ACC>;
    else if constexpr (kind == BINARY_UNARY)
        return binary_unary_step<d[0], d[1], d[2]>;
    else if constexpr (kind == UNARY_BINARY)
        return unary_binary_step<d[0], d[1], d[2], d[3] == T_LEFT, d[4] == Z_ACC>;
    else if constexpr (kind == UNARY_TRIPLE)
        return unary_triple_step<d[0], d[1], d[2], d[3]>;
    else if constexpr (kind == TWO_BINARIES)
        return two_binaries_step < d[0], d[1], d[2], d[3] == NO_F ? 0 : d[3], d[3] != NO_F > ;
    else if constexpr (kind == BINARY_UNARY_BINARY)
        return binary_unary_binary_step<d[0], d[1], d[2], d[3] == T_LEFT, d[4] == Z_ACC>;
    else if constexpr (kind == TWO_PAIRS)
        return two_pairs_step<d[0], d[1], d[2] == T_LEFT, d[3] == Z_ACC, d[4], d[5]>;
    else
        return pair_function_binary_step<d[0], d[1], d[2] == T_LEFT, d[3], d[4], d[5] == T_LEFT>;
    // (pair_function_binary_step asserts that its function is compiled into it)
}

template <size_t... I>
constexpr std::array<FastStepFn, sizeof...(I)> make_kept(std::index_sequence<I...>) {
    return {kept_step<I>()...};
}
constexpr auto KEPT_STEPS = make_kept(std::make_index_sequence<std::size(KEPT)>());

// The joined step of that kind and those digits, or null when it is not kept.
template <class... A> FastStepFn kept(StepKind kind, A... digits) {
    const std::array<uint8_t, 6> d = [&] {
        std::array<uint8_t, 6> out{};
        size_t k = 0;
        ((out[k++] = static_cast<uint8_t>(digits)), ...);
        return out;
    }();
    for (size_t i = 0; i < std::size(KEPT); ++i)
        if (KEPT[i].kind == kind && KEPT[i].digits == d) return KEPT_STEPS[i];
    return nullptr;
}

// The steps of one operation, for every operation and shape.
template <size_t... I>
constexpr std::array<FastStepFn, sizeof...(I)> make_binary(std::index_sequence<I...>) {
    return {binary_step<I / BINARY_SHAPES, I % BINARY_SHAPES>...};
}
template <size_t... I>
constexpr std::array<FastStepFn, sizeof...(I)> make_unary(std::index_sequence<I...>) {
    return {unary_step<I / UNARY_SHAPES, I % UNARY_SHAPES>...};
}
constexpr auto BINARY_STEPS = make_binary(std::make_index_sequence<BINARY_OPS * BINARY_SHAPES>());
constexpr int UNARY_STEP_COUNT = int{UNARY_KINDS} * int{UNARY_SHAPES};
constexpr auto UNARY_STEPS = make_unary(std::make_index_sequence<UNARY_STEP_COUNT>());
constexpr FastStepFn STORE_STEPS[] = {store_step<SLOT>, store_step<ACC>};

// ---- The forms of the steps, for the list of steps ----

std::string operand(int shape_slot, const char* slot) {
    return shape_slot ? "r" : slot;
}
std::string function_of(int u, const std::string& x) {
    static constexpr const char* NAMES[] = {"-", "abs", "sqrt", "f"};
    return std::string(NAMES[u]) + "(" + x + ")";
}
std::string binary_of(int op, const std::string& x, const std::string& y) {
    static constexpr char SIGNS[] = "+-*/";
    return "(" + x + SIGNS[op] + y + ")";
}
std::string first_binary_form(int op, int shape) {
    return binary_of(op, shape == ACC_LEFT ? "r" : "x", shape == ACC_RIGHT ? "r" : "y");
}
// t op z or z op t
std::string second_form(int op, int t_left, int z_acc, const std::string& t) {
    const std::string z = z_acc ? "r" : "z";
    return t_left ? binary_of(op, t, z) : binary_of(op, z, t);
}

std::string kept_form(const KeptStep& k) {
    const auto& d = k.digits;
    switch (k.kind) {
    case BINARY_PAIR:
        return second_form(d[2], d[3], d[4], first_binary_form(d[0], d[1]));
    case BINARY_UNARY:
        return function_of(d[2], first_binary_form(d[0], d[1]));
    case UNARY_BINARY:
        return second_form(d[2], d[3], d[4], function_of(d[0], operand(d[1], "x")));
    case UNARY_TRIPLE:
        return function_of(d[3], function_of(d[2], function_of(d[0], operand(d[1], "x"))));
    case TWO_BINARIES: {
        const std::string r = binary_of(d[2], binary_of(d[0], "x", "y"), binary_of(d[1], "z", "w"));
        return d[3] == NO_F ? r : function_of(d[3], r);
    }
    case BINARY_UNARY_BINARY:
        return second_form(d[2], d[3], d[4], function_of(d[1], binary_of(d[0], "x", "y")));
    case TWO_PAIRS:
        return binary_of(d[5], second_form(d[1], d[2], d[3], binary_of(d[0], "x", "y")),
                         binary_of(d[4], "x'", "y'"));
    default:
        return second_form(
            d[4], d[5], Z_ACC,
            function_of(d[3], second_form(d[1], d[2], Z_SLOT, binary_of(d[0], "x", "y"))));
    }
}

// ---- Preparing ----

// One operation of the program, before neighbours are joined into one step.
struct Operation {
    enum Kind : uint8_t { BINARY, UNARY, STORE } kind;
    uint8_t op;    // index into ops::BINARY or ops::UNARY
    uint8_t shape; // BinaryShape for BINARY, UnaryShape otherwise
    int dst, x, y;
    int acc_before; // the slot whose value the register holds before it, or -1
};

// Runs the checked loop on the slots alone and lists the operations it would perform, with
// the same reads and writes in the same order; the register only stands for the slot written
// last, so the steps give what the loop gives even where an operand is the slot of an
// intermediate result. False when the run would fail (-1).
bool list_operations(const int16_t code[], int code_length, int first_free_slot, int limit,
                     std::vector<Operation>& out, int& result) {
    // An empty program has no result (-1).
    if (first_free_slot < 0 || code_length <= 0) return false;
    std::vector<int> stack;
    stack.reserve(static_cast<size_t>(code_length));
    int next = first_free_slot;
    int acc = -1; // the slot whose value the register holds
    result = -1;
    const auto pop = [&stack] {
        const int slot = stack.back();
        stack.pop_back();
        return slot;
    };
    for (int i = 0; i < code_length; ++i) {
        const int w = code[i];
        if (w >= 0) {
            if (w >= limit) return false; // a slot outside the table
            stack.push_back(w);
            result = w;
            continue;
        }
        if (next >= limit || stack.empty()) return false;
        if (w == OP_STORE) {
            if (stack.size() < 2) return false;
            const int value = pop();
            const int target = stack.back();
            const uint8_t shape = value == acc ? ACC : SLOT;
            out.push_back({Operation::STORE, 0, shape, target, value, -1, acc});
            acc = target;
            continue;
        }
        if (w >= OP_DIV) {
            if (stack.size() < 2) return false;
            const int y = pop(), x = pop();
            const uint8_t shape = x == acc ? ACC_LEFT : y == acc ? ACC_RIGHT : SLOTS;
            out.push_back({Operation::BINARY, static_cast<uint8_t>(ops::binary_index(w)), shape,
                           next, x, y, acc});
        } else if (w >= OP_UP) {
            const int x = pop();
            const uint8_t shape = x == acc ? ACC : SLOT;
            out.push_back({Operation::UNARY, static_cast<uint8_t>(ops::unary_index(w)), shape, next,
                           x, -1, acc});
        } else {
            return false;
        }
        stack.push_back(next);
        acc = next;
        result = next++;
    }
    return true;
}

// A step being put together: its function, its slots and its library functions.
struct Joined {
    FastStep step{};
    FastStepSlots slots{-1, {-1, -1, -1, -1, -1}};
    void in(int at, int slot) { slots.in[at] = slot; }
    // How the step computes unary operation o, its function k, noting the library function
    // it calls.
    int function(const Operation& o, int k = 0) {
        if (o.op < U_CALL) return o.op;
        step.fn[k] = ops::LIBRARY[o.op];
        return U_CALL;
    }
    // The first operation: a binary one with its shape, its operands in in[0] and in[1]
    // where they are read from their slots.
    void first_binary(const Operation& o) {
        slots.dst = o.dst;
        if (o.shape != ACC_LEFT) in(0, o.x);
        if (o.shape != ACC_RIGHT) in(1, o.y);
    }
    void first_unary(const Operation& o) {
        slots.dst = o.dst;
        if (o.shape != ACC) in(0, o.x);
    }
};

bool is_binary(const Operation& o) {
    return o.kind == Operation::BINARY;
}
bool is_unary(const Operation& o) {
    return o.kind == Operation::UNARY;
}
// b takes a's result from the register (as its only operand, or as one of two).
bool takes_result(const Operation& a, const Operation& b) {
    return b.acc_before == a.dst && (is_unary(b) ? b.shape == ACC : b.shape != SLOTS);
}

// Operation b, which takes the result of the operation before it from the register, as the
// last of a step that began with operation first: whether that result is its left operand,
// and its other operand z, noted in in[2] unless the register still holds it as the step
// found it (z_acc). written_up_to is the last slot the step wrote before b.
struct Second {
    bool t_left, z_acc;
};
Second second_binary(Joined& j, const Operation& first, const Operation& b) {
    const bool t_left = b.shape == ACC_LEFT;
    const int z = t_left ? b.y : b.x;
    // The register still holds z when z is what it held before the step, and the step
    // has not written z since. Across a library call the register would be kept on the
    // stack: z is read from its slot instead (on this kind of machine a value kept
    // across the call and read back ran far slower than the read of the slot).
    const bool z_acc =
        z == first.acc_before && (z < first.dst || z >= b.dst) && (j.step.fn[0] == nullptr);
    if (!z_acc) j.in(2, z);
    return {t_left, z_acc};
}

// The operations from o[0] on joined into one step; the number of operations it performs.
// Each shape is tried on a fresh step; a shape that is not kept leaves the next one to try.
int join(const Operation* o, size_t left, Joined& j) {
    const Operation& a = o[0];
    // x op1 y, z op2 w, their results op3, then perhaps a function of that
    if (left >= 3 && is_binary(a) && is_binary(o[1]) && is_binary(o[2]) && o[2].x == a.dst &&
        o[2].y == o[1].dst) {
        const bool with_f = left >= 4 && is_unary(o[3]) && takes_result(o[2], o[3]);
        for (const bool f_too : {true, false}) {
            if (f_too && !with_f) continue;
            j = {};
            j.slots.dst = a.dst;
            j.in(0, a.x);
            j.in(1, a.y);
            j.in(2, o[1].x);
            j.in(3, o[1].y);
            const int f = f_too ? j.function(o[3]) : NO_F;
            if ((j.step.run = kept(TWO_BINARIES, a.op, o[1].op, o[2].op, f))) return f_too ? 4 : 3;
        }
    }
    // x op1 y, an operation on that and z, a function compiled into the step, and an
    // operation on that and the register as the step found it
    if (left >= 4 && is_binary(a) && is_binary(o[1]) && takes_result(a, o[1]) && is_unary(o[2]) &&
        o[2].op < U_CALL && takes_result(o[1], o[2]) && is_binary(o[3]) &&
        takes_result(o[2], o[3])) {
        const bool t_left = o[3].shape == ACC_LEFT;
        const int w = t_left ? o[3].y : o[3].x;
        if (w == a.acc_before && (w < a.dst || w >= o[3].dst)) {
            j = {};
            j.slots.dst = a.dst;
            j.in(0, a.x);
            j.in(1, a.y);
            const bool t2_left = o[1].shape == ACC_LEFT;
            j.in(2, t2_left ? o[1].y : o[1].x);
            if ((j.step.run =
                     kept(PAIR_FUNCTION_BINARY, a.op, o[1].op, t2_left, o[2].op, o[3].op, t_left)))
                return 4;
        }
    }
    // x op1 y, an operation on that and z, x' op3 y', and the two results op4
    if (left >= 4 && is_binary(a) && is_binary(o[1]) && takes_result(a, o[1]) && is_binary(o[2]) &&
        is_binary(o[3]) && o[3].x == o[1].dst && o[3].y == o[2].dst) {
        j = {};
        j.slots.dst = a.dst;
        j.in(0, a.x);
        j.in(1, a.y);
        const Second b = second_binary(j, a, o[1]);
        j.in(3, o[2].x);
        j.in(4, o[2].y);
        if ((j.step.run = kept(TWO_PAIRS, a.op, o[1].op, b.t_left, b.z_acc, o[2].op, o[3].op)))
            return 4;
    }
    // x op1 y, a function of it, then an operation on that and z
    if (left >= 3 && is_binary(a) && is_unary(o[1]) && takes_result(a, o[1]) && is_binary(o[2]) &&
        takes_result(o[1], o[2])) {
        j = {};
        j.slots.dst = a.dst;
        j.in(0, a.x);
        j.in(1, a.y);
        const int f = j.function(o[1]);
        const Second b = second_binary(j, a, o[2]);
        if ((j.step.run = kept(BINARY_UNARY_BINARY, a.op, f, o[2].op, b.t_left, b.z_acc))) return 3;
    }
    // three functions, each of the one before
    if (left >= 3 && is_unary(a) && is_unary(o[1]) && takes_result(a, o[1]) && is_unary(o[2]) &&
        takes_result(o[1], o[2])) {
        j = {};
        j.first_unary(a);
        const int f = j.function(a), g = j.function(o[1], 1), h = j.function(o[2], 2);
        if ((j.step.run = kept(UNARY_TRIPLE, f, a.shape, g, h))) return 3;
    }
    if (left >= 2 && is_binary(a) && is_binary(o[1]) && takes_result(a, o[1])) {
        j = {};
        j.first_binary(a);
        const Second b = second_binary(j, a, o[1]);
        if ((j.step.run = kept(BINARY_PAIR, a.op, a.shape, o[1].op, b.t_left, b.z_acc))) return 2;
    }
    if (left >= 2 && is_binary(a) && is_unary(o[1]) && takes_result(a, o[1])) {
        j = {};
        j.first_binary(a);
        if ((j.step.run = kept(BINARY_UNARY, a.op, a.shape, j.function(o[1])))) return 2;
    }
    if (left >= 2 && is_unary(a) && is_binary(o[1]) && takes_result(a, o[1])) {
        j = {};
        j.first_unary(a);
        const int f = j.function(a);
        const Second b = second_binary(j, a, o[1]);
        if ((j.step.run = kept(UNARY_BINARY, f, a.shape, o[1].op, b.t_left, b.z_acc))) return 2;
    }
    j = {};
    switch (a.kind) {
    case Operation::BINARY:
        j.first_binary(a);
        j.step.run = BINARY_STEPS[a.op * BINARY_SHAPES + a.shape];
        break;
    case Operation::UNARY:
        j.first_unary(a);
        j.step.run = UNARY_STEPS[static_cast<size_t>(j.function(a) * UNARY_SHAPES + a.shape)];
        break;
    default:
        j.first_unary(a); // the target in dst, the value in in[0]
        j.step.run = STORE_STEPS[a.shape];
        break;
    }
    return 1;
}

// A table no caller has: a program that keeps the checked loop is never bound to it.
const double NO_TABLE = 0.0;

void bind(FastProgram& program, double values[]) {
    const auto at = [values](int slot) { return slot < 0 ? nullptr : values + slot; };
    for (size_t i = 0; i < program.steps.size(); ++i) {
        FastStep& step = program.steps[i];
        const FastStepSlots& slots = program.slots[i];
        step.dst = at(slots.dst);
        for (size_t k = 0; k < std::size(step.in); ++k) step.in[k] = at(slots.in[k]);
    }
    program.bound = values;
}

} // namespace

bool prepare_fast_program(FastProgram& program, const int16_t code[], int code_length,
                          int first_free_slot, int limit) {
    const size_t length = static_cast<size_t>(code_length > 0 ? code_length : 0);
    program.code.assign(code, code + length);
    program.stack.assign(length + 1, 0);
    program.first_free_slot = first_free_slot;
    program.limit = limit;
    program.steps.clear();
    program.slots.clear();
    program.bound = &NO_TABLE;

    std::vector<Operation> operations;
    if (!list_operations(code, code_length, first_free_slot, limit, operations, program.result)) {
        program.result = -1;
        return false;
    }
    for (size_t i = 0; i < operations.size();) {
        Joined j;
        i += static_cast<size_t>(join(&operations[i], operations.size() - i, j));
        program.steps.push_back(j.step);
        program.slots.push_back(j.slots);
    }
    program.steps.push_back({end_run, nullptr, nullptr, {}, {}});
    program.slots.push_back({-1, {-1, -1, -1, -1, -1}});
    // Each step jumps to the function of the one after it.
    for (size_t i = 0; i + 1 < program.steps.size(); ++i)
        program.steps[i].then = program.steps[i + 1].run;
    program.bound = nullptr; // bound at the first run
    return true;
}

std::string fast_step_form(const FastStep& step) {
    for (size_t i = 0; i < std::size(KEPT); ++i)
        if (KEPT_STEPS[i] == step.run) return kept_form(KEPT[i]);
    for (int i = 0; i < BINARY_OPS * BINARY_SHAPES; ++i)
        if (BINARY_STEPS[static_cast<size_t>(i)] == step.run)
            return first_binary_form(i / BINARY_SHAPES, i % BINARY_SHAPES);
    for (int i = 0; i < UNARY_STEP_COUNT; ++i)
        if (UNARY_STEPS[static_cast<size_t>(i)] == step.run)
            return function_of(i / UNARY_SHAPES, operand(i % UNARY_SHAPES, "x"));
    for (int i = 0; i < UNARY_SHAPES; ++i)
        if (STORE_STEPS[i] == step.run) return "store " + operand(i, "x");
    return "end";
}

int run_rebound_program(FastProgram& program, double values[]) {
    if (program.steps.empty())
        return evaluate_expression(program.stack.data(), program.code.data(),
                                   static_cast<int>(program.code.size()), values,
                                   program.first_free_slot, program.limit);
    bind(program, values);
    return run_fast_program(program, values);
}

} // namespace formula
