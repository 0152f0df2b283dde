// libFuzzer target: the input is read as a key script. A script that is accepted holds
// only keys whose names read back as the same key and snapshots with valid names; a
// script that is refused names a line of the script and a message without a NUL in it.
// A broken rule prints the input and aborts. How to run it: scripts/fuzz.sh keys SECONDS.
#include "platform/keys.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

[[noreturn]] void broken(const char* rule, std::string_view script) {
    std::fprintf(stderr, "keys_fuzzer: %s\nscript (%zu bytes): %.*s\n", rule, script.size(),
                 static_cast<int>(script.size()), script.data());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view script(reinterpret_cast<const char*>(data), size);
    platform::ScriptError error;
    const auto items = platform::parse_key_script(script, &error);
    if (!items) {
        const auto lines = std::count(script.begin(), script.end(), '\n') + 1;
        if (error.line < 1 || error.line > lines)
            broken("the error names no line of the script", script);
        if (error.message.empty()) broken("an error without a message", script);
        if (error.message.find('\0') != std::string::npos) broken("a NUL in the message", script);
        return 0;
    }
    for (const platform::ScriptItem& item : *items) {
        if (item.kind == platform::ScriptItem::Kind::Snap) {
            if (!platform::valid_snap_name(item.snap_name))
                broken("a snapshot name that is not valid", script);
            continue;
        }
        const auto again = platform::parse_key_script(platform::key_name(item.key), nullptr);
        if (!again || again->size() != 1 || (*again)[0].key.character != item.key.character ||
            (*again)[0].key.scan != item.key.scan)
            broken("a key whose name does not read back as the same key", script);
    }
    return 0;
}
