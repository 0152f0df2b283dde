// The evaluator's fast form: a program checked once and turned into steps that run with no
// checks at all, for the callers that run one program many times (the answer check at ten
// points, the simulation at every step).
//
//     FastProgram fast;
//     prepare_fast_program(fast, code.get(), code_length, first_free_slot, VALUE_SLOTS);
//     for (...) {
//         ... fill the variables' slots ...
//         const int slot = run_fast_program(fast, values.data()); // as evaluate_expression
//     }
//
// The postfix words stay the stored and compared form; the steps are derived from them for
// one first free slot and limit. A run gives exactly what evaluate_expression gives on the
// same words: the same result slot, the same value in every slot (each intermediate result
// is still written into its slot) and the same -1. A program that would fail (out of slots,
// a slot outside the table, a short stack, an unknown word) keeps the checked loop, so its
// -1 and its partial stores stay what they are.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace formula {

struct FastStep;
// Runs a step and, by a tail call, the steps after it; acc is the value the step before
// wrote last.
using FastStepFn = void (*)(const FastStep* step, double acc);

// A step performs one to four operations of the program. It writes their results into
// dst[0], dst[1], ... (the consecutive slots of the intermediate results), or a formula's
// value into its target *dst; it reads its other operands through in[] and calls library
// functions through fn[], at the places its kind fixes. The pointers point into the value
// table the program was last run over.
struct FastStep {
    FastStepFn run;  // this step
    FastStepFn then; // the step after it
    double* dst;
    const double* in[5];
    double (*fn[3])(double);
};

// The slots behind a step's pointers (-1: unused), to point them into another table.
struct FastStepSlots {
    int dst;
    int in[5];
};

struct FastProgram {
    std::vector<FastStep> steps;      // ends with the step that ends the run; empty: checked loop
    std::vector<FastStepSlots> slots; // one for each step
    const double* bound = nullptr;    // the table the steps point into
    int result = -1;                  // the slot a run returns
    // The checked loop's program and operand stack.
    std::vector<int16_t> code, stack;
    int first_free_slot = 0, limit = 0;
};

// Prepares code[0 .. code_length - 1] (which need not outlive the call) for runs with the
// given first free slot and limit. Returns true when the program runs in the unchecked form,
// false when it keeps the checked loop.
bool prepare_fast_program(FastProgram& program, const int16_t code[], int code_length,
                          int first_free_slot, int limit);

// What a prepared step computes, as a formula ("(z*f(x))": x, y, z, w slots, r the value
// the step before wrote last, f a library function), for the list of the steps programs run.
std::string fast_step_form(const FastStep& step);

// A run over another table than the last one: points the steps into values and runs them,
// or runs the checked loop.
int run_rebound_program(FastProgram& program, double values[]);

// What evaluate_expression(stack, code, code_length, values, first_free_slot, limit) returns
// and writes for the prepared program: the slot of the result, or -1.
inline int run_fast_program(FastProgram& program, double values[]) {
    if (values != program.bound) [[unlikely]]
        return run_rebound_program(program, values);
    const FastStep* first = program.steps.data();
    first->run(first, 0.0);
    return program.result;
}

} // namespace formula
