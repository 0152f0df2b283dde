// The tests read JSON with the JSON library: one value from a text, or nothing when the text
// is not exactly one JSON value (RFC 8259: no trailing commas, no comments, no single quotes,
// no control characters in strings, numbers without leading zeros or a bare point, text in
// UTF-8). Objects keep the order of their members, so that a test can see which comes first.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

namespace test_support {

using Json = nlohmann::ordered_json;

inline std::optional<Json> parse_json(std::string_view text) {
    Json v = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (v.is_discarded()) return std::nullopt;
    return v;
}

} // namespace test_support
