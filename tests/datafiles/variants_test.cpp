// The variant dialog and the save and load dialogs in the program's own process, on both
// cards: what each asks and shows, the files they leave, and pictures for review.
#include "datafiles/variants.hpp"
#include "text/heap_text.hpp"

#include "datafiles/data_file.hpp"
#include "platform/cp866.hpp"
#include "platform/files.hpp"
#include "support/data_files.hpp"
#include "support/english_screens.hpp"
#include "support/problem_seeds.hpp"
#include "support/task_screens.hpp"
#include "support/test_video.hpp"
#include "text/markup.hpp"
#include "text/strings.hpp"
#include "ui/panels.hpp"

#include <gtest/gtest.h>
#include <optional>

using namespace test_support;
using namespace text::literals;

namespace {

// Drives the save, load and variant-entry dialogs with scripted keys, then checks the texts drawn,
// the files left in a fresh folder and the task state. A test first queues pictures or checks by
// key wait, then hands them over together with the keys, and only then calls the dialog, which
// uses up the keys as it asks. An empty key queue afterwards shows that the dialog asked for as
// many keys as were scripted. The fixture starts from variant 7, so tests that need another state
// change it before the dialog opens.
constexpr int Y = 244; // the dialogs' row below the sub-menu

// Keys of the problem run chosen by seed_for_problem(12): greeting, page, animation,
// notice; the hidden key, then Esc for each of the three questions; the closing box and
// the farewell.
constexpr const char* SKIPPED_PROBLEM = "Enter Enter Enter Enter C-F7 Esc Esc Esc Enter Enter ";

class VariantDialogs : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        start_task_screens(GetParam()); // variant 7, defaults, empty slots
        ui::variant_name = text::dup_text("7");
        drawn.emplace();
    }
    void TearDown() override {
        drawn.reset();
        ui::variant_name.reset();
    }
    int count(const std::string& piece) { return drawn->count(piece); }
    std::string name(const char* what) const {
        return std::string("variant_") + what + (GetParam() ? "_hercules.png" : "_ega.png");
    }
    void snap_at(int wait, const char* what) {
        snaps.push_back({wait, [this, what] { review_picture(name(what)); }});
    }
    void run(const std::string& keys) {
        at_key_waits(snaps);
        type_keys(keys);
    }
    std::vector<std::pair<int, std::function<void()>>> snaps;
    InFreshFolder folder{"variants"};
    std::optional<DrawnTexts> drawn;
};

TEST_P(VariantDialogs, SaveIgnoresEscAtTheQuestionAndNamesTheFile) {
    snap_at(1, "save_question");
    snap_at(3, "save_name");
    snap_at(14, "save_confirm");
    snap_at(15, "save_done");
    run("Esc \"y\" \"ivanov.txt\" Enter \"y\" Enter");
    datafiles::offer_save(7, nullptr, Y);
    EXPECT_TRUE(keys_to_type.empty());
    EXPECT_TRUE(ui::esc_means_no);
    // The typed extension is replaced: "ivanov.txt" ends up as ivanov.dat.
    EXPECT_EQ(file_bytes("ivanov.dat").size(), 160u);
    EXPECT_EQ(count("Хотите ли Вы сохранить свои данные^3?"), 1);
    EXPECT_EQ(count("Введите имя Вашего файла^2:"), 1);
    EXPECT_EQ(count("Ваши данные сохранены в файле с именем ^b\"ivanov.dat\"^D. Нажмите^5^b Enter"),
              1);
}

TEST_P(VariantDialogs, SaveQuestionNamesTheVariant) {
    snap_at(1, "save_named_question");
    run("\"n\"");
    // A name instead of nullptr changes the question from "your data" to the data of that variant,
    // spelt as given, so the zero of "07" stays.
    datafiles::offer_save(7, "07", Y);
    EXPECT_TRUE(keys_to_type.empty());
    EXPECT_EQ(count("Хотите ли Вы сохранить данные варианта 07^3?"), 1);
    EXPECT_EQ(count("Введите имя Вашего файла"), 0);
    EXPECT_TRUE(std::filesystem::is_empty(folder.dir()));
}

TEST_P(VariantDialogs, OverwriteIsAskedAndNoKeepsTheFile) {
    write_bytes("ivanov.dat", {1, 2, 3});
    snaps.push_back({10, [] { // asked before anything is deleted
                         EXPECT_EQ(file_bytes("ivanov.dat"), (std::vector<uint8_t>{1, 2, 3}));
                     }});
    snap_at(10, "save_overwrite");
    snap_at(11, "save_change_name");
    snap_at(13, "save_correct_name");
    run("\"y\" \"ivanov\" Enter \"y\" " // the file exists: the question
        "\"n\" "                        // keep it: "change the name"
        "Enter \"n\" "                  // no: "correct the name"
        "Enter \"n\" "                  // no again: the prompt stays
        "Enter \"y\" \"y\" Enter");     // replace it
    datafiles::offer_save(7, nullptr, Y);
    EXPECT_TRUE(keys_to_type.empty());
    EXPECT_EQ(file_bytes("ivanov.dat").size(), 160u);
    // Asked at wait 10, answered no, and again at wait 17, answered yes. The "correct the name"
    // prompt is drawn once although the name is refused twice in between.
    EXPECT_EQ(count("Файл с именем ^b\"ivanov.dat\"^D уже существует. Стереть его^3?"), 2);
    EXPECT_EQ(count("Измените имя Вашего файла^2:"), 1);
    EXPECT_EQ(count("Исправьте имя Вашего файла^2:"), 1);
}

TEST_P(VariantDialogs, NoNameAndAFolderCannotBeOpenedAndStarLeaves) {
    std::filesystem::create_directory("box.dat");
    snap_at(4, "save_cannot_open");
    run("\"y\" Enter \"y\" "                     // no name
        "\"../x\" Enter \"y\" "                  // outside the folder
        "BS BS BS BS \"box\" Enter \"y\" \"y\" " // replace a folder
        "BS BS BS \"*\" Enter \"y\"");           // leave without saving
    datafiles::offer_save(7, nullptr, Y);
    EXPECT_TRUE(keys_to_type.empty());
    // The name is the fault in all three, and the prompt says how to leave.
    EXPECT_EQ(count("Такое имя файла недопустимо. Исправьте его,\\nили ^b*^D (^1Esc^1): не "
                    "сохранять^2:"),
              3);
    EXPECT_EQ(count("Не могу открыть файл. Исправьте его имя^2:"), 0);
    EXPECT_EQ(count("Ваши данные сохранены"), 0);
    EXPECT_TRUE(std::filesystem::is_directory("box.dat"));
    EXPECT_FALSE(std::filesystem::exists("../x.dat"));
}

// A disk that runs full while the file is written: the prompt says so, nothing of the
// file or its temporary twin is left, and Esc in the name field leaves the dialog.
TEST_P(VariantDialogs, AFullDiskIsToldAndEscLeaves) {
    snaps.push_back({10, [this] { // at the Esc: the failed write is behind
                         platform::fail_writes_after(-1);
                         review_picture(name("save_disk_full"));
                     }});
    run("\"y\" \"ivanov\" Enter \"y\" "     // written while the disk is full
        "Esc");                             // leaves without the confirmation
    platform::fail_writes_after(100, true); // the data file; the trace of the texts goes on
    datafiles::offer_save(7, nullptr, Y);
    platform::fail_writes_after(-1);
    EXPECT_TRUE(keys_to_type.empty());
    EXPECT_EQ(count("Диск заполнен, файл не записан.\\nДругое имя, или ^b*^D (^1Esc^1): не "
                    "сохранять^2:"),
              1);
    EXPECT_EQ(count("Ваши данные сохранены"), 0);
    EXPECT_TRUE(std::filesystem::is_empty(folder.dir()));
}

TEST_P(VariantDialogs, LoadAsksNothingMoreTheFirstTime) {
    snap_at(1, "load_first_time");
    run("\"y\"");
    EXPECT_FALSE(datafiles::offer_load(Y));
    EXPECT_TRUE(keys_to_type.empty());
    EXPECT_EQ(count("Вы впервые решаете эту задачу^3?"), 1);
    EXPECT_EQ(count("Есть ли у Вас файл с данными^3?"), 0);
}

TEST_P(VariantDialogs, LoadEscAnswersNo) {
    snap_at(2, "load_have_file");
    // Unlike in the save question, Esc counts as an answer here: the first no leads on to the file
    // question, the second ends the dialog with nothing loaded.
    run("Esc Esc");
    EXPECT_FALSE(datafiles::offer_load(Y));
    EXPECT_TRUE(keys_to_type.empty());
    EXPECT_EQ(count("Есть ли у Вас файл с данными^3?"), 1);
    EXPECT_EQ(count("Введите имя Вашего файла"), 0);
}

TEST_P(VariantDialogs, LoadPromptsForEachStatus) {
    write_other_and_damaged_files();
    manipulator::params.r1 = 1.3;
    const auto before = datafiles::encode_task_data(datafiles::current_task_data(7));

    snap_at(3, "load_name");
    snap_at(12, "load_cannot_open");
    snap_at(26, "load_not_yours");
    snap_at(28, "load_correct_name");
    snap_at(38, "load_damaged");
    run("\"n\" \"y\" "
        "\"missing\" Enter \"y\" "                    // status 0
        "BS BS BS BS BS BS BS \"other\" Enter \"y\" " // status 1
        "Enter \"n\" "                                // no: "correct the name"
        "BS BS BS BS BS \"bad\" Enter \"y\" Enter");  // status 2, a key, nothing loaded
    EXPECT_FALSE(datafiles::offer_load(Y));
    EXPECT_TRUE(keys_to_type.empty());
    EXPECT_EQ(count("Введите имя Вашего файла (^1или ^b*^D, если файла у Вас нет^1)^2:"), 1);
    EXPECT_EQ(count("Не могу открыть файл. Исправьте его имя^2:"), 1);
    EXPECT_EQ(count("Файл с именем ^b\"other.dat\"^D не содержит Ваших данных.\\nИсправьте "
                    "имя файла^2:"),
              1);
    EXPECT_EQ(count("Исправьте имя Вашего файла^2:"), 1);
    EXPECT_EQ(count("Увы, Ваши данные запорчены. Вводите все вновь..."), 1);
    EXPECT_EQ(datafiles::encode_task_data(datafiles::current_task_data(7)), before);
}

TEST_P(VariantDialogs, LoadReadsTheFileOrStopsAtStar) {
    manipulator::params.r1 = 1.2;
    ASSERT_TRUE(datafiles::write_data_file(7, "ivanov").written);
    // Puts r1 back to 0.953, so the 1.2 seen at the end can only have come from the file. The star
    // run in between must leave 0.953 alone.
    manipulator::reset_manipulator_params();
    run("\"n\" \"y\" \"*\" Enter \"y\"");
    EXPECT_FALSE(datafiles::offer_load(Y));
    EXPECT_EQ(manipulator::params.r1, 0.953);
    run("\"n\" \"y\" \"ivanov.txt\" Enter \"y\"");
    EXPECT_TRUE(datafiles::offer_load(Y));
    EXPECT_TRUE(keys_to_type.empty());
    EXPECT_EQ(manipulator::params.r1, 1.2);
}

TEST_P(VariantDialogs, RefusedNumbersClearTheFieldSilently) {
    ui::current_variant = 0;
    ui::variant_name.reset();
    manipulator::current_layout.guide_kind = 5;
    manipulator::params.r1 = 1.3;
    ASSERT_TRUE(fill_formula_slot(1, "#w#<1z#==1"));
    snap_at(1, "number_prompt");
    snap_at(37, "number_confirm");
    run("\"0\" Enter \"32\" Enter \"-3\" Enter \"abc\" Enter \"99999999999999999999\" Enter "
        "\"31\" Enter \"y\"");
    datafiles::enter_variant(Y);
    review_picture(name("number_label"));
    EXPECT_TRUE(keys_to_type.empty());
    EXPECT_EQ(count("Вы уверены^3?"), 1);
    EXPECT_EQ(count("Вариант 31"), 1);
    EXPECT_EQ(count("Вы впервые"), 0);
    EXPECT_EQ(ui::current_variant, 0);
    EXPECT_STREQ(ui::variant_name.get(), "31");
    EXPECT_EQ(manipulator::current_layout.guide_kind, manipulator::DEMONSTRATION_LAYOUT.guide_kind);
    EXPECT_EQ(manipulator::params.r1, 0.953);
    EXPECT_TRUE(manipulator::control_formulas[0].empty);
}

TEST_P(VariantDialogs, TheSameVariantAgainKeepsItsDataButEndsTheRange) {
    manipulator::params.r1 = 1.3;
    manipulator::d_range_active = true;
    ASSERT_TRUE(fill_formula_slot(1, "#w#<1z#==1"));
    run("\"07\" Enter \"y\"");
    datafiles::enter_variant(Y);
    EXPECT_TRUE(keys_to_type.empty()); // nothing else was asked
    EXPECT_EQ(count("Вариант 07"), 1);
    EXPECT_STREQ(ui::variant_name.get(), "07");
    EXPECT_EQ(ui::current_variant, 7);
    EXPECT_EQ(manipulator::params.r1, 1.3);
    EXPECT_FALSE(manipulator::d_range_active); // a choice of a variant ends the range
    EXPECT_FALSE(manipulator::control_formulas[0].empty);
}

TEST_P(VariantDialogs, AnotherVariantOffersToSaveTheOneBefore) {
    manipulator::params.r1 = 1.3;
    manipulator::d_range_active = true;
    ASSERT_TRUE(fill_formula_slot(1, "#w#<1z#==1"));
    platform::seed_random(seed_for_problem(12));
    run(std::string("\"8\" Enter \"y\" \"n\" \"y\" ") + SKIPPED_PROBLEM);
    datafiles::enter_variant(Y);
    EXPECT_TRUE(keys_to_type.empty());
    EXPECT_EQ(count("Хотите ли Вы сохранить данные варианта 7^3?"), 1);
    EXPECT_EQ(count("Вы впервые решаете эту задачу^3?"), 1);
    EXPECT_EQ(count("Успехов Вам!"), 1); // the problem's farewell
    EXPECT_EQ(ui::current_variant, 8);
    EXPECT_EQ(manipulator::params.r1, 0.953);
    EXPECT_FALSE(manipulator::d_range_active);
    EXPECT_TRUE(manipulator::control_formulas[0].empty);
    EXPECT_STREQ(manipulator::control_formulas[0].text.get(),
                 "#w#<1z#==1"); // kept for the next entry
    EXPECT_EQ(task::task_variables[10].flags & formula::VARIABLE_DEFINED, 0);
}

// The saved file's name in the confirmation: whole (on a second line where the message's
// one line cannot hold it), or its beginning and its end about "..." where the second line
// cannot either; the box stays inside the screen and the text inside its box. 251
// characters and ".dat" are the longest name a file may have.
TEST_P(VariantDialogs, TheSavedNameStandsWholeOrShortenedInItsBox) {
    const std::string head = "Ваши данные сохранены в файле с именем";
    const std::string one_line = " ^b\"", two_lines = "\\n^b\""; // the name's line
    // the widest line of a traced text, its newlines written as "\n"
    const auto widest = [](const std::string& traced) {
        int w = 0;
        for (size_t from = 0; from <= traced.size();) {
            const size_t end = std::min(traced.find("\\n", from), traced.size());
            const std::string line = platform::utf8_to_cp866(traced.substr(from, end - from));
            w = std::max(w, text::text_width(line.c_str()));
            from = end + 2;
        }
        return w;
    };
    const std::string tail = "\"^D. Нажмите^5^b Enter";
    const int max_x = ui::display.max_x, cx = ui::display.centre_x;
    for (const size_t n : {1, 18, 21, 38, 251}) {
        std::string name;
        for (size_t i = 0; i < n; ++i) name += static_cast<char>('a' + i % 26);
        const std::string file = name + ".dat";
        drawn.emplace();
        bool lit_box = false, ink_at_ends = false;
        int text_x = 0;
        std::string shown_text;
        // the question, the name's characters and Enter, the confirmation, the message
        at_key_waits({{static_cast<int>(n) + 4, [&] {
                           const std::vector<DrawnTexts::Placed>& p = drawn->placed();
                           ASSERT_FALSE(p.empty());
                           text_x = p.back().x;
                           shown_text = p.back().text;
                           const int w = widest(shown_text);
                           const int box_left = cx - w / 2 - 20;
                           if (GetParam()) {
                               lit_box = pixel(box_left + 12, Y) == 1 &&
                                         pixel(max_x - box_left - 12, Y) == 1;
                           } else {
                               lit_box = pixel(box_left + 12, Y) == 10 &&
                                         pixel(max_x - box_left - 12, Y) == 10;
                           }
                           const int fill = GetParam() ? 1 : 10;
                           bool first = false, last = false;
                           for (int y = Y - 9; y < Y + 13 + 13; ++y)
                               for (int d = 0; d < 8; ++d) {
                                   first = first || pixel(text_x + d, y) != fill;
                                   last = last || pixel(text_x + w - 1 - d, y) != fill;
                               }
                           ink_at_ends = first && last;
                           if (n == 38) review_picture(this->name("saved_38"));
                           if (n == 251) review_picture(this->name("saved_longest"));
                       }}});
        type_keys("\"y\" \"" + name + "\" Enter \"y\" Enter");
        datafiles::offer_save(7, nullptr, Y);
        EXPECT_TRUE(keys_to_type.empty()) << n;
        EXPECT_TRUE(std::filesystem::exists(folder.dir() / file)) << n;
        ASSERT_EQ(shown_text.rfind(head, 0), 0u) << n << ": " << shown_text;
        const std::string after_head = shown_text.substr(head.size());
        const bool second_line = after_head.rfind(two_lines, 0) == 0;
        ASSERT_TRUE(second_line || after_head.rfind(one_line, 0) == 0) << shown_text;
        const size_t start = head.size() + (second_line ? two_lines : one_line).size();
        const size_t end = shown_text.rfind(tail);
        ASSERT_NE(end, std::string::npos) << shown_text;
        const std::string shown = shown_text.substr(start, end - start);
        if (shown != file) {
            const size_t dots = shown.find("...");
            ASSERT_NE(dots, std::string::npos) << n << ": " << shown;
            const std::string front = shown.substr(0, dots), back = shown.substr(dots + 3);
            EXPECT_EQ(file.rfind(front, 0), 0u) << shown;
            EXPECT_TRUE(file.size() >= back.size() &&
                        file.compare(file.size() - back.size(), back.size(), back) == 0)
                << shown;
            EXPECT_LE(std::abs(static_cast<int>(front.size()) - static_cast<int>(back.size())), 1)
                << shown; // the middle is left out
            EXPECT_LT(front.size() + back.size(), file.size());
            EXPECT_GE(front.size() + back.size(), 20u) << shown; // shortened no more than needed
        }
        if (n <= 38) {
            EXPECT_EQ(shown, file);
        }
        if (n == 1) {
            EXPECT_FALSE(second_line); // a short name: the message's one line as ever
        }
        if (n >= 21) {
            EXPECT_TRUE(second_line) << n;
        }
        // the box inside the screen (20 pixels clear of its edges), the text inside the box
        const int w = widest(shown_text);
        const int box_left = cx - w / 2 - 20;
        EXPECT_GE(box_left, 20) << n;
        EXPECT_EQ(text_x, box_left + 20) << n;
        EXPECT_LE(text_x + w, max_x - box_left - 9) << n;
        EXPECT_TRUE(lit_box) << n;
        EXPECT_TRUE(ink_at_ends) << n;
    }
}

// The question before saving over a file of a long name: the name shortened in its middle,
// the box inside the screen.
TEST_P(VariantDialogs, TheQuestionAboutAnExistingFileShortensALongName) {
    std::string name;
    for (size_t i = 0; i < 60; ++i) name += static_cast<char>('a' + i % 26);
    const std::string file = name + ".dat";
    write_bytes(folder.dir() / file, {1, 2, 3});
    type_keys("\"y\" \"" + name + "\" Enter \"y\" \"y\" Enter"); // saved over it
    datafiles::offer_save(7, nullptr, Y);
    EXPECT_TRUE(keys_to_type.empty());
    const std::string head = "Файл с именем ^b\"", tail = "\"^D уже существует. Стереть его^3?";
    const DrawnTexts::Placed* question = nullptr;
    for (const DrawnTexts::Placed& p : drawn->placed())
        if (p.text.rfind(head, 0) == 0) question = &p;
    ASSERT_NE(question, nullptr);
    const std::string shown =
        question->text.substr(head.size(), question->text.size() - head.size() - tail.size());
    const size_t dots = shown.find("...");
    ASSERT_NE(dots, std::string::npos) << shown;
    EXPECT_EQ(file.rfind(shown.substr(0, dots), 0), 0u) << shown;
    EXPECT_EQ(file.substr(file.size() - (shown.size() - dots - 3)), shown.substr(dots + 3));
    const int w = text::text_width(platform::utf8_to_cp866(question->text).c_str());
    EXPECT_GE(question->x - 20, 20); // the box's left edge
    EXPECT_LE(question->x + w, ui::display.max_x - (question->x - 20) - 9);
    EXPECT_NE(file_bytes(folder.dir() / file), (std::vector<uint8_t>{1, 2, 3})); // saved over
}

// The dialogs with English screens: every question, prompt and message of a save over an
// existing file, and the file the same as the Russian screens save.
TEST_P(VariantDialogs, SaveSpeaksEnglishAndWritesTheSameFile) {
    write_bytes("ivanov.dat", {1, 2, 3});
    {
        const EnglishScreens english;
        snap_at(1, "english_save_question");
        snap_at(10, "english_save_overwrite");
        snap_at(11, "english_save_change_name");
        snap_at(15, "english_save_done");
        run("Esc \"y\" \"ivanov\" Enter \"y\" " // the file exists: the question
            "\"n\" "                            // keep it: "change the name"
            "Enter \"y\" \"y\" Enter");         // replace it
        datafiles::offer_save(7, nullptr, Y);
        EXPECT_TRUE(keys_to_type.empty());
        run("\"n\"");
        datafiles::offer_save(7, "07", Y);
        EXPECT_TRUE(keys_to_type.empty());
    }
    EXPECT_EQ(count("Do you want to save your data?"), 1);
    EXPECT_EQ(count("Enter the name of your file:"), 1);
    EXPECT_EQ(count("The file named ^b\"ivanov.dat\"^D already exists. Overwrite it?"), 2);
    EXPECT_EQ(count("Change the name of your file:"), 1);
    EXPECT_EQ(count("Your data have been saved in the file named ^b\"ivanov.dat\"^D. Press^5^b "
                    "Enter"),
              1);
    EXPECT_EQ(count("Do you want to save the data of variant 07?"), 1);
    EXPECT_EQ(count("Хотите"), 0);
    EXPECT_EQ(count("Файл"), 0);
    ASSERT_TRUE(datafiles::write_data_file(7, "russian").written);
    EXPECT_EQ(file_bytes("ivanov.dat"), file_bytes("russian.dat"));
}

// A load through every status with English screens, then a file that loads.
TEST_P(VariantDialogs, LoadSpeaksEnglishForEachStatus) {
    const FileSpec bad = write_other_and_damaged_files();
    FileSpec good = bad;
    good.values[0] = 1.2;
    write_bytes("good.dat", build_file(good));
    const EnglishScreens english;
    snap_at(3, "english_load_name");
    snap_at(12, "english_load_cannot_open");
    snap_at(26, "english_load_not_yours");
    snap_at(38, "english_load_damaged");
    run("\"n\" \"y\" "
        "\"missing\" Enter \"y\" "                    // status 0
        "BS BS BS BS BS BS BS \"other\" Enter \"y\" " // status 1
        "Enter \"n\" "                                // no: "correct the name"
        "BS BS BS BS BS \"bad\" Enter \"y\" Enter");  // status 2, a key, nothing loaded
    EXPECT_FALSE(datafiles::offer_load(Y));
    EXPECT_TRUE(keys_to_type.empty());
    run("\"n\" \"y\" \"good\" Enter \"y\"");
    EXPECT_TRUE(datafiles::offer_load(Y));
    EXPECT_TRUE(keys_to_type.empty());
    EXPECT_EQ(manipulator::params.r1, 1.2);
    EXPECT_EQ(count("Are you solving this problem for the first time?"), 2);
    EXPECT_EQ(count("Do you have a file with your data?"), 2);
    EXPECT_EQ(count("Enter the name of your file (^1or ^b*^D if you have no file^1):"), 2);
    EXPECT_EQ(count("Cannot open the file. Correct its name:"), 1);
    EXPECT_EQ(count("The file named ^b\"other.dat\"^D does not hold your data.\\nCorrect the name "
                    "of the file:"),
              1);
    EXPECT_EQ(count("Correct the name of your file:"), 1);
    EXPECT_EQ(count("Sorry, your data are damaged. Enter them all again..."), 1);
    for (const char* russian :
         {"Вы впервые", "Есть ли", "Введите имя", "Не могу", "Файл с", "Исправьте", "Увы"})
        EXPECT_EQ(count(russian), 0) << russian;
}

// The English confirmation of a saved file: a short name on the message's one line, the
// longest shortened in the middle on a second line; the box inside the screen.
TEST_P(VariantDialogs, TheEnglishSavedMessageStaysInsideTheScreen) {
    const EnglishScreens english;
    const std::string head = "Your data have been saved in the file named";
    const int max_x = ui::display.max_x, cx = ui::display.centre_x;
    for (const size_t n : {1, 30, 251}) {
        std::string name;
        for (size_t i = 0; i < n; ++i) name += static_cast<char>('a' + i % 26);
        drawn.emplace();
        std::string shown_text;
        at_key_waits(
            {{static_cast<int>(n) + 4, [&] { shown_text = drawn->placed().back().text; }}});
        type_keys("\"y\" \"" + name + "\" Enter \"y\" Enter");
        datafiles::offer_save(7, nullptr, Y);
        EXPECT_TRUE(keys_to_type.empty()) << n;
        ASSERT_EQ(shown_text.rfind(head, 0), 0u) << shown_text;
        int w = 0;
        for (size_t from = 0; from <= shown_text.size();) {
            const size_t end = std::min(shown_text.find("\\n", from), shown_text.size());
            const std::string line = platform::utf8_to_cp866(shown_text.substr(from, end - from));
            w = std::max(w, text::text_width(line.c_str()));
            from = end + 2;
        }
        EXPECT_GE(cx - w / 2 - 20, 20) << n;
        EXPECT_LE(cx + w / 2 + 20, max_x - 20) << n;
        const bool second_line = shown_text.find("\\n") != std::string::npos;
        const bool whole = shown_text.find(name + ".dat") != std::string::npos;
        if (n == 1) {
            EXPECT_TRUE(whole && !second_line) << shown_text;
        }
        if (n == 251) {
            EXPECT_TRUE(!whole && second_line) << shown_text;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cards, VariantDialogs, ::testing::Values(false, true),
                         [](const auto& tested) { return tested.param ? "Hercules" : "Ega"; });

} // namespace
