// The headless front end: keys from a key script, a virtual clock, snapshots as PNG.
#pragma once

#include "platform/host.hpp"
#include "platform/keys.hpp"

#include <string>
#include <vector>

namespace platform {

struct HeadlessSettings {
    std::vector<ScriptItem> script;
    std::string snap_dir = ".";
    std::string exit_snap; // empty: none
};

// Sets up the front end's state and returns its record of callbacks.
Host headless_host(HeadlessSettings settings);

} // namespace platform
