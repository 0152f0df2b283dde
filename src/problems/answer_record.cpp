/*
 * Turns the progress of a problem into events of the session record. File-level variables carry
 * the problem number, the current question, the time it was shown and the last typed text from one
 * call to the next. The order therefore matters: record_problem first, record_question_shown for
 * each question, then record_typed before the record_answer that reports on it.
 */
#include "problems/answer_record.hpp"

#include "platform/host.hpp"
#include "platform/record.hpp"
#include "text/readable_text.hpp"

#include <array>
#include <cmath>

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

std::string readable(const char* marked_up) {
    return text::readable_text(marked_up ? marked_up : "");
}

// Whole milliseconds of the host's clock since the question was shown, in seconds.
double seconds_since_shown() {
    // Scaling by 1000 around the rounding keeps three decimals: 1.23456 becomes 1234.56, then
    // 1235, then 1.235.
    return std::round((platform::host().clock_seconds() - question_shown_at) * 1000) / 1000;
}

} // namespace

void record_problem(int number, const ProblemEntry& entry, const QuestionSet& set) {
    // Stored ahead of the early return, so the number is current whether or not recording is on.
    problem_number = number;
    if (!platform::record_enabled()) return;
    std::vector<platform::RecordField> given;
    for (int i = 0; i < set.random_count; ++i) {
        const RandomQuantity& r = set.random[static_cast<size_t>(i)];
        const char* name = set.names[static_cast<size_t>(r.slot)];
        // A quantity without a real name is left out, since the record identifies given values by
        // name.
        if (!name || std::string_view(name) == PLACEHOLDER_NAME) continue;
        // The pair holds the values at k = 0 and k = 10000: divisor 100 and offset 5 give 5 and
        // 105.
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

// Neither the typed text nor the start time is reset here, so the seconds of a second try at the
// same question include the first.
void record_answer(Verdict verdict, const std::string& message, const std::string& hint) {
    if (!platform::record_enabled()) return;
    std::vector<platform::RecordField> fields = {
        {"problem", json_integer(problem_number)},
        {"question", json_integer(question + 1)},
        {"text", json_text(readable(typed.c_str()))},
        {"verdict", json_text(VERDICT_NAMES[static_cast<size_t>(verdict)])},
    };
    if (!message.empty()) fields.push_back({"message", json_text(readable(message.c_str()))});
    if (!hint.empty()) fields.push_back({"hint", json_text(readable(hint.c_str()))});
    fields.push_back({"seconds", json_number(seconds_since_shown())});
    platform::record_event("answer", fields);
}

// The question comes from the argument, but the seconds count from the last record_question_shown.
void record_skip(int q) {
    platform::record_event("skip", {{"problem", json_integer(problem_number)},
                                    {"question", json_integer(q + 1)},
                                    {"seconds", json_number(seconds_since_shown())}});
}

} // namespace problems
