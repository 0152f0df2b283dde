// Runs one text through the formula parser and, when it compiles, through the evaluator,
// and checks what every outcome must keep: the result codes, the program's words and
// length, the slots used, the reported name and the untouched parts of the tables. Used by
// the randomized test and by the libFuzzer target.
#pragma once

#include "formula/evaluator.hpp"
#include "formula/fast_evaluator.hpp"
#include "formula/parser.hpp"
#include "formula/tables.hpp"
#include "text/heap_text.hpp"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace test_support {

// The variables the texts are compiled against; the first ones have values.
inline formula::VariableTable fuzz_variables() {
    using formula::VARIABLE_DEFINED;
    return {
        {VARIABLE_DEFINED, "a"},
        {VARIABLE_DEFINED, "b"},
        {VARIABLE_DEFINED, "x"},
        {VARIABLE_DEFINED, "^o"},
        {VARIABLE_DEFINED, "#a"},
        {VARIABLE_DEFINED, "x#<1#="},
        {VARIABLE_DEFINED, "#p"},
        {VARIABLE_DEFINED, "r#<1#="},
        {VARIABLE_DEFINED, "#f#<2#="},
        {VARIABLE_DEFINED, "v#<Mx#="},
        {0, "y"},
        {0, "#b"},
        {0, "#w#<1z#="},
        {0, "v#<Cx#="},
    };
}
inline constexpr int FUZZ_VARIABLES = 14;

// The text as a C string literal: printable ASCII as it is, everything else as \x escapes.
inline std::string c_escaped(const char* text) {
    std::string out = "\"";
    bool after_hex = false;
    for (const char* p = text; *p; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        const bool hex_digit =
            (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (c < 0x20 || c >= 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
            after_hex = true;
            continue;
        }
        if (after_hex && hex_digit) out += "\"\""; // ends the escape before a hex digit
        if (c == '"' || c == '\\') out += '\\';
        out += static_cast<char>(c);
        after_hex = false;
    }
    return out + "\"";
}

// The same bits, or both not a number: the sign and payload of a NaN are the processor's
// choice (they follow the order in which the compiler hands the operands of a + b to the
// instruction) and no caller can tell one NaN from another.
inline bool same_value(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0 || (a != a && b != b);
}

// Runs code in the checked loop and in the fast form, each over its own copy of values
// (which must hold limit slots), and says what differs between the two runs: the result,
// any bit of any slot (see same_value). Empty when they agree. ran_fast (when given) receives
// whether the fast form ran unchecked, checked_result the checked loop's result.
inline std::string fast_form_differs(const int16_t code[], int code_length,
                                     const std::vector<double>& values, int first_free_slot,
                                     int limit, bool* ran_fast = nullptr,
                                     int* checked_result = nullptr) {
    // The copies and the stack keep their room from one call to the next: the tests call
    // this a million times.
    static thread_local std::vector<double> checked, fast;
    static thread_local std::vector<int16_t> stack;
    checked = values;
    fast = values;
    stack.assign(static_cast<size_t>(code_length > 0 ? code_length : 0) + 1, 0);
    const int checked_slot = formula::evaluate_expression(stack.data(), code, code_length,
                                                          checked.data(), first_free_slot, limit);
    if (checked_result) *checked_result = checked_slot;
    formula::FastProgram program;
    const bool unchecked =
        formula::prepare_fast_program(program, code, code_length, first_free_slot, limit);
    if (ran_fast) *ran_fast = unchecked;
    if (unchecked && checked_slot < 0) return "the fast form runs a program that fails";
    const int fast_slot = formula::run_fast_program(program, fast.data());
    if (fast_slot != checked_slot)
        return "slot " + std::to_string(fast_slot) + " instead of " + std::to_string(checked_slot);
    // Tables with the same bytes agree at once; only others are compared slot by slot.
    const auto same_tables = [&] {
        if (std::memcmp(fast.data(), checked.data(), values.size() * sizeof(double)) == 0)
            return values.size();
        for (size_t i = 0; i < values.size(); ++i)
            if (!same_value(fast[i], checked[i])) return i;
        return values.size();
    };
    if (const size_t i = same_tables(); i < values.size())
        return "slot " + std::to_string(i) + " differs: " + std::to_string(fast[i]) +
               " instead of " + std::to_string(checked[i]);
    // A second run over the values of the first gives the same again.
    if (formula::run_fast_program(program, fast.data()) !=
        formula::evaluate_expression(stack.data(), code, code_length, checked.data(),
                                     first_free_slot, limit))
        return "the second run differs";
    if (same_tables() < values.size()) return "the second run leaves other values";
    return {};
}

// The outcome counts of check_formula, indexed by result code.
struct CheckStats {
    int results[16] = {};
    int evaluated = 0;
    int evaluation_failed = 0;
};

inline bool is_documented_result(int rc) {
    switch (rc) {
    case formula::PARSE_OK:
    case formula::PARSE_SYNTAX:
    case formula::PARSE_NO_CLOSING:
    case formula::PARSE_UNDEFINED:
    case formula::PARSE_TOO_LONG:
    case formula::PARSE_TOO_MANY_CONSTANTS:
    case formula::PARSE_UNKNOWN_NAME:
    case formula::PARSE_ALREADY_DEFINED:
        return true;
    default:
        return false;
    }
}

inline bool reports_name(int rc) {
    return rc == formula::PARSE_UNDEFINED || rc == formula::PARSE_UNKNOWN_NAME ||
           rc == formula::PARSE_ALREADY_DEFINED;
}

// Compiles text with constants from first_free_slot on and runs the program. Every table
// has exactly the size the calls are told, on the heap, so that an address sanitizer sees
// any access past its end. Returns an empty string when all holds, otherwise what broke.
inline std::string check_formula(const char* text, int first_free_slot,
                                 CheckStats* stats = nullptr) {
    using namespace formula;
    VariableTable variables = fuzz_variables();
    std::vector<double> values(VALUE_SLOTS);
    for (size_t i = 0; i < values.size(); ++i) values[i] = 0.75 + 0.125 * static_cast<double>(i);
    const std::vector<double> values_before = values;

    text::HeapText error_name = text::dup_text("stale");
    CompiledCode code = std::make_unique<int16_t[]>(1); // both must be reset by the call
    int code_length = -7;
    int first_free = first_free_slot;
    const int rc =
        parse_expression({0, 0, 0, 0}, text, nullptr, variables.data(), FUZZ_VARIABLES - 1,
                         error_name, values.data(), first_free, VALUE_SLOTS, code, code_length);
    if (stats && rc >= 0 && rc < 16) ++stats->results[rc];
    const std::string where = " for " + c_escaped(text) + " from slot " +
                              std::to_string(first_free_slot) + ", result " + std::to_string(rc);
    if (!is_documented_result(rc)) return "undocumented result" + where;
    if (reports_name(rc) != (error_name != nullptr))
        return std::string(error_name ? "a name is reported" : "no name is reported") + where;
    if (error_name && error_name[0] == '\0') return "the reported name is empty" + where;

    // Slots below the first free one belong to the variables and the older constants.
    const auto kept_below = [&](int limit) {
        for (int i = 0; i < limit; ++i)
            if (std::memcmp(&values[static_cast<size_t>(i)], &values_before[static_cast<size_t>(i)],
                            sizeof(double)) != 0)
                return false;
        return true;
    };
    const VariableTable fresh = fuzz_variables();
    int flags_changed = 0;
    for (int i = 0; i < FUZZ_VARIABLES; ++i)
        if (variables[static_cast<size_t>(i)].flags != fresh[static_cast<size_t>(i)].flags)
            ++flags_changed;

    if (rc != PARSE_OK) {
        if (first_free != first_free_slot) return "first free slot moved on an error" + where;
        if (code) return "a program is left on an error" + where;
        if (code_length != 0) return "code length not 0 on an error" + where;
        if (flags_changed) return "variable flags changed on an error" + where;
        if (!kept_below(first_free_slot)) return "a slot below the constants changed" + where;
        return {};
    }

    if (!code) return "no program" + where;
    if (code_length < 1 || code_length > MAX_CODE_WORDS)
        return "code length " + std::to_string(code_length) + where;
    if (first_free < first_free_slot || first_free > VALUE_SLOTS)
        return "first free slot " + std::to_string(first_free) + where;
    for (int i = 0; i < code_length; ++i) {
        const int w = code[i];
        if (w >= first_free || w < OP_UP)
            return "word " + std::to_string(i) + " is " + std::to_string(w) + where;
    }
    const bool formula = code[code_length - 1] == OP_STORE;
    const int target = formula ? code[0] : -1;
    if (formula && (target < 0 || target >= FUZZ_VARIABLES)) return "the target slot" + where;
    if (flags_changed > (formula ? 1 : 0)) return "other variables became defined" + where;
    if (formula && !(variables[static_cast<size_t>(target)].flags & VARIABLE_DEFINED))
        return "the target is not defined after its formula" + where;
    if (!kept_below(first_free_slot)) return "a slot below the constants changed" + where;

    // The program must not rely on more than it was given: copy it to a block of its size.
    std::vector<int16_t> program(code.get(), code.get() + code_length);
    std::vector<int16_t> stack(VALUE_SLOTS);
    const std::vector<double> compiled = values;
    const int slot = evaluate_expression(stack.data(), program.data(), code_length, values.data(),
                                         first_free, VALUE_SLOTS);
    if (stats) ++(slot < 0 ? stats->evaluation_failed : stats->evaluated);
    if (slot < -1 || slot >= VALUE_SLOTS)
        return "evaluation gave slot " + std::to_string(slot) + where;
    if (const std::string d =
            fast_form_differs(program.data(), code_length, compiled, first_free, VALUE_SLOTS);
        !d.empty())
        return "fast form: " + d + where;
    for (int i = 0; i < first_free; ++i)
        if (i != target && std::memcmp(&values[static_cast<size_t>(i)],
                                       &compiled[static_cast<size_t>(i)], sizeof(double)) != 0)
            return "evaluation changed slot " + std::to_string(i) + where;
    return {};
}

} // namespace test_support
