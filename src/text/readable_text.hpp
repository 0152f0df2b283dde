// A marked-up text (code page 866) in a readable plain UTF-8 form, for records outside the
// screen: Greek letters and signs as themselves, a subscript as "_" and a superscript as "^"
// before it ("V#<A#=" gives "V_A"), a root as "sqrt(...)", colour codes and the rules
// dropped, a tab as a blank; a spacing code wide enough to part two words as a blank, the
// narrower ones dropped.
#pragma once

#include <string>
#include <string_view>

namespace text {

std::string readable_text(std::string_view marked_up);

} // namespace text
