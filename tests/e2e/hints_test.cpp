// The port's --hints through the whole program on both cards: wrong answers of problem 12
// get their hint line under the reproach, which then waits for a key, the field keeps the
// wrong answer to be corrected, and the record keeps the hints as shown; without the option
// the reproach passes by itself and every attempt starts empty; after the manipulator's animation
// the measured catch says that the demonstration's links follow the gripper and that links of
// variant 1 that never move leave it.
#include "support/json_value.hpp"
#include "support/problem_seeds.hpp"
#include "support/read_png.hpp"
#include "support/run_program.hpp"
#include "support/trace_lines.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

using namespace test_support;

namespace {

// The hint lines as the trace shows them, one line under the reproach at y 242, and the
// key line under them; the record's forms of the two hints.
constexpr const char* SIGN_HINT = "Обратите внимание на знак ответа^2.";
constexpr const char* MISSING_B_HINT = "Ответ должен зависеть от^5b^2.";
constexpr const char* SIGN_RECORDED = "Обратите внимание на знак ответа.";
constexpr const char* MISSING_B_RECORDED = "Ответ должен зависеть от b.";
constexpr const char* KEY_LINE = "Нажмите какую-либо клавишу";
constexpr int REPROACH_Y = 242, HINT_Y = 255, KEY_LINE_Y = 268;
// The row of the answer field's text: the answer box stands a row higher on Hercules.
int field_y(bool herc) {
    return herc ? 256 : 257;
}

// Problem 12, the crank (left panel): V_A = u / (2 sin alpha), omega_AB = u / (2 b sin alpha).
// Without hints every attempt starts with an empty field.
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
// With hints the reproach waits for a key, and the wrong answer stays in the field with the
// cursor at its end, to be corrected.
const std::vector<std::string> HINTED_KEYS = {"Enter",
                                              "Enter",
                                              "Enter",
                                              "Enter",
                                              "Enter",
                                              "\"-u/(2 sin \" F3 \"a)\" Enter",
                                              "Enter", // the sign turned, confirmed
                                              "Enter", // the reproach read
                                              "Home Del Enter",
                                              "Enter", // the sign mended: right
                                              "\"u/(2 sin \" F3 \"a)\" Enter",
                                              "Enter", // omega_AB without b
                                              "Enter", // the reproach read
                                              "Home Right Right Right Right \" b\" Enter",
                                              "Enter", // b put in: right
                                              "C-F7 Esc",
                                              "Enter",
                                              "C-C"};
// The snapshots of the hinted run that show a reproach with its hint.
constexpr int SIGN_SNAPSHOT = 7, MISSING_B_SNAPSHOT = 12;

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

std::vector<std::string> trace_of(const RunResult& r) {
    std::istringstream in(read_file(r.dir / "t.txt"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The index of the first line from `from` on that holds piece (lines.size() if none).
size_t find_from(const std::vector<std::string>& lines, size_t from, const std::string& piece) {
    while (from < lines.size() && lines[from].find(piece) == std::string::npos) ++from;
    return from;
}

// The texts drawn at row y of the text lines.
std::vector<std::string> texts_at(const RunResult& r, int y) {
    std::vector<std::string> out;
    for (const TracedText& t : traced_texts(r))
        if (t.y == y) out.push_back(t.text);
    return out;
}

class Hints : public ::testing::TestWithParam<bool> {};

} // namespace

TEST_P(Hints, TheReproachWaitsWithItsHintAndTheFieldKeepsTheAnswer) {
    const bool herc = GetParam();
    const std::string seed = "--seed " + std::to_string(seed_for_problem(12));
    const std::string tag = herc ? "h" : "e";
    const auto plain =
        run_program(fresh_dir("hints_off_" + tag),
                    card(herc) + "--headless " + seed + " --trace t.txt --keys keys.txt",
                    with_snapshots(PROBLEM_KEYS));
    const auto hinted = run_program(fresh_dir("hints_on_" + tag),
                                    card(herc) + "--hints --headless " + seed +
                                        " --trace t.txt --keys keys.txt --record rec.jsonl",
                                    with_snapshots(HINTED_KEYS));
    ASSERT_EQ(plain.exit_code, 5) << plain.err;
    ASSERT_EQ(hinted.exit_code, 5) << hinted.err;

    // With the option: the two wrong answers' lines under their reproaches, the key line
    // under them, and the box stays until its key.
    EXPECT_EQ(texts_at(hinted, HINT_Y), (std::vector<std::string>{SIGN_HINT, MISSING_B_HINT}));
    EXPECT_EQ(texts_at(hinted, KEY_LINE_Y), (std::vector<std::string>{KEY_LINE, KEY_LINE}));
    const std::vector<std::string> lines = trace_of(hinted);
    size_t at = 0;
    for (const std::string kept : {"-u/(2 sin #a)", "u/(2 sin #a)"}) {
        const size_t hint = find_from(lines, at, " " + std::to_string(HINT_Y) + " 1 ");
        ASSERT_LT(hint, lines.size());
        EXPECT_NE(lines[hint - 1].find(" " + std::to_string(REPROACH_Y) + " 1 "), std::string::npos)
            << lines[hint - 1];
        ASSERT_LT(hint + 2, lines.size());
        EXPECT_NE(lines[hint + 1].find(KEY_LINE), std::string::npos) << lines[hint + 1];
        EXPECT_EQ(lines[hint + 2], "key Enter"); // nothing else until the key
        // The next attempt shows the kept answer before its first key.
        const size_t next_key = find_from(lines, hint + 3, "key ");
        const size_t field =
            find_from(lines, hint + 3, " " + std::to_string(field_y(herc)) + " 15 ");
        ASSERT_LT(field, next_key);
        EXPECT_EQ(lines[field].substr(lines[field].find(" 15 ") + 4), kept);
        at = next_key;
    }
    // The screen with the box: the reproach, its hint and the key line.
    for (const int n : {SIGN_SNAPSHOT, MISSING_B_SNAPSHOT}) {
        const auto picture = read_png((hinted.dir / ("s" + std::to_string(n) + ".png")).string());
        ASSERT_FALSE(picture.pixels.empty()) << n;
    }

    // The record keeps the hints as the screen shows them, its blanks included.
    std::vector<std::string> recorded;
    std::istringstream record(read_file(hinted.dir / "rec.jsonl"));
    for (std::string line; std::getline(record, line);) {
        const auto v = parse_json(line);
        ASSERT_TRUE(v) << line;
        if (v->at("event") == "answer" && v->contains("hint"))
            recorded.push_back(v->at("hint").get<std::string>());
    }
    EXPECT_EQ(recorded, (std::vector<std::string>{SIGN_RECORDED, MISSING_B_RECORDED}));

    // Without it: no line, no key waited for, and every attempt starts empty.
    EXPECT_TRUE(texts_at(plain, HINT_Y).empty());
    EXPECT_TRUE(texts_at(plain, KEY_LINE_Y).empty());
    const std::vector<std::string> plain_lines = trace_of(plain);
    int reproaches = 0;
    for (size_t i = 0; i < plain_lines.size(); ++i) {
        if (plain_lines[i].find(" " + std::to_string(REPROACH_Y) + " 1 ") == std::string::npos ||
            plain_lines[i].find("!^11") != std::string::npos) // a praise
            continue;
        ++reproaches;
        ASSERT_LT(i + 1, plain_lines.size());
        EXPECT_EQ(plain_lines[i + 1].rfind("text ", 0), 0u) << plain_lines[i + 1];
        const size_t field =
            find_from(plain_lines, i, " " + std::to_string(field_y(herc)) + " 15 ");
        ASSERT_LT(field, plain_lines.size());
        EXPECT_EQ(plain_lines[field].substr(plain_lines[field].find(" 15 ") + 3), " ");
    }
    EXPECT_EQ(reproaches, 2);
    // The screens before the first answer are the same in both runs.
    for (size_t i = 0; i <= 5; ++i) {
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
