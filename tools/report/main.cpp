// tavro-report PATH...: the class's records summarised in the terminal, and as a CSV table
// and an HTML page when asked for.
#include "report.hpp"

#include <cstdio>
#include <getopt.h>
#include <string>
#include <vector>

namespace {

// Printed whole in three places: on standard output for --help, with status 0, and on standard
// error after a wrong option or when no path is given, both with status 2.
constexpr const char* USAGE =
    "usage: tavro-report [--csv FILE] [--html FILE] PATH...\n"
    "Summarises the session records of a class (tavro --record): each PATH a record file or\n"
    "a folder, in which (and in its folders) every file whose name ends in .jsonl is read.\n"
    "  --csv FILE    one row per student and problem, and per manipulator run: student,\n"
    "                user, host, session, date, problem, the statement's first words,\n"
    "                questions, right at the first attempt, attempts, hints, outcome,\n"
    "                seconds; variant, the catch measured (gap, bound), follows (yes/no)\n"
    "  --html FILE   one self-contained page: the class at a glance with bar charts (the\n"
    "                share of each question right at the first attempt, the time per\n"
    "                problem, the simulations' outcomes) and a table per student\n"
    "  --help        this text\n"
    "  --version     the program's version\n"
    "The summary, one line a student, goes to standard output. A record holds one event a\n"
    "line; a damaged line is skipped with a warning that names its file and line. A session\n"
    "runs from one start event to the next. A student is the name given to the program\n"
    "(--student, the settings, the page's name field), else user@host of the session; a\n"
    "record of an earlier version, which names neither, stands for the student of its file's\n"
    "name (ivanov.jsonl: ivanov). A problem's time is the time spent on its questions, each\n"
    "from being shown to its last answer; its outcome is answered, skipped (the hidden key),\n"
    "interrupted (Ctrl+C) or ended (the program ended in it). The files are written whole: a\n"
    "new file beside the old, renamed over it.\n"
    "Exit status: 0; 1 when a path could not be read or a file not written; 2 wrong options.\n";

// Failure is reported here and handed back as false, so main can go on to its next output and
// still end with status 1. The word in `what` serves the message alone.
bool write_output(const char* what, const std::string& path, const std::string& text) {
    std::string error;
    if (report::write_whole(path, text, error)) return true;
    std::fprintf(stderr, "tavro-report: cannot write the %s %s: %s\n", what, path.c_str(),
                 error.c_str());
    return false;
}

} // namespace

int main(int argc, char** argv) {
    std::string csv, html;
    // Numbering from 1000 keeps these codes clear of every character value, so none can equal the
    // '?' (63) that getopt_long returns for a bad option.
    enum { CSV = 1000, HTML, HELP, VERSION };
    // getopt_long finds the end of the table by its all-zero last entry, which must stay last when
    // options are added.
    const option options[] = {{"csv", required_argument, nullptr, CSV},
                              {"html", required_argument, nullptr, HTML},
                              {"help", no_argument, nullptr, HELP},
                              {"version", no_argument, nullptr, VERSION},
                              {nullptr, 0, nullptr, 0}};
    // The empty short-option string leaves long options only. getopt_long prints its own message
    // for an unknown option or a missing argument, and the default case then adds the usage. An
    // option given twice keeps its last value.
    for (int c; (c = getopt_long(argc, argv, "", options, nullptr)) != -1;) {
        switch (c) {
        case CSV:
            csv = optarg;
            break;
        case HTML:
            html = optarg;
            break;
        case HELP:
            std::fputs(USAGE, stdout);
            return 0;
        case VERSION:
            // The version is joined to the text as an adjacent literal, so TAVRO_VERSION must
            // expand to a string literal.
            std::puts("tavro-report " TAVRO_VERSION);
            return 0;
        default:
            std::fputs(USAGE, stderr);
            return 2;
        }
    }
    // After the loop optind is the index of the first argument that is not an option: with --csv
    // t.csv a.jsonl it is 3, and argc is 4.
    if (optind >= argc) {
        std::fputs("tavro-report: no record named\n", stderr);
        std::fputs(USAGE, stderr);
        return 2;
    }
    report::Report r;
    report::read_paths(std::vector<std::string>(argv + optind, argv + argc), r);
    // Warnings alone leave the exit status at 0; r.failed is what changes it.
    for (const std::string& w : r.warnings) std::fprintf(stderr, "tavro-report: %s\n", w.c_str());
    const std::vector<report::Student> students = report::group_students(r);
    std::fputs(report::terminal_summary(students).c_str(), stdout);
    bool written = true;
    if (!csv.empty()) written = write_output("table", csv, report::csv_table(students)) && written;
    // The call stands left of && so that the page is still attempted when the table failed; with
    // the operands swapped, a false `written` would skip it.
    if (!html.empty()) written = write_output("page", html, report::html_page(students)) && written;
    std::fflush(stdout);
    // A failed read does not stop the run: the summary and the files asked for are produced first,
    // and the status tells of it here.
    return r.failed || !written ? 1 : 0;
}
