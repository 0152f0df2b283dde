/*
 * Builds time-stamped file names and looks for one that is free in a folder. The search changes
 * just the attempt number, so the caller's function must give a different name for each.
 */
#include "platform/stamped_names.hpp"

#include <system_error>

namespace platform {

namespace {
// Tries at a free name within one second.
constexpr int NAME_TRIES = 99;
} // namespace

std::string stamped_name(const std::string& prefix, const std::tm& local, int attempt,
                         const char* extension) {
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string name = prefix + "-" + stamp;
    if (attempt > 1) name += "-" + std::to_string(attempt);
    return name + extension;
}

std::string first_free_name(const std::filesystem::path& folder,
                            const std::function<std::string(int attempt)>& name_for) {
    std::string name;
    for (int attempt = 1; attempt <= NAME_TRIES; ++attempt) {
        name = name_for(attempt);
        // With an error code exists does not throw; a failed check returns false, and the name
        // counts as free.
        std::error_code error;
        if (!std::filesystem::exists(folder / name, error)) break;
    }
    return name;
}

} // namespace platform
