// The keyboard of the window front end: key presses and typed text as keys of the machine.
#include "host/window.hpp"
#include "support/local_time.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

using namespace platform;
using namespace platform::window_keys;

namespace {

// The defaults stand for a press with no known keycode and no modifiers, so a test that passes
// only a scancode shows that the mapping goes by the key's position.
KeyDown press(SDL_Scancode scancode, SDL_Keycode keycode = SDLK_UNKNOWN, uint16_t mod = 0) {
    return map_key_down(scancode, keycode, mod);
}

// A press that gives a key must also swallow its text. SDL may send a text event for the same
// press, and without this the program could get the character twice.
void expect_key(const KeyDown& down, int character, int scan) {
    EXPECT_EQ(down.action, Action::Key);
    EXPECT_EQ(down.key.character, character);
    EXPECT_EQ(down.key.scan, scan);
    EXPECT_TRUE(down.swallow_text);
}

// Plain characters come with scan 0. Shift+Tab has no character, so it comes as character 0 with
// its code in the scan field, as the cursor and function keys do. Ctrl turns Enter's 13 into 10 on
// both Enter keys.
TEST(WindowKeys, ControlKeys) {
    expect_key(press(SDL_SCANCODE_RETURN, SDLK_RETURN), 13, 0);
    expect_key(press(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER), 13, 0);
    expect_key(press(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LCTRL), 10, 0);
    expect_key(press(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_RCTRL), 10, 0);
    expect_key(press(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), 27, 0);
    expect_key(press(SDL_SCANCODE_TAB, SDLK_TAB), 9, 0);
    expect_key(press(SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT), 0, 0x0F);
    expect_key(press(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE), 8, 0);
}

// The text is swallowed although no key is given, so the switch to fullscreen leaves no Enter
// behind for the program.
TEST(WindowKeys, AltEnterTogglesFullscreen) {
    for (const uint16_t alt : {KMOD_LALT, KMOD_RALT}) {
        const KeyDown down = press(SDL_SCANCODE_RETURN, SDLK_RETURN, alt);
        EXPECT_EQ(down.action, Action::ToggleFullscreen);
        EXPECT_TRUE(down.swallow_text);
    }
}

// The keycode decides when it is a Latin letter. The place of the key counts only when the layout
// gives some other character there.
TEST(WindowKeys, CtrlC) {
    expect_key(press(SDL_SCANCODE_C, 'c', KMOD_LCTRL), 3, 0);
    expect_key(press(SDL_SCANCODE_C, 'c', KMOD_RCTRL | KMOD_LSHIFT), 3, 0);
    // A Russian layout: the key of 'с' is where C is.
    expect_key(press(SDL_SCANCODE_C, 0x0441, KMOD_LCTRL), 3, 0);
    // A layout with 'c' elsewhere, and another Latin letter at the place of C.
    expect_key(press(SDL_SCANCODE_I, 'c', KMOD_LCTRL), 3, 0);
    // Here the layout has j at the place of C. The Latin letter wins over the place, so this is
    // Ctrl+J and gives no key.
    const KeyDown j = press(SDL_SCANCODE_C, 'j', KMOD_LCTRL);
    EXPECT_EQ(j.action, Action::None);
}

// Giving no key is not enough: the text must go too, or a plain 'a' could still arrive by way of
// map_text.
TEST(WindowKeys, OtherCtrlLettersAreIgnoredWithTheirText) {
    const KeyDown down = press(SDL_SCANCODE_A, 'a', KMOD_LCTRL);
    EXPECT_EQ(down.action, Action::None);
    EXPECT_TRUE(down.swallow_text);
}

// These presses give nothing and leave their text alone, because the text event brings the
// character as the layout and Shift make it. C is in the list to show that it is special only with
// Ctrl.
TEST(WindowKeys, PrintableKeysComeAsText) {
    for (const auto& [scancode, keycode] : {std::pair{SDL_SCANCODE_A, SDL_Keycode{'a'}},
                                            {SDL_SCANCODE_C, SDL_Keycode{'c'}},
                                            {SDL_SCANCODE_SPACE, SDL_Keycode{' '}},
                                            {SDL_SCANCODE_1, SDL_Keycode{'1'}}}) {
        // The element type is spelled out because 0 and the KMOD constants differ in type, and a
        // bare braced list could not deduce one.
        for (const uint16_t mod : std::initializer_list<uint16_t>{0, KMOD_LSHIFT, KMOD_NUM}) {
            const KeyDown down = press(scancode, keycode, mod);
            EXPECT_EQ(down.action, Action::None);
            EXPECT_FALSE(down.swallow_text);
        }
    }
}

// Num Lock and Shift leave these codes alone. The Ctrl codes are checked one by one since they
// keep no fixed distance from the plain ones: Left goes from 0x4B to 0x73, Home from 0x47 to 0x77.
TEST(WindowKeys, CursorBlock) {
    const std::pair<SDL_Scancode, int> cases[] = {
        {SDL_SCANCODE_UP, 0x48},     {SDL_SCANCODE_DOWN, 0x50},     {SDL_SCANCODE_LEFT, 0x4B},
        {SDL_SCANCODE_RIGHT, 0x4D},  {SDL_SCANCODE_HOME, 0x47},     {SDL_SCANCODE_END, 0x4F},
        {SDL_SCANCODE_PAGEUP, 0x49}, {SDL_SCANCODE_PAGEDOWN, 0x51}, {SDL_SCANCODE_INSERT, 0x52},
        {SDL_SCANCODE_DELETE, 0x53}};
    for (const auto& [scancode, scan] : cases) {
        expect_key(press(scancode), 0, scan);
        expect_key(press(scancode, SDLK_UNKNOWN, KMOD_NUM), 0, scan);
        expect_key(press(scancode, SDLK_UNKNOWN, KMOD_LSHIFT), 0, scan);
    }
    expect_key(press(SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_LCTRL), 0, 0x73);
    expect_key(press(SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_LCTRL), 0, 0x74);
    expect_key(press(SDL_SCANCODE_HOME, SDLK_HOME, KMOD_LCTRL), 0, 0x77);
    expect_key(press(SDL_SCANCODE_END, SDLK_END, KMOD_LCTRL), 0, 0x75);
    expect_key(press(SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, KMOD_LCTRL), 0, 0x84);
    expect_key(press(SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, KMOD_LCTRL), 0, 0x76);
}

// Without Num Lock the keypad gives the codes of the cursor block. With it the press gives no key
// and keeps its text, so the digit comes through the text event.
TEST(WindowKeys, KeypadFollowsNumLock) {
    const std::pair<SDL_Scancode, int> cases[] = {
        {SDL_SCANCODE_KP_8, 0x48},     {SDL_SCANCODE_KP_2, 0x50}, {SDL_SCANCODE_KP_4, 0x4B},
        {SDL_SCANCODE_KP_6, 0x4D},     {SDL_SCANCODE_KP_7, 0x47}, {SDL_SCANCODE_KP_1, 0x4F},
        {SDL_SCANCODE_KP_9, 0x49},     {SDL_SCANCODE_KP_3, 0x51}, {SDL_SCANCODE_KP_0, 0x52},
        {SDL_SCANCODE_KP_PERIOD, 0x53}};
    for (const auto& [scancode, scan] : cases) {
        expect_key(press(scancode), 0, scan);
        const KeyDown digit = press(scancode, SDLK_UNKNOWN, KMOD_NUM);
        EXPECT_EQ(digit.action, Action::None);
        EXPECT_FALSE(digit.swallow_text);
    }
    EXPECT_EQ(press(SDL_SCANCODE_KP_5).action, Action::None);
}

// Each modifier has its own run of ten codes. For F10, i is 9, which gives 0x44 plain, 0x5D with
// Shift, 0x67 with Ctrl and 0x71 with Alt.
TEST(WindowKeys, FunctionKeys) {
    for (int i = 0; i < 10; ++i) {
        const auto scancode = static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + i);
        expect_key(press(scancode), 0, 0x3B + i);
        expect_key(press(scancode, SDLK_UNKNOWN, KMOD_LSHIFT), 0, 0x54 + i);
        expect_key(press(scancode, SDLK_UNKNOWN, KMOD_LCTRL), 0, 0x5E + i);
        expect_key(press(scancode, SDLK_UNKNOWN, KMOD_LALT), 0, 0x68 + i);
    }
    EXPECT_NE(press(SDL_SCANCODE_F11).action, Action::Key); // the port's own key
}

// With a modifier F11 does nothing, yet its text is still swallowed, so no form of the press
// passes through.
TEST(WindowKeys, F11SavesTheResultsAndNeverReachesTheProgram) {
    const KeyDown down = press(SDL_SCANCODE_F11, SDLK_F11);
    EXPECT_EQ(down.action, Action::SaveResults);
    EXPECT_TRUE(down.swallow_text);
    for (const uint16_t mod : {KMOD_LCTRL, KMOD_LALT, KMOD_LSHIFT}) {
        const KeyDown other = press(SDL_SCANCODE_F11, SDLK_F11, mod);
        EXPECT_EQ(other.action, Action::None) << mod;
        EXPECT_TRUE(other.swallow_text) << mod;
    }
}

// The same rule as for F11: only the bare key acts, and a modified one is dropped together with
// its text.
TEST(WindowKeys, F12TakesAScreenshotAndNeverReachesTheProgram) {
    const KeyDown down = press(SDL_SCANCODE_F12, SDLK_F12);
    EXPECT_EQ(down.action, Action::Screenshot);
    EXPECT_TRUE(down.swallow_text);
    for (const uint16_t mod : {KMOD_LCTRL, KMOD_LALT, KMOD_LSHIFT}) {
        const KeyDown other = press(SDL_SCANCODE_F12, SDLK_F12, mod);
        EXPECT_EQ(other.action, Action::None) << mod;
        EXPECT_TRUE(other.swallow_text) << mod;
    }
}

// Date and time fields are padded with zeros, so 9:05:03 becomes 090503. The first try has no
// suffix; later ones add their number unpadded.
TEST(WindowScreenshot, NameFromTheLocalTime) {
    const std::tm t = test_support::local_time(2025, 3, 7, 9, 5, 3);
    EXPECT_EQ(screenshot_name(t, 1), "tavro-20250307-090503.png");
    EXPECT_EQ(screenshot_name(t, 2), "tavro-20250307-090503-2.png");
    EXPECT_EQ(screenshot_name(t, 12), "tavro-20250307-090503-12.png");
}

// The UTF-8 input is 14 bytes long but gives 8 keys, one for each character and not for each byte.
TEST(WindowKeys, TextToCodePage866) {
    const std::vector<KeyEvent> keys = map_text("aZ Пряё№");
    const uint8_t expected[] = {'a', 'Z', ' ', 0x8F, 0xE0, 0xEF, 0xF1, 0xFC};
    ASSERT_EQ(keys.size(), std::size(expected));
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(keys[i].character, expected[i]) << i;
        EXPECT_EQ(keys[i].scan, 0) << i;
    }
}

// The euro sign and the Chinese character have no place in code page 866. The control codes 0x01
// and 0x7F are dropped as well, so of the five characters only x is left.
TEST(WindowKeys, TextWithoutACodeIsSkipped) {
    const std::vector<KeyEvent> keys = map_text("€x\x01\x7f中");
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].character, 'x');
}

} // namespace
