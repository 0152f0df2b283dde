#include "problems/answer_record.hpp"

#include "machine/runtime.hpp"
#include "platform/host.hpp"
#include "platform/record.hpp"
#include "text/readable_text.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace problems {

namespace {

using platform::json_integer;
using platform::json_number;
using platform::json_text;

// By Verdict.
constexpr std::array<const char*, VERDICT_COUNT> VERDICT_NAMES = {"right", "wrong", "input error",
                                                                  "refused"};
// The names stand in enum order because record_answer indexes them by the verdict's value. A
// missing name would still compile and leave a null pointer, so a new verdict needs its name here
// as well as a larger count.
static_assert(static_cast<int>(Verdict::Refused) + 1 == VERDICT_COUNT, "a name per verdict");

// A random quantity's values: k / D + c for k = 0..10000.
constexpr double LARGEST_K = 10000;

// The problem being answered.
int problem_number = 0;
int question = 0; // from 0
double question_shown_at = 0;
std::string typed;

// What the problem's end tells of each question.
struct QuestionTally {
    int attempts = 0; // verdicts given
    bool first_right = false;
    int hints = 0;       // hint lines shown
    double seconds = 0;  // from its showing to its right answer or its skip (or to now)
    bool closed = false; // answered right or skipped
    bool skipped = false;
};
std::vector<QuestionTally> tallies;
bool problem_open = false; // a problem event without its problem_end yet

std::string readable(const char* marked_up) {
    return text::readable_text(marked_up ? marked_up : "");
}

// Whole milliseconds of the host's clock from one reading to another, in seconds.
double seconds_between(double from, double to) {
    return std::round((to - from) * 1000) / 1000;
}

// ... since the question was shown.
double seconds_since_shown() {
    return seconds_between(question_shown_at, platform::host().clock_seconds());
}

QuestionTally* current_tally() {
    return question >= 0 && static_cast<size_t>(question) < tallies.size()
               ? &tallies[static_cast<size_t>(question)]
               : nullptr;
}

// A statement's lines are justified by hand: a spacing code of this many pixels or more
// stands for the blank between two words, a narrower one spaces the letters of a word.
constexpr int WORD_GAP = 5;

// The line with every word gap as a blank, the letters' spacing dropped.
std::string with_word_gaps(const char* line) {
    std::string out;
    for (const char* c = line; *c != '\0'; ++c) {
        if (*c == '^' && c[1] >= '0' && c[1] <= '9') {
            int pixels = 0;
            while (c[1] >= '0' && c[1] <= '9') pixels = 10 * pixels + (*++c - '0');
            if (pixels >= WORD_GAP) out += ' ';
            continue;
        }
        out += *c;
    }
    return out;
}

// The statement's lines as one readable text: the word gaps as blanks, a word broken over
// two lines with a hyphen joined again, runs of blanks as one.
std::string readable_statement(const ProblemEntry& entry) {
    std::string joined;
    for (const char* line : shown_texts(entry.figure).statement) {
        std::string part = readable(with_word_gaps(line).c_str());
        // A level code at the end of a line opens an index with nothing in it.
        while (!part.empty() && (part.back() == '^' || part.back() == '_' || part.back() == ' '))
            part.pop_back();
        if (joined.size() >= 2 && joined.back() == '-' && joined[joined.size() - 2] != ' ')
            joined.pop_back(); // the word goes on
        else if (!joined.empty())
            joined += ' ';
        joined += part;
    }
    std::string out;
    for (const char c : joined) {
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out += c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// Per question the readable name of the quantity it asks for.
std::vector<std::string> asked_names(const QuestionSet& set) {
    std::vector<std::string> names;
    for (int q = 0; q < set.question_count; ++q) {
        const int slot = set.questions[static_cast<size_t>(q)].reference_slot;
        const char* name = slot >= 0 && static_cast<size_t>(slot) < set.names.size()
                               ? set.names[static_cast<size_t>(slot)]
                               : nullptr;
        std::string asked =
            name && std::string_view(name) != PLACEHOLDER_NAME ? readable(name) : "";
        // A quantity no later answer may name has no name of its own: the result line's
        // left side names it ("V_C = 0." gives "V_C").
        if (asked.empty()) {
            asked = readable(question_result(set.questions[static_cast<size_t>(q)]));
            asked = asked.substr(0, asked.find('='));
            while (!asked.empty() && asked.back() == ' ') asked.pop_back();
            asked.erase(0, asked.find_first_not_of(' '));
        }
        names.push_back(json_text(asked));
    }
    return names;
}

} // namespace

void record_problem(int number, const ProblemEntry& entry, const QuestionSet& set) {
    problem_number = number;
    tallies.assign(static_cast<size_t>(std::max<int>(set.question_count, 0)), QuestionTally{});
    question = -1;
    problem_open = true;
    if (!platform::record_enabled()) return;
    std::vector<platform::RecordField> given;
    for (int i = 0; i < set.random_count; ++i) {
        const RandomQuantity& r = set.random[static_cast<size_t>(i)];
        const char* name = set.names[static_cast<size_t>(r.slot)];
        if (!name || std::string_view(name) == PLACEHOLDER_NAME) continue;
        given.push_back(
            {readable(name), platform::json_list({json_number(r.offset),
                                                  json_number(LARGEST_K / r.divisor + r.offset)})});
    }
    std::vector<platform::RecordField> fields = {
        {"problem", json_integer(number)},
        {"set", json_text(entry.set->name)},
        {"type", json_integer(entry.type)},
    };
    if (entry.set->versioned)
        fields.push_back({"version", json_text(entry.version == LEFT_VERSION ? "left" : "right")});
    fields.push_back({"questions", json_integer(set.question_count)});
    fields.push_back({"given", platform::json_object(given)});
    fields.push_back({"statement", json_text(readable_statement(entry))});
    fields.push_back({"asked", platform::json_list(asked_names(set))});
    platform::record_event("problem", fields);
}

void record_question_shown(int q) {
    question = q;
    question_shown_at = platform::host().clock_seconds();
    // Without this, an answer recorded before any new text would carry the previous question's.
    typed.clear();
}

void record_typed(const char* text) {
    // The text is copied, so the caller may reuse its buffer; null becomes empty.
    typed = text ? text : "";
}

void record_answer(Verdict verdict, const std::string& message, const std::string& hint) {
    int attempt = 1;
    if (QuestionTally* t = current_tally()) {
        attempt = ++t->attempts;
        if (attempt == 1) t->first_right = verdict == Verdict::Right;
        if (!hint.empty()) ++t->hints;
        if (verdict == Verdict::Right) {
            t->closed = true;
            t->seconds = seconds_since_shown();
        }
    }
    if (!platform::record_enabled()) return;
    std::vector<platform::RecordField> fields = {
        {"problem", json_integer(problem_number)},
        {"question", json_integer(question + 1)},
        {"attempt", json_integer(attempt)},
        {"text", json_text(readable(typed.c_str()))},
        {"verdict", json_text(VERDICT_NAMES[static_cast<size_t>(verdict)])},
    };
    if (!message.empty()) fields.push_back({"message", json_text(readable(message.c_str()))});
    if (!hint.empty()) fields.push_back({"hint", json_text(readable(hint.c_str()))});
    fields.push_back({"seconds", json_number(seconds_since_shown())});
    platform::record_event("answer", fields);
}

void record_skip(int q) {
    if (QuestionTally* t = current_tally(); t && q == question) {
        t->closed = t->skipped = true;
        t->seconds = seconds_since_shown();
    }
    platform::record_event("skip", {{"problem", json_integer(problem_number)},
                                    {"question", json_integer(q + 1)},
                                    {"seconds", json_number(seconds_since_shown())}});
}

void record_problem_end(ProblemOutcome outcome, double now) {
    if (!problem_open) return;
    problem_open = false;
    static constexpr std::array<const char*, 4> OUTCOME_NAMES = {"answered", "skipped",
                                                                 "interrupted", "ended"};
    static_assert(static_cast<size_t>(ProblemOutcome::Ended) + 1 == OUTCOME_NAMES.size());
    // Left by the run itself: every question answered, or some of them skipped.
    if (outcome == ProblemOutcome::Answered)
        for (const QuestionTally& t : tallies)
            if (t.skipped || !t.closed) outcome = ProblemOutcome::Skipped;
    std::vector<std::string> questions;
    for (size_t i = 0; i < tallies.size(); ++i) {
        const QuestionTally& t = tallies[i];
        // The question on screen when the program ended counts to now.
        const bool open = static_cast<int>(i) == question && !t.closed;
        questions.push_back(platform::json_object({
            {"question", json_integer(static_cast<long long>(i) + 1)},
            {"attempts", json_integer(t.attempts)},
            {"first_right", platform::json_bool(t.first_right)},
            {"hints", json_integer(t.hints)},
            {"seconds", json_number(open ? seconds_between(question_shown_at, now) : t.seconds)},
        }));
    }
    platform::record_event("problem_end",
                           {{"problem", json_integer(problem_number)},
                            {"outcome", json_text(OUTCOME_NAMES[static_cast<size_t>(outcome)])},
                            {"questions", platform::json_list(questions)}});
}

void record_problem_end() {
    record_problem_end(ProblemOutcome::Answered, platform::host().clock_seconds());
}

void record_end_of_program(int exit_code) {
    // Ctrl-C's alarm and face take seconds of their own: the question's time ends at the key.
    const bool interrupted = exit_code == EMERGENCY_EXIT_CODE;
    const double now = platform::host().clock_seconds();
    record_problem_end(interrupted ? ProblemOutcome::Interrupted : ProblemOutcome::Ended,
                       interrupted ? std::min(now, platform::last_key_seconds()) : now);
}

} // namespace problems
