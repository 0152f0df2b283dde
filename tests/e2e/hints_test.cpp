// The port's --hints through the whole program on both cards: wrong answers of problem 12
// get their hint line under the reproach, and without the option nothing changes on any
// screen; after the manipulator's animation the measured catch says that the
// demonstration's links follow the gripper and that links of variant 1 that never move
// leave it.
#include "support/problem_seeds.hpp"
#include "support/read_png.hpp"
#include "support/run_program.hpp"
#include "support/trace_lines.hpp"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

using namespace test_support;

namespace {

// The hint lines as the trace shows them, one line under the reproach at y 242.
constexpr const char* SIGN_HINT = "Обратите внимание на знак ответа^2.";
constexpr const char* MISSING_B_HINT = "Ответ должен зависеть от^5b^2.";
constexpr int HINT_Y = 255;

// Problem 12, the crank (left panel): V_A = u / (2 sin alpha), omega_AB = u / (2 b sin alpha).
const std::vector<std::string> PROBLEM_KEYS = {
    "Enter",
    "Enter",
    "Enter",
    "Enter",
    "Enter", // menu, greeting, page, animation, notice
    "\"-u/(2 sin \" F3 \"a)\" Enter",
    "Enter", // the sign turned, confirmed
    "\"u/(2 sin \" F3 \"a)\" Enter",
    "Enter", // right
    "\"u/(2 sin \" F3 \"a)\" Enter",
    "Enter", // omega_AB without b
    "\"u/(2 b sin \" F3 \"a)\" Enter",
    "Enter", // right
    "C-F7 Esc",
    "Enter", // the last question skipped, the closing box
    "C-C"};

// The keys with a snapshot s<n>.png before each group of them: every screen that waits.
std::string with_snapshots(const std::vector<std::string>& keys) {
    std::string script;
    for (size_t i = 0; i < keys.size(); ++i)
        script += "snap s" + std::to_string(i) + ".png " + keys[i] + "\n";
    return script;
}

std::string card(bool herc) {
    return herc ? "--hercules " : "";
}

// The trace without its text lines of hints.
std::string trace_without(const RunResult& r, const std::vector<std::string>& pieces) {
    std::istringstream in(read_file(r.dir / "t.txt"));
    std::string out;
    for (std::string line; std::getline(in, line);) {
        bool drop = false;
        for (const auto& p : pieces) drop = drop || line.find(p) != std::string::npos;
        if (!drop) out += line + "\n";
    }
    return out;
}

class Hints : public ::testing::TestWithParam<bool> {};

} // namespace

TEST_P(Hints, WrongAnswersGetTheirLineAndNothingElseChanges) {
    const bool herc = GetParam();
    const std::string seed = "--seed " + std::to_string(seed_for_problem(12));
    const std::string tag = herc ? "h" : "e";
    const auto plain =
        run_program(fresh_dir("hints_off_" + tag),
                    card(herc) + "--headless " + seed + " --trace t.txt --keys keys.txt",
                    with_snapshots(PROBLEM_KEYS));
    const auto hinted =
        run_program(fresh_dir("hints_on_" + tag),
                    card(herc) + "--hints --headless " + seed + " --trace t.txt --keys keys.txt",
                    with_snapshots(PROBLEM_KEYS));
    ASSERT_EQ(plain.exit_code, 5) << plain.err;
    ASSERT_EQ(hinted.exit_code, 5) << hinted.err;

    // With the option: the two wrong answers' lines, in the box under its reproach.
    std::vector<TracedText> hints;
    for (const TracedText& t : traced_texts(hinted))
        if (t.y == HINT_Y) hints.push_back(t);
    ASSERT_EQ(hints.size(), 2u);
    EXPECT_EQ(hints[0].text, SIGN_HINT);
    EXPECT_EQ(hints[1].text, MISSING_B_HINT);
    const auto texts = traced_texts(hinted);
    for (const TracedText& h : hints) {
        // the reproach drawn just before, at the box's first line
        auto it = std::find_if(texts.begin(), texts.end(),
                               [&](const TracedText& t) { return t.y == h.y && t.text == h.text; });
        ASSERT_NE(it, texts.begin());
        EXPECT_EQ(std::prev(it)->y, 242);
        EXPECT_EQ(std::prev(it)->x, h.x);
    }
    // Without it no line, and the run is the same run: every screen that waited for a key
    // is the same picture, and the trace is the same but for the lines of the hints.
    EXPECT_EQ(count_texts(plain, SIGN_HINT) + count_texts(plain, MISSING_B_HINT), 0);
    EXPECT_EQ(trace_without(hinted, {SIGN_HINT, MISSING_B_HINT}), trace_without(plain, {}));
    for (size_t i = 0; i + 1 < PROBLEM_KEYS.size(); ++i) {
        const std::string name = "s" + std::to_string(i) + ".png";
        const auto a = read_png((plain.dir / name).string());
        const auto b = read_png((hinted.dir / name).string());
        ASSERT_FALSE(a.pixels.empty()) << name;
        EXPECT_EQ(a.pixels, b.pixels) << name;
    }
}

TEST_P(Hints, TheCatchFollowsInTheDemonstrationAndLeavesWithLinksThatNeverMove) {
    const bool herc = GetParam();
    const std::string tag = herc ? "h" : "e";
    const std::string args = card(herc) + "--hints --headless --seed " +
                             std::to_string(seed_for_problem(12)) +
                             " --trace t.txt --keys keys.txt";
    // The demonstration: frame 0's key, the box's key, no graphs, no table, the end.
    const auto demo = run_program(fresh_dir("catch_demo_" + tag), args,
                                  "Right Enter Enter \"x\" snap catch.png \"x\" \"n\" \"n\" "
                                  "Right Right Enter Right Enter");
    ASSERT_EQ(demo.exit_code, 0) << demo.err;
    EXPECT_EQ(count_texts(demo, "Звенья следуют за схватом^2."), 1);
    EXPECT_EQ(count_texts(demo, "Наибольший отход конца звена 3 от схвата M^2: 0.0"), 1);
    EXPECT_EQ(count_texts(demo, "отходит"), 0);
    EXPECT_EQ(png_size(demo.dir / "catch.png").first, herc ? 720u : 640u);

    // Variant 1, the problem skipped, the four formulas "= 0".
    std::string formulas;
    for (const char* target : {"F3 \"w\" Down \"1z\" Up", "F3 \"w\" Down \"2z\" Up",
                               "F3 \"w\" Down \"3z\" Up", "\"v\" Down \"Cx\" Up"})
        formulas += std::string("Enter ") + target + " \"=0\" Enter \"y\"\n";
    const auto still =
        run_program(fresh_dir("catch_still_" + tag), args,
                    "Right Enter Right Enter \"1\" Enter \"y\" \"y\"\n"
                    "Enter Enter Enter Enter C-F7 Esc Esc Esc Enter Enter\n"
                    "F10\n" +
                        formulas + "Down Down Enter\n\"x\" snap catch.png \"x\" \"n\" \"n\"\nC-C");
    ASSERT_EQ(still.exit_code, 5) << still.err;
    EXPECT_EQ(count_texts(still, "Звено 3 отходит от схвата при t = 0."), 1);
    EXPECT_EQ(count_texts(still, "Наибольший отход точки C от направляющей^2: 0.000 м"), 1);
    EXPECT_EQ(count_texts(still, "Звенья следуют"), 0);

    // Without the option the question about the graphs comes right after the animation.
    const auto plain = run_program(fresh_dir("catch_off_" + tag),
                                   card(herc) + "--headless --trace t.txt --keys keys.txt",
                                   "Right Enter Enter \"x\" \"n\" \"n\" "
                                   "Right Right Enter Right Enter");
    ASSERT_EQ(plain.exit_code, 0) << plain.err;
    EXPECT_EQ(count_texts(plain, "Наибольший отход"), 0);
}

INSTANTIATE_TEST_SUITE_P(Cards, Hints, ::testing::Values(false, true),
                         [](const auto& c) { return c.param ? "Hercules" : "Ega"; });
