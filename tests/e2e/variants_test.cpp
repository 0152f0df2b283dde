// The student's own variant through the whole program, headless: the choice of the number,
// the data file saved at the end of work, loaded in a later run and saved over, and the
// offer to save a variant when another one is chosen.
#include "support/data_files.hpp"
#include "support/problem_seeds.hpp"
#include "support/run_program.hpp"
#include "support/trace_lines.hpp"
#include "support/variant_keys.hpp"

#include <gtest/gtest.h>
#include <string>

using namespace test_support;

namespace {

// The 160-byte file of variant 7 with the defaults but r1.
std::vector<uint8_t> empty_slots_file(double r1) {
    FileSpec spec;
    spec.values = default_values();
    spec.values[0] = r1;
    return build_file(spec);
}

} // namespace

TEST(OwnVariant, RefusedNumbersAndTheDemonstration) {
    const std::string keys = std::string(TO_OWN_VARIANT) +
                             "\"0\" Enter \"32\" Enter \"-3\" Enter \"abc\" Enter "
                             "\"99999999999999999999\" Enter \"31\" Enter \"y\"\n"
                             "C-C"; // whatever the demonstration asks first
    const auto r = run_program(fresh_dir("variant31"), seed_args(), keys);
    EXPECT_EQ(r.exit_code, 5) << r.err;
    EXPECT_EQ(count_texts(r, "Вы уверены^3?"), 1); // only 31 was asked to be confirmed
    int labels = 0;
    for (const TracedText& t : traced_texts(r)) labels += t.text == "Вариант 31" && t.y == 62;
    EXPECT_EQ(labels, 1);
    EXPECT_EQ(count_texts(r, "Вы впервые решаете эту задачу^3?"), 0);
    EXPECT_EQ(count_texts(r, "Уважаемый коллега^3!"), 0); // no problem's greeting
    EXPECT_EQ(count_texts(r, "Размеры звеньев"), 0);      // no parameter form
}

TEST(OwnVariant, FirstTimeSavedAtTheEndOfWork) {
    const std::string keys =
        std::string(TO_OWN_VARIANT) + "\"7\" Enter \"y\" \"y\"\n" + SKIPPED_PROBLEM +
        "Enter \"1.2\" Enter F10\n" // r1 on the parameter form
        + FORMULAS_LEFT_EMPTY + "Right Enter Esc \"y\" \"ivanov.txt\" Enter \"y\" Enter\n" +
        END_OF_WORK;
    const auto r = run_program(fresh_dir("variant7_first"), seed_args(), keys);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(count_texts(r, "Вариант 7"), 1);
    EXPECT_EQ(count_texts(r, "Успехов Вам!"), 1);
    EXPECT_EQ(count_texts(r, "#_1.200#_"), 1);
    EXPECT_EQ(count_texts(r, "Хотите ли Вы сохранить свои данные^3?"), 1);
    EXPECT_EQ(count_texts(r, "Ваши данные сохранены в файле с именем ^b\"ivanov.dat\"^D."), 1);
    EXPECT_EQ(file_bytes(r.dir / "ivanov.dat"), empty_slots_file(1.2));
    EXPECT_FALSE(std::filesystem::exists(r.dir / "ivanov.txt"));
}

TEST(OwnVariant, LoadedInALaterRunAndSavedOver) {
    const auto dir = fresh_dir("variant7_again");
    write_bytes(dir / "ivanov.dat", empty_slots_file(1.2));
    const std::string keys =
        std::string(TO_OWN_VARIANT) + "\"07\" Enter \"y\" \"n\" \"y\" \"ivanov\" Enter \"y\"\n" +
        SKIPPED_PROBLEM + "snap loaded.png Enter \"1.3\" Enter F10\n" + FORMULAS_LEFT_EMPTY +
        "Enter \"7\" Enter \"y\"\n" // the same variant: nothing is asked
        "F10\n" +
        FORMULAS_LEFT_EMPTY +
        "Right Enter \"y\" \"ivanov\" Enter \"y\"\n" // the file exists
        "\"n\" Enter \"y\"\n"                        // kept; the same name again
        "\"y\" Enter\n" +                            // replaced
        END_OF_WORK;
    const auto r = run_program(dir, seed_args(), keys);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(count_texts(r, "Вариант 07"), 1);
    EXPECT_EQ(count_texts(r, "Вариант 7"), 1);
    EXPECT_EQ(count_texts(r, "Вы впервые решаете эту задачу^3?"), 1); // not for the same variant
    EXPECT_EQ(count_texts(r, "Успехов Вам!"), 1);
    EXPECT_EQ(count_texts(r, "#_1.200#_"), 1); // the loaded value on the form
    EXPECT_EQ(count_texts(r, "#_1.300#_"), 2); // kept for the same variant
    EXPECT_EQ(count_texts(r, "Файл с именем ^b\"ivanov.dat\"^D уже существует. Стереть его^3?"), 2);
    EXPECT_EQ(count_texts(r, "Измените имя Вашего файла^2:"), 1);
    EXPECT_EQ(file_bytes(r.dir / "ivanov.dat"), empty_slots_file(1.3));
}

TEST(OwnVariant, AnotherVariantOffersToSaveTheOneBefore) {
    std::string formulas;
    for (const char* target : {"F3 \"w\" Down \"1z\" Up", "F3 \"w\" Down \"2z\" Up",
                               "F3 \"w\" Down \"3z\" Up", "\"v\" Down \"Cx\" Up"})
        formulas += std::string("Enter ") + target + " \"=0\" Enter \"y\"\n";
    const std::string keys = std::string(TO_OWN_VARIANT) + "\"7\" Enter \"y\" \"y\"\n" +
                             SKIPPED_PROBLEM + "F10\n" + formulas +
                             "Down Down Enter\n"   // finished: the simulation and the results
                             "\"x\" \"n\" \"n\"\n" // the animation, no graphs, no table
                             "Enter \"8\" Enter \"y\" \"n\"\n"
                             "C-C"; // at the question of the new variant
    const auto r = run_program(fresh_dir("variant7_to_8"), seed_args(), keys);
    EXPECT_EQ(r.exit_code, 5) << r.err;
    EXPECT_EQ(count_texts(r, "^b4. ^Dv#<Cx#==0"), 1); // the fourth formula accepted
    EXPECT_EQ(count_texts(r, "Хотите ли Вы сохранить данные варианта 7^3?"), 1);
    EXPECT_EQ(count_texts(r, "Вы впервые решаете эту задачу^3?"), 2);
    EXPECT_EQ(count_texts(r, "Вариант 8"), 1);
}

TEST(OwnVariant, TheSameVariantAgainOpensTheRangeOfDAtTheCoordinate) {
    // variant 5, a range from -1 to 0 around the varied coordinate of D (its default -0.748
    // or -0.5), the task left; variant 5 again: the range form shows the coordinate at both
    // ends, not the range before
    const std::string keys = std::string(TO_OWN_VARIANT) + "\"5\" Enter \"y\" \"y\"\n" +
                             SKIPPED_PROBLEM +
                             "C-F10 Enter \"-1\" Enter Right Enter \"0\" Enter Right Enter\n"
                             "F10\n" +
                             FORMULAS_LEFT_EMPTY + "Enter \"5\" Enter \"y\"\n" +
                             "C-F10 snap range_again.png\n"
                             "C-C";
    const auto r = run_program(fresh_dir("variant5_range"), seed_args(), keys);
    EXPECT_EQ(r.exit_code, 5) << r.err;
    EXPECT_EQ(count_texts(r, "Вы впервые решаете эту задачу^3?"), 1); // not for the same variant
    const std::vector<TracedText> texts = traced_texts(r);
    std::vector<size_t> labels; // where the variant's label was drawn
    for (size_t i = 0; i < texts.size(); ++i)
        if (texts[i].text == "Вариант 5") labels.push_back(i);
    ASSERT_EQ(labels.size(), 2u);
    // the first form: the range as typed
    EXPECT_EQ(count_texts(r, "#_-1.00000#_"), 1);
    EXPECT_EQ(count_texts(r, "#_0.00000#_"), 1);
    // the second: both ends at the coordinate (the range form's values stand in its row,
    // below the parameter form)
    int range_row = -1;
    for (const TracedText& t : texts)
        if (t.text.find("#>нижн#=") != std::string::npos) range_row = t.y;
    ASSERT_GT(range_row, 0);
    std::vector<std::string> ends;
    for (size_t i = labels[1]; i < texts.size(); ++i)
        if (texts[i].y == range_row && texts[i].text.rfind("#_", 0) == 0)
            ends.push_back(texts[i].text);
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[0], ends[1]);
    EXPECT_TRUE(ends[0] == "#_-0.74800#_" || ends[0] == "#_-0.50000#_") << ends[0];
}
