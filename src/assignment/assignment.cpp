#include "assignment/assignment.hpp"

#include "assignment/assignment_data.hpp"
#include "assignment/assignment_form.hpp"
#include "assignment/comparison.hpp"
#include "assignment/solver.hpp"
#include "machine/graphics.hpp"
#include "platform/record.hpp"
#include "problems/problem_run.hpp"
#include "text/catalogue.hpp"
#include "text/markup.hpp"
#include "text/strings.hpp"
#include "ui/keyboard.hpp"
#include "ui/popups.hpp"
#include "ui/settings.hpp"

namespace assignment {

using namespace text::literals;

namespace {

constexpr const char* FINISHED_QUESTION = "Закончили ли Вы работу по проверке задания^2?"_cp;

// The question across the top of the comparison screen: yes when the checking is over.
bool checking_finished() {
    const char* const question = text::tr(FINISHED_QUESTION);
    const int cx = ui::display.centre_x, v = text::text_width(question);
    const int x1 = cx - v / 2 - 20;
    ui::SavedArea slot;
    ui::open_popup({x1, 40, ui::display.max_x - x1, 75}, {cx - v / 2, 48}, question,
                   ui::MESSAGE_STYLE, slot);
    const bool yes = ui::ask_yes_no();
    ui::close_popup(ui::clamp_to_screen({x1, 40, ui::display.max_x - x1, 75}).x1, 40, slot);
    return yes;
}

// The session record: the data as entered and the answers the comparison shows.
void record_assignment() {
    if (!platform::record_enabled()) return;
    using platform::json_number;
    const AssignmentData& d = data;
    const AssignmentAnswers answers =
        compute_assignment(d.group_a, d.group_b, d.alpha, d.beta, d.omega1, d.L1, d.L2, d.R1, d.r2);
    const std::string entered = platform::json_object({
        {"A", platform::json_integer(d.a)},
        {"B", platform::json_integer(d.b)},
        {"alpha", json_number(d.alpha)},
        {"beta", json_number(d.beta)},
        {"omega1", json_number(d.omega1)},
        {"L1", json_number(d.L1)},
        {"R1", json_number(d.R1)},
        {"L2", json_number(d.L2)},
        {"r2", json_number(d.r2)},
    });
    platform::record_event(
        "assignment", {{"data", entered},
                       {"answers", platform::json_object({{"omega2", json_number(answers.omega2)},
                                                          {"v_D", json_number(answers.v_D)}})}});
}

} // namespace

// A textbook problem first; then the student's data, kept from round to round, and the
// answers beside them until the student has finished checking.
void run_individual_assignment() {
    bgi::cleardevice();
    problems::run_textbook_problem();
    reset_assignment_data();
    for (;;) {
        ui::Panel form;
        edit_assignment_data(form);
        show_comparison();
        record_assignment();
        ui::wait_key();
        if (checking_finished()) break;
    }
}

} // namespace assignment
