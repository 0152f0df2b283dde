/*
 * Picks the folder the program works in and moves the process there. Choosing only reads:
 * students_folder takes the documents folder from the environment or, failing that, from the text
 * of user-dirs.dirs, and falls back to HOME when that folder does not exist. The disk and the
 * process change only in enter_work_folder, which reports failure as text instead of throwing
 * filesystem errors.
 */
#include "platform/work_folder.hpp"

#include "platform/files.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <system_error>

namespace platform {

namespace {

constexpr const char* USER_DIRS_FILE = "user-dirs.dirs";
constexpr std::string_view DOCUMENTS_KEY = "XDG_DOCUMENTS_DIR=";

std::string absolute_variable(const Environment& env, const char* name) {
    const char* value = env(name);
    // A relative value counts as unset, so the caller goes on to its next source.
    return value && value[0] == '/' ? std::string(value) : std::string();
}

bool is_folder(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_directory(path, error);
}

// The file's text; empty when it is no regular file (a FIFO is never waited for) or is
// missing. Only its beginning is read: the file is a few lines.
std::string read_text(const std::string& path) {
    std::FILE* in = open_regular_file(path.c_str(), "rb");
    if (in == nullptr) return {};
    std::string text(64 * 1024, '\0');
    text.resize(std::fread(text.data(), 1, text.size(), in));
    std::fclose(in);
    return text;
}

} // namespace

const char* process_environment(const char* name) {
    return std::getenv(name);
}

std::string documents_in_user_dirs(const std::string& text, const std::string& home) {
    std::istringstream lines(text);
    std::string found;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, DOCUMENTS_KEY.size(), DOCUMENTS_KEY))
            continue;
        std::string value = line.substr(start + DOCUMENTS_KEY.size());
        // The length test comes first because a lone quote is both front and back, and size() - 2
        // would then wrap around.
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
        value = value.substr(1, value.size() - 2);
        // The name must end after $HOME: with home /home/u, "$HOME/Docs" gives /home/u/Docs, while
        // "$HOMEWORK/x" falls through and is skipped for not starting with a slash.
        if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/'))
            value = home + value.substr(5);
        else if (value.empty() || value[0] != '/')
            continue;
        while (value.size() > 1 && value.back() == '/') value.pop_back();
        found = value; // the last line counts, as when the shell reads the file
    }
    // found has already lost its trailing slashes, so home must lose them too or "$HOME/" would
    // not compare equal.
    std::string plain_home = home;
    while (plain_home.size() > 1 && plain_home.back() == '/') plain_home.pop_back();
    return found == plain_home ? std::string() : found;
}

std::string students_folder(const Environment& env) {
    const char* home_value = env("HOME");
    if (!home_value || home_value[0] == '\0') return {};
    const std::string home = home_value;
    std::string documents = absolute_variable(env, "XDG_DOCUMENTS_DIR");
    if (documents.empty()) {
        std::string config = absolute_variable(env, "XDG_CONFIG_HOME");
        if (config.empty()) config = home + "/.config";
        documents = documents_in_user_dirs(read_text(config + "/" + USER_DIRS_FILE), home);
    }
    // A documents folder set in the environment but missing on disk leads straight here to home;
    // user-dirs.dirs is not tried.
    const std::string base = is_folder(documents) ? documents : home;
    return (std::filesystem::path(base) / STUDENTS_FOLDER).string();
}

std::string enter_work_folder(const std::string& dir) {
    std::error_code error;
    if (!std::filesystem::is_directory(dir, error)) {
        std::filesystem::create_directories(dir, error);
        // The folder itself decides, not the result of create_directories, which is also false
        // when another process has just made it.
        if (!std::filesystem::is_directory(dir, error))
            return "cannot make the folder " + dir + (error ? ": " + error.message() : "");
    }
    std::filesystem::current_path(dir, error);
    if (error) return "cannot work in the folder " + dir + ": " + error.message();
    return {};
}

} // namespace platform
