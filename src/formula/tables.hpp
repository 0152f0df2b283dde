// The numeric state the parser and the evaluator work on: the names the student may
// type, the values they and the constants of a compiled text occupy, and the postfix
// programs.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace formula {

inline constexpr int VALUE_SLOTS = 364;
inline constexpr int MAX_CODE_WORDS = 364;

inline constexpr uint8_t VARIABLE_DEFINED = 0x01; // has a value: may be read, not assigned

struct VariableEntry {
    uint8_t flags = 0;
    std::string name; // internal form, code page 866: "u", "#a", "^o", "V#<A#=", "#w#<1z#="
};
using VariableTable = std::vector<VariableEntry>;

using ValueTable = std::array<double, VALUE_SLOTS>;

// Postfix words: an operand (>= 0) is a slot; an operation is negative.
using CompiledCode = std::unique_ptr<int16_t[]>;

// ORDER OP: the evaluator relies on this order. Binary operations are -2 to -5 and are
// indexed by OP_ADD - op; every word from OP_NEG down takes one operand and is indexed by
// OP_NEG - op. Keep the codes as they are: data files store programs of these words.
enum Op : int16_t {
    OP_STORE = -1, // values[target] := values[top]: end of a formula (two operands)
    OP_ADD = -2,   // values[next] := s + t
    OP_SUB = -3,   // values[next] := s - t
    OP_MUL = -4,   // values[next] := s * t (written or implicit)
    OP_DIV = -5,   // values[next] := s / t, and 0 when s is exactly 0
    OP_NEG = -6,   // values[next] := -t; from here down one operand each
    OP_ABS = -7,
    OP_SQRT = -8,
    OP_EXP = -9,
    OP_SIN = -10,
    OP_COS = -11,
    OP_TG = -12,
    OP_SH = -13,
    OP_CH = -14,
    OP_TH = -15,
    OP_LN = -16,
    OP_LG = -17,
    OP_ARCSIN = -18,
    OP_ARCCOS = -19,
    OP_ARCTG = -20,
    OP_UP = -21,
};

} // namespace formula
