// The readable form of marked-up texts that the session record writes.
#include "text/readable_text.hpp"

#include "text/strings.hpp"

#include <gtest/gtest.h>

using namespace text::literals;

namespace {

struct Case {
    const char* marked_up; // code page 866
    const char* readable;  // UTF-8
};

TEST(ReadableText, FormulasAsAStudentWouldWriteThem) {
    const Case cases[] = {
        {"u", "u"},
        {"u/(2 sin #a)", "u/(2 sin α)"},
        {"V#<A#=", "V_A"},
        {"#w#<AB#=", "ω_AB"},
        {"v#<Cx#==0", "v_Cx=0"},
        {"V#<A", "V_A"},        // an index left open
        {"x#>2#=+1", "x^2+1"},  // a superscript
        {"x#<1#>2#=", "x_1^2"}, // an index and an exponent at the same place
        {"#V a*a+b*b#V/2", "sqrt( a*a+b*b)/2"},
        {"#V2", "sqrt(2)"}, // a root left open is closed at the end
        {"120^o", "120°"},  // the degree sign
        {"#p/4", "π/4"},
        {"#W#@#D#F#G#L#P#S#U#Y", "Ω∞ΔΦΓΛΠΣΨΥ"},
        {"#b#g#d#e#z#h#j#i#k#l#m#n#x#o#r#s#t#u#f#c#y#v#q", "βγδεζηθικλμνχορστψφςυϑξ"},
        {"a^<b^=c^>d^!e", "a⩽b≠c⩾d¬e"},
        {"^rV^D^B1^d", "V1"},             // colours show nothing
        {"u^2/^2(^2b^3+^4c)", "u/(b+c)"}, // nor narrow spacing codes
        {"a^12b^3^4c", "a b c"},          // codes as wide as a word gap are a blank
        {"to^5#a^2.", "to α."},
        {"a ^10b^10 c", "a b c"},           // beside a blank no second one
        {"^12#a", "α"},                     // the byte after a spacing code stands on its own
        {"#_1.2#_ #-x#- #~y#~", "1.2 x y"}, // nor rules
        {"##a #^ ^^r", "#a ^ "},
        {"#1#.", "1."},
        {"a\tb", "a b"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text::readable_text(c.marked_up), c.readable) << c.marked_up;
}

TEST(ReadableText, CyrillicAndTheOtherAlphabetsLetters) {
    EXPECT_EQ(text::readable_text("Синтаксическая ошибка в выражении"_cp),
              "Синтаксическая ошибка в выражении");
    EXPECT_EQ(text::readable_text("^Ы^ы^Г"_cp), "ҮүҒ");
    EXPECT_EQ(text::readable_text("^C^o^O"), "Ĉ°Ø");
}

} // namespace
