// The events of a problem run in the session record: the problem put to the student, every
// answer with its verdict and attempt, the questions the hidden key let the student skip,
// and the problem's end with a tally per question. Nothing is written without --record.
#pragma once

#include "problems/catalogue.hpp"

#include <string>

namespace problems {

enum class Verdict { Right, Wrong, InputError, Refused };
inline constexpr int VERDICT_COUNT = 4;

// The problem's number (1..PROBLEM_COUNT), its set, type and version, and its given quantities with
// the ranges their values are drawn from at each trial.
void record_problem(int number, const ProblemEntry& entry, const QuestionSet& set);
// Question q (from 0) is shown: the seconds of its answers count from here.
void record_question_shown(int q);
// The text the formula entry gave back: the answer the next verdict is about.
void record_typed(const char* text);
// An answer's verdict; message: the input error's message (marked-up), hint: the hint line
// shown with it; empty ones are left out.
void record_answer(Verdict verdict, const std::string& message = {}, const std::string& hint = {});
// Question q (from 0) was skipped after the hidden key.
void record_skip(int q);

// How a problem was left: every question answered right, some skipped with the hidden key,
// the emergency exit (Ctrl-C), or the program ended otherwise (the window closed, a signal).
enum class ProblemOutcome { Answered, Skipped, Interrupted, Ended };
// The exit code of the emergency exit.
inline constexpr int EMERGENCY_EXIT_CODE = 5;
// The problem's end, once per problem event, with per question its attempts, whether the
// first was right, the hints shown and the seconds it took. Answered becomes Skipped when
// a question was skipped. Nothing when no problem is open. The question still open counts
// its time to now (the host's clock).
void record_problem_end(ProblemOutcome outcome, double now);
// ... left by the run itself, now.
void record_problem_end();
// For the end of the process: the problem open, if any, ends as interrupted (exit code 5)
// or ended.
void record_end_of_program(int exit_code);

} // namespace problems
