// The key queue, the readers and the yes/no answers.
#include "ui/keyboard.hpp"

#include "support/test_keys.hpp"

#include <gtest/gtest.h>

using namespace ui;
using test_support::type_keys;

namespace {
class Keyboard : public ::testing::Test {
  protected:
    void SetUp() override { test_support::start_test_ui(false); }
};
} // namespace

// Pushed keys work as a stack that is read before the keyboard: the arrow pushed last comes first,
// then Enter, and only then the typed Esc.
TEST_F(Keyboard, PushedKeysComeOutInReverseOrder) {
    push_pending_key(KEY_ENTER, 0);
    push_pending_key(0, platform::SCAN_RIGHT);
    type_keys("Esc");
    KeyEvent k = read_key_event();
    EXPECT_EQ(k.character, 0);
    EXPECT_EQ(k.scan, platform::SCAN_RIGHT);
    k = read_key_event();
    EXPECT_EQ(k.character, KEY_ENTER);
    EXPECT_EQ(k.scan, 0);
    EXPECT_EQ(read_key_event().character, KEY_ESC); // then the keyboard
    EXPECT_EQ(pending_keys.count, 0);
}

// The count goes up by two for each key, so eight keys make 16, and the ninth push leaves it
// there.
TEST_F(Keyboard, ANinthPushDropsTheKeyAtTheBack) {
    for (uint8_t c = 'a'; c <= 'h'; ++c) push_pending_key(c, 0);
    EXPECT_EQ(pending_keys.count, 16);
    push_pending_key('z', 0);
    EXPECT_EQ(pending_keys.count, 16);
    std::string order;
    for (int i = 0; i < 8; ++i) order += static_cast<char>(read_key_event().character);
    EXPECT_EQ(order, "zhgfedcb"); // 'a', pushed first, fell off
}

// A scan code survives a push only when the character is 0, as for the arrow key above; here 0x2D
// is lost.
TEST_F(Keyboard, APushedCharacterHasScanCodeZero) {
    push_pending_key('x', 0x2D);
    const KeyEvent k = read_key_event();
    EXPECT_EQ(k.character, 'x');
    EXPECT_EQ(k.scan, 0);
}

// Character 0 tells the caller to look at the scan code, as for F3. A typed letter arrives as its
// code page 866 byte, 0xA4 for the Cyrillic one, with scan code 0.
TEST_F(Keyboard, ExtendedKeysFromTheKeyboard) {
    type_keys("F3 \"д\"");
    KeyEvent k = read_key_event();
    EXPECT_EQ(k.character, 0);
    EXPECT_EQ(k.scan, 0x3D);
    k = read_key_event();
    EXPECT_EQ(k.character, 0xA4);
    EXPECT_EQ(k.scan, 0);
}

TEST_F(Keyboard, YesAndNoAnswers) {
    struct Case {
        const char* keys;
        bool answer;
    };
    // The last case mixes keys that are no answer: each is read and dropped until Enter. Its
    // letter O is the Cyrillic one, which does not count as yes although the Latin one does.
    const Case cases[] = {
        {"\"J\"", true},  {"\"j\"", true},  {"\"Y\"", true},
        {"\"y\"", true},  {"\"Д\"", true},  {"\"д\"", true},
        {"\"O\"", true},  {"\"o\"", true},  {"Enter", true},
        {"\"N\"", false}, {"\"n\"", false}, {"\"Н\"", false},
        {"\"н\"", false}, {"Esc", false},   {"\"x\" Tab \"0\" Up \"О\" Enter", true},
    };
    for (const Case& c : cases) {
        test_support::keys_to_type.clear();
        type_keys(c.keys);
        EXPECT_EQ(ask_yes_no(), c.answer) << c.keys;
        // An empty queue shows that the question ended on the last key and not on an earlier one.
        EXPECT_TRUE(test_support::keys_to_type.empty()) << c.keys;
    }
}

TEST_F(Keyboard, EscIsIgnoredWhenItDoesNotMeanNo) {
    esc_means_no = false;
    type_keys("Esc \"n\"");
    EXPECT_FALSE(ask_yes_no());
    // This second question is the real proof: if Esc still meant no, the answer would be false
    // before Enter was read.
    type_keys("Esc Enter");
    EXPECT_TRUE(ask_yes_no());
}

TEST_F(Keyboard, F1WithHelpSwitchedOffIsIgnored) {
    help_key_enabled = false;
    type_keys("F1 \"y\"");
    EXPECT_TRUE(ask_yes_no());
    help_key_enabled = true;
    // help opens and is left through its exit entry and the farewell
    type_keys("F1 End Enter Enter \"q\" \"w\"");
    read_key_with_help(); // returns at the first key that is not F1, dropping it
    EXPECT_EQ(read_key_event().character, 'w');
}

TEST_F(Keyboard, TheAlarm) {
    play_alarm();
    const std::vector<int> round = {2000, 1000, 500, 1000, 0};
    std::vector<int> expected;
    for (int i = 0; i < 3; ++i) expected.insert(expected.end(), round.begin(), round.end());
    EXPECT_EQ(test_support::tones_played, expected);
    // Three rounds of 1200 ms and a final 1000 ms make 4600 ms.
    EXPECT_EQ(test_support::slept_ms, 3 * (4 * 200 + 400) + 1000);
}

TEST(KeyboardDeath, CtrlCInAYesNoQuestionEndsWithCode5) {
    // The threadsafe style runs the test again in a child process, so the setup stands inside the
    // statement and the exit does not end the whole test run.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            test_support::start_test_ui(false);
            type_keys("\"x\" C-C");
            ask_yes_no();
        },
        ::testing::ExitedWithCode(5), "");
}
