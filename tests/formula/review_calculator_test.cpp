// A picture for review: the calculator's result box over the parameter form's area.
#include "app/dialog_settings.hpp"
#include "app/display_settings.hpp"
#include "formula/calculator.hpp"
#include "host/picture.hpp"
#include "manipulator/params.hpp"
#include "support/test_keys.hpp"
#include "video/raster.hpp"

#include <filesystem>
#include <gtest/gtest.h>

TEST(ReviewCalculator, ResultBox) {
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
    const std::filesystem::path dir = TAVRO_REVIEW_DIR;
    std::filesystem::create_directories(dir);
    int waits = 0;
    test_support::on_key_wait = [&] {
        // the eighth wait is the result box's
        if (++waits == 8)
            platform::write_png((dir / "calculator.png").string(),
                                platform::capture_page(false, 0));
    };
    test_support::type_keys("Enter \"2*\" F3 \"p\" Enter \"y\" Enter Right Enter");
    formula::run_calculator(49, 16, 550, 65, task::task_variables,
                            task::task_values); // item 15 of the parameter form
    test_support::on_key_wait = nullptr;
    EXPECT_TRUE(std::filesystem::exists(dir / "calculator.png"));
}
