// The calculator driven by keys over the rectangle of the parameter form's item 15.
#include "formula/calculator.hpp"

#include "app/dialog_settings.hpp"
#include "app/display_settings.hpp"
#include "manipulator/params.hpp"
#include "platform/picture.hpp"
#include "platform/trace.hpp"
#include "support/run_program.hpp"
#include "support/test_keys.hpp"
#include "text/strings.hpp"
#include "video/raster.hpp"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

using namespace formula;
using namespace text::literals;
using test_support::type_keys;

namespace {

constexpr int X1 = 49, Y1 = 16, X2 = 550, Y2 = 65; // item 15 of the parameter form

class Calculator : public ::testing::Test {
  protected:
    void SetUp() override {
        test_support::start_test_ui(false);
        app::display.is_hercules = false;
        app::display.max_x = 639;
        app::display.max_y = 349;
        app::display.panel_colour = 6;
        app::display.accent_colour = 14;
        app::init_dialog_settings();
        manipulator::init_formula_variables();
        manipulator::set_default_params();
        video::fill_rect(0, 0, 639, 349, 6); // the form behind
        // one trace file per test and process: the tests may run side by side
        trace_path = std::filesystem::temp_directory_path() /
                     ("tavro_calculator_" +
                      std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                      "_" + std::to_string(::getpid()) + ".txt");
        platform::open_trace(trace_path.string());
    }
    void TearDown() override {
        platform::close_trace();
        std::filesystem::remove(trace_path);
    }

    // Runs the calculator on the keys; returns the texts drawn, in UTF-8.
    std::vector<std::string> run(const char* keys) {
        type_keys(keys);
        run_calculator(X1, Y1, X2, Y2);
        EXPECT_TRUE(test_support::keys_to_type.empty()) << keys;
        platform::close_trace();
        std::vector<std::string> texts;
        std::istringstream in(test_support::read_file(trace_path));
        for (std::string line; std::getline(in, line);) {
            // "text PAGE X Y COLOUR TEXT": keep the text
            size_t at = 0;
            for (int field = 0; field < 5 && at != std::string::npos; ++field)
                at = line.find(' ', at + 1);
            if (line.rfind("text ", 0) == 0 && at != std::string::npos)
                texts.push_back(line.substr(at + 1));
        }
        return texts;
    }
    static bool has(const std::vector<std::string>& texts, const std::string& piece) {
        for (const auto& t : texts)
            if (t.find(piece) != std::string::npos) return true;
        return false;
    }
    std::filesystem::path trace_path;
};

} // namespace

TEST_F(Calculator, TwoPi) {
    const auto texts = run("Enter \"2*\" F3 \"p\" Enter \"y\" Enter Right Enter");
    EXPECT_TRUE(has(texts, "6.28319"));
    EXPECT_TRUE(has(texts, "Введите выражение^2:"));
    EXPECT_EQ(app::confirm_text, std::string("Вы уверены^2?"_cp)); // for the rest of the run
}

TEST_F(Calculator, ReadsTheCurrentParameters) {
    manipulator::params.r1 = 1.25;
    const auto texts = run("Enter \"r\" Down \"1\" Up Enter \"y\" Enter Right Enter");
    EXPECT_TRUE(has(texts, "1.25000"));
}

TEST_F(Calculator, ResultVariablesAreNotInItsTable) {
    const auto texts = run("Enter F3 \"w\" Down \"1z\" Up Enter Esc Enter Right Enter");
    EXPECT_TRUE(has(texts, "Неизвестная переменная : \"#w#<1z#=\""));
    EXPECT_TRUE(has(texts, "Исправьте выражение^2:"));
    EXPECT_FALSE(has(texts, "Результат"));
}

TEST_F(Calculator, UnclosedParenthesisAsksAgain) {
    const auto texts = run("Enter \"(1+2\" Enter \")\" Enter \"y\" Enter Right Enter");
    EXPECT_TRUE(has(texts, "Закрывающая скобка не обнаружена в ожидаемом месте"));
    EXPECT_TRUE(has(texts, "Исправьте выражение^2:"));
    EXPECT_TRUE(has(texts, "3.00000")); // the corrected text
}

TEST_F(Calculator, EscClosesTheEntryAndWaitsForAKey) {
    const auto texts = run("Enter \"1\" Esc \"q\" Right Enter");
    EXPECT_FALSE(has(texts, "Результат"));
}

TEST_F(Calculator, HelpKeepsTheTextAndNoMeansCorrect) {
    const auto texts = run("Enter \"2\" F1 End Enter Enter \"*3\" Enter \"n\" \"+1\" Enter \"y\" "
                           "Enter Right Enter");
    EXPECT_TRUE(has(texts, "7.00000"));
}

TEST_F(Calculator, ResultSlotsArePutBack) {
    auto& v = manipulator::task_values;
    for (int i = 10; i <= 13; ++i) v[static_cast<size_t>(i)] = 100.0 + i;
    run("Enter \"1+2+3\" Enter \"y\" Enter Right Enter");
    for (int i = 10; i <= 13; ++i) EXPECT_EQ(v[static_cast<size_t>(i)], 100.0 + i);
}

TEST_F(Calculator, RunningOutOfSlotsShowsZero) {
    std::string sum = "1";
    for (int i = 1; i < 178; ++i) sum += "+1"; // 178 constants, 177 additions
    const std::string keys = "Enter \"" + sum + "\" Enter \"y\" Enter Right Enter";
    const auto texts = run(keys.c_str());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "0.00000"), texts.end());
    EXPECT_FALSE(has(texts, "178.00000"));
}

TEST_F(Calculator, NonFiniteResultsInWords) {
    const auto texts = run("Enter \"1/0\" Enter \"y\" Enter Right Enter");
    EXPECT_TRUE(has(texts, "#@"));
    EXPECT_EQ(format_calculator_result(-1.0 / 0.0), "-#@");
    EXPECT_EQ(format_calculator_result(std::nan("")), std::string("не определен"_cp));
    EXPECT_EQ(format_calculator_result(0.5), "0.50000");
}

TEST(CalculatorMessages, EveryCode) {
    EXPECT_EQ(calculator_error_text(1, nullptr),
              std::string("Синтаксическая ошибка в выражении"_cp));
    EXPECT_EQ(calculator_error_text(5, "u"),
              std::string("Еще не определено значение переменной \"u\""_cp));
    EXPECT_EQ(calculator_error_text(12, "a"),
              std::string("Попытка переопределить переменную \"a\""_cp));
    EXPECT_EQ(calculator_error_text(13, nullptr), "...");
    EXPECT_EQ(calculator_error_text(9, nullptr),
              std::string("Слишком длинное выражение в правой части выражения"_cp));
    EXPECT_EQ(calculator_error_text(0, nullptr), "");
}

TEST_F(Calculator, ReviewPicture) {
    const std::filesystem::path dir = TAVRO_REVIEW_DIR;
    std::filesystem::create_directories(dir);
    int waits = 0;
    test_support::on_key_wait = [&] {
        // the eighth wait is the result box's
        if (++waits == 8)
            platform::write_png((dir / "calculator.png").string(),
                                platform::capture_page(false, 0));
    };
    run("Enter \"2*\" F3 \"p\" Enter \"y\" Enter Right Enter");
    EXPECT_GT(std::filesystem::file_size(dir / "calculator.png"), 1000u);
}
