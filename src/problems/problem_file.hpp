// Textbook problems written by teachers: one TOML file per problem (its figure by name, the
// animation, the statement and the given data, the quantities drawn and derived, the
// questions with their reference formulas and result lines), read into the records the
// built-in problems use. A file with mistakes is reported as compilers report them, every
// mistake at once, and left out of the draw.
#pragma once

#include "problems/catalogue.hpp"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace problems {

// One mistake of a file: its line and column (from 1) and a plain message (UTF-8).
struct FileError {
    int line = 0;
    int column = 0;
    std::string message;
};

// The compiled derivations and references of a file: formulas in the program's own formula
// language, run in order over the value table.
struct FormulaStep;
struct FormulaSteps {
    std::vector<FormulaStep> steps;
    int temporaries = 0; // the values min and max give, held apart from the table
    FormulaSteps();
    ~FormulaSteps();
    FormulaSteps(FormulaSteps&&) noexcept;
    FormulaSteps& operator=(FormulaSteps&&) noexcept;
};
void run_formula_steps(const FormulaSteps& steps, formula::ValueTable& values);

// A problem read from a file. It is made once and never moved: its records point into it.
struct FileProblem {
    std::string name;              // the file's name without its folder
    std::deque<std::string> texts; // code page 866, held for the records' pointers
    std::vector<const char*> statement;
    std::vector<const char*> final_notes; // by variant
    std::string record_set;
    std::optional<FigureTexts> figure_texts;
    // The English texts of the page, when the file gives them ([en]).
    std::vector<const char*> statement_en;
    std::vector<const char*> final_notes_en;
    std::optional<FigureTexts> figure_texts_en;
    std::optional<FigureRecord> figure; // the drawing's parts with the file's texts
    QuestionSetRecord set_record{};
    QuestionSet set;
    FormulaSteps steps;
    std::optional<ProblemEntry> entry; // made last, when the file is right
    Figure base_figure = nullptr;      // the drawn mechanism
    int place = -1;                    // its place among the bound problems (bind_problem)

    FileProblem() = default;
    FileProblem(const FileProblem&) = delete;
    FileProblem& operator=(const FileProblem&) = delete;
    ~FileProblem(); // gives its place and its English texts back
    bool has_english() const { return figure_texts_en.has_value(); }
};

struct ReadResult {
    std::unique_ptr<FileProblem> problem; // none when the file has mistakes
    std::vector<FileError> errors;
};

// Reads a problem file's text.
ReadResult read_problem_file(std::string_view source, const std::string& name);

// The most problems bound at once: the built-in ones and the teachers'.
inline constexpr int MAX_PROBLEM_FILES = 100;
// Gives a problem read a place of its own, through which its set derives its quantities and
// its row builds its set (until the problem is gone); false when every place is taken.
bool bind_problem(FileProblem& problem);

// "FILE:LINE:COLUMN: message".
std::string error_line(const std::string& file, const FileError& e);

} // namespace problems
