// The manipulator task's screens over the test machine: the display settings and the
// dialog state as the main loop leaves them, the task's data at their start values, and
// the texts drawn, read back from a trace.
#pragma once

#include "app/dialog_settings.hpp"
#include "app/display_settings.hpp"
#include "host/picture.hpp"
#include "manipulator/control_program.hpp"
#include "manipulator/d_range.hpp"
#include "manipulator/params.hpp"
#include "manipulator/task.hpp"
#include "manipulator/variant_layout.hpp"
#include "platform/language.hpp"
#include "platform/trace.hpp"
#include "support/run_program.hpp"
#include "support/test_keys.hpp"
#include "text/heap_text.hpp"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace test_support {

// The program the formula menu and the tests' typed formulas are joined into, handed to
// the simulation as the main loop hands its own.
inline manipulator::ControlProgram control_program;

inline void start_task_screens(bool hercules) {
    start_test_ui(hercules);
    ui::display.is_hercules = hercules;
    ui::display.max_x = video::vs.max_x;
    ui::display.max_y = video::vs.max_y;
    ui::display.panel_colour = 6;
    ui::display.accent_colour = hercules ? 4 : 14;
    app::init_dialog_settings();
    ui::current_variant = 7;
    manipulator::current_layout = manipulator::DEMONSTRATION_LAYOUT;
    manipulator::d_range_active = false;
    manipulator::d_ranges = {};
    manipulator::init_control_formulas();
    manipulator::init_formula_variables('x');
    manipulator::reset_manipulator_params();
    control_program = {};
}

// The texts drawn while the trace was open (draw_rich_text calls, markup kept, UTF-8).
class DrawnTexts {
  public:
    DrawnTexts() {
        // a parameterised test's name holds a '/'
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(test.begin(), test.end(), '/', '_');
        path_ = std::filesystem::temp_directory_path() /
                ("tavro_texts_" + test + "_" + std::to_string(::getpid()) + ".txt");
        platform::open_trace(path_.string());
    }
    ~DrawnTexts() {
        platform::close_trace();
        std::filesystem::remove(path_);
    }
    // A drawn text with the point it was drawn at.
    struct Placed {
        int x = 0, y = 0;
        std::string text;
    };
    // The texts so far; the trace is closed.
    const std::vector<std::string>& texts() {
        if (!closed_) {
            platform::close_trace();
            closed_ = true;
            std::istringstream in(read_file(path_));
            for (std::string line; std::getline(in, line);) {
                // "text PAGE X Y COLOUR TEXT": keep the text
                size_t at = 0;
                for (int field = 0; field < 5 && at != std::string::npos; ++field)
                    at = line.find(' ', at + 1);
                if (line.rfind("text ", 0) == 0 && at != std::string::npos) {
                    texts_.push_back(line.substr(at + 1));
                    Placed p;
                    std::istringstream fields(line.substr(5));
                    int page = 0;
                    fields >> page >> p.x >> p.y;
                    p.text = texts_.back();
                    placed_.push_back(p);
                }
            }
        }
        return texts_;
    }
    // The texts so far with their points; the trace is closed.
    const std::vector<Placed>& placed() {
        texts();
        return placed_;
    }
    // How many drawn texts hold the piece.
    int count(const std::string& piece) {
        int n = 0;
        for (const auto& t : texts()) n += t.find(piece) != std::string::npos;
        return n;
    }

  private:
    std::filesystem::path path_;
    bool closed_ = false;
    std::vector<std::string> texts_;
    std::vector<Placed> placed_;
};

// Saves the visible page for review; the English screens' pictures beside the review
// folder, in review_en.
inline void review_picture(const std::string& name) {
    const std::filesystem::path dir =
        std::string(TAVRO_REVIEW_DIR) + (platform::english() ? "_en" : "");
    std::filesystem::create_directories(dir);
    platform::write_png((dir / name).string(), platform::capture_page(ui::display.is_hercules, 0));
}

} // namespace test_support

#include "formula/parser.hpp"

namespace test_support {

// Puts an accepted formula into slot s (1..4) as the formula menu does, its target defined;
// false when the text does not compile.
inline bool fill_formula_slot(int s, const char* text) {
    using namespace manipulator;
    ControlFormula& f = control_formulas[static_cast<size_t>(s - 1)];
    text::HeapText error;
    int value_count = task::TASK_VARIABLES, length = 0;
    formula::CompiledCode code;
    if (formula::parse_expression({0, 0, 0, 0}, text, nullptr, task::task_variables.data(),
                                  task::TASK_VARIABLES - 1, error, task::task_values.data(),
                                  value_count, formula::VALUE_SLOTS, code,
                                  length) != formula::PARSE_OK)
        return false;
    f.text = text::dup_text(text);
    f.code = std::move(code);
    f.code_length = length;
    f.value_count = value_count;
    f.constants.assign(task::task_values.begin() + task::TASK_VARIABLES,
                       task::task_values.begin() + value_count);
    f.empty = false;
    return true;
}

// Calls the action at the listed key waits (counted from 1) of the next run.
inline void at_key_waits(std::vector<std::pair<int, std::function<void()>>> actions) {
    auto count = std::make_shared<int>(0);
    on_key_wait = [count, actions = std::move(actions)] {
        ++*count;
        for (const auto& [n, action] : actions)
            if (n == *count) action();
    };
}

} // namespace test_support
