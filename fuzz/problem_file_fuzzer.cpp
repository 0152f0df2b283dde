// libFuzzer target: the input is a problem file, read by the program's own reader. Every
// input must keep these rules: a file gives a problem or errors, never both and never
// neither; every error has a line and a column from 1 and a message; the same text read
// again gives the same errors; a problem's records hold together (its figure, statement and
// given data, one to five questions whose answers lie in the set's slots, a place of its
// own for each drawn quantity) and its derivations run over a draw at either end of every
// range. A broken rule prints the input and aborts. How to run it:
// scripts/fuzz.sh problem_file SECONDS.
#include "problems/problem_file.hpp"
#include "support/test_text.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void broken(const char* rule, std::string_view file) {
    std::fprintf(stderr, "problem_file_fuzzer: %s\nfile (%zu bytes):\n%.*s\n", rule, file.size(),
                 static_cast<int>(file.size()), file.data());
    std::abort();
}

bool started = false;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!started) { // the texts are measured with the font
        test_support::start_test_text(false);
        started = true;
    }
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    problems::ReadResult r = problems::read_problem_file(file, "fuzz.toml");
    if (r.problem && !r.errors.empty()) broken("a problem with errors", file);
    if (!r.problem && r.errors.empty()) broken("neither a problem nor an error", file);
    for (const problems::FileError& e : r.errors)
        if (e.line < 1 || e.column < 1 || e.message.empty())
            broken("an error without its place or message", file);
    const problems::ReadResult again = problems::read_problem_file(file, "fuzz.toml");
    if (again.errors.size() != r.errors.size()) broken("a second reading differs", file);
    for (size_t i = 0; i < r.errors.size(); ++i)
        if (problems::error_line("f", again.errors[i]) != problems::error_line("f", r.errors[i]))
            broken("a second reading differs", file);
    if (!r.problem) return 0;

    const problems::FileProblem& p = *r.problem;
    const problems::QuestionSet& s = p.set;
    if (!p.entry->figure || p.entry->figure->texts.statement.empty() ||
        !p.entry->figure->texts.given_left)
        broken("a problem without its figure or texts", file);
    if (s.question_count < 1 || s.question_count > problems::MAX_QUESTIONS)
        broken("a question count out of range", file);
    for (int q = 0; q < s.question_count; ++q) {
        const problems::Question& question = s.questions[static_cast<size_t>(q)];
        if (!question.text || !question.result || question.reference_slot < 2 ||
            question.reference_slot >= s.variable_count)
            broken("a question without its text, result or slot", file);
    }
    if (s.random_count < 1) broken("a problem without given quantities", file);
    uint32_t drawn = 0; // each drawn quantity in a place of its own in the set's table
    for (int i = 0; i < s.random_count; ++i) {
        const int slot = s.random[static_cast<size_t>(i)].slot;
        if (slot < 2 || slot >= s.variable_count || ((drawn >> slot) & 1u))
            broken("a given quantity out of its place", file);
        drawn |= 1u << slot;
    }
    // Bound, it derives through its place; gone, it gives the place back.
    if (!problems::bind_problem(*r.problem) || !s.derive) broken("a problem without a place", file);
    formula::ValueTable v{};
    for (const int k : {0, 10000}) {
        for (int i = 0; i < s.random_count; ++i) {
            const problems::RandomQuantity& q = s.random[static_cast<size_t>(i)];
            v[static_cast<size_t>(q.slot)] = k / q.divisor + q.offset;
        }
        s.derive(v);
    }
    return 0;
}
