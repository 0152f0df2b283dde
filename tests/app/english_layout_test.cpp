// The English screens on both cards, looked at text by text as each is drawn: the pixels a
// text sets (the page before it and after it compared) must lie on a plain area, one pixel
// round them included, so that no text runs over the frame or the edge of its box or strip,
// nor over another text; and no text drawn is Cyrillic. The screens: the student's box,
// the main menu and the sub-menu with their welcome pages, the help menu, its nine pages and
// the farewell, the calculator with a formula error, its confirmation and its result, the
// value entry's three messages, and every textbook problem's screens: its page, the panels'
// given data, the question boxes, a reproach with its hint, a praise, the result rows under
// the figure and the closing box.
#include "app/dialog_settings.hpp"
#include "app/display_settings.hpp"
#include "app/main_loop.hpp"
#include "app/startup.hpp"
#include "formula/calculator.hpp"
#include "formula/value_entry.hpp"
#include "host/picture.hpp"
#include "manipulator/params.hpp"
#include "platform/cp866.hpp"
#include "platform/language.hpp"
#include "problems/hints.hpp"
#include "problems/problem_list.hpp"
#include "problems/problem_run.hpp"
#include "problems/questions.hpp"
#include "support/english_screens.hpp"
#include "support/problem_cards.hpp"
#include "support/problem_seeds.hpp"
#include "support/task_screens.hpp"
#include "support/test_keys.hpp"
#include "support/text_placement_check.hpp"
#include "text/markup.hpp"
#include "video/raster.hpp"
#include "video/video_state.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

using namespace test_support;

namespace {

// What was found wrong with the texts drawn while the checks were on.
struct Findings {
    int texts = 0; // drawn texts that set a pixel
    std::vector<std::string> faults;
    std::string drawn; // every text drawn, one a line
};

Findings findings;
platform::Picture before;
// The texts checked, with where their pixels were: a menu entry drawn again where it stands
// (its highlight moving) lies over itself.
struct Checked {
    std::string text;
    int page, x1, y1, x2, y2;
    bool operator==(const Checked&) const = default;
};
std::vector<Checked> checked;

std::string readable(const char* cp866) {
    return platform::cp866_to_utf8(cp866);
}

bool cyrillic(const char* cp866) {
    for (const char* c = cp866; *c; ++c) {
        const auto b = static_cast<uint8_t>(*c);
        if ((b >= 0x80 && b <= 0xAF) || (b >= 0xE0 && b <= 0xF1)) return true;
    }
    return false;
}

void observe(const char* text, int x0, int /*y0*/, bool drawn) {
    const bool herc = video::vs.is_hercules;
    const int page = video::vs.draw_page;
    if (!drawn) {
        findings.drawn += readable(text) + "\n";
        before = platform::capture_page(herc, page);
        if (cyrillic(text)) findings.faults.push_back("Cyrillic: " + readable(text));
        return;
    }
    const platform::Picture after = platform::capture_page(herc, page);
    const int w = after.width, h = after.height;
    int x1 = w, y1 = h, x2 = -1, y2 = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y * w + x);
            if (after.pixels[i] == before.pixels[i]) continue;
            x1 = std::min(x1, x), x2 = std::max(x2, x);
            y1 = std::min(y1, y), y2 = std::max(y2, y);
        }
    if (x2 < 0) return; // nothing to see
    ++findings.texts;
    const std::string where = " (" + std::to_string(x1) + "," + std::to_string(y1) + ")-(" +
                              std::to_string(x2) + "," + std::to_string(y2) + ")";
    const Checked seen{text, page, x1, y1, x2, y2};
    if (std::find(checked.begin(), checked.end(), seen) != checked.end()) return;
    checked.push_back(seen);
    if (x1 == 0 || y1 == 0 || x2 == w - 1 || y2 == h - 1) {
        findings.faults.push_back("at the screen's edge" + where + ": " + readable(text));
        return;
    }
    // A text cut off by its box's edge ends before its width: its last glyph stops within a
    // glyph's width of where the text ends as measured.
    if (!std::strchr(text, '\n') && x0 + text::text_width(text) - (x2 + 1) > 12) {
        findings.faults.push_back("cut off at " + std::to_string(x2) + ", its width ending at " +
                                  std::to_string(x0 + text::text_width(text)) + where + ": " +
                                  readable(text));
        return;
    }
    // The area under the text, one pixel round it, as it was before the text was drawn: one
    // colour, or the stipple of a highlight (a pattern that repeats every two pixels).
    auto at = [&](int x, int y) {
        return before.pixels[static_cast<size_t>(std::min(y, h - 1) * w + std::min(x, w - 1))];
    };
    int other = 0;
    for (int y = y1 - 1; y <= y2 + 1; ++y)
        for (int x = x1 - 1; x <= x2 + 1; ++x)
            other += (x + 2 <= x2 + 1 && at(x, y) != at(x + 2, y)) ||
                     (y + 2 <= y2 + 1 && at(x, y) != at(x, y + 2));
    if (other > 0)
        findings.faults.push_back("not on a plain area, " + std::to_string(other) +
                                  " pixels under it" + where + ": " + readable(text));
}

class EnglishLayout : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        platform::set_language(platform::Language::English);
        findings = {};
        checked.clear();
        text::drawn_text_observer = observe;
    }
    void TearDown() override {
        text::drawn_text_observer = nullptr;
        platform::set_language(platform::Language::Russian);
    }
    void expect_no_faults(const std::string& screens, std::vector<std::string> shown) {
        for (const std::string& piece : shown)
            EXPECT_NE(findings.drawn.find(piece), std::string::npos) << screens << ": " << piece;
        EXPECT_GT(findings.texts, 0) << screens << ": no text was seen";
        for (const std::string& fault : findings.faults) ADD_FAILURE() << screens << ": " << fault;
    }
};

} // namespace

TEST_P(EnglishLayout, TheMainLoopsScreens) {
    const bool herc = GetParam();
    // The program's start reads the machine's colour file: a lab's must not reach the test.
    const char* lab = std::getenv("TAVRO_SYSTEM_CONFIG_DIR");
    const std::string lab_before = lab ? lab : "";
    ::setenv("TAVRO_SYSTEM_CONFIG_DIR", "/nonexistent/tavro-test-lab", 1);
    start_test_ui(herc);
    app::ask_student = true;
    app::student_name.clear();
    app::first_main_menu = app::first_task_menu = true; // the menus are built anew
    // The student's box, the main menu, the sub-menu, help from it with its nine pages and
    // the farewell, back to the main menu and help from there.
    type_keys("\"Smith John\" Enter "
              "Right Enter F1 "
              "Enter Enter Enter Enter Enter Enter Enter Enter Enter Enter Enter Enter "
              "Enter Enter Enter Enter Enter Enter Enter Enter "
              "Right Right Enter F1 Up Up Enter Enter");
    EXPECT_THROW(app::start_program(), std::runtime_error); // the keys run out
    if (lab)
        ::setenv("TAVRO_SYSTEM_CONFIG_DIR", lab_before.c_str(), 1);
    else
        ::unsetenv("TAVRO_SYSTEM_CONFIG_DIR");
    app::ask_student = false;
    app::student_name.clear();
    expect_no_faults("the main loop",
                     {"surname", "Welcome to", "ndividual assignment", "Dear colleague",
                      "eave the subsystem", "nswering the system's questions", "Angles in radians",
                      "pseudo-character", "Good luck"});
    EXPECT_GT(findings.texts, 150);
}

TEST_P(EnglishLayout, TheCalculatorAndTheValueEntry) {
    const bool herc = GetParam();
    start_task_screens(herc);
    manipulator::init_formula_variables();
    manipulator::set_default_params();
    const int max_x = video::vs.max_x, max_y = video::vs.max_y;
    video::fill_rect(0, 0, max_x, max_y, 6); // the form behind
    // An unknown variable; an unclosed bracket, then the result; help from the entry and a
    // "no" at the confirmation.
    for (const char* keys : {"Enter F3 \"w\" Down \"1z\" Up Enter Esc Enter Right Enter",
                             "Enter \"(1+2\" Enter \")\" Enter \"y\" Enter Right Enter",
                             "Enter \"2\" F1 End Enter Enter \"*3\" Enter \"n\" \"+1\" Enter "
                             "\"y\" Enter Right Enter"}) {
        video::fill_rect(0, 0, max_x, max_y, 6);
        type_keys(keys);
        formula::run_calculator({49, 16, 550, 65}, task::task_variables, task::task_values);
        EXPECT_TRUE(keys_to_type.empty()) << keys;
    }
    // An integer's syntax, a value out of range, a real number's syntax.
    const std::pair<const char*, formula::NumberKind> entries[] = {
        {"\"6.5\" Enter BS BS \"\" Enter", formula::NumberKind::Integer},
        {"\"19\" Enter BS \"1\" Enter", formula::NumberKind::Integer},
        {"\"x\" Enter \"\" Enter BS \"2.5\" Enter", formula::NumberKind::Real},
    };
    for (const auto& [keys, kind] : entries) {
        video::fill_rect(0, 0, max_x, max_y, 6);
        type_keys(keys);
        formula::enter_value(
            {19 + 330, 20 + 72, 19 + 506, 20 + 127, 1, 18, kind, formula::MESSAGES_FITTED});
        EXPECT_TRUE(keys_to_type.empty()) << keys;
    }
    expect_no_faults("the calculator and the value entry",
                     {"CALCULATOR", "Unknown variable: ", "A closing bracket was not found",
                      "Correct the expression", "Result", "Are you sure", "Invalid integer",
                      "The value is out of the permitted range", "Invalid real number",
                      "Type the value"});
}

namespace {

// Right answers to a problem's first question, the same in both languages (24 and 26, whose
// first answer is 0, have no answer of the other sign).
const std::string KEYS_ALPHA = "F3 \"a\"", KEYS_BETA = "F3 \"b\"", KEYS_GAMMA = "F3 \"g\"";
const std::string FIRST_SPOOL_R = "\"u R sqrt 2/(R + r)\"",
                  FIRST_SPOOL_r = "\"u r sqrt 2/(R + r)\"";
const std::string FIRST_CRANK_A = "\"u/(2 sin \" " + KEYS_ALPHA + " \")\"",
                  FIRST_CRANK_B = "\"u/(2 sin \" " + KEYS_BETA + " \")\"";
const std::string FIRST_SLIDER_A = "\"u/tg \" " + KEYS_ALPHA,
                  FIRST_SLIDER_B = "\"u/tg \" " + KEYS_BETA;
const std::map<int, std::string> FIRST_ANSWERS = {
    {1, "\"u R sqrt 2/(R - r)\""},
    {2, FIRST_SPOOL_r},
    {3, FIRST_SLIDER_A},
    {4, FIRST_SPOOL_R},
    {5, FIRST_SPOOL_R},
    {6, "\"u\""},
    {7, "\"u/sqrt(a a + b b)\""},
    {8, "\"u/b\""},
    {9, FIRST_SPOOL_r},
    {10, FIRST_SPOOL_r},
    {11, "\"u\""},
    {12, FIRST_CRANK_A},
    {13, FIRST_CRANK_B},
    {14, "\"u/sqrt(a a + b b)\""},
    {15, "\"u/a\""},
    {16, "\"u tg \" " + KEYS_GAMMA},
    {17, "\"u cos \" " + KEYS_GAMMA},
    {18, FIRST_CRANK_B},
    {19, FIRST_CRANK_B},
    {20, FIRST_SLIDER_A},
    {21, FIRST_SLIDER_B},
    {22, FIRST_SLIDER_B},
    {23, "\"u b/a\""},
    {25, "\"u a/b\""},
};

// Problem p through the whole run with hints: the greeting, the page, the animation and its
// notice; where the first question's answer is known, that answer with the wrong sign (a
// reproach with its hint, which stands until its key), then mended (a praise); every
// question left skipped with the hidden key, so that every result row is drawn; the closing
// box and the farewell.
void run_problem_with_hints(bool herc, int p, const TextPlacementCheck& check) {
    start_problem_cards(herc);
    manipulator::init_formula_variables();
    manipulator::set_default_params();
    const problems::ProblemEntry& e = problems::problem_entry(p);
    const problems::QuestionSet set = problems::make_question_set(e.set, e.type, e.version);
    std::string keys = "Enter Enter Enter ";
    if (e.notice != problems::Notice::None) keys += "Enter ";
    int left = set.question_count;
    if (const auto known = FIRST_ANSWERS.find(p); known != FIRST_ANSWERS.end()) {
        keys += "\"-\" " + known->second + " Enter Enter Enter Home Del Enter Enter ";
        --left;
    }
    keys += "C-F7";
    for (int q = 0; q < left; ++q) keys += " Esc";
    keys += " Enter Enter";
    type_keys(keys);
    platform::seed_random(seed_for_problem(p));
    try {
        problems::run_textbook_problem();
    } catch (const std::exception& x) {
        const std::string& d = check.drawn;
        ADD_FAILURE() << "problem " << p << ": " << x.what() << " after "
                      << d.substr(d.size() > 600 ? d.size() - 600 : 0);
    }
    keys_to_type.clear(); // the Escs a problem asking fewer questions leaves
}

class EnglishProblemLayout : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override { problems::hints_enabled = true; }
    void TearDown() override { problems::hints_enabled = false; }
};

} // namespace

// Each problem's screens with Russian texts, then with English ones. Every fault of the
// English screens fails but one the Russian screens have too, with the same text in the same
// place (the symbols the two share); every Cyrillic text fails.
TEST_P(EnglishProblemLayout, EveryTextbookProblem) {
    const bool herc = GetParam();
    for (int p = 1; p <= problems::PROBLEM_COUNT; ++p) {
        std::set<std::string> russian;
        {
            TextPlacementCheck check;
            run_problem_with_hints(herc, p, check);
            for (const TextPlacementCheck::Fault& f : check.faults)
                if (!f.placed.empty()) russian.insert(f.placed);
        }
        const EnglishScreens english;
        TextPlacementCheck check;
        run_problem_with_hints(herc, p, check);
        for (const char* piece : {"Dear colleague", "Given", "Press any key", "Type an expression",
                                  "You have passed this test", "Good luck"})
            EXPECT_NE(check.drawn.find(piece), std::string::npos)
                << "problem " << p << ": " << piece;
        if (FIRST_ANSWERS.count(p)) { // the reproach's hint, and the praise of the mended answer
            EXPECT_NE(check.drawn.find("Check the sign of the answer"), std::string::npos)
                << "problem " << p;
            EXPECT_NE(check.drawn.find("^3!^11"), std::string::npos) << "problem " << p;
        }
        EXPECT_GT(check.texts, 20) << "problem " << p;
        for (const TextPlacementCheck::Fault& f : check.faults)
            if (f.placed.empty() || russian.count(f.placed) == 0)
                ADD_FAILURE() << "problem " << p << ": " << f.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Cards, EnglishProblemLayout, ::testing::Values(false, true),
                         [](const auto& card) { return card.param ? "Hercules" : "EGA"; });

INSTANTIATE_TEST_SUITE_P(Cards, EnglishLayout, ::testing::Values(false, true),
                         [](const auto& card) { return card.param ? "Hercules" : "EGA"; });
