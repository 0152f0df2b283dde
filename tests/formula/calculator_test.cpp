// The calculator driven by keys over the rectangle of the parameter form's item 15.
#include "formula/calculator.hpp"

#include "app/dialog_settings.hpp"
#include "app/display_settings.hpp"
#include "host/picture.hpp"
#include "manipulator/params.hpp"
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

// Item 15 of the parameter form.
constexpr int ITEM_X1 = 49, ITEM_Y1 = 16, ITEM_X2 = 550, ITEM_Y2 = 65;

class Calculator : public ::testing::Test {
  protected:
    void SetUp() override {
        test_support::start_test_ui(false);
        ui::display.is_hercules = false;
        ui::display.max_x = 639;
        ui::display.max_y = 349;
        ui::display.panel_colour = 6;
        ui::display.accent_colour = 14;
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
        run_calculator({ITEM_X1, ITEM_Y1, ITEM_X2, ITEM_Y2}, task::task_variables,
                       task::task_values);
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

// What the student types and what the calculator then shows (or must not show).
TEST_F(Calculator, KeysAndTheTextsTheyShow) {
    struct Case {
        const char* keys;
        std::vector<std::string> shown, not_shown;
        double r1 = 0.953;
    };
    const Case cases[] = {
        // two times pi, typed with the Greek key
        {"Enter \"2*\" F3 \"p\" Enter \"y\" Enter Right Enter",
         {"6.28319", "Введите выражение^2:"},
         {}},
        // r1 is the value of its slot
        {"Enter \"r\" Down \"1\" Up Enter \"y\" Enter Right Enter", {"1.25000"}, {}, 1.25},
        // the manipulator's results are not in its table
        {"Enter F3 \"w\" Down \"1z\" Up Enter Esc Enter Right Enter",
         {"Неизвестная переменная : \"#w#<1z#=\"", "Исправьте выражение^2:"},
         {"Результат"}},
        // an unclosed parenthesis, then the corrected text
        {"Enter \"(1+2\" Enter \")\" Enter \"y\" Enter Right Enter",
         {"Закрывающая скобка не обнаружена в ожидаемом месте",
          "Исправьте выражение^2:", "3.00000"},
         {}},
        // Esc closes the entry, and a key is awaited without a result
        {"Enter \"1\" Esc \"q\" Right Enter", {}, {"Результат"}},
        // help keeps the text; "no" at the confirmation lets it be corrected
        {"Enter \"2\" F1 End Enter Enter \"*3\" Enter \"n\" \"+1\" Enter \"y\" Enter Right Enter",
         {"7.00000"},
         {}},
    };
    for (const Case& c : cases) {
        SetUp();
        task::task_values[task::SLOT_R1] = c.r1;
        const auto texts = run(c.keys);
        for (const std::string& piece : c.shown) {
            EXPECT_TRUE(has(texts, piece)) << c.keys << ": " << piece;
        }
        for (const std::string& piece : c.not_shown)
            EXPECT_FALSE(has(texts, piece)) << c.keys << ": " << piece;
        TearDown();
    }
    EXPECT_EQ(ui::confirm_text, std::string("Вы уверены^2?"_cp)); // for the rest of the run
}

TEST_F(Calculator, ResultSlotsArePutBack) {
    auto& v = task::task_values;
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
