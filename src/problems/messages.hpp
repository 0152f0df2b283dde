// The texts of the answer dialogue: the two halves of a reproach and of a praise, the
// confirmation questions and the prompts of the formula entry (its error messages are the
// parser's).
#pragma once

#include "text/strings.hpp"

#include <array>

namespace problems {

using namespace text::literals;

// First half of a reproach.
inline constexpr std::array<const char*, 7> OPENINGS = {
    "К сожалению, "_cp,               // 0
    "Любопытно ... но "_cp,           // 1
    "Вынужден Вас огорчить^2: "_cp,   // 2
    "Должен Вас разочаровать^2: "_cp, // 3
    "Весьма сожалею, но "_cp,         // 4
    "Досадно, конечнo, но "_cp,       // 5
    "Придется Вас расстроить^2: "_cp, // 6
};
// Second half of a reproach (entries 7 and 8 are the same text).
inline constexpr std::array<const char*, 12> VERDICTS = {
    "Вы ответили неверно."_cp,              // 0
    "Ваш ответ - неправильный."_cp,         // 1
    "это - не то, что нужно."_cp,           // 2
    "это - не то, что требовалось."_cp,     // 3
    "это не так."_cp,                       // 4
    "Вы cейчас не правы."_cp,               // 5
    "Вы ошиблись."_cp,                      // 6
    "Вы заблуждаетесь."_cp,                 // 7
    "Вы заблуждаетесь."_cp,                 // 8
    "это никуда не годится."_cp,            // 9
    "это ни в какие ворота не лезет^3!"_cp, // 10
    "Вы крупно просчитались."_cp,           // 11
};
// First half of a praise.
inline constexpr std::array<const char*, 15> EXCLAMATIONS = {
    "Великолепно^3!^11"_cp,                   // 0
    "Замечательно^3!^11"_cp,                  // 1
    "Чудесно^3!^11"_cp,                       // 2
    "Рад за Вас^3!^11"_cp,                    // 3
    "Хочу Вас поздравить^3!^11"_cp,           // 4
    "Отлично^3!^11"_cp,                       // 5
    "Прекрасно^3!^11"_cp,                     // 6
    "Неплохо^3!^11"_cp,                       // 7
    "Умница^3!^11"_cp,                        // 8
    "Спасибо Вам^3!^11"_cp,                   // 9
    "Moлодчина^3!^11"_cp,                     // 10
    "Вы - просто прелесть^3!^11"_cp,          // 11
    "Мне нравится ход Ваших мыслей^3!^11"_cp, // 12
    "Высший класс^3!^11"_cp,                  // 13
    "Поздравляю^3!^11"_cp,                    // 14
};
// Second half of a praise.
inline constexpr std::array<const char*, 9> APPROVALS = {
    "Это то, что нужно."_cp,                       // 0
    "Именно то, что нужно."_cp,                    // 1
    "Это от Вас и требовалось."_cp,                // 2
    "Все верно."_cp,                               // 3
    "Все правильно."_cp,                           // 4
    "Именно это и требовалось."_cp,                // 5
    "Ответ верен."_cp,                             // 6
    "За этот ответ Вы заслуживаете поощрения."_cp, // 7
    "В самую точку попали^2..."_cp,                // 8
};
// Asked before an answer is accepted.
inline constexpr std::array<const char*, 8> CONFIRM_QUESTIONS = {
    "Все хорошо^2?"_cp,         // 0
    "Все О'кей^2?"_cp,          // 1
    "Вы уверены^2?"_cp,         // 2
    "Все в норме^2?"_cp,        // 3
    "Именно так^2?"_cp,         // 4
    "Все в порядке^2?"_cp,      // 5
    "Все правильно^2?"_cp,      // 6
    "Вы хорошо подумали^2?"_cp, // 7
};

inline constexpr const char* FIRST_PROMPT = "Введите выражение^2:"_cp;
inline constexpr const char* CORRECTION_PROMPT = "Исправьте выражение^2:"_cp;
inline constexpr const char* REFUSAL = "От ответа Вам так просто не уйти^3!"_cp;
inline constexpr const char* CLOSING_TEXT =
    "Вы успешно прошли это испытание.^12^RПоздравляю^2!^D\n^69Желаю дальнейших успехов^2!^D"_cp;

} // namespace problems
