#include "formula/fast_evaluator.hpp"

#include "formula/evaluator.hpp"
#include "formula/operations.hpp"
#include "formula/tables.hpp"

#include <array>
#include <cstddef>
#include <utility>

namespace formula {

namespace {

// ---- The steps ----
//
// Every step reads its operands, writes each result into its slot and passes the last one
// on in a register, then jumps to the next step (the call in tail position compiles to a
// jump), so a run is one indirect jump per step and nothing else. A value kept in the
// register is always also the value of its slot: the register only saves the reload.

// Where a two-operand step takes its operands from: x and y are slots, or one of them is
// the register (the result of the step before).
enum BinaryShape : uint8_t { SLOTS, ACC_LEFT, ACC_RIGHT, BINARY_SHAPES };
// Where a one-operand step (or a store) takes its operand from: slot x, or the register.
enum UnaryShape : uint8_t { SLOT, ACC, UNARY_SHAPES };

constexpr int BINARY_OPS = static_cast<int>(std::size(ops::BINARY));
constexpr int UNARY_OPS = static_cast<int>(std::size(ops::UNARY));

template <int SHAPE> double left_operand(const FastStep* s, const double values[], double acc) {
    if constexpr (SHAPE == ACC_LEFT)
        return acc;
    else
        return values[s->x];
}

template <int SHAPE> double right_operand(const FastStep* s, const double values[], double acc) {
    if constexpr (SHAPE == ACC_RIGHT)
        return acc;
    else
        return values[s->y];
}

template <int SHAPE> double only_operand(const FastStep* s, const double values[], double acc) {
    if constexpr (SHAPE == ACC)
        return acc;
    else
        return values[s->x];
}

void end_run(const FastStep*, double[], double) {}

// values[dst] := x op y
template <int OP, int SHAPE> void binary_step(const FastStep* s, double values[], double acc) {
    const double r =
        ops::BINARY[OP](left_operand<SHAPE>(s, values, acc), right_operand<SHAPE>(s, values, acc));
    values[s->dst] = r;
    s[1].run(s + 1, values, r);
}

// values[dst] := f(x)
template <int F, int SHAPE> void unary_step(const FastStep* s, double values[], double acc) {
    const double r = ops::UNARY[F](only_operand<SHAPE>(s, values, acc));
    values[s->dst] = r;
    s[1].run(s + 1, values, r);
}

// values[dst] := x, the end of a formula (dst is its target)
template <int SHAPE> void store_step(const FastStep* s, double values[], double acc) {
    const double r = only_operand<SHAPE>(s, values, acc);
    values[s->dst] = r;
    s[1].run(s + 1, values, r);
}

// values[dst] := x op1 y; values[dst + 1] := values[dst] op2 z (T_LEFT) or z op2 values[dst],
// z being slot z or (Z_ACC) the register as the step found it
template <int OP1, int SHAPE, int OP2, bool T_LEFT, bool Z_ACC>
void binary_pair_step(const FastStep* s, double values[], double acc) {
    const double t =
        ops::BINARY[OP1](left_operand<SHAPE>(s, values, acc), right_operand<SHAPE>(s, values, acc));
    values[s->dst] = t;
    const double z = Z_ACC ? acc : values[s->z];
    const double r = T_LEFT ? ops::BINARY[OP2](t, z) : ops::BINARY[OP2](z, t);
    values[s->dst + 1] = r;
    s[1].run(s + 1, values, r);
}

// values[dst] := x op y; values[dst + 1] := f(values[dst])
template <int OP, int SHAPE, int F>
void binary_then_unary_step(const FastStep* s, double values[], double acc) {
    const double t =
        ops::BINARY[OP](left_operand<SHAPE>(s, values, acc), right_operand<SHAPE>(s, values, acc));
    values[s->dst] = t;
    const double r = ops::UNARY[F](t);
    values[s->dst + 1] = r;
    s[1].run(s + 1, values, r);
}

// values[dst] := f(x); values[dst + 1] := values[dst] op z (T_LEFT) or z op values[dst]
template <int F, int SHAPE, int OP, bool T_LEFT>
void unary_then_binary_step(const FastStep* s, double values[], double acc) {
    const double t = ops::UNARY[F](only_operand<SHAPE>(s, values, acc));
    values[s->dst] = t;
    const double z = values[s->z];
    const double r = T_LEFT ? ops::BINARY[OP](t, z) : ops::BINARY[OP](z, t);
    values[s->dst + 1] = r;
    s[1].run(s + 1, values, r);
}

// ---- The tables of steps, one entry per operation and shape ----

template <class Maker, size_t... I>
constexpr std::array<FastStepFn, sizeof...(I)> make_table(std::index_sequence<I...>) {
    return {Maker::template at<I>()...};
}

// [op][shape]
struct BinaryMaker {
    template <size_t I> static constexpr FastStepFn at() {
        return binary_step<I / BINARY_SHAPES, I % BINARY_SHAPES>;
    }
};
constexpr auto BINARY_STEPS =
    make_table<BinaryMaker>(std::make_index_sequence<BINARY_OPS * BINARY_SHAPES>());

// [f][shape]
struct UnaryMaker {
    template <size_t I> static constexpr FastStepFn at() {
        return unary_step<I / UNARY_SHAPES, I % UNARY_SHAPES>;
    }
};
constexpr auto UNARY_STEPS =
    make_table<UnaryMaker>(std::make_index_sequence<UNARY_OPS * UNARY_SHAPES>());

constexpr std::array<FastStepFn, UNARY_SHAPES> STORE_STEPS = {store_step<SLOT>, store_step<ACC>};

// [op1][shape][op2][t on the left][z from the register]
struct BinaryPairMaker {
    template <size_t I> static constexpr FastStepFn at() {
        constexpr int per_op2 = 4, per_shape = BINARY_OPS * per_op2;
        constexpr int per_op1 = BINARY_SHAPES * per_shape;
        return binary_pair_step<I / per_op1, I / per_shape % BINARY_SHAPES,
                                I / per_op2 % BINARY_OPS, I / 2 % 2 == 1, I % 2 == 1>;
    }
};
constexpr auto BINARY_PAIR_STEPS = make_table<BinaryPairMaker>(
    std::make_index_sequence<BINARY_OPS * BINARY_SHAPES * BINARY_OPS * 4>());

// [op][shape][f]
struct BinaryUnaryMaker {
    template <size_t I> static constexpr FastStepFn at() {
        return binary_then_unary_step<I / (BINARY_SHAPES * UNARY_OPS),
                                      I / UNARY_OPS % BINARY_SHAPES, I % UNARY_OPS>;
    }
};
constexpr auto BINARY_UNARY_STEPS = make_table<BinaryUnaryMaker>(
    std::make_index_sequence<BINARY_OPS * BINARY_SHAPES * UNARY_OPS>());

// [f][shape][op][t on the left]
struct UnaryBinaryMaker {
    template <size_t I> static constexpr FastStepFn at() {
        return unary_then_binary_step<I / (UNARY_SHAPES * BINARY_OPS * 2),
                                      I / (BINARY_OPS * 2) % UNARY_SHAPES, I / 2 % BINARY_OPS,
                                      I % 2 == 1>;
    }
};
constexpr auto UNARY_BINARY_STEPS = make_table<UnaryBinaryMaker>(
    std::make_index_sequence<UNARY_OPS * UNARY_SHAPES * BINARY_OPS * 2>());

// ---- Preparing ----

// One operation of the program, before neighbours are joined into one step.
struct Operation {
    enum Kind : uint8_t { BINARY, UNARY, STORE } kind;
    uint8_t op;    // index into ops::BINARY or ops::UNARY
    uint8_t shape; // BinaryShape for BINARY, UnaryShape otherwise
    uint16_t dst, x, y;
    int acc_before; // the slot whose value the register holds before it, or -1
};

// Runs the checked loop on the slots alone and lists the operations it would perform, with
// the same reads and writes in the same order; the register only stands for the slot written
// last, so the steps give what the loop gives even where an operand is the slot of an
// intermediate result. False when the run would fail (-1) or the slots do not fit a step.
bool list_operations(const int16_t code[], int code_length, int first_free_slot, int limit,
                     std::vector<Operation>& out, int& result) {
    // Slots must fit the steps' 16-bit fields. An empty program has no result (-1).
    if (first_free_slot < 0 || limit > 0x10000 || code_length <= 0) return false;
    std::vector<int> stack;
    stack.reserve(static_cast<size_t>(code_length > 0 ? code_length : 0));
    int next = first_free_slot;
    int acc = -1; // the slot whose value the register holds
    result = -1;
    const auto pop = [&stack] {
        const int slot = stack.back();
        stack.pop_back();
        return slot;
    };
    const auto u16 = [](int slot) { return static_cast<uint16_t>(slot); };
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
            out.push_back({Operation::STORE, 0, shape, u16(target), u16(value), 0, acc});
            acc = target;
            continue;
        }
        if (w >= OP_DIV) {
            if (stack.size() < 2) return false;
            const int y = pop(), x = pop();
            const uint8_t shape = x == acc ? ACC_LEFT : y == acc ? ACC_RIGHT : SLOTS;
            out.push_back({Operation::BINARY, static_cast<uint8_t>(ops::binary_index(w)), shape,
                           u16(next), u16(x), u16(y), acc});
        } else if (w >= OP_UP) {
            const int x = pop();
            const uint8_t shape = x == acc ? ACC : SLOT;
            out.push_back({Operation::UNARY, static_cast<uint8_t>(ops::unary_index(w)), shape,
                           u16(next), u16(x), 0, acc});
        } else {
            return false;
        }
        stack.push_back(next);
        acc = next;
        result = next++;
    }
    return true;
}

FastStep single_step(const Operation& o) {
    switch (o.kind) {
    case Operation::BINARY:
        return {BINARY_STEPS[o.op * BINARY_SHAPES + o.shape], o.dst, o.x, o.y, 0};
    case Operation::UNARY:
        return {UNARY_STEPS[o.op * UNARY_SHAPES + o.shape], o.dst, o.x, 0, 0};
    default:
        return {STORE_STEPS[o.shape], o.dst, o.x, 0, 0};
    }
}

// An operation and the next one, which takes its result from the register, as one step.
// False when the two cannot be joined.
bool joined_step(const Operation& a, const Operation& b, FastStep& step) {
    if (a.kind == Operation::UNARY) {
        const size_t first = static_cast<size_t>(a.op * UNARY_SHAPES + a.shape);
        // Two functions are not joined: on this kind of machine one step calling both ran
        // slower than two steps.
        if (b.kind == Operation::BINARY && b.shape != SLOTS) {
            const bool t_left = b.shape == ACC_LEFT;
            const size_t i = (first * BINARY_OPS + b.op) * 2 + (t_left ? 1 : 0);
            step = {UNARY_BINARY_STEPS[i], a.dst, a.x, 0, t_left ? b.y : b.x};
            return true;
        }
        return false;
    }
    if (a.kind != Operation::BINARY) return false;
    const size_t first = static_cast<size_t>(a.op * BINARY_SHAPES + a.shape);
    if (b.kind == Operation::BINARY && b.shape != SLOTS) {
        const bool t_left = b.shape == ACC_LEFT;
        const uint16_t z = t_left ? b.y : b.x;
        // The register still holds z when z is what it held before a (a writes only dst).
        const bool z_acc = z == a.acc_before && z != a.dst;
        const size_t i = ((first * BINARY_OPS + b.op) * 2 + (t_left ? 1 : 0)) * 2 + (z_acc ? 1 : 0);
        step = {BINARY_PAIR_STEPS[i], a.dst, a.x, a.y, z};
        return true;
    }
    if (b.kind == Operation::UNARY && b.shape == ACC) {
        step = {BINARY_UNARY_STEPS[first * UNARY_OPS + b.op], a.dst, a.x, a.y, 0};
        return true;
    }
    return false;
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

    std::vector<Operation> operations;
    if (!list_operations(code, code_length, first_free_slot, limit, operations, program.result)) {
        program.result = -1;
        return false;
    }
    for (size_t i = 0; i < operations.size(); ++i) {
        FastStep step;
        if (i + 1 < operations.size() && joined_step(operations[i], operations[i + 1], step)) {
            program.steps.push_back(step);
            ++i;
        } else {
            program.steps.push_back(single_step(operations[i]));
        }
    }
    program.steps.push_back({end_run, 0, 0, 0, 0});
    return true;
}

int run_checked_program(FastProgram& program, double values[]) {
    return evaluate_expression(program.stack.data(), program.code.data(),
                               static_cast<int>(program.code.size()), values,
                               program.first_free_slot, program.limit);
}

} // namespace formula
