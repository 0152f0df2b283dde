// The session record's lines read back with the JSON library, one object each.
#pragma once

#include "support/run_program.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

namespace test_support {

// Every line of the record as a JSON object; a line that is none fails the test.
inline std::vector<nlohmann::json> read_record_events(const std::filesystem::path& path) {
    std::vector<nlohmann::json> events;
    std::istringstream in(read_file(path));
    int n = 0;
    for (std::string line; std::getline(in, line);) {
        ++n;
        nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
        EXPECT_TRUE(event.is_object()) << "line " << n << ": " << line;
        if (event.is_object()) events.push_back(std::move(event));
    }
    return events;
}

// The events of one name, in order.
inline std::vector<nlohmann::json> events_named(const std::vector<nlohmann::json>& events,
                                                const std::string& name) {
    std::vector<nlohmann::json> found;
    for (const nlohmann::json& e : events)
        if (e.value("event", "") == name) found.push_back(e);
    return found;
}

} // namespace test_support
