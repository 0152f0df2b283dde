// The problems of the draw: the catalogue's, then the problem files read at the start (the
// data folder's problems/ and the folders given), each file's number its place after the
// catalogue in name order; and the teacher's choice of the problems drawn.
#pragma once

#include "problems/problem_file.hpp"

#include <string>
#include <vector>

namespace problems {

// The catalogue's problems and the files read, 1..problem_total().
int problem_total();
const ProblemEntry& problem_entry(int p);

// Whether problem p has English texts (every textbook problem has them; a file may not),
// and the name of its file.
bool problem_has_english(int p);
std::string problem_file_name(int p);

// Reads every .toml file of the folders (a missing folder is skipped): the good ones join
// the draw, each bad one is left out with its errors on standard error and a notice in
// the window's title. Returns the errors' lines.
std::vector<std::string> load_problem_files(const std::vector<std::string>& folders);
// Forgets the files read and the choice (for tests).
void forget_problem_files();

// The draw takes only the problems listed: numbers, ranges "N-M" and file names, separated
// by commas. An error text when an entry names no problem (the choice is then unchanged).
std::string choose_problems(const std::string& list);
// A problem drawn from the chosen ones (all when none were chosen) with the program's
// generator.
int draw_problem();

// Every error of the files, as "FILE:LINE:COLUMN: message" lines (FILE as named); empty
// when all are right. The problems themselves are not kept.
std::vector<std::string> check_problem_files(const std::vector<std::string>& files);

// A textbook problem's row from its file: the drawing's own record where the file's texts
// are the drawing's, and the textbook's set of the name the file records.
void adopt_builtin_parts(FileProblem& problem);

// The set of a textbook question set for a type and a version, from the built-in file of
// the first problem that asks it so (an empty set when none does).
QuestionSet builtin_question_set(QuestionSetId set, int type, Version version);

// Reads one file as the program does: its text, or an error line.
bool read_text_file(const std::string& path, std::string& text);

} // namespace problems
