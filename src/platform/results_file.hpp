// The samples of the last finished simulation as the text of a CSV file, saved on request:
// into the folder of --results-csv as each simulation finishes, and by F11 in the window
// while the results are on the screen.
#pragma once

#include <ctime>
#include <functional>
#include <string>

namespace platform {

// The folder of --results-csv; none when empty.
void set_results_dir(const std::string& dir);

// A finished simulation offers its results; with a results folder they are written there at
// once. A folder that cannot be written is told once (the run goes on). The text is made by
// make_csv when it is first saved: a run whose results nobody saves formats no numbers.
void offer_results(std::function<std::string()> make_csv, int variant);
// The same with the text made already.
void offer_results(std::string csv, int variant);

// Set while the results screens (the graph menu, a graph, the table) are shown.
extern bool results_on_screen;
// Results are on the screen and can be saved.
bool results_ready();

// variantNN-YYYYMMDD-HHMMSS.csv for a local time, with "-2", "-3", ... before ".csv" for
// the second and later tries of the same second.
std::string results_file_name(int variant, const std::tm& local, int attempt);

struct SavedResults {
    bool saved = false;
    std::string name; // the file's name, without the folder
    std::string path;
    int error = 0; // not saved: errno of the step that failed
};
// The offered results under a name not yet taken in dir (empty: the current folder); the
// session record gets a "file" event of it.
SavedResults save_results(const std::string& dir);

} // namespace platform
