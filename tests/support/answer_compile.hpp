// An answer compiled as the answer entry compiles it: over the variable table of the
// question, into the value table's free slots.
#pragma once

#include "formula/parser.hpp"
#include "problems/questions.hpp"
#include "text/heap_text.hpp"

namespace test_support {

// The parser's code for text; a success is left in answer, and the name the parser
// reports in error_name when one is asked for.
inline int compile_answer(const char* text, problems::CompiledAnswer& answer,
                          text::HeapText* error_name = nullptr) {
    using problems::question_variables;
    text::HeapText name;
    formula::CompiledCode code;
    int length = 0, first_free = static_cast<int>(question_variables.size());
    const int status = formula::parse_expression(
        {0, 0, 0, 0}, text, nullptr, question_variables.data(),
        static_cast<int>(question_variables.size()) - 1, name, problems::question_values().data(),
        first_free, formula::VALUE_SLOTS, code, length);
    if (status == 0) {
        answer.code = std::move(code);
        answer.length = length;
        answer.first_free_slot = first_free;
    }
    if (error_name) *error_name = std::move(name);
    return status;
}

// The answer the last successful compile left.
inline problems::CompiledAnswer compiled_answer;

// Compiles an answer as it stands over the variable table of the question into
// compiled_answer; returns the parser's code.
inline int compile(const char* text, text::HeapText* error_name = nullptr) {
    return compile_answer(text, compiled_answer, error_name);
}

} // namespace test_support
