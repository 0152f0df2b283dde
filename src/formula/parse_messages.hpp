// The messages for the parser's result codes. The calculator and the control formulas
// show the same table; they name the text the student typed differently ("выражение",
// "формула"), in two grammatical cases.
#pragma once

#include <string>

namespace formula {

struct TypedTextNoun {
    const char* locative; // "Синтаксическая ошибка в ..."
    const char* genitive; // "... в правой части ..."
};
extern const TypedTextNoun EXPRESSION_NOUN; // выражении, выражения
extern const TypedTextNoun FORMULA_NOUN;    // формуле, формулы

// The message for a result code (codes above 12 as 3), in code page 866 with markup;
// codes 5, 11 and 12 name the reported name in double quotes. Codes 0, 4, 6 and 7 have
// empty texts.
std::string parse_error_text(int code, const char* name, const TypedTextNoun& noun);

} // namespace formula
