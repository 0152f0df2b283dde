// Reading the trace of a headless run.
#pragma once

#include "support/run_program.hpp"

#include <sstream>
#include <string>
#include <vector>

namespace test_support {

// The lines of the run's trace file t.txt that start with prefix.
inline std::vector<std::string> trace_lines_of(const RunResult& r, const std::string& prefix) {
    std::vector<std::string> out;
    std::istringstream in(read_file(r.dir / "t.txt"));
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
}

// A trace line "text PAGE X Y COLOUR TEXT".
struct TracedText {
    int page = 0, x = 0, y = 0, colour = 0;
    std::string text;
};
inline std::vector<TracedText> traced_texts(const RunResult& r) {
    std::vector<TracedText> out;
    for (const std::string& line : trace_lines_of(r, "text ")) {
        std::istringstream in(line.substr(5));
        TracedText t;
        in >> t.page >> t.x >> t.y >> t.colour;
        in.get();
        std::getline(in, t.text);
        out.push_back(t);
    }
    return out;
}

// How many drawn texts hold piece.
inline int count_texts(const RunResult& r, const std::string& piece) {
    int n = 0;
    for (const TracedText& t : traced_texts(r)) n += t.text.find(piece) != std::string::npos;
    return n;
}

} // namespace test_support
