/*
 * Numbers the problems from 1: the built-in ones come first, then the files loaded from folders,
 * in the order they were loaded. Built-in problems are read once, on first use, and kept until the
 * program ends; loaded ones sit in a list that can be emptied. Lookups, the choice from the
 * command line and the random draw share this numbering, so a list of names or ranges has to be
 * chosen after the folders are loaded. Mistakes in a loaded file become message lines and leave
 * the file out, while a mistake in a built-in file aborts the program.
 */
#include "problems/problem_list.hpp"

#include "machine/runtime.hpp"
#include "platform/language.hpp"
#include "platform/notices.hpp"
#include "problems/builtin_problems.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace problems {

namespace {

std::vector<std::unique_ptr<FileProblem>> files_read;
// Holds problem numbers, not pointers, so it makes sense only while files_read keeps its order and
// size.
std::vector<int> chosen_problems; // empty: every problem

// The .toml files of the folders, in name order.
std::vector<std::filesystem::path> problem_paths(const std::vector<std::string>& folders) {
    std::vector<std::filesystem::path> paths;
    for (const std::string& folder : folders) {
        std::error_code error;
        // The error-code overload makes a missing folder count as no directory, so it is skipped
        // without an exception or a message.
        if (folder.empty() || !std::filesystem::is_directory(folder, error)) continue;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error))
            if (entry.path().extension() == ".toml" && entry.is_regular_file(error))
                paths.push_back(entry.path());
    }
    // Directory iteration comes in no set order, and problem numbers follow this list, so sorting
    // keeps them the same from run to run. Only file names are compared, which mixes the folders
    // together; files with equal names stay in the order of their folders.
    std::stable_sort(paths.begin(), paths.end(),
                     [](const auto& a, const auto& b) { return a.filename() < b.filename(); });
    return paths;
}

// Two null pointers count as equal, a null and a text do not, and strcmp is reached only with both
// present.
bool same_text(const char* a, const char* b) {
    return (!a && !b) || (a && b && std::strcmp(a, b) == 0);
}

// Of the final extra texts only those of the given variant are compared, so figures that differ
// for another variant still match.
bool same_texts(const FigureTexts& a, const FigureTexts& b, int variant) {
    if (a.statement.size() != b.statement.size()) return false;
    for (size_t i = 0; i < a.statement.size(); ++i)
        if (!same_text(a.statement[i], b.statement[i])) return false;
    return same_text(a.given_left, b.given_left) &&
           same_text(a.given_right_start, b.given_right_start) &&
           same_text(a.given_right_final, b.given_right_final) &&
           same_text(final_given_extra(a, variant), final_given_extra(b, variant));
}

} // namespace

// Needs an entry and a base figure already set in fp. The entry is rebuilt with shared figure and
// set pointers where they match, and its other fields are carried over.
void adopt_builtin_parts(FileProblem& fp) {
    constexpr std::array<QuestionSetId, 6> SETS = {QS_CRANK,      QS_SQUARE_A,     QS_SPOOL,
                                                   QS_SLIDER_ROD, QS_OFFSET_CRANK, QS_SQUARE_B};
    const ProblemEntry e = *fp.entry;
    Figure figure = e.figure;
    if (same_texts(e.figure->texts, fp.base_figure->texts, e.variant)) {
        // With equal texts the file's own figure record adds nothing, so the entry points to the
        // shared drawing. The English texts are passed by address and stay inside fp, which must
        // therefore outlive their use.
        figure = fp.base_figure;
        // The drawing's record shows the file's English texts (the first file's, where
        // several problems share the drawing and its texts).
        if (fp.figure_texts_en) set_english_texts(figure, e.variant, &*fp.figure_texts_en);
    }
    // Sets are matched by name but replaced by the known pointer, because builtin_question_set
    // compares pointers. A set with an unknown name stays as the file gave it.
    QuestionSetId set = e.set;
    for (QuestionSetId known : SETS)
        if (std::strcmp(known->name, e.set->name) == 0) set = known;
    fp.entry.emplace(ProblemEntry{figure, e.variant, e.frames, e.y_layout, e.key_box_y, e.delay_ms,
                                  e.pause_ms, e.notice, set, e.type, e.version});
}

namespace {

// The textbook's problems from their built-in files; a built-in file with a mistake stops
// the program at once (the tests read every one).
std::vector<std::unique_ptr<FileProblem>> read_builtin_problems() {
    std::vector<std::unique_ptr<FileProblem>> out;
    const auto files = builtin_problem_files();
    // The lookups index this list by problem number up to PROBLEM_COUNT, so a shorter list would
    // be read past its end.
    if (files.size() != static_cast<size_t>(PROBLEM_COUNT)) {
        std::fprintf(stderr, "tavro: %zu built-in problem files, not %d\n", files.size(),
                     PROBLEM_COUNT);
        std::abort();
    }
    for (size_t i = 0; i < files.size(); ++i) {
        ReadResult r = read_problem_file(files[i].text, files[i].name);
        if (!r.problem || !bind_problem(*r.problem)) {
            for (const FileError& e : r.errors)
                std::fprintf(stderr, "tavro: %s\n", error_line(files[i].name, e).c_str());
            std::abort();
        }
        adopt_builtin_parts(*r.problem);
        out.push_back(std::move(r.problem));
    }
    return out;
}

const std::vector<std::unique_ptr<FileProblem>>& builtin_problems() {
    // Initialised on the first call and reused afterwards. Code run during that reading must not
    // call this function again, since re-entering the initialisation of a static is undefined.
    static const std::vector<std::unique_ptr<FileProblem>> problems = read_builtin_problems();
    return problems;
}

// The largest file read as a problem.
constexpr std::uintmax_t MAX_FILE_BYTES = 256 * 1024;

} // namespace

bool read_text_file(const std::string& path, std::string& text) {
    std::error_code error;
    // The size is checked before opening, so a huge file is not loaded; exactly 262144 bytes still
    // pass. On failure the caller's text is left unchanged, and an empty file succeeds with empty
    // text.
    const auto size = std::filesystem::file_size(path, error);
    if (error || size > MAX_FILE_BYTES) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

int problem_total() {
    return PROBLEM_COUNT + static_cast<int>(files_read.size());
}

const ProblemEntry& builtin_problem(int p) {
    return *builtin_problems()[static_cast<size_t>(p - 1)]->entry;
}

// The version counts only for versioned sets; for the others the first entry with the same set and
// type answers. With no match the result is an empty QuestionSet.
QuestionSet builtin_question_set(QuestionSetId set, int type, Version version) {
    for (const auto& fp : builtin_problems()) {
        const ProblemEntry& e = *fp->entry;
        if (e.set == set && e.type == type && (!set->versioned || e.version == version))
            return fp->set;
    }
    return {};
}

const ProblemEntry& problem_entry(int p) {
    // The first loaded file has number PROBLEM_COUNT + 1 and index 0. The number is not checked
    // against problem_total, so callers must keep it in range.
    if (p > PROBLEM_COUNT) return *files_read[static_cast<size_t>(p - PROBLEM_COUNT - 1)]->entry;
    return builtin_problem(p);
}

namespace {

const FileProblem& problem_file(int p) {
    if (p > PROBLEM_COUNT) return *files_read[static_cast<size_t>(p - PROBLEM_COUNT - 1)];
    return *builtin_problems()[static_cast<size_t>(p - 1)];
}

} // namespace

bool problem_has_english(int p) {
    return problem_file(p).has_english();
}

std::string problem_file_name(int p) {
    return problem_file(p).name;
}

// Adds to the files already loaded instead of replacing them, so loading a folder twice numbers
// its problems twice unless forget_problem_files runs in between.
std::vector<std::string> load_problem_files(const std::vector<std::string>& folders) {
    std::vector<std::string> lines;
    std::vector<std::string> bad;
    for (const auto& path : problem_paths(folders)) {
        const std::string shown = path.string();
        std::string text;
        if (!read_text_file(shown, text)) {
            lines.push_back(shown + (platform::english() ? ":1:1: the file cannot be read"
                                                         : ":1:1: файл не читается"));
            bad.push_back(path.filename().string());
            continue;
        }
        // Checked before parsing, so a file beyond the limit is reported once for its number and
        // not for its contents.
        if (PROBLEM_COUNT + static_cast<int>(files_read.size()) >= MAX_PROBLEM_FILES) {
            lines.push_back(shown +
                            (platform::english() ? ":1:1: more problem files than "
                                                 : ":1:1: файлов задач больше ") +
                            std::to_string(MAX_PROBLEM_FILES - PROBLEM_COUNT));
            bad.push_back(path.filename().string());
            continue;
        }
        ReadResult r = read_problem_file(text, path.filename().string());
        // Without this call, teachers' files could fill the places first, and a built-in problem
        // that then failed to bind would abort the program.
        builtin_problems(); // the textbook's problems take their places first
        if (r.problem && !bind_problem(*r.problem)) {
            lines.push_back(shown +
                            (platform::english() ? ":1:1: more problem files than "
                                                 : ":1:1: файлов задач больше ") +
                            std::to_string(MAX_PROBLEM_FILES - PROBLEM_COUNT));
            bad.push_back(path.filename().string());
            continue;
        }
        for (const FileError& e : r.errors) lines.push_back(error_line(shown, e));
        if (r.problem)
            files_read.push_back(std::move(r.problem));
        else
            bad.push_back(path.filename().string());
    }
    for (const std::string& line : lines) std::fprintf(stderr, "%s\n", line.c_str());
    // The full lines go to stderr and to the caller; the title notice names just the files, joined
    // by commas.
    if (!bad.empty()) {
        std::string names;
        for (const std::string& b : bad) names += (names.empty() ? "" : ", ") + b;
        platform::post_title_notice((platform::english()
                                         ? "TAVRO: problem files with mistakes left out: "
                                         : "TAVRO: задачи с ошибками оставлены в стороне: ") +
                                    names);
    }
    return lines;
}

// Both lists go together: a chosen number left behind could point past the end of files_read.
// References from problem_entry to loaded problems are invalid afterwards.
void forget_problem_files() {
    files_read.clear();
    chosen_problems.clear();
}

// Returns an empty string on success and a message otherwise. The earlier choice is replaced only
// at the end, so a bad list leaves it as it was.
std::string choose_problems(const std::string& list) {
    std::vector<int> picked;
    std::stringstream items(list);
    std::string item;
    const int total = problem_total();
    auto number = [](const std::string& s, int& n) {
        // Six digits at most keep std::stoi within int. Signs and inner spaces are refused, so "3
        // - 5" is not read as a range.
        if (s.empty() || s.size() > 6 || !std::all_of(s.begin(), s.end(), ::isdigit)) return false;
        n = std::stoi(s);
        return true;
    };
    while (std::getline(items, item, ',')) {
        item.erase(0, item.find_first_not_of(' '));
        item.erase(item.find_last_not_of(' ') + 1);
        int a = 0, b = 0;
        const size_t dash = item.find('-');
        // Numbers are tried before names: "7" means problem 7, and a file called 7.toml has to be
        // written with its extension.
        if (number(item, a)) {
            b = a;
        } else if (dash != std::string::npos && number(item.substr(0, dash), a) &&
                   number(item.substr(dash + 1), b)) {
            if (b < a) return "--problems-only: a range that runs backwards: " + item;
        } else {
            std::string name = item;
            if (name.size() < 5 || name.compare(name.size() - 5, 5, ".toml") != 0) name += ".toml";
            for (size_t i = 0; i < files_read.size() && !a; ++i)
                if (files_read[i]->name == name) a = b = PROBLEM_COUNT + 1 + static_cast<int>(i);
            if (!a) return "--problems-only: no problem file " + item;
        }
        if (a < 1 || b > total)
            return "--problems-only: no problem " + item + " (there are " + std::to_string(total) +
                   ")";
        // Overlaps are dropped here: "3,1-4" picks 3, then 1, 2 and 4, and the sort below gives 1,
        // 2, 3, 4.
        for (int p = a; p <= b; ++p)
            if (std::find(picked.begin(), picked.end(), p) == picked.end()) picked.push_back(p);
    }
    if (picked.empty()) return "--problems-only needs a list of problems";
    std::sort(picked.begin(), picked.end());
    chosen_problems = std::move(picked);
    return {};
}

int draw_problem() {
    // Adding 1 turns an index from zero into a problem number; the chosen list below already holds
    // numbers, so nothing is added there.
    if (chosen_problems.empty()) return 1 + uniform_index(platform::random_next(), problem_total());
    return chosen_problems[static_cast<size_t>(
        uniform_index(platform::random_next(), static_cast<int>(chosen_problems.size())))];
}

// Parses without binding or storing: each result is dropped after its errors are copied, so no
// place is used and the numbering does not change.
std::vector<std::string> check_problem_files(const std::vector<std::string>& paths) {
    std::vector<std::string> lines;
    for (const std::string& path : paths) {
        std::string text;
        if (!read_text_file(path, text)) {
            lines.push_back(path + (platform::english() ? ":1:1: the file cannot be read"
                                                        : ":1:1: файл не читается"));
            continue;
        }
        const std::string name = std::filesystem::path(path).filename().string();
        for (const FileError& e : read_problem_file(text, name).errors)
            lines.push_back(error_line(path, e));
    }
    return lines;
}

} // namespace problems
