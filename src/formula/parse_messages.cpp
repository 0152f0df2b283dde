/*
 * Builds the text for a parser result code from a constant table whose rows pair fixed words with
 * the kind of ending to append. The fixed words and the noun go through text::tr separately and
 * are then joined, while a reported name is inserted as it stands.
 */
#include "formula/parse_messages.hpp"

#include "formula/parser.hpp"
#include "text/catalogue.hpp"
#include "text/strings.hpp"

#include <array>

namespace formula {

using namespace text::literals;

const TypedTextNoun EXPRESSION_NOUN = {"выражении"_cp, "выражения"_cp};
const TypedTextNoun FORMULA_NOUN = {"формуле"_cp, "формулы"_cp};

namespace {

// What follows a message's fixed words.
enum class Tail { None, Locative, Genitive, Name };

struct Message {
    const char* text;
    Tail tail;
};
// Indexed by result code.
constexpr std::array<Message, 13> MESSAGES = {{
    {"", Tail::None},                                                             // 0
    {"Синтаксическая ошибка в "_cp, Tail::Locative},                              // 1
    {"Закрывающая скобка не обнаружена в ожидаемом месте"_cp, Tail::None},        // 2
    {"..."_cp, Tail::None},                                                       // 3
    {"", Tail::None},                                                             // 4
    {"Еще не определено значение переменной "_cp, Tail::Name},                    // 5
    {"", Tail::None},                                                             // 6
    {"", Tail::None},                                                             // 7
    {"Формула должна иметь вид : < переменная > = < выражение >"_cp, Tail::None}, // 8
    {"Слишком длинное выражение в правой части "_cp, Tail::Genitive},             // 9
    {"Слишком много констант в "_cp, Tail::Locative},                             // 10
    {"Неизвестная переменная : "_cp, Tail::Name},                                 // 11
    {"Попытка переопределить переменную "_cp, Tail::Name},                        // 12
}};
// The result code is the row index, so a new code needs its row at the matching position; this
// checks the number of rows, not their order.
static_assert(MESSAGES.size() == PARSE_ALREADY_DEFINED + 1);

} // namespace

std::string parse_error_text(int code, const char* name, const TypedTextNoun& noun) {
    // Codes outside the table, negative ones too, take row 3, which keeps the index below in
    // range: 13 and -1 both give "...".
    if (code < 0 || code > PARSE_ALREADY_DEFINED) code = 3;
    const Message& m = MESSAGES[static_cast<size_t>(code)];
    std::string out = text::tr(m.text);
    switch (m.tail) {
    case Tail::Locative:
        out += text::tr(noun.locative);
        break;
    case Tail::Genitive:
        out += text::tr(noun.genitive);
        break;
    case Tail::Name:
        // A null name is shown as empty quotes, since appending a null pointer to a std::string is
        // undefined.
        out += std::string("\"") + (name ? name : "") + "\"";
        break;
    case Tail::None:
        break;
    }
    return out;
}

} // namespace formula
