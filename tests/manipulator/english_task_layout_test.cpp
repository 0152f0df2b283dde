// The manipulator task's, the individual assignment's and the data files' screens in English on
// both cards, every text looked at as it is drawn (on a plain area of its box or strip, clear
// of the screen's edges and of other texts, not cut off, not Cyrillic): the parameter form with
// the range form, the formula menu with its chooser, error, confirmation and the message when
// every formula is entered, the progress box, the animation with the catch box (links that
// follow the gripper and links that leave it) and the questions, the graph menu, the four
// graphs and the table, the variant's number, the save and load dialogs with each of their
// prompts, the assignment's form, its comparison and the final question.
#include "assignment/assignment.hpp"
#include "datafiles/variants.hpp"
#include "manipulator/catch_measure.hpp"
#include "manipulator/control_formulas.hpp"
#include "manipulator/params_form.hpp"
#include "manipulator/results.hpp"
#include "manipulator/simulation.hpp"
#include "manipulator/task.hpp"
#include "support/data_files.hpp"
#include "support/english_screens.hpp"
#include "support/problem_seeds.hpp"
#include "support/simulation_run.hpp"
#include "support/text_placement_check.hpp"
#include "text/heap_text.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

using namespace test_support;

namespace {

using Check = TextPlacementCheck;

// Shows the screens with Russian texts, then with English ones. Every fault of the English
// screens fails but one the Russian screens have too, with the same text in the same place
// (the symbols the two share, as the form's labels with their subscripts); every Cyrillic
// text fails. Each piece must be among the English texts drawn.
void expect_english_fits(const std::string& screens, const std::function<void(Check&)>& show,
                         const std::vector<std::string>& pieces) {
    std::set<std::string> russian;
    {
        Check check;
        show(check);
        on_key_wait = nullptr;
        for (const Check::Fault& f : check.faults)
            if (!f.placed.empty()) russian.insert(f.placed);
    }
    const EnglishScreens english;
    Check check;
    show(check);
    on_key_wait = nullptr;
    for (const std::string& piece : pieces)
        EXPECT_NE(check.drawn.find(piece), std::string::npos) << screens << ": " << piece;
    EXPECT_GT(check.texts, 0) << screens << ": no text was seen";
    for (const Check::Fault& f : check.faults)
        if (f.placed.empty() || russian.count(f.placed) == 0)
            ADD_FAILURE() << screens << ": " << f.what;
}

class EnglishTaskLayout : public ::testing::TestWithParam<bool> {};

} // namespace

TEST_P(EnglishTaskLayout, TheParameterAndRangeForms) {
    const bool herc = GetParam();
    expect_english_fits(
        "the parameter form",
        [herc](Check&) {
            start_task_screens(herc);
            type_keys("Enter \"x\" Enter BS \"9\" Enter BS \"1\" Enter " // r1: syntax, range, 1
                      "C-F10 Enter \"x\" Enter BS \"-1\" Enter Right Right Enter F10");
            ui::Panel form;
            manipulator::edit_manipulator_params(form);
            EXPECT_TRUE(keys_to_type.empty());
        },
        {"Link lengths:", "Initial angles of rotation of the links:",
         "Initial coordinates of the gripper M:", "Initial coordinates of the workpiece D:",
         "Initial velocity components of point D:", "Relative accu-",
         "Simulation time:", "x#<D#=(0)#>min#=^5=", "x#<D#=(0)#>max#=^5=", "^bE^dxit"});
}

TEST_P(EnglishTaskLayout, TheFormulaMenu) {
    const bool herc = GetParam();
    expect_english_fits(
        "the formula menu",
        [herc](Check&) {
            start_task_screens(herc);
            ASSERT_TRUE(
                fill_formula_slot(1, "#w#<1z#==(v#<Mx#=cos#f#<2#=+v#<My#=sin#f#<2#=)/2r#<1#="));
            ASSERT_TRUE(fill_formula_slot(2, "#w#<2z#==-#w#<1z#=r#<1#=/r#<2#="));
            ASSERT_TRUE(fill_formula_slot(3, "#w#<3z#==0"));
            type_keys("Down Enter Enter "                                 // correct formula 1
                      "End \"+\" Enter "                                  // a syntax error
                      "BS Enter \"y\" "                                   // corrected, confirmed
                      "Up Enter \"v\" Down \"Cx\" Up \"=0\" Enter \"y\" " // the fourth
                      "Enter Enter "                                      // all are entered
                      "Down Down Enter");
            ui::Panel menu;
            manipulator::edit_control_formulas(menu, control_program);
            EXPECT_TRUE(keys_to_type.empty());
        },
        {"formulas^10for^10computing", "the preceding formulas.", "^bE^Dnter the next formula",
         "^bC^Dorrect an earlier formula", "^bF^Dinish entering the formulas",
         "Choose the number of the formula to correct:", "Correct the formula:",
         "Enter the formula:", "You have entered all the formulas already!"});
}

TEST_P(EnglishTaskLayout, TheRunsResults) {
    const bool herc = GetParam();
    expect_english_fits(
        "the run's results",
        [herc](Check&) {
            start_demonstration(herc);
            manipulator::catch_box_enabled = true;
            manipulator::simulate_motion(manipulator::params, control_program);
            type_keys("\"x\" \"x\" \"y\" Enter \"x\" Enter \"x\" Enter \"x\" Enter \"x\" Enter "
                      "\"y\" \"x\"");
            manipulator::show_simulation_results();
            EXPECT_TRUE(keys_to_type.empty());
            // links that never move: they leave the gripper
            ASSERT_TRUE(
                start_variant(herc, 1, {"#w#<1z#==0", "#w#<2z#==0", "#w#<3z#==0", "v#<Cx#==0"}));
            manipulator::simulate_motion(manipulator::params, control_program);
            type_keys("\"x\" \"x\" \"n\" \"n\"");
            manipulator::show_simulation_results();
            manipulator::catch_box_enabled = false;
            EXPECT_TRUE(keys_to_type.empty());
        },
        {"Please wait a moment", "Press any key", "Largest deviation of point C",
         "The links follow the gripper.", "Link 3 leaves the gripper at t = ",
         "Do you want to plot the graphs?", "^bP^Dlot the graph of ^b#w#<1z#=(t)",
         "^bF^Dinish plotting the graphs", "Graph of ^Dv#<Cx#=(t).", "t, s", "v#<Cx#=, m/s",
         "Do you want to see the numerical results?", "Numerical results of the simulation."});
}

TEST_P(EnglishTaskLayout, TheFileDialogs) {
    const bool herc = GetParam();
    expect_english_fits(
        "the file dialogs",
        [herc](Check&) {
            start_task_screens(herc);
            ui::variant_name = text::dup_text("7");
            const InFreshFolder folder("english_dialogs");
            constexpr int Y = 244; // the dialogs' row below the sub-menu
            write_other_and_damaged_files();
            type_keys("\"y\" \"ivanov\" Enter \"y\" Enter"); // saved
            datafiles::offer_save(7, nullptr, Y);
            type_keys("\"y\" \"ivanov\" Enter \"y\" \"n\" Enter \"n\" Enter \"y\" \"y\" Enter");
            datafiles::offer_save(7, "07", Y); // saved over it after two answers
            std::string long_name;
            for (int i = 0; i < 251; ++i) long_name += static_cast<char>('a' + i % 26);
            type_keys("\"y\" \"" + long_name + "\" Enter \"y\" Enter");
            datafiles::offer_save(7, nullptr, Y);
            type_keys("\"n\" \"y\" \"missing\" Enter \"y\" "
                      "BS BS BS BS BS BS BS \"other\" Enter \"y\" "
                      "BS BS BS BS BS \"bad\" Enter \"y\" Enter");
            EXPECT_FALSE(datafiles::offer_load(Y));
            EXPECT_TRUE(keys_to_type.empty());
            ui::current_variant = 0;
            ui::variant_name.reset();
            type_keys("\"31\" Enter \"y\""); // the demonstration: nothing more is asked
            datafiles::enter_variant(Y);
            EXPECT_TRUE(keys_to_type.empty());
            ui::variant_name.reset();
        },
        {"Do you want to save your data?",
         "Enter the name of your file:", "Your data have been saved in the file named",
         "Do you want to save the data of variant 07?", "already exists. Overwrite",
         "Change the name of your file:", "Correct the name of your file:",
         "Are you solving this problem for the first time?", "Do you have a file with your data?",
         "if you have no file",
         "Cannot open the file. Correct its name:", "does not hold your data.",
         "Sorry, your data are damaged.", "Enter the number of your variant:"});
}

TEST_P(EnglishTaskLayout, TheAssignment) {
    const bool herc = GetParam();
    expect_english_fits(
        "the assignment",
        [herc](Check& check) {
            start_task_screens(herc);
            platform::seed_random(seed_for_problem(12));
            check.on = false;                                    // the textbook problem
            at_key_waits({{10, [&check] { check.on = true; }}}); // at its farewell
            type_keys("Enter Enter Enter Enter C-F7 Esc Esc Esc Enter Enter "
                      "F10 Enter \"n\" "                               // defaults, compared
                      "Home Right Enter \"6\" Enter F10 Enter Enter"); // group B 6, finished
            assignment::run_individual_assignment();
            EXPECT_TRUE(keys_to_type.empty());
        },
        {"Choose^9the", "Body groups:", "Angles:", "Angular velocity:", "Lengths of the rods:",
         "Radii:", "Dear colleague!",
         "Given data:", "Answers:", "Have you finished checking the assignment?"});
}

INSTANTIATE_TEST_SUITE_P(Cards, EnglishTaskLayout, ::testing::Values(false, true),
                         [](const auto& card) { return card.param ? "Hercules" : "Ega"; });
