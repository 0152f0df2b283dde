// The main loop headless: the main menu, the sub-menu, help, and the colours of the
// configuration.
#include "host/picture.hpp"
#include "support/read_png.hpp"
#include "support/run_program.hpp"

#include <gtest/gtest.h>
#include <sstream>
#include <vector>

using namespace test_support;

namespace {

constexpr uint32_t PANEL_DEFAULT = 0xFFAA55;  // palette value 46
constexpr uint32_t ACCENT = 0xFFFF55;         // colour 14
constexpr uint32_t HELP_HIGHLIGHT = 0x55FF55; // colour 10

platform::Picture snap(const RunResult& r, const char* name) {
    return read_png((r.dir / name).string());
}

uint32_t at(const platform::Picture& p, int x, int y) {
    return p.pixels[static_cast<size_t>(y) * p.width + x];
}

// How many pixels of the rectangle have the colour.
int count(const platform::Picture& p, int x1, int y1, int x2, int y2, uint32_t colour) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) n += at(p, x, y) == colour;
    return n;
}

// The three entries of the main menu stand in the row y 245..264; the first from x 20,
// the third ends at x 619. A highlighted entry shows the accent colour in its fill.
int accent_in_entry(const platform::Picture& p, int entry) {
    const int x1[] = {24, 290, 470}, x2[] = {150, 350, 614};
    return count(p, x1[entry - 1], 250, x2[entry - 1], 258, ACCENT);
}

std::vector<std::string> trace_lines(const RunResult& r, const std::string& prefix) {
    std::vector<std::string> out;
    std::istringstream in(read_file(r.dir / "t.txt"));
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
}

} // namespace

TEST(MainMenu, WaitsWithTheFirstEntryAndIgnoresEsc) {
    const auto r = run_program(fresh_dir("menu_esc"), "--headless --keys keys.txt",
                               "snap a.png Esc snap b.png Left snap c.png Enter");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const auto a = snap(r, "a.png"), b = snap(r, "b.png"), c = snap(r, "c.png");
    EXPECT_GT(accent_in_entry(a, 1), 100);
    EXPECT_EQ(accent_in_entry(a, 2), 0);
    EXPECT_EQ(accent_in_entry(a, 3), 0);
    EXPECT_EQ(a.pixels, b.pixels);       // Esc changed nothing
    EXPECT_EQ(accent_in_entry(c, 1), 0); // Left from the first entry: the third
    EXPECT_GT(accent_in_entry(c, 3), 100);
    EXPECT_EQ(at(a, 320, 100), PANEL_DEFAULT); // no configuration: colour 6 is value 46
}

TEST(MainMenu, SubMenuAndBack) {
    const auto r = run_program(fresh_dir("menu_sub"), "--headless --trace t.txt --keys keys.txt",
                               "Right Enter snap sub.png Right Right Enter snap main.png "
                               "Right Enter");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const auto texts = trace_lines(r, "text ");
    auto drawn = [&](const std::string& piece) {
        int n = 0;
        for (const auto& t : texts) n += t.find(piece) != std::string::npos;
        return n;
    };
    EXPECT_EQ(drawn("Уважаемый коллега"), 1);  // the sub-menu's welcome, once
    EXPECT_EQ(drawn("Вас и^1нтересует"), 2);   // the main menu, before and after
    EXPECT_EQ(drawn("^D^1наком^1ство"), 2);    // drawn highlighted, then redrawn plain
    EXPECT_EQ(drawn("^Dавершение работы"), 2); // drawn plain, then highlighted
    const auto main = snap(r, "main.png");
    EXPECT_GT(accent_in_entry(main, 2), 100); // the main menu keeps the entry chosen
}

TEST(MainMenu, HelpFromTheMainMenuLeavesItUntouched) {
    const auto r = run_program(
        fresh_dir("menu_help"), "--headless --trace t.txt --keys keys.txt",
        "snap before.png F1 snap help.png Down Down Enter snap topic3.png Enter snap next.png "
        "End Enter snap farewell.png Enter snap after.png Left Enter");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(trace_lines(r, "show "), (std::vector<std::string>{"show 1", "show 0"}));
    const auto texts = trace_lines(r, "text 1 80 22 1 ");
    ASSERT_FALSE(texts.empty()); // the first line of topic 3 on page 1
    EXPECT_NE(texts[0].find("Для набора греческой буквы"), std::string::npos);
    // entry k of the staircase: x2 = 639 - 10 - 24 k, y1 = 74 + 26 (k - 1)
    auto entry_fill = [](const platform::Picture& p, int k) {
        const int x2 = 629 - 24 * k, y1 = 74 + 26 * (k - 1);
        return count(p, x2 - 300, y1 + 12, x2 - 10, y1 + 14, HELP_HIGHLIGHT);
    };
    const auto help = snap(r, "help.png"), next = snap(r, "next.png");
    EXPECT_GT(entry_fill(help, 1), 100);
    EXPECT_EQ(entry_fill(next, 3), 0);
    EXPECT_GT(entry_fill(next, 4), 100); // after topic 3 the highlight stands on topic 4
    EXPECT_GT(count(snap(r, "farewell.png"), 150, 160, 490, 225, HELP_HIGHLIGHT), 1000);
    EXPECT_EQ(snap(r, "before.png").pixels, snap(r, "after.png").pixels);
}

TEST(MainMenu, ConfiguredPanelColour) {
    const auto dir = fresh_dir("menu_cfg");
    // the built-in digits in a valid file: colour 6 keeps palette value 6
    std::ofstream(dir / "tavro.cfg") << "1161111114 1121061111\n1161111111 1111111411 // ok\n";
    const auto r = run_program(dir, "--headless --keys keys.txt", "snap a.png Left Enter");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(at(snap(r, "a.png"), 320, 100), platform::ega_colour_rgb(6));
}
