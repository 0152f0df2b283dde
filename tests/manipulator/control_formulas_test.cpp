// The formula menu driven by keys: entries refused with their messages, "no" to the
// confirmation, corrections, the chooser, the finish, and the joined program evaluated.
#include "manipulator/control_formulas.hpp"
#include "text/heap_text.hpp"

#include "formula/evaluator.hpp"
#include "formula/parse_messages.hpp"
#include "support/task_screens.hpp"
#include "text/strings.hpp"

#include <gtest/gtest.h>

using namespace manipulator;
using namespace test_support;
using namespace text::literals;

namespace {

// The task variables' slots of the three links' angular speeds and of V_C.
constexpr int VARIABLE_OMEGA1 = 10, VARIABLE_OMEGA2 = 11, VARIABLE_OMEGA3 = 12, VARIABLE_V_C = 13;

// Fixture for the formula menu on the EGA screens. The formulas, the joined program, the
// variables' flags and the value table are globals shared with the menu code, so SetUp starts the
// task screens anew before each test.
class ControlFormulas : public ::testing::Test {
  protected:
    void SetUp() override { start_task_screens(false); }
    // Queues the keys first and then runs the menu until it returns, so a script has to lead all
    // the way out of the menu, normally through the finish item. Keys left over mean that the menu
    // ended earlier than the script assumed.
    void run(const std::string& keys) {
        type_keys(keys);
        edit_control_formulas(menu, control_program);
        EXPECT_TRUE(keys_to_type.empty()) << keys;
    }
    // Tells whether a formula may read the variable at this moment. The menu sets and clears this
    // flag as formulas are accepted, corrected or emptied.
    static bool defined(int slot) {
        return task::task_variables[static_cast<size_t>(slot)].flags & formula::VARIABLE_DEFINED;
    }
    // Formulas are numbered from 1, as on the screen, while the array counts from 0.
    static const ControlFormula& slot(int s) {
        return control_formulas[static_cast<size_t>(s - 1)];
    }
    static std::string text_of(int s) { return slot(s).text.get(); }
    // Fills the four slots without typing, each result getting its own slot's number as value, so
    // a value seen later tells which formula produced it. The function is void because the ASSERT
    // macros return from it, and a failure ends only this helper, not the calling test.
    static void fill_all() {
        ASSERT_TRUE(fill_formula_slot(1, "#w#<1z#==1"));
        ASSERT_TRUE(fill_formula_slot(2, "#w#<2z#==2"));
        ASSERT_TRUE(fill_formula_slot(3, "#w#<3z#==3"));
        ASSERT_TRUE(fill_formula_slot(4, "v#<Cx#==4"));
    }
    // Runs the joined program once, over the form's r1 .. phi3 in their slots as a run puts
    // them; the value of a variable afterwards.
    static void evaluate() {
        // Needs a finish that succeeded before it, since only then is there a joined program to
        // run.
        ASSERT_TRUE(control_program.built);
        // Writes the form's parameters but leaves the result slots 10 to 13 and v_Mx in slot 8 as
        // the test set them.
        put_param_slots(params, task::task_values);
        int16_t stack[formula::VALUE_SLOTS];
        // A negative result is a failure. Intermediate results go into the value slots from
        // first_free_slot up, behind the joined constants.
        ASSERT_GE(formula::evaluate_expression(
                      stack, control_program.code.data(),
                      static_cast<int>(control_program.code.size()), task::task_values.data(),
                      control_program.first_free_slot, formula::VALUE_SLOTS),
                  0);
    }
    // A member rather than a local of run(), so that callbacks registered before the run can read
    // the menu's lines while it is waiting for a key.
    ui::Panel menu;
};

// "t = 1 + 1 + ... + 1" of n ones, or of n times r1.
std::string long_sum(const char* target, const char* term, int n) {
    // The first term is placed here and the loop adds the other n - 1, so n terms cost n - 1
    // additions: three ones give "=1+1+1" with two.
    std::string s = std::string(target) + "=" + term;
    for (int i = 1; i < n; ++i) s += std::string("+") + term;
    return s;
}

} // namespace

TEST_F(ControlFormulas, RefusedEntriesWithTheirMessages) {
    struct Case {
        const char* typed;
        const char* message; // as the trace has it
    };
    const std::vector<Case> cases = {
        // a result of a later formula is read
        {"#w#<1z#==#w#<2z#=", "Еще не определено значение переменной \"#w#<2z#=\""},
        {"r#<1#==1", "Попытка переопределить переменную \"r#<1#=\""},
        {"1+2", "Формула должна иметь вид : < переменная > = < выражение >"},
        {"#w#<1z#==q", "Неизвестная переменная : \"q\""},
        {"#w#<1z#==(1", "Закрывающая скобка не обнаружена в ожидаемом месте"},
        {"#w#<1z#==1+", "Синтаксическая ошибка в формуле"},
    };
    for (const Case& c : cases) {
        // Slot 1 keeps a refused text and would offer it to the next case, so each case starts
        // from fresh screens.
        start_task_screens(false);
        DrawnTexts drawn;
        // Enter opens the entry and the second Enter submits it. The refusal brings up the
        // correction prompt, Esc gives up, and two Downs reach the finish item.
        run(std::string("Enter \"") + c.typed + "\" Enter Esc Down Down Enter");
        EXPECT_EQ(drawn.count(c.message), 1) << c.typed;
        EXPECT_EQ(drawn.count("Введите формулу^2:"), 1) << c.typed;
        EXPECT_EQ(drawn.count("Исправьте формулу^2:"), 1) << c.typed;
        EXPECT_TRUE(slot(1).empty);
        EXPECT_EQ(text_of(1), c.typed); // kept for the next entry
        EXPECT_FALSE(defined(VARIABLE_OMEGA1));
        // Finishing with an empty slot is allowed but aborts the task.
        EXPECT_TRUE(ui::task_aborted);
    }
}

TEST_F(ControlFormulas, NoToTheConfirmationKeepsTheTextForCorrection) {
    DrawnTexts drawn;
    run("Enter \"#w#<1z#==1\" Enter \"n\" Esc Down Down Enter");
    EXPECT_EQ(drawn.count("Вы уверены^3?"), 1);
    EXPECT_EQ(drawn.count("Исправьте формулу^2:"), 1);
    EXPECT_TRUE(slot(1).empty);
    EXPECT_FALSE(defined(VARIABLE_OMEGA1));
    EXPECT_EQ(text_of(1), "#w#<1z#==1");
}

TEST_F(ControlFormulas, AcceptedFormulaOnItsLine) {
    std::string line;
    // One wait per key: Enter is 1, the 12 characters of the formula are 2 to 13, Enter is 14, "y"
    // is 15, so 16 comes after the acceptance has redrawn the line.
    at_key_waits({{16, [&] { line = menu.items[5].text.get(); }}}); // the wait for Down
    run("Enter \"#w#<1z#==2.5\" Enter \"y\" Down Down Enter");
    EXPECT_EQ(line, "^b1. ^D#w#<1z#==2.5");
    EXPECT_FALSE(slot(1).empty);
    EXPECT_TRUE(defined(VARIABLE_OMEGA1));
    // The 14 variables take slots 0 to 13 and the single constant 2.5 takes slot 14, which makes
    // 15.
    EXPECT_EQ(slot(1).value_count, 15);
    EXPECT_EQ(slot(1).constants, std::vector<double>{2.5});
    EXPECT_TRUE(ui::task_aborted); // three slots are still empty
    EXPECT_FALSE(control_program.built);
}

TEST_F(ControlFormulas, NextFormulaStartsFromTheSlotsText) {
    control_formulas[0].text = text::dup_text("#w#<1z#==");
    DrawnTexts drawn;
    run("Enter \"7\" Enter \"y\" Down Down Enter");
    EXPECT_EQ(drawn.count("Исправьте формулу^2:"), 1); // a stored text: the correction prompt
    EXPECT_EQ(drawn.count("Введите формулу^2:"), 0);
    EXPECT_EQ(text_of(1), "#w#<1z#==7");
}

TEST_F(ControlFormulas, CorrectingSlot2WhileSlots3And4AreFilled) {
    fill_all();
    // Both start as true, so the false expected below also proves that the callback ran.
    bool omega3_during = true, v_c_during = true;
    std::string line3, line4;
    // Wait 5 is the "+" typed into the correction of slot 2, wait 10 the last Enter on the finish
    // item. Between them the results of the later slots must go from undefined back to defined.
    at_key_waits({{5,
                   [&] {
                       omega3_during = defined(VARIABLE_OMEGA3);
                       v_c_during = defined(VARIABLE_V_C);
                   }},
                  {10, [&] {
                       line3 = menu.items[7].text.get();
                       line4 = menu.items[8].text.get();
                   }}});
    run("Down Enter Right Enter \"+5\" Enter \"y\" Down Enter");
    EXPECT_FALSE(omega3_during);
    EXPECT_FALSE(v_c_during);
    EXPECT_TRUE(defined(VARIABLE_OMEGA3));
    EXPECT_TRUE(defined(VARIABLE_V_C));
    EXPECT_EQ(line3, "^b3. ^D#w#<3z#==3");
    EXPECT_EQ(line4, "^b4. ^Dv#<Cx#==4");
    EXPECT_EQ(text_of(2), "#w#<2z#==2+5");
    EXPECT_FALSE(ui::task_aborted);
    evaluate();
    EXPECT_EQ(task::task_values[VARIABLE_OMEGA2], 7.0);
}

TEST_F(ControlFormulas, LaterResultIsUndefinedDuringACorrection) {
    fill_all();
    DrawnTexts drawn;
    // The stored text of slot 2 becomes "#w#<2z#==2+#w#<3z#=". It is refused although slot 3 is
    // filled, because a formula may read only results of earlier slots.
    run("Down Enter Right Enter \"+#w#<3z#=\" Enter Esc Down Enter");
    EXPECT_EQ(drawn.count("Еще не определено значение переменной \"#w#<3z#=\""), 1);
    EXPECT_TRUE(slot(2).empty);
    EXPECT_TRUE(ui::task_aborted);
}

TEST_F(ControlFormulas, EscInACorrectionThenFinishAborts) {
    fill_all();
    std::string line1;
    at_key_waits({{5, [&] { line1 = menu.items[5].text.get(); }}});
    run("Down Enter Enter Esc Down Enter");
    EXPECT_EQ(line1, "^b1. ^D"); // emptied when the number was chosen
    EXPECT_TRUE(slot(1).empty);
    EXPECT_FALSE(defined(VARIABLE_OMEGA1));
    EXPECT_TRUE(ui::task_aborted);
    EXPECT_FALSE(control_program.built);
}

TEST_F(ControlFormulas, Slot1RetargetedToTheVariableOfSlot3) {
    fill_all();
    // Typing extends the stored text, so the backspaces clear the line first.
    run("Down Enter Enter BS BS BS BS BS BS BS \"#w#<3z#==7\" Enter \"y\" Down Enter");
    EXPECT_EQ(text_of(1), "#w#<3z#==7");
    EXPECT_FALSE(defined(VARIABLE_OMEGA1)); // assigned by no formula now
    EXPECT_TRUE(defined(VARIABLE_OMEGA3));
    EXPECT_FALSE(ui::task_aborted);
    // A marker value: it survives the evaluation only if no formula of the program writes to
    // omega1.
    task::task_values[VARIABLE_OMEGA1] = -100;
    evaluate();
    EXPECT_EQ(task::task_values[VARIABLE_OMEGA3], 3.0); // slot 3 assigns it after slot 1
    EXPECT_EQ(task::task_values[VARIABLE_OMEGA1], -100.0);
    // The code of a formula begins with the slot it assigns, so the first number shows the new
    // target of slot 1.
    EXPECT_EQ(control_program.code[0], VARIABLE_OMEGA3);
}

TEST_F(ControlFormulas, ChooserGoesRoundAndKeepsEsc) {
    fill_all();
    // Left from 1 is 4; Esc in the chooser gives the highlight back; Up stays
    run("Down Enter Left Esc Up Enter Esc Down Enter");
    // Slot 4 being emptied while slot 1 is not shows that the Enter after Esc and Up still picked
    // 4.
    EXPECT_TRUE(slot(4).empty);
    EXPECT_FALSE(slot(1).empty);
    EXPECT_TRUE(ui::task_aborted);
}

TEST_F(ControlFormulas, ConstantsMoveBehindThoseOfEarlierFormulas) {
    ASSERT_TRUE(fill_formula_slot(1, "#w#<1z#==1+2")); // constants 14, 15
    ASSERT_TRUE(fill_formula_slot(2, "#w#<2z#==5"));   // its own 14
    ASSERT_TRUE(fill_formula_slot(3, "#w#<3z#==#w#<1z#="));
    ASSERT_TRUE(fill_formula_slot(4, "v#<Cx#==3#w#<2z#=")); // its own 14
    run("Down Down Enter");
    // Each formula is its target slot, the operands and negative operation codes in postfix order,
    // and -1 at the end. Constants shift by the number of those before them: slot 14 of formula 2
    // moves by 2 to 16, that of formula 4 by 3 to 17. Variables such as 10 and 11 keep their
    // numbers.
    const std::vector<int16_t> expected = {10, 14, 15, -2, -1, 11, 16, -1,
                                           12, 10, -1, 13, 17, 11, -4, -1};
    EXPECT_EQ(control_program.code, expected);
    // 14 variables and 4 constants occupy slots 0 to 17.
    EXPECT_EQ(control_program.first_free_slot, 18);
    EXPECT_EQ(task::task_values[14], 1.0);
    EXPECT_EQ(task::task_values[15], 2.0);
    EXPECT_EQ(task::task_values[16], 5.0);
    EXPECT_EQ(task::task_values[17], 3.0);
}

TEST_F(ControlFormulas, AllFullMessage) {
    fill_all();
    DrawnTexts drawn;
    run("Enter F1 End Enter Enter \"x\" Down Down Enter");
    EXPECT_EQ(drawn.count("Вы же все формулы уже ввели^2!  Выберите другой пункт меню"), 1);
    EXPECT_TRUE(control_program.built);
}

// Each formula after the first reads results of earlier ones, and products are written without a
// sign, as in 2v_Mx or omega1 omega2.
TEST_F(ControlFormulas, FourTypedFormulasJoinedAndEvaluated) {
    run("Enter \"#w#<1z#==2v#<Mx#=+1\" Enter \"y\" "
        "Enter \"#w#<2z#==#w#<1z#=/r#<2#=-3\" Enter \"y\" "
        "Enter \"#w#<3z#==sin#f#<3#=+0.5#w#<2z#=\" Enter \"y\" "
        "Enter \"v#<Cx#==#w#<1z#=#w#<2z#=-#w#<3z#=r#<3#=\" Enter \"y\" "
        "Down Down Enter");
    EXPECT_FALSE(ui::task_aborted);
    task::task_values[8] = 0.4; // v_Mx; r2 0.847, phi3 2.87, r3 0.457 by default
    evaluate();
    // w1 = 2 * 0.4 + 1; w2 = 1.8 / 0.847 - 3; w3 = sin 2.87 + w2 / 2 = 0.268266 + w2 / 2;
    // vC = w1 w2 - w3 * 0.457
    EXPECT_DOUBLE_EQ(task::task_values[VARIABLE_OMEGA1], 1.8);
    EXPECT_NEAR(task::task_values[VARIABLE_OMEGA2], -0.8748524203069659, 1e-12);
    EXPECT_NEAR(task::task_values[VARIABLE_OMEGA3], -0.16916015922386501, 1e-12);
    EXPECT_NEAR(task::task_values[VARIABLE_V_C], -1.4974281637872324, 1e-12);
}

// Each formula fits by itself, as the fills below assert; the limits are reached by the sum of the
// four, which is judged when the finish joins them.
TEST_F(ControlFormulas, FinishRefusesWhatTheValueTableCannotHold) {
    struct Case {
        const char* term;
        int terms[4];
        const char* message; // empty: built
    };
    // A repeated 1 takes a new constant slot every time, whereas r1 is a variable and costs only
    // the additions. With r1, 88+88+88+89 = 353 terms in four formulas make 349 additions, and one
    // term more makes the 350 that are refused.
    const std::vector<Case> cases = {
        // 4 x 90 constants after the 14 variables: 374 slots
        {"1", {90, 90, 90, 90}, "Слишком много констант в формуле"},
        // 351 constants are too many, 350 fit but leave no slot for a result
        {"1", {88, 88, 88, 87}, "Слишком много констант в формуле"},
        {"1", {88, 88, 87, 87}, "Слишком длинное выражение в правой части формулы"},
        // 4 x 119 additions need more than the 350 slots above the variables
        {"r#<1#=", {120, 120, 120, 120}, "Слишком длинное выражение в правой части формулы"},
        // 349 additions: the last store still finds slot 363
        {"r#<1#=", {88, 88, 88, 89}, ""},
        {"r#<1#=", {88, 88, 89, 89}, "Слишком длинное выражение в правой части формулы"},
    };
    const char* targets[4] = {"#w#<1z#=", "#w#<2z#=", "#w#<3z#=", "v#<Cx#="};
    for (const Case& c : cases) {
        start_task_screens(false);
        for (int s = 1; s <= 4; ++s)
            ASSERT_TRUE(
                fill_formula_slot(s, long_sum(targets[s - 1], c.term, c.terms[s - 1]).c_str()));
        DrawnTexts drawn;
        if (*c.message) {
            // refused until a key; the menu goes on: abandon a correction and finish
            run("Down Down Enter \"x\" Up Enter Enter Esc Down Enter");
            EXPECT_EQ(drawn.count(c.message), 1) << c.terms[3];
            EXPECT_FALSE(control_program.built);
            EXPECT_TRUE(ui::task_aborted);
        } else {
            run("Down Down Enter");
            EXPECT_TRUE(control_program.built);
            evaluate();
            // The fourth formula of the case that is built has 89 terms, each r1.
            EXPECT_NEAR(task::task_values[VARIABLE_V_C], 89 * params.r1, 1e-9);
        }
    }
}

// The second argument is the name put into the message, so it is null for the codes whose text
// names no variable.
TEST(FormulaMessages, TheFormulasNouns) {
    using formula::FORMULA_NOUN;
    using formula::parse_error_text;
    EXPECT_EQ(parse_error_text(1, nullptr, FORMULA_NOUN),
              std::string("Синтаксическая ошибка в формуле"_cp));
    EXPECT_EQ(parse_error_text(9, nullptr, FORMULA_NOUN),
              std::string("Слишком длинное выражение в правой части формулы"_cp));
    EXPECT_EQ(parse_error_text(10, nullptr, FORMULA_NOUN),
              std::string("Слишком много констант в формуле"_cp));
    EXPECT_EQ(parse_error_text(5, "u", FORMULA_NOUN),
              std::string("Еще не определено значение переменной \"u\""_cp));
    EXPECT_EQ(parse_error_text(13, nullptr, FORMULA_NOUN), "...");
    EXPECT_EQ(parse_error_text(4, nullptr, FORMULA_NOUN), "");
}
