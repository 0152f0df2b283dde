// The texts of the screens in the chosen language. Every text is written in Russian where
// it is used; tr() gives its English form from the catalogue when the screens are English,
// and the text itself otherwise.
#pragma once

#include "platform/language.hpp"

#include <span>
#include <vector>

namespace text {

const char* tr(const char* russian);
// The English form the catalogue gives the text in this context (its msgctxt), for a
// Russian text that stands for two English ones.
const char* tr(const char* context, const char* russian);
// Each line of a text printed line by line, in the chosen language.
std::vector<const char*> tr_lines(std::span<const char* const> lines);

} // namespace text
