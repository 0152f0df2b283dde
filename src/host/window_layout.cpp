#include "host/window_layout.hpp"

#include "platform/files.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

namespace platform::window_layout {

namespace {

// Room left around the first window for its title bar and frame.
constexpr int DECORATION_W = 16;
constexpr int DECORATION_H = 48;
// The first window is never smaller than 640 x 480 (160 steps of 4 x 3 pixels).
constexpr int SMALLEST_FIRST_STEP = 160;
// The first size when the desktop's size is unknown.
constexpr Rect FALLBACK_SIZE{0, 0, 640, 480};
// How far, in pixels of the enlarged page, the two taps of the linear filter at a pixel's
// centre stay inside that pixel, so that the rounding of the filter cannot reach over.
constexpr double CENTRE_MARGIN = 0.125;
// A remembered window larger than this, or placed farther out, is not believed.
constexpr int MAX_SIDE = 16384;
constexpr int MAX_OFFSET = 65535;

// Whole numbers separated by blanks, nothing else.
std::optional<std::vector<int>> numbers(std::string_view text) {
    std::vector<int> out;
    size_t pos = 0;
    for (;;) {
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
        if (pos == text.size()) return out;
        int n = 0;
        const auto [end, error] = std::from_chars(text.data() + pos, text.data() + text.size(), n);
        if (error != std::errc{} || end == text.data() + pos) return std::nullopt;
        pos = static_cast<size_t>(end - text.data());
        if (pos < text.size() && text[pos] != ' ' && text[pos] != '\t') return std::nullopt;
        out.push_back(n);
    }
}

} // namespace

Rect picture_area(int out_w, int out_h) {
    if (out_w <= 0 || out_h <= 0) return {};
    int w = out_w, h = out_h;
    if (static_cast<long>(out_w) * 3 > static_cast<long>(out_h) * 4)
        w = static_cast<int>((static_cast<long>(out_h) * 4 + 1) / 3);
    else
        h = static_cast<int>((static_cast<long>(out_w) * 3 + 2) / 4);
    w = std::clamp(w, 1, out_w);
    h = std::clamp(h, 1, out_h);
    return Rect{(out_w - w) / 2, (out_h - h) / 2, w, h};
}

// The linear step maps the centre of source pixel i to output near (i + 1/2) r, r being
// area / source; the output pixel there samples the enlarged page within k / (2r) pixels
// of the enlarged pixel's centre, k / 2 - 1/2. Both taps stay inside the k pixels of i when
// k (1 - 1/r) >= 1 + 2 margin.
int sharp_factor(int area, int source, int max_factor) {
    max_factor = std::max(1, max_factor);
    if (source <= 0 || area <= source) return 1;
    if (area % source == 0) return std::min(area / source, max_factor);
    const double r = static_cast<double>(area) / source;
    const double crisp = (1.0 + 2.0 * CENTRE_MARGIN) * r / (r - 1.0);
    const int k = std::max(static_cast<int>(std::ceil(r)), static_cast<int>(std::ceil(crisp)));
    return std::min(k, max_factor);
}

Rect first_window_size(int usable_w, int usable_h) {
    if (usable_w <= 0 || usable_h <= 0) return FALLBACK_SIZE;
    const int room_w = usable_w - DECORATION_W, room_h = usable_h - DECORATION_H;
    // 4k x 3k pixels: the largest k that fits, and never less than 640 x 480.
    const int k = std::max(std::min(room_w / 4, room_h / 3), SMALLEST_FIRST_STEP);
    return Rect{0, 0, 4 * k, 3 * k};
}

std::optional<Rect> parse_place(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.remove_suffix(1);
    constexpr std::string_view KEYWORD = "window ";
    if (text.substr(0, KEYWORD.size()) != KEYWORD) return std::nullopt;
    const auto n = numbers(text.substr(KEYWORD.size()));
    if (!n || n->size() != 4) return std::nullopt;
    const Rect r{(*n)[0], (*n)[1], (*n)[2], (*n)[3]};
    if (r.w < MIN_WIDTH || r.h < MIN_HEIGHT || r.w > MAX_SIDE || r.h > MAX_SIDE)
        return std::nullopt;
    if (std::abs(r.x) > MAX_OFFSET || std::abs(r.y) > MAX_OFFSET) return std::nullopt;
    return r;
}

std::string format_place(const Rect& place) {
    return "window " + std::to_string(place.x) + " " + std::to_string(place.y) + " " +
           std::to_string(place.w) + " " + std::to_string(place.h) + "\n";
}

std::string place_file() {
    // The base directory specification ignores a relative XDG_CONFIG_HOME.
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/tavro/window";
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return std::string(home) + "/.config/tavro/window";
    return {};
}

std::optional<Rect> load_place() {
    const std::string path = place_file();
    if (path.empty()) return std::nullopt;
    std::FILE* in = open_regular_file(path.c_str(), "rb");
    if (in == nullptr) return std::nullopt;
    std::string text(256, '\0');
    text.resize(std::fread(text.data(), 1, text.size(), in));
    std::fclose(in);
    return parse_place(text);
}

bool save_place(const Rect& place) {
    const std::string path = place_file();
    if (path.empty()) return false;
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    return write_whole_file(path, format_place(place)).written();
}

} // namespace platform::window_layout
