#include "platform/results_file.hpp"

#include "platform/host.hpp"
#include "platform/notices.hpp"
#include "platform/record.hpp"
#include "platform/stamped_names.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace platform {

bool results_on_screen = false;

namespace {

std::string results_dir;
std::function<std::string()> make_offered_csv;
std::string offered_csv; // made at the first save of the offered results
bool offered_csv_made = false;
int offered_variant = 0;
bool offered = false;
bool dir_failure_told = false;

// Writes the file; false with the reason when it cannot be written.
bool write_text(const std::string& path, const std::string& text, std::string& reason) {
    errno = 0;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        reason = std::strerror(errno != 0 ? errno : EIO);
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    const int write_error = errno;
    if (std::fclose(f) == 0 && written) return true;
    reason = std::strerror(write_error != 0 ? write_error : errno != 0 ? errno : EIO);
    return false;
}

} // namespace

void set_results_dir(const std::string& dir) {
    results_dir = dir;
    dir_failure_told = false;
}

bool results_ready() {
    return results_on_screen && offered;
}

std::string results_file_name(int variant, const std::tm& local, int attempt) {
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "variant%02d", variant);
    return stamped_name(prefix, local, attempt, ".csv");
}

SavedResults save_results(const std::string& dir) {
    SavedResults r;
    if (!offered) return r;
    const auto now = static_cast<std::time_t>(host().clock_seconds());
    std::tm local{};
    localtime_r(&now, &local);
    const std::filesystem::path folder =
        dir.empty() ? std::filesystem::path(".") : std::filesystem::path(dir);
    r.name = first_free_name(
        folder, [&](int attempt) { return results_file_name(offered_variant, local, attempt); });
    r.path = dir.empty() ? r.name : (folder / r.name).string();
    if (!offered_csv_made) {
        offered_csv = make_offered_csv();
        offered_csv_made = true;
    }
    r.saved = write_text(r.path, offered_csv, r.reason);
    record_event("file", {{"action", json_text("results")},
                          {"name", json_text(r.path)},
                          {"outcome", json_text(r.saved ? "saved" : "not written")}});
    return r;
}

void offer_results(std::string csv, int variant) {
    offer_results([text = std::move(csv)] { return text; }, variant);
}

void offer_results(std::function<std::string()> make_csv, int variant) {
    make_offered_csv = std::move(make_csv);
    offered_csv.clear();
    offered_csv_made = false;
    offered_variant = variant;
    offered = true;
    if (results_dir.empty()) return;
    std::error_code error;
    std::filesystem::create_directories(results_dir, error);
    SavedResults r = save_results(results_dir);
    // A folder that cannot be made is the reason, not the file's open that follows from it.
    if (!r.saved && error) r.reason = error.message();
    if (r.saved) {
        post_title_notice("Результаты сохранены: " + r.name);
    } else if (!dir_failure_told) {
        dir_failure_told = true;
        tell_failure("cannot write the results " + r.path + ": " + r.reason,
                     "Результаты не сохранены: " + r.name);
    }
}

} // namespace platform
