#include "host/web_host.hpp"

#include "host/picture.hpp"
#include "host/web_keys.hpp"
#include "host/window_layout.hpp"
#include "platform/language.hpp"
#include "platform/notices.hpp"
#include "platform/results_file.hpp"

#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

namespace platform {

// ---- the page's side (web/page.js): every call returns to the browser or draws ----

// The canvas gets the size of the card's page.
EM_JS(void, page_open_screen, (int width, int height), { TavroPage.openScreen(width, height); });
// RGBA bytes, width x height, row by row.
EM_JS(void, page_draw, (const unsigned char* rgba, int width, int height),
      { TavroPage.draw(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height); });
// Returns to the browser until a key press arrives or timeout_ms ran out (negative: no
// limit). The program goes on where it waited.
EM_ASYNC_JS(void, page_wait_key, (int timeout_ms), { await TavroPage.waitKey(timeout_ms); });
// Returns to the browser for ms milliseconds.
EM_ASYNC_JS(void, page_sleep, (int ms), { await TavroPage.sleep(ms); });
EM_JS(void, page_tone, (int hz), { TavroPage.tone(hz); });
EM_JS(void, page_end, (int code), { TavroPage.end(code); });
// The page's status line says text (UTF-8): what the window's title tells on the desktop.
EM_JS(void, page_say, (const char* text), { TavroPage.say(UTF8ToString(text)); });
// The browser downloads the file at path under name; false when it cannot be read.
EM_JS(bool, page_download, (const char* path, const char* name),
      { return TavroPage.downloadFile(UTF8ToString(path), UTF8ToString(name)); });

namespace {

using Clock = std::chrono::steady_clock;

// The browser shows a new picture at most once a frame: a short pause of an animation
// draws only when the last picture is a frame old. A program that polls the keyboard without
// pausing still gives the browser its turn this often, so that key presses get through.
constexpr auto FRAME_INTERVAL = std::chrono::milliseconds(16);

struct State {
    std::deque<KeyEvent> keys; // key presses not yet read by the program
    bool screen_open = false;
    bool dirty = false; // the visible page may have changed since it was last drawn
    std::vector<unsigned char> rgba;
    Clock::time_point last_yield{};
    Clock::time_point last_draw{};
};

State state;

// The `key` and `code` of a key press, written by the page before web_key_down.
constexpr size_t KEY_TEXT_SIZE = 64;
char key_text[2][KEY_TEXT_SIZE];

// The picture's place in the canvas and the factors of its sharp scaling, as web_layout
// gives them to the page: x, y, w, h, factor x, factor y.
int layout_out[6];
// The largest side of the page's enlarged canvas.
constexpr int MAX_ENLARGED_SIDE = 16384;

// F11's results are written here, outside the kept folder, downloaded and removed.
constexpr const char* DOWNLOAD_FOLDER = "/tmp";

// The status line's own words, in the language of the screens.
struct PageWords {
    const char* results_saved;     // F11's download, followed by the file's name
    const char* results_not_saved; // the same download refused
};
constexpr PageWords RUSSIAN_WORDS{"Результаты сохранены: ", "Результаты не сохранены: "};
constexpr PageWords ENGLISH_WORDS{"Results saved: ", "Results not saved: "};

const PageWords& page_words() {
    return english() ? ENGLISH_WORDS : RUSSIAN_WORDS;
}

// A notice of the port's features (a record that cannot be written) goes to the status line.
void show_waiting_notice() {
    const std::string notice = take_title_notice();
    if (!notice.empty()) page_say(notice.c_str());
}

// Draws the visible page into the canvas if it may have changed.
void draw_if_dirty() {
    if (!state.screen_open || !state.dirty) return;
    state.dirty = false;
    const Picture picture = capture_visible_page();
    state.rgba.resize(picture.pixels.size() * 4);
    unsigned char* out = state.rgba.data();
    for (const uint32_t c : picture.pixels) {
        *out++ = static_cast<unsigned char>(c >> 16);
        *out++ = static_cast<unsigned char>(c >> 8);
        *out++ = static_cast<unsigned char>(c);
        *out++ = 255;
    }
    page_draw(state.rgba.data(), picture.width, picture.height);
    state.last_draw = Clock::now();
}

// ---- the callbacks ----

bool display_available() {
    return true;
}

bool open_screen(int width, int height, bool /*hercules*/) {
    page_open_screen(width, height);
    state.screen_open = true;
    state.dirty = true;
    return true;
}

void close_screen() {
    state.screen_open = false;
}

void present() {
    state.dirty = true;
}

WaitResult wait_event(int timeout_ms, bool /*blocking*/, KeyEvent* key) {
    auto take = [key] {
        *key = state.keys.front();
        state.keys.pop_front();
        return WaitResult::Key;
    };
    if (!state.keys.empty()) return take();
    show_waiting_notice();
    if (timeout_ms == 0) {
        if (Clock::now() - state.last_yield < FRAME_INTERVAL) return WaitResult::Timeout;
        draw_if_dirty();
        page_sleep(0);
        state.last_yield = Clock::now();
        return state.keys.empty() ? WaitResult::Timeout : take();
    }
    draw_if_dirty();
    const Clock::time_point until = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        int left = -1;
        if (timeout_ms > 0) {
            const auto ms =
                std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
            if (ms <= 0) return WaitResult::Timeout;
            left = static_cast<int>(ms);
        }
        page_wait_key(left);
        state.last_yield = Clock::now();
        if (!state.keys.empty()) return take();
    }
}

void sleep_ms(int ms) {
    if (std::chrono::milliseconds(ms) >= FRAME_INTERVAL ||
        Clock::now() - state.last_draw >= FRAME_INTERVAL)
        draw_if_dirty();
    show_waiting_notice();
    page_sleep(ms > 0 ? ms : 0);
    state.last_yield = Clock::now();
}

void tone(int hz) {
    page_tone(hz > 0 ? hz : 0);
}

double clock_seconds() {
    const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(since_epoch).count();
}

void shutdown(int code) {
    page_tone(0);
    page_end(code);
}

// F11 on the results screens: the samples of the simulation downloaded under a name of their
// own; the status line says what became of them. Called within the key press, where the
// browser allows a download.
void save_results_download() {
    const SavedResults r = save_results(DOWNLOAD_FOLDER);
    const bool saved = r.saved && page_download(r.path.c_str(), r.name.c_str());
    if (!r.path.empty()) std::remove(r.path.c_str());
    page_say(
        (std::string(saved ? page_words().results_saved : page_words().results_not_saved) + r.name)
            .c_str());
}

} // namespace

Host web_host() {
    return Host{display_available, open_screen, close_screen,  present, wait_event,
                sleep_ms,          tone,        clock_seconds, shutdown};
}

} // namespace platform

// ---- called by the page ----

extern "C" {

// Where the page writes the `key` (at 0) and `code` (at KEY_TEXT_SIZE) of a key press.
EMSCRIPTEN_KEEPALIVE char* web_key_text() {
    return &platform::key_text[0][0];
}

// A key press: 0 when it is not a key of the machine (the browser may act on it), 1 when
// it became a key (the page stops the browser's own action and wakes the program), 2 for
// the full-screen switch, 3 when the front end has acted on it itself (the page stops the
// browser's action and leaves the program waiting).
EMSCRIPTEN_KEEPALIVE int web_key_down(unsigned modifiers) {
    using namespace platform;
    key_text[0][KEY_TEXT_SIZE - 1] = key_text[1][KEY_TEXT_SIZE - 1] = '\0';
    const web_keys::KeyDown down = web_keys::map_key_down(key_text[0], key_text[1], modifiers);
    switch (down.action) {
    case web_keys::Action::Key:
        state.keys.push_back(down.key);
        return 1;
    case web_keys::Action::ToggleFullscreen:
        return 2;
    case web_keys::Action::SaveResults:
        // Away from the results screens F11 is the browser's own (its full screen).
        if (!results_ready()) return 0;
        save_results_download();
        return 3;
    case web_keys::Action::None:
        break;
    }
    return 0;
}

// The picture in a canvas of out_w x out_h pixels, scaled as the window scales it: the 4:3
// area, and the whole factors by which the page (source_w x source_h) is enlarged before
// the smooth step into that area.
EMSCRIPTEN_KEEPALIVE int* web_layout(int out_w, int out_h, int source_w, int source_h) {
    using namespace platform;
    const window_layout::Rect area = window_layout::picture_area(out_w, out_h);
    auto limit = [](int side) {
        return std::min(window_layout::MAX_SHARP_FACTOR, MAX_ENLARGED_SIDE / std::max(1, side));
    };
    layout_out[0] = area.x;
    layout_out[1] = area.y;
    layout_out[2] = area.w;
    layout_out[3] = area.h;
    layout_out[4] = window_layout::sharp_factor(area.w, source_w, limit(source_w));
    layout_out[5] = window_layout::sharp_factor(area.h, source_h, limit(source_h));
    return layout_out;
}

} // extern "C"
