// A picture for review: the calculator's result box over the parameter form's area.
#include "app/dialog_settings.hpp"
#include "app/display_settings.hpp"
#include "formula/calculator.hpp"
#include "host/picture.hpp"
#include "manipulator/params.hpp"
#include "platform/language.hpp"
#include "support/test_keys.hpp"
#include "video/raster.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

// The result box of two times pi, in the review folder of the screens' language.
void draw_result_box(const std::filesystem::path& dir) {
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
    std::filesystem::create_directories(dir);
    int waits = 0;
    test_support::on_key_wait = [&] {
        // the eighth wait is the result box's
        if (++waits == 8)
            platform::write_png((dir / "calculator.png").string(),
                                platform::capture_page(false, 0));
    };
    test_support::type_keys("Enter \"2*\" F3 \"p\" Enter \"y\" Enter Right Enter");
    formula::run_calculator({49, 16, 550, 65}, task::task_variables,
                            task::task_values); // item 15 of the parameter form
    test_support::on_key_wait = nullptr;
    EXPECT_TRUE(std::filesystem::exists(dir / "calculator.png"));
}

} // namespace

TEST(ReviewCalculator, ResultBox) {
    draw_result_box(TAVRO_REVIEW_DIR);
}

// The same in English, on both cards, beside the Russian pictures (review_en): the result
// box under the Russian picture's name, the entry with an unknown variable's message, the
// confirmation and the result box.
TEST(ReviewCalculator, InEnglish) {
    platform::set_language(platform::Language::English);
    const std::filesystem::path dir = std::string(TAVRO_REVIEW_DIR) + "_en";
    draw_result_box(dir);
    for (const bool herc : {false, true}) {
        test_support::start_test_ui(herc);
        ui::display.is_hercules = herc;
        ui::display.max_x = static_cast<int16_t>(herc ? 719 : 639);
        ui::display.max_y = static_cast<int16_t>(herc ? 347 : 349);
        ui::display.panel_colour = 6;
        ui::display.accent_colour = herc ? 4 : 14;
        app::init_dialog_settings();
        manipulator::init_formula_variables();
        manipulator::set_default_params();
        video::fill_rect(0, 0, ui::display.max_x, ui::display.max_y, 6);
        const std::string card = herc ? "_hercules" : "_ega";
        // An unknown variable: its message at the ninth wait. Two times pi: the typed entry at
        // the sixth wait, the confirmation at the seventh, the result at the eighth.
        const std::pair<const char*, std::vector<std::pair<int, const char*>>> runs[] = {
            {"Enter F3 \"w\" Down \"1z\" Up Enter Esc Enter Right Enter",
             {{9, "calculator_error"}}},
            {"Enter \"2*\" F3 \"p\" Enter \"y\" Enter Right Enter",
             {{6, "calculator_entry"}, {7, "calculator_confirmation"}, {8, "calculator_result"}}},
        };
        for (const auto& [keys, pictures] : runs) {
            int waits = 0;
            test_support::on_key_wait = [&, &shots = pictures] {
                ++waits;
                for (const auto& [wait, name] : shots)
                    if (wait == waits)
                        platform::write_png((dir / (name + card + ".png")).string(),
                                            platform::capture_page(herc, 0));
            };
            video::fill_rect(0, 0, ui::display.max_x, ui::display.max_y, 6);
            test_support::type_keys(keys);
            formula::run_calculator({49, 16, 550, 65}, task::task_variables, task::task_values);
        }
        test_support::on_key_wait = nullptr;
    }
    platform::set_language(platform::Language::Russian);
    EXPECT_TRUE(std::filesystem::exists(dir / "calculator_result_ega.png"));
}
