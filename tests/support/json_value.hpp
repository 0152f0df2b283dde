// A small strict JSON reader for the tests: one value from a text, or nothing when the text
// is not exactly one JSON value (RFC 8259: no trailing commas, no comments, no single
// quotes, no control characters in strings, numbers without leading zeros or a bare point).
#pragma once

#include "platform/cp866.hpp"

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

// A member of an object: its name and its value (a record of its own rather than a pair,
// which some standard libraries cannot hold of a type not yet complete).
struct JsonMember;

// One record serves every kind: kind says which field counts, and the others keep their defaults.
// The vectors may name JsonMember before it is complete, but code that looks into members needs
// the full type, so find and operator[] are defined after it.
struct JsonValue {
    enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
    bool boolean = false;
    double number = 0;
    std::string text; // UTF-8
    std::vector<JsonValue> items;
    std::vector<JsonMember> members; // in the order of the text

    bool is(Kind k) const { return kind == k; }
    bool has(const std::string& name) const { return find(name) != nullptr; }
    const JsonValue* find(const std::string& name) const;
    // The member of that name; a null value when there is none.
    const JsonValue& operator[](const std::string& name) const;
};

struct JsonMember {
    std::string first;
    JsonValue second;
};

// A linear search in text order, so the first of several members with the same name wins. A value
// that is not an object has no members and gives nullptr. The pointer leads into members and lasts
// only as long as that vector is unchanged.
inline const JsonValue* JsonValue::find(const std::string& name) const {
    for (const auto& [n, v] : members)
        if (n == name) return &v;
    return nullptr;
}

// Every miss returns the same static null value, so lookups can be chained: v["a"]["b"] is a null
// value even when "a" is absent. An absent member and an explicit null look alike here; has tells
// them apart.
inline const JsonValue& JsonValue::operator[](const std::string& name) const {
    static const JsonValue none;
    const JsonValue* v = find(name);
    return v ? *v : none;
}

namespace json_detail {

// A cursor over the text, which must outlive it. Once set, failed is never cleared; the methods
// then return whatever they have so far, and parse_json throws that away.
struct Reader {
    std::string_view s;
    size_t pos = 0;
    bool failed = false;

    void fail() { failed = true; }
    void blank() {
        while (pos < s.size() &&
               (s[pos] == ' ' || s[pos] == '\t' || s[pos] == '\n' || s[pos] == '\r'))
            ++pos;
    }
    // Skips blanks before it looks, and they stay skipped even when c is not there.
    bool take(char c) {
        blank();
        if (pos < s.size() && s[pos] == c) {
            ++pos;
            return true;
        }
        return false;
    }
    // Skips no blanks, so the two halves of a surrogate pair must touch. When too little text is
    // left, the shorter substr compares unequal and pos stays put.
    bool word(std::string_view w) {
        if (s.substr(pos, w.size()) != w) return false;
        pos += w.size();
        return true;
    }
    static void utf8(std::string& out, unsigned u) { platform::append_utf8(out, u); }
    // Needs exactly four digits. On a bad digit pos has already moved on, which does no harm
    // because string_body fails at once.
    bool hex4(unsigned& u) {
        if (pos + 4 > s.size()) return false;
        u = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = s[pos++];
            u <<= 4;
            if (c >= '0' && c <= '9')
                u |= static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f')
                u |= static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                u |= static_cast<unsigned>(c - 'A' + 10);
            else
                return false;
        }
        return true;
    }
    std::string string_body() { // after the opening quote
        std::string out;
        while (pos < s.size()) {
            const auto c = static_cast<unsigned char>(s[pos++]);
            if (c == '"') return out;
            // A raw control character leaves the loop and ends in the same fail as a text that
            // stops before the closing quote.
            if (c < 0x20) break;
            if (c != '\\') {
                out += static_cast<char>(c);
                continue;
            }
            if (pos >= s.size()) break;
            const char e = s[pos++];
            switch (e) {
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            case '/':
                out += '/';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                unsigned u = 0;
                if (!hex4(u)) return fail(), out;
                if (u >= 0xD800 && u < 0xDC00) {
                    unsigned low = 0;
                    if (!word("\\u") || !hex4(low) || low < 0xDC00 || low >= 0xE000)
                        return fail(), out;
                    u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
                } else if (u >= 0xDC00 && u < 0xE000) {
                    // A low surrogate without a high one before it is no character.
                    return fail(), out;
                }
                utf8(out, u);
                break;
            }
            default:
                return fail(), out;
            }
        }
        fail();
        return out;
    }
    bool digits() {
        const size_t start = pos;
        while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') ++pos;
        return pos > start;
    }
    JsonValue number() {
        const size_t start = pos;
        if (pos < s.size() && s[pos] == '-') ++pos;
        // After a leading zero no further digits are taken: 01 stops at the 1, which the caller
        // then rejects because it expects a comma, a closing bracket or the end.
        if (pos < s.size() && s[pos] == '0') {
            ++pos;
        } else if (!digits()) {
            fail();
            return {};
        }
        if (pos < s.size() && s[pos] == '.') {
            ++pos;
            if (!digits()) fail();
        }
        if (pos < s.size() && (s[pos] == 'e' || s[pos] == 'E')) {
            ++pos;
            if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) ++pos;
            if (!digits()) fail();
        }
        JsonValue v;
        v.kind = JsonValue::Kind::Number;
        // strtod needs a terminated string, which a view does not promise, hence the copy of just
        // the checked characters.
        v.number = std::strtod(std::string(s.substr(start, pos - start)).c_str(), nullptr);
        return v;
    }
    // The caller passes its own depth plus one; the limit bounds the recursion, so deeply nested
    // input fails instead of using up the stack.
    JsonValue value(int depth) {
        JsonValue v;
        blank();
        if (depth > 64 || pos >= s.size()) return fail(), v;
        const char c = s[pos];
        if (c == '{') {
            ++pos;
            v.kind = JsonValue::Kind::Object;
            // The empty object is settled before the loop, so each comma must be followed by
            // another member: {"a":1,} fails at the missing quote.
            if (take('}')) return v;
            do {
                if (!take('"')) return fail(), v;
                std::string name = string_body();
                if (!take(':')) return fail(), v;
                v.members.push_back({std::move(name), value(depth + 1)});
                if (failed) return v;
            } while (take(','));
            if (!take('}')) fail();
        } else if (c == '[') {
            ++pos;
            v.kind = JsonValue::Kind::Array;
            if (take(']')) return v;
            do {
                // After a comma a value is required, so [1,] reaches number with the bracket and
                // fails.
                v.items.push_back(value(depth + 1));
                if (failed) return v;
            } while (take(','));
            if (!take(']')) fail();
        } else if (c == '"') {
            ++pos;
            v.kind = JsonValue::Kind::String;
            v.text = string_body();
        } else if (word("true") || word("false")) {
            v.kind = JsonValue::Kind::Bool;
            // pos is now just past the word: the letter before the final e is u in true and s in
            // false.
            v.boolean = s[pos - 1] == 'e' && s[pos - 2] == 'u';
        } else if (word("null")) {
            v.kind = JsonValue::Kind::Null;
        } else {
            // Any other first character lands here too, and number rejects what is neither a digit
            // nor a minus.
            v = number();
        }
        return v;
    }
};

} // namespace json_detail

// Blanks may surround the value, but the reader must end exactly at the end of the text: "1 2"
// gives nothing.
inline std::optional<JsonValue> parse_json(std::string_view text) {
    json_detail::Reader r{text};
    JsonValue v = r.value(0);
    r.blank();
    if (r.failed || r.pos != text.size()) return std::nullopt;
    return v;
}

} // namespace test_support
