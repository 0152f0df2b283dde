#include "datafiles/file_names.hpp"

#include "platform/cp866.hpp"

#include <string_view>

namespace datafiles {

namespace {

constexpr std::string_view DATA_EXTENSION = ".dat";

// Whether a relative name stays inside the current folder: it starts with no '/' and has
// no ".." part.
bool stays_in_folder(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    size_t start = 0;
    for (;;) {
        const size_t end = name.find('/', start);
        const std::string_view part = name.substr(start, end - start);
        if (part == "..") return false;
        if (end == std::string_view::npos) return true;
        start = end + 1;
    }
}

} // namespace

std::optional<std::string> data_file_name(const std::string& typed) {
    // The extension is that of the last path part: "work.v2/ivanov" keeps its folder's dot.
    const size_t part = typed.rfind('/') == std::string::npos ? 0 : typed.rfind('/') + 1;
    const size_t dot = typed.rfind('.');
    const size_t end = dot != std::string::npos && dot >= part ? dot : typed.size();
    if (end == part) return std::nullopt; // nothing before the extension
    std::string name = typed.substr(0, end);
    name += DATA_EXTENSION;
    if (!stays_in_folder(name)) return std::nullopt;
    return name;
}

std::string host_file_name(const std::string& name) {
    return platform::cp866_to_utf8(name);
}

} // namespace datafiles
