// The key-script reader and the key names of the trace.
#include "platform/keys.hpp"

#include <gtest/gtest.h>

using namespace platform;

namespace {
// Runs key scripts through parse_key_script and compares the items with the expected keys, or the
// ScriptError with the expected line or message. A key is a pair of bytes: an ordinary one has its
// code in character and scan 0, an extended one has character 0 and its code in scan. parse_ok
// turns a refused script into a test failure and hands back an empty list, so a caller must check
// the size before it indexes. Later tests read key_name's output back through the same parser and
// check the rule for snap names by itself.
std::vector<ScriptItem> parse_ok(std::string_view text) {
    ScriptError error;
    auto items = parse_key_script(text, &error);
    EXPECT_TRUE(items.has_value()) << "line " << error.line << ": " << error.message;
    return items ? *items : std::vector<ScriptItem>{};
}

// Takes ints so that the tables can hold plain numbers such as 0x84; the casts keep only the low
// byte, so values must stay within 0..255.
KeyEvent key(int character, int scan = 0) {
    return {static_cast<uint8_t>(character), static_cast<uint8_t>(scan)};
}

void expect_keys(const std::vector<ScriptItem>& items, std::initializer_list<KeyEvent> keys) {
    // Stops this helper before items[i] could run past the end; the calling test itself goes on.
    ASSERT_EQ(items.size(), keys.size());
    size_t i = 0;
    for (const KeyEvent& k : keys) {
        EXPECT_EQ(items[i].kind, ScriptItem::Kind::Key) << i;
        EXPECT_EQ(items[i].key.character, k.character) << i;
        EXPECT_EQ(items[i].key.scan, k.scan) << i;
        ++i;
    }
}
} // namespace

TEST(KeyScript, NamedKeysAndFunctionKeys) {
    expect_keys(parse_ok("Enter Esc Tab BS Del Home End Up Down Left Right C-Enter C-C"),
                {key(13), key(27), key(9), key(8), key(0, 0x53), key(0, 0x47), key(0, 0x4F),
                 key(0, 0x48), key(0, 0x50), key(0, 0x4B), key(0, 0x4D), key(10), key(3)});
    // The ends of both ranges: the codes run on without gaps, 0x3B + 9 = 0x44 for F10 and 0x5E + 9
    // = 0x67 for C-F10.
    expect_keys(parse_ok("F1 F10 C-F1 C-F10"),
                {key(0, 0x3B), key(0, 0x44), key(0, 0x5E), key(0, 0x67)});
}

TEST(KeyScript, TextIsTypedInCodePage866) {
    // The blank inside the quotes is a key, the one between the two texts only parts them. Д and ё
    // take two bytes each in UTF-8 but give one key each, so the result is six keys.
    expect_keys(parse_ok("\"a Д\" \"ё\\\"\\\\\""),
                {key('a'), key(' '), key(0x84), key(0xF1), key('"'), key('\\')});
}

TEST(KeyScript, CommentsLinesAndSnaps) {
    const auto items = parse_ok("# a comment \"not typed\"\nEnter # after a key\n"
                                "snap first.png\n  \"#\" snap b.png");
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].key.character, 13);
    EXPECT_EQ(items[1].kind, ScriptItem::Kind::Snap);
    EXPECT_EQ(items[1].snap_name, "first.png");
    EXPECT_EQ(items[2].key.character, '#');
    EXPECT_EQ(items[3].snap_name, "b.png");
    // A script of comments and blank lines is valid and gives no items; a refusal would already
    // fail inside parse_ok.
    EXPECT_TRUE(parse_ok("   # nothing\n\n").empty());
}

TEST(KeyScript, ErrorsNameTheLine) {
    struct Case {
        const char* text;
        int line;
    };
    const Case cases[] = {
        {"Enter\nEnterr", 2},
        {"F11", 1},
        {"F0", 1},
        {"C-X", 1},
        {"\"open text", 1},
        {"snap", 1},
        {"snap x.bmp", 1},
        {"snap ../x.png", 1},
        {"\n\n\"ω\"", 3},
        {"enter", 1},
        // a number after F outside 1..10, however long, is no key
        {"F4294967297", 1},
        {"C-F4294967297", 1},
        {"F4294967306", 1},
        {"F011", 1},
        {"F-1", 1},
        {"F99", 1},
        {"F100", 1},
    };
    for (const Case& c : cases) {
        ScriptError error;
        EXPECT_FALSE(parse_key_script(c.text, &error).has_value()) << c.text;
        EXPECT_EQ(error.line, c.line) << c.text;
        EXPECT_FALSE(error.message.empty());
    }
}

TEST(KeyNames, AsScriptsWriteThem) {
    EXPECT_EQ(key_name(key(13)), "Enter");
    EXPECT_EQ(key_name(key(0, 0x3B)), "F1");
    EXPECT_EQ(key_name(key(0, 0x67)), "C-F10");
    EXPECT_EQ(key_name(key(0, 0x4D)), "Right");
    EXPECT_EQ(key_name(key(3)), "C-C");
    EXPECT_EQ(key_name(key('x')), "\"x\"");
    EXPECT_EQ(key_name(key(0x9F)), "\"Я\"");
    EXPECT_EQ(key_name(key('"')), "\"\\\"\"");
    // A name read back gives the same key.
    for (const KeyEvent k : {key(0, 0x50), key(0xE0), key(10), key(0, 0x42)}) {
        // The four keys cover the kinds of name: a cursor key, a quoted Russian letter, C-Enter
        // and a function key (0x42 is 0x3B + 7, so F8).
        const auto items = parse_ok(key_name(k));
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].key.character, k.character);
        EXPECT_EQ(items[0].key.scan, k.scan);
    }
}

TEST(KeyScript, NulBytesAreReportedAsNul) {
    using namespace std::string_view_literals;
    struct Case {
        // A string_view made with the sv suffix keeps its length past a NUL; a plain const char*
        // would end there and the case would test a shorter script.
        std::string_view text;
        std::string_view message;
    };
    const Case cases[] = {
        {"Ent\0er"sv, "a NUL byte in a key name: Ent\\0er"},
        {"Enter \0"sv, "a NUL byte in a key name: \\0"},
        {"\"a\0b\""sv, "a NUL byte in a text"},
        {"snap a\0.png"sv, "snap needs a plain file name ending in .png: a\\0.png"},
    };
    for (const Case& c : cases) {
        ScriptError error;
        EXPECT_FALSE(parse_key_script(c.text, &error).has_value()) << c.message;
        EXPECT_EQ(error.message, c.message);
    }
}

TEST(SnapNames, OneRuleForScriptsAndTheExitSnap) {
    using namespace std::string_view_literals;
    for (const std::string_view good : {"a.png"sv, "Экран 1.png"sv, "x.txt.png"sv})
        EXPECT_TRUE(valid_snap_name(good)) << good;
    // The ending alone is no name, its case counts, and either kind of slash is refused.
    for (const std::string_view bad :
         {"x.txt"sv, ".png"sv, "a/b.png"sv, "a\\b.png"sv, "a\0.png"sv, "a.PNG"sv, ""sv})
        EXPECT_FALSE(valid_snap_name(bad)) << bad;
}
