// Pictures for review of the textbook problems on both cards, in Russian written to the
// review folder and in English beside it (review_en): the greeting, a problem page of each height,
// the animation's first picture, the notices, the question boxes, an input error, a confirmation,
// praise and reproach, the result strips with the closing box, and the farewell; the crank's
// omega_AO refused as a name and a spool's answers written with the magnitude of R - r praised.
#include "app/dialog_settings.hpp"
#include "app/display_settings.hpp"
#include "host/picture.hpp"
#include "machine/graphics.hpp"
#include "manipulator/params.hpp"
#include "problems/problem_run.hpp"
#include "support/english_screens.hpp"
#include "support/problem_cards.hpp"
#include "support/problem_seeds.hpp"
#include "support/test_keys.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

using namespace test_support;

namespace {

struct Step {
    const char* snap; // the picture taken when the program waits for this step's first key
    const char* keys;
};

struct ReviewRun {
    int problem;
    std::vector<Step> steps;
};

// Each run answers its first question right after an input error, its second one wrong,
// and skips the rest with the hidden key.
const std::vector<ReviewRun> RUNS = {
    {12,
     {{"greeting", "Enter"},
      {"page_248", "Enter"},
      {"animation_start", "Enter"},
      {"notice_left", "Enter"},
      {"question_plain", "\")\" Enter"},
      {"input_error", "BS \"u/(2 sin \" F3 \"a)\" Enter"},
      {"confirmation", "Enter"},
      {nullptr, "\"b\" Enter Enter"},
      {nullptr, "C-F7 Esc Esc"},
      {"crank_results", "Enter"},
      {"farewell", "Enter"}}},
    {23,
     {{nullptr, "Enter"},
      {"page_240", "Enter"},
      {nullptr, "Enter"},
      {"question_labelled", "\"u b/a\" Enter Enter"},
      {nullptr, "\"a\" Enter Enter"},
      {nullptr, "C-F7 Esc Esc"},
      {"square_a_results", "Enter"},
      {nullptr, "Enter"}}},
    {2,
     {{nullptr, "Enter"},
      {"page_305", "Enter"},
      {"animation_305", "Enter"},
      {nullptr, "\"u r sqrt 2/(R + r)\" Enter Enter"},
      {nullptr, "C-F7 Esc Esc Esc Esc"},
      {"spool_results", "Enter"},
      {nullptr, "Enter"}}},
    {21,
     {{nullptr, "Enter"},
      {nullptr, "Enter"},
      {nullptr, "Enter"},
      {"notice_right", "Enter"},
      {nullptr, "\"u/tg \" F3 \"b\" Enter Enter"},
      {nullptr, "C-F7 Esc Esc"},
      {"slider_rod_results", "Enter"},
      {nullptr, "Enter"}}},
    {16,
     {{nullptr, "Enter"},
      {"page_offset_crank", "Enter"},
      {nullptr, "Enter"},
      {"notice_offset_crank", "Enter"},
      {nullptr, "\"u tg \" F3 \"g\" Enter Enter"},
      {nullptr, "C-F7 Esc Esc"},
      {"offset_crank_results", "Enter"},
      {nullptr, "Enter"}}},
    {15,
     {{nullptr, "Enter"},
      {nullptr, "Enter"},
      {nullptr, "Enter"},
      {nullptr, "Enter"},
      {nullptr, "\"u/a\" Enter Enter"},
      {nullptr, "C-F7 Esc Esc"},
      {"square_b_results", "Enter"},
      {nullptr, "Enter"}}},
    // omega_AO at the crank's last question is no name; omega_AB is the answer
    {13,
     {{nullptr, "Enter"},
      {nullptr, "Enter"},
      {nullptr, "Enter"},
      {nullptr, "Enter"},
      {nullptr, "\"u/(2 sin \" F3 \"b)\" Enter Enter"},
      {nullptr, "\"u/(2b sin \" F3 \"b)\" Enter Enter"},
      {nullptr, "F3 \"w\" Down \"AO\" Up Enter"},
      {"crank_omega_ao_unknown", "Esc"},
      {nullptr, "F3 \"w\" Down \"AB\" Up Enter Enter"},
      {"crank_right_results", "Enter"}}},
    // the spool whose omega divides by R - r: answers with the magnitude praised
    {1,
     {{nullptr, "Enter"},
      {nullptr, "Enter"},
      {nullptr, "Enter"},
      {nullptr, "\"u R sqrt 2/abs(R - r)\" Enter Enter"},
      {nullptr, "\"u/abs(R - r)\" Enter Enter"},
      {nullptr, "C-F7 Esc Esc Esc"},
      {"spool_4_results", "Enter"},
      {nullptr, "Enter"}}},
};

std::filesystem::path review_dir(bool herc) {
    return review_folder() / (herc ? "problems_hercules" : "problems_ega");
}

void save_visible(bool herc, const std::string& name) {
    const auto path = review_dir(herc) / (name + ".png");
    platform::write_png(path.string(), platform::capture_page(herc, bgi::getvisualpage()));
}

// What the pauses of the run need to name their pictures.
bool review_herc = false;
int review_problem = 0, review_messages = 0;

class ReviewProblems : public ::testing::TestWithParam<CardAndLanguage> {
  protected:
    const EnglishWhenAsked language{GetParam().english}; // before the screens are set up
    void SetUp() override {
        const bool herc = GetParam().herc;
        start_problem_cards(herc);
        manipulator::init_formula_variables();
        manipulator::set_default_params();
        if (!herc) {
            bgi::setpalette(11, 31);
            bgi::setpalette(6, 46);
        }
        // a fresh folder: no picture of an earlier build passes for one of this run
        std::filesystem::remove_all(review_dir(herc));
        std::filesystem::create_directories(review_dir(herc));
    }
};

} // namespace

TEST_P(ReviewProblems, ScreensOfSixProblems) {
    const bool herc = GetParam().herc;
    for (const ReviewRun& run : RUNS) {
        // the snapshot to take before the key with this index
        std::map<size_t, std::string> snaps;
        for (const Step& step : run.steps) {
            if (step.snap) snaps[keys_to_type.size()] = step.snap;
            type_keys(step.keys);
        }
        const size_t total = keys_to_type.size();
        on_key_wait = [&] {
            const auto it = snaps.find(total - keys_to_type.size());
            if (it != snaps.end()) save_visible(herc, it->second);
        };
        review_herc = herc;
        review_problem = run.problem;
        review_messages = 0;
        platform::Host h = platform::host();
        h.sleep_ms = [](int ms) {
            if (ms == 1200) // a message box stands for this long
                save_visible(review_herc, "problem" + std::to_string(review_problem) + "_message" +
                                              std::to_string(++review_messages));
        };
        platform::install_host(h);
        platform::seed_random(seed_for_problem(run.problem));
        problems::run_textbook_problem();
        EXPECT_TRUE(keys_to_type.empty()) << "problem " << run.problem;
        EXPECT_EQ(bgi::getvisualpage(), 0);
        on_key_wait = nullptr;
    }
    for (const char* name : {"greeting", "page_248", "page_240", "page_305", "notice_left",
                             "notice_right", "question_plain", "question_labelled", "input_error",
                             "confirmation", "crank_results", "farewell", "problem12_message1",
                             "crank_omega_ao_unknown", "problem1_message1", "problem1_message2"})
        EXPECT_TRUE(std::filesystem::exists(review_dir(herc) / (std::string(name) + ".png")))
            << name;
}

// The English pictures beside the Russian ones, under the same names.
INSTANTIATE_TEST_SUITE_P(ProblemCards, ReviewProblems,
                         ::testing::Values(CardAndLanguage{false, false},
                                           CardAndLanguage{true, false},
                                           CardAndLanguage{false, true},
                                           CardAndLanguage{true, true}),
                         [](const auto& tested) { return card_and_language_name(tested.param); });
