// The values a line of the comparison screen shows, read back from its marked-up text: the
// texts between its spacing codes, tabs and runs of blanks, a dash of a column the group
// does not use as "-".
#pragma once

#include <cctype>
#include <string>
#include <vector>

namespace test_support {

inline std::vector<std::string> shown_values(std::string line) {
    const std::string dash = "#-   #-";
    for (size_t at; (at = line.find(dash)) != std::string::npos;)
        line.replace(at, dash.size(), "-");
    std::vector<std::string> values;
    std::string value;
    const auto flush = [&] {
        while (!value.empty() && value.back() == ' ') value.pop_back();
        if (!value.empty()) values.push_back(value);
        value.clear();
    };
    const auto digit = [&](size_t i) {
        return i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]));
    };
    for (size_t i = 0; i < line.size();) {
        if (line[i] == '^' && digit(i + 1)) { // a spacing code, ended by a '#' before a digit
            flush();
            for (++i; digit(i); ++i) {
            }
            if (i < line.size() && line[i] == '#' && digit(i + 1)) ++i;
        } else if (line[i] == '\t' || line[i] == '\n' ||
                   (line[i] == ' ' && (value.empty() || line.compare(i, 2, "  ") == 0))) {
            flush();
            ++i;
        } else {
            value += line[i++];
        }
    }
    flush();
    return values;
}

} // namespace test_support
