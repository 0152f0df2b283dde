/*
 * Translates between key scripts and key events. parse_key_script walks the text once and turns it
 * into a flat list of keys and snaps in script order, stopping at the first error; key_name goes
 * the other way for a single key. Both use the same table of named keys and the same scan code
 * ranges for the function keys, so a change there affects reading and naming alike.
 */
#include "platform/keys.hpp"

#include "platform/cp866.hpp"

#include <array>

namespace platform {

namespace {

struct NamedKey {
    std::string_view name;
    KeyEvent key;
};

// The size is written out: a row added without raising it does not compile, and a size too large
// leaves rows with an empty name and a zero key.
constexpr std::array<NamedKey, 15> NAMED_KEYS = {{
    {"Enter", {13, 0}},
    {"Esc", {27, 0}},
    {"Tab", {9, 0}},
    {"BS", {8, 0}},
    {"C-Enter", {10, 0}},
    {"C-C", {3, 0}},
    {"Del", {0, SCAN_DELETE}},
    {"Home", {0, SCAN_HOME}},
    {"End", {0, SCAN_END}},
    {"Up", {0, SCAN_UP}},
    {"Down", {0, SCAN_DOWN}},
    {"Left", {0, SCAN_LEFT}},
    {"Right", {0, SCAN_RIGHT}},
    {"PgUp", {0, 0x49}},
    {"PgDn", {0, 0x51}},
}};

// Accepts F1 to F10 and C-F1 to C-F10. For C-F3 the prefix is cut off, n becomes 3 and the scan
// code is 0x5E + 3 - 1 = 0x60.
std::optional<KeyEvent> function_key(std::string_view token) {
    bool ctrl = false;
    if (token.substr(0, 2) == "C-") {
        ctrl = true;
        token.remove_prefix(2);
    }
    // At most two digits: a longer number is no key (and cannot overflow the count).
    if (token.size() < 2 || token.size() > 3 || token[0] != 'F') return std::nullopt;
    int n = 0;
    for (char c : token.substr(1)) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    // A leading zero is refused in two-digit numbers, so F01 is no second spelling of F1.
    if (n < 1 || n > 10 || (token.size() > 2 && token[1] == '0')) return std::nullopt;
    return KeyEvent{0, static_cast<uint8_t>((ctrl ? SCAN_CTRL_F1 : SCAN_F1) + n - 1)};
}

// A token as a message shows it: a NUL byte written as \0, which the message would
// otherwise end at.
std::string shown(std::string_view token) {
    std::string out;
    for (char c : token) {
        if (c == '\0')
            out += "\\0";
        else
            out += c;
    }
    return out;
}

} // namespace

// The name must be longer than the ending, so ".png" alone is refused. The set of forbidden
// characters is given its length of 3 because it contains a NUL, at which a plain literal would be
// cut short.
bool valid_snap_name(std::string_view name) {
    // A snap is a picture in the snap folder: a plain file name ending in .png.
    return name.size() > 4 && name.substr(name.size() - 4) == ".png" &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::optional<std::vector<ScriptItem>> parse_key_script(std::string_view text, ScriptError* error) {
    std::vector<ScriptItem> items;
    int line = 1;
    size_t pos = 0;
    // Reports the line reached so far; error may be null when the caller wants only the outcome,
    // and it is left alone on success.
    auto fail = [&](std::string message) -> std::optional<std::vector<ScriptItem>> {
        if (error) *error = {line, std::move(message)};
        return std::nullopt;
    };
    auto is_space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    // Set by the word snap and cleared by the name after it. White space, line ends and comments
    // may stand between the two, but a quoted text or the end of the script is an error.
    bool expect_snap_name = false;
    while (pos < text.size()) {
        const char c = text[pos];
        if (c == '\n') {
            ++line;
            ++pos;
            continue;
        }
        if (is_space(c)) {
            ++pos;
            continue;
        }
        if (c == '#') {
            while (pos < text.size() && text[pos] != '\n') ++pos;
            continue;
        }
        if (c == '"') {
            if (expect_snap_name) return fail("snap needs a file name ending in .png");
            ++pos;
            bool closed = false;
            while (pos < text.size()) {
                char32_t u = 0;
                if (text[pos] == '"') {
                    ++pos;
                    closed = true;
                    break;
                }
                if (text[pos] == '\\' && pos + 1 < text.size() &&
                    (text[pos + 1] == '"' || text[pos + 1] == '\\')) {
                    u = static_cast<unsigned char>(text[pos + 1]);
                    pos += 2;
                } else {
                    // A text may run over several lines, so line ends are counted here too, or
                    // later errors would name the wrong line.
                    if (text[pos] == '\n') ++line;
                    u = decode_utf8(text, pos);
                }
                if (u == 0) return fail("a NUL byte in a text");
                const int code = unicode_to_cp866(u);
                // Zero is refused along with failures, since a character of 0 would mark the key
                // as an extended one.
                if (code <= 0) return fail("a character outside code page 866 in a text");
                items.push_back({ScriptItem::Kind::Key, {static_cast<uint8_t>(code), 0}, {}});
            }
            if (!closed) return fail("a text without its closing quote");
            continue;
        }
        // A token ends only at white space, so a # or a quote in its middle belongs to it: Up#x is
        // one unknown key, not Up and a comment.
        const size_t start = pos;
        while (pos < text.size() && !is_space(text[pos])) ++pos;
        const std::string_view token = text.substr(start, pos - start);
        if (expect_snap_name) {
            if (!valid_snap_name(token))
                return fail("snap needs a plain file name ending in .png: " + shown(token));
            items.push_back({ScriptItem::Kind::Snap, {}, std::string(token)});
            expect_snap_name = false;
            continue;
        }
        if (token == "snap") {
            expect_snap_name = true;
            continue;
        }
        bool found = false;
        for (const auto& named : NAMED_KEYS) {
            if (named.name == token) {
                items.push_back({ScriptItem::Kind::Key, named.key, {}});
                found = true;
                break;
            }
        }
        if (found) continue;
        if (auto key = function_key(token)) {
            items.push_back({ScriptItem::Kind::Key, *key, {}});
            continue;
        }
        if (token.find('\0') != std::string_view::npos)
            return fail("a NUL byte in a key name: " + shown(token));
        return fail("unknown key: " + std::string(token));
    }
    if (expect_snap_name) return fail("snap needs a file name ending in .png");
    return items;
}

// Function keys are computed from their ranges, then the table is searched, and a character
// without a name is written in quotes. The scan code counts only when the character is 0, so
// character 13 is Enter whatever its scan code.
std::string key_name(KeyEvent key) {
    if (key.character == 0) {
        if (key.scan >= SCAN_F1 && key.scan < SCAN_F1 + 10)
            return "F" + std::to_string(key.scan - SCAN_F1 + 1);
        if (key.scan >= SCAN_CTRL_F1 && key.scan < SCAN_CTRL_F1 + 10)
            return "C-F" + std::to_string(key.scan - SCAN_CTRL_F1 + 1);
    }
    for (const auto& named : NAMED_KEYS)
        if (named.key.character == key.character &&
            (key.character != 0 || named.key.scan == key.scan))
            return std::string(named.name);
    if (key.character == 0) return "scan" + std::to_string(key.scan);
    std::string out = "\"";
    // Escaped as parse_key_script expects it, so the quoted form can be read back.
    if (key.character == '"' || key.character == '\\') out += '\\';
    append_utf8(out, cp866_to_unicode(key.character));
    return out + "\"";
}

} // namespace platform
