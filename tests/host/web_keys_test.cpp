// The keyboard of the browser front end: keydown events (`key`, `code`, modifiers) as keys
// of the machine, and which of them the browser keeps.
#include "host/web_keys.hpp"

#include <gtest/gtest.h>

#include <string>

// The tests stand in the keyboard's namespace: the window front end has keys and actions of the
// same names.
namespace platform::web_keys {

namespace {

struct Case {
    const char* key;
    const char* code;
    unsigned modifiers;
    int character;
    int scan;
};

void expect_key(const Case& c) {
    const KeyDown down = map_key_down(c.key, c.code, c.modifiers);
    SCOPED_TRACE(std::string(c.key) + " " + c.code + " mods " + std::to_string(c.modifiers));
    EXPECT_EQ(down.action, Action::Key);
    EXPECT_EQ(down.key.character, c.character);
    EXPECT_EQ(down.key.scan, c.scan);
}

void expect_browser_keeps(const char* key, const char* code, unsigned modifiers) {
    SCOPED_TRACE(std::string(key) + " " + code + " mods " + std::to_string(modifiers));
    EXPECT_EQ(map_key_down(key, code, modifiers).action, Action::None);
}

TEST(WebKeys, ControlKeys) {
    const Case cases[] = {
        {"Enter", "Enter", 0, 13, 0},
        {"Enter", "NumpadEnter", 0, 13, 0},
        {"Enter", "Enter", MOD_CTRL, 10, 0},
        {"Escape", "Escape", 0, 27, 0},
        {"Tab", "Tab", 0, 9, 0},
        {"Tab", "Tab", MOD_SHIFT, 0, 0x0F},
        {"Backspace", "Backspace", 0, 8, 0},
        {"Backspace", "Backspace", MOD_CTRL, 0x7F, 0},
    };
    for (const Case& c : cases) expect_key(c);
}

TEST(WebKeys, AltEnterSwitchesFullScreen) {
    EXPECT_EQ(map_key_down("Enter", "Enter", MOD_ALT).action, Action::ToggleFullscreen);
    EXPECT_EQ(map_key_down("Enter", "NumpadEnter", MOD_ALT | MOD_SHIFT).action,
              Action::ToggleFullscreen);
}

TEST(WebKeys, FunctionKeysWithTheirModifiers) {
    const Case cases[] = {
        {"F1", "F1", 0, 0, 0x3B},          {"F10", "F10", 0, 0, 0x44},
        {"F5", "F5", 0, 0, 0x3F},          {"F1", "F1", MOD_CTRL, 0, 0x5E},
        {"F10", "F10", MOD_CTRL, 0, 0x67}, {"F1", "F1", MOD_SHIFT, 0, 0x54},
        {"F2", "F2", MOD_ALT, 0, 0x69},
    };
    for (const Case& c : cases) expect_key(c);
    // F12 stays the browser's (its tools); F11 is the port's, below.
    expect_browser_keeps("F12", "F12", 0);
    expect_browser_keeps("F0", "F0", 0);
}

// F11 alone asks for the results' download (the front end gives it back to the browser
// away from the results screens); with a modifier it is the browser's.
TEST(WebKeys, F11IsTheResultsDownload) {
    const KeyDown down = map_key_down("F11", "F11", 0);
    EXPECT_EQ(down.action, Action::SaveResults);
    EXPECT_EQ(down.key.character, 0);
    EXPECT_EQ(down.key.scan, 0);
    for (const unsigned mods : {MOD_SHIFT, MOD_CTRL, MOD_ALT, MOD_META})
        expect_browser_keeps("F11", "F11", mods);
}

TEST(WebKeys, CursorKeysAndTheKeypadWithoutNumLock) {
    const Case cases[] = {
        {"ArrowUp", "ArrowUp", 0, 0, 0x48},
        {"ArrowDown", "ArrowDown", 0, 0, 0x50},
        {"ArrowLeft", "ArrowLeft", 0, 0, 0x4B},
        {"ArrowRight", "ArrowRight", 0, 0, 0x4D},
        {"Home", "Home", 0, 0, 0x47},
        {"End", "End", 0, 0, 0x4F},
        {"PageUp", "PageUp", 0, 0, 0x49},
        {"PageDown", "PageDown", 0, 0, 0x51},
        {"Insert", "Insert", 0, 0, 0x52},
        {"Delete", "Delete", 0, 0, 0x53},
        {"ArrowUp", "Numpad8", 0, 0, 0x48},
        {"Home", "Numpad7", 0, 0, 0x47},
        // With Ctrl, as the PC keyboard gives them.
        {"ArrowLeft", "ArrowLeft", MOD_CTRL, 0, 0x73},
        {"ArrowRight", "ArrowRight", MOD_CTRL, 0, 0x74},
        {"Home", "Home", MOD_CTRL, 0, 0x77},
        {"End", "End", MOD_CTRL, 0, 0x75},
        {"ArrowUp", "ArrowUp", MOD_CTRL, 0, 0x48},
    };
    for (const Case& c : cases) expect_key(c);
}

TEST(WebKeys, TypedCharactersInCodePage866) {
    const Case cases[] = {
        {"a", "KeyA", 0, 'a', 0},
        {"A", "KeyA", MOD_SHIFT, 'A', 0},
        {" ", "Space", 0, ' ', 0},
        {"1", "Numpad1", 0, '1', 0},
        {"^", "Digit6", MOD_SHIFT, '^', 0},
        // A Russian layout.
        {"ф", "KeyA", 0, 0xE4, 0},
        {"Ф", "KeyA", MOD_SHIFT, 0x94, 0},
        {"ё", "Backquote", 0, 0xF1, 0},
        {"я", "KeyZ", 0, 0xEF, 0},
        // AltGr comes as Ctrl+Alt on some systems; it types an ordinary character.
        {"@", "KeyQ", MOD_CTRL | MOD_ALT, '@', 0},
    };
    for (const Case& c : cases) expect_key(c);
    // Characters code page 866 lacks give no key.
    expect_browser_keeps("€", "KeyE", MOD_CTRL | MOD_ALT);
    expect_browser_keeps("ä", "Quote", 0);
}

TEST(WebKeys, CtrlCByLetterOrByPlace) {
    expect_key({"c", "KeyC", MOD_CTRL, 3, 0});
    expect_key({"C", "KeyC", MOD_CTRL | MOD_SHIFT, 3, 0});
    // A Russian layout: the key of 'с' stands where C is.
    expect_key({"с", "KeyC", MOD_CTRL, 3, 0});
    // A layout with 'c' elsewhere, and another Latin letter at the place of C.
    expect_key({"c", "KeyI", MOD_CTRL, 3, 0});
    expect_browser_keeps("j", "KeyC", MOD_CTRL);
}

TEST(WebKeys, TheBrowserKeepsItsOwnShortcuts) {
    expect_browser_keeps("r", "KeyR", MOD_CTRL); // reload
    expect_browser_keeps("w", "KeyW", MOD_CTRL);
    expect_browser_keeps("Tab", "Tab", MOD_CTRL);
    expect_browser_keeps("ArrowLeft", "ArrowLeft", MOD_ALT | MOD_META);
    expect_browser_keeps("c", "KeyC", MOD_META);
    expect_browser_keeps("d", "KeyD", MOD_ALT);
    expect_browser_keeps("Backspace", "Backspace", MOD_ALT);
}

TEST(WebKeys, KeysThatTypeNothing) {
    for (const char* key : {"Shift", "Control", "Alt", "Dead", "Process", "Unidentified", "",
                            "CapsLock", "NumLock", "ContextMenu"})
        expect_browser_keeps(key, "", 0);
}

} // namespace

} // namespace platform::web_keys
