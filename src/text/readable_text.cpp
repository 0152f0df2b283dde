#include "text/readable_text.hpp"

#include "platform/cp866.hpp"
#include "text/char_classes.hpp"

#include <algorithm>
#include <array>

namespace text {

namespace {

// What '#' and a Latin letter show (the font's Greek letters by their Latin analogue; 'V'
// is the root and never looked up here).
constexpr std::u32string_view GREEK_CAPITALS = U"ΑΒϹΔΕΦΓΗΙΘΚΛΜΝΟΠΞΡΣΤΨ√ΩΧΥΖ";
constexpr std::u32string_view GREEK_SMALL = U"αβςδεφγηιθκλμνοπξρστψϑωχυζ";
static_assert(GREEK_CAPITALS.size() == 26 && GREEK_SMALL.size() == 26);
constexpr char32_t INFINITY_SIGN = U'∞';
// The forms of HAT_FORMS after '^', in its order.
constexpr std::u32string_view HAT_SIGNS = U"ĈĜĤĴØŜŬĉĝĥĵ°ŝŭ";
static_assert(HAT_SIGNS.size() == HAT_FORMS.size());
// The letters of NATIONAL_FORMS after '^', in its order.
constexpr std::u32string_view NATIONAL_LETTERS = U"ҒЄІЇҚҢӨЎҲҺҮҰӘғєіїқңөўҳһүұә";
static_assert(NATIONAL_LETTERS.size() == NATIONAL_FORMS.size());
// "^<", "^=", "^>", "^!" and "^/".
constexpr std::u32string_view LEVEL_SIGNS = U"⩽≠⩾";
constexpr char32_t NOT_SIGN = U'¬', ACUTE = U'´';

constexpr int NORMAL = 5, SUBSCRIPT = 10, SUPERSCRIPT = 0;
// Spacing codes of this many pixels or more between two words stand for the blank they
// replace (the blank is 8 pixels; the smaller codes only set signs apart).
constexpr int WORD_GAP = 5;

struct Reader {
    std::string out;
    int level = NORMAL;
    bool root_open = false;
    int gap = 0; // the pixels of the spacing codes since the last byte shown

    void put(char32_t u) {
        if (gap >= WORD_GAP && !out.empty() && out.back() != ' ' && out.back() != '\n' &&
            u != ' ' && u != '\n')
            out += ' ';
        gap = 0;
        platform::append_utf8(out, u);
    }
    void put_byte(uint8_t b) { put(b == '\t' ? U' ' : platform::cp866_to_unicode(b)); }

    void level_code(uint8_t b) {
        const int to = ('>' - b) * 5;
        if (to == level) return;
        if (to == SUBSCRIPT) out += '_';
        if (to == SUPERSCRIPT) out += '^';
        level = to;
    }

    void root() {
        out += root_open ? ")" : "sqrt(";
        root_open = !root_open;
    }

    void after_hash(uint8_t b) {
        if (b == ROOT_LETTER)
            root();
        else if (b == '@')
            put(INFINITY_SIGN);
        else if (b >= 'A' && b <= 'Z')
            put(GREEK_CAPITALS[b - 'A']);
        else if (b >= 'a' && b <= 'z')
            put(GREEK_SMALL[b - 'a']);
        else if (in_class(LEVEL_CODES, b))
            level_code(b);
        else if (!in_class(RULE_TOGGLES, b))
            put_byte(b); // digits, signs, '#', '^' and the rest show themselves
    }

    // One byte after '^'; returns the prefix in force after it.
    char after_hat(uint8_t b) {
        if (in_class(HAT_FORMS, b))
            put(HAT_SIGNS[HAT_FORMS.find(static_cast<char>(b))]);
        else if (in_class(COLOUR_LETTERS, b) || b == ROOT_LETTER)
            ; // a colour
        else if (in_class(LEVEL_CODES, b))
            put(LEVEL_SIGNS[static_cast<size_t>(b - '<')]);
        else if (b == '!')
            put(NOT_SIGN);
        else if (b == '/')
            put(ACUTE);
        else if (in_class(NATIONAL_FORMS, b))
            put(NATIONAL_LETTERS[NATIONAL_FORMS.find(static_cast<char>(b))]);
        else if (b == '#')
            return '#';
        else if (b == '^')
            return '^';
        else
            put_byte(b);
        return 0;
    }
};

} // namespace

std::string readable_text(std::string_view marked_up) {
    Reader r;
    char prefix = 0;
    for (size_t i = 0; i < marked_up.size(); ++i) {
        const auto b = static_cast<uint8_t>(marked_up[i]);
        if (b == 0) break;
        if (prefix == '#') {
            prefix = 0;
            r.after_hash(b);
        } else if (prefix == '^') {
            if (b >= '0' && b <= '9') {
                // A spacing code: its digits show nothing but a word gap; the byte after
                // them stands alone.
                int pixels = b - '0';
                while (i + 1 < marked_up.size() && marked_up[i + 1] >= '0' &&
                       marked_up[i + 1] <= '9')
                    pixels = std::min(pixels * 10 + (marked_up[++i] - '0'), 1000);
                r.gap += pixels;
                prefix = 0;
            } else {
                prefix = r.after_hat(b);
            }
        } else if (b == '#' || b == '^') {
            prefix = static_cast<char>(b);
        } else {
            if (b == '\n') r.level = NORMAL;
            r.put_byte(b);
        }
    }
    if (r.root_open) r.out += ')';
    return r.out;
}

} // namespace text
