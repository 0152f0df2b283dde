// libFuzzer target: the input is a session record, read by tavro-report's reading and
// written as its summary, table and page. Every line is an event or warned with its own
// line's number; the table has a row for each problem and run read; no text of the record
// reaches the page as markup; a problem's figures stay within their question's count.
// How to run it: scripts/fuzz.sh report SECONDS.
#include "report.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void broken(const char* rule, std::string_view input) {
    std::fprintf(stderr, "report_fuzzer: %s\ninput: %.*s\n", rule, static_cast<int>(input.size()),
                 input.data());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    report::Report r;
    report::read_record("f.jsonl", input, r);

    const long lines = static_cast<long>(std::count(input.begin(), input.end(), '\n')) + 1;
    for (const std::string& w : r.warnings) {
        if (w.rfind("f.jsonl:", 0) != 0) broken("a warning that names no file", input);
        const long line = std::strtol(w.c_str() + 8, nullptr, 10);
        if (line < 1 || line > lines) broken("a warning's line outside the record", input);
    }
    size_t rows = 0;
    for (const report::Session& s : r.sessions) {
        rows += s.problems.size() + s.runs.size();
        for (const report::ProblemResult& p : s.problems) {
            if (p.questions.size() > 64) broken("more than 64 questions", input);
            if (report::right_first(p) > static_cast<int>(p.questions.size()))
                broken("more questions right than asked", input);
            if (!p.closed) broken("a problem left open", input);
        }
    }
    const auto students = report::group_students(r);
    size_t grouped = 0;
    for (const report::Student& st : students)
        for (const report::Session* s : st.sessions) grouped += s->problems.size() + s->runs.size();
    if (grouped != rows) broken("work lost in the grouping", input);

    const std::string csv = report::csv_table(students);
    if (static_cast<size_t>(std::count(csv.begin(), csv.end(), '\n')) <
        rows + 1) // a quoted cell may hold line feeds of its own
        broken("a row missing from the table", input);
    const std::string page = report::html_page(students);
    if (page.find("<script") != std::string::npos || page.find("<img") != std::string::npos)
        broken("a record's text as markup in the page", input);
    report::terminal_summary(students);
    return 0;
}
