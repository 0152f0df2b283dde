/*
 * Keeps the latest finished simulation's results and writes them to CSV files on request. An offer
 * replaces the previous one and, when a results folder is set, is saved there at once; later saves
 * may go to other folders. The offer lives in this file's variables, so it must be made before a
 * save can do anything. The CSV text is built at the first save and reused by later ones.
 */
#include "platform/results_file.hpp"
#include "platform/language.hpp"

#include "platform/files.hpp"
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
// Limits the failure message to one for each setting of the folder; a successful save does not
// reset it.
bool dir_failure_told = false;

} // namespace

void set_results_dir(const std::string& dir) {
    results_dir = dir;
    dir_failure_told = false;
}

bool results_ready() {
    return results_on_screen && offered;
}

std::string results_file_name(int variant, const std::tm& local, int attempt) {
    // Variant 7 gives "variant07"; a longer number is not cut to two digits.
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "variant%02d", variant);
    return stamped_name(prefix, local, attempt, ".csv");
}

SavedResults save_results(const std::string& dir) {
    SavedResults r;
    // With nothing offered the result keeps its defaults: not saved, no name and error 0.
    if (!offered) return r;
    const auto now = static_cast<std::time_t>(host().clock_seconds());
    std::tm local{};
    localtime_r(&now, &local);
    const std::filesystem::path folder =
        dir.empty() ? std::filesystem::path(".") : std::filesystem::path(dir);
    // The time is read once, so the tries for a free name differ only in their attempt number.
    r.name = first_free_name(
        folder, [&](int attempt) { return results_file_name(offered_variant, local, attempt); });
    r.path = dir.empty() ? r.name : (folder / r.name).string();
    if (!offered_csv_made) {
        offered_csv = make_offered_csv();
        offered_csv_made = true;
    }
    // A name of its own: an entry that took it meanwhile is left alone.
    const WriteOutcome written = write_whole_file(r.path, offered_csv, false);
    r.saved = written.written();
    // A name taken between the search and the write is reported as EEXIST.
    r.error = written.placement == Placement::Taken ? EEXIST : written.error;
    record_event("file", {{"action", json_text("results")},
                          {"name", json_text(r.path)},
                          {"outcome", json_text(r.saved ? "saved" : "not written")}});
    return r;
}

void offer_results(std::string csv, int variant) {
    // The lambda owns the text, so it outlives this call.
    offer_results([text = std::move(csv)] { return text; }, variant);
}

void offer_results(std::function<std::string()> make_csv, int variant) {
    // The whole offer is replaced before the save below, which reads these variables.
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
    if (!r.saved && error) r.error = error.value();
    if (r.saved) {
        post_title_notice((english() ? "Results saved: " : "Результаты сохранены: ") + r.name);
    } else if (!dir_failure_told) {
        dir_failure_told = true;
        tell_failure("cannot write the results " + printable(r.path) + ": " +
                         file_fault(r.error, results_dir),
                     (english() ? "Results not saved: " : "Результаты не сохранены: ") + r.name);
    }
}

} // namespace platform
