#include "host/window.hpp"

#include "host/picture.hpp"
#include "host/window_layout.hpp"
#include "host/window_x11.hpp"
#include "machine/runtime.hpp"
#include "platform/cp866.hpp"
#include "platform/language.hpp"
#include "platform/notices.hpp"
#include "platform/record.hpp"
#include "platform/results_file.hpp"
#include "platform/stamped_names.hpp"

#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <thread>

namespace platform {

namespace window_keys {

namespace {

KeyDown key(uint8_t character, uint8_t scan = 0) {
    return {Action::Key, KeyEvent{character, scan}, true};
}
KeyDown extended(uint8_t scan) {
    return key(0, scan);
}
KeyDown swallowed() {
    return {Action::None, KeyEvent{}, true};
}

// The cursor block and, with NumLock off, the keypad: the PC scan code, 0 for none.
uint8_t cursor_scan(int scancode, bool num_lock) {
    switch (scancode) {
    case SDL_SCANCODE_UP:
        return 0x48;
    case SDL_SCANCODE_DOWN:
        return 0x50;
    case SDL_SCANCODE_LEFT:
        return 0x4B;
    case SDL_SCANCODE_RIGHT:
        return 0x4D;
    case SDL_SCANCODE_HOME:
        return 0x47;
    case SDL_SCANCODE_END:
        return 0x4F;
    case SDL_SCANCODE_PAGEUP:
        return 0x49;
    case SDL_SCANCODE_PAGEDOWN:
        return 0x51;
    case SDL_SCANCODE_INSERT:
        return 0x52;
    case SDL_SCANCODE_DELETE:
        return 0x53;
    default:
        break;
    }
    if (num_lock) return 0;
    switch (scancode) {
    case SDL_SCANCODE_KP_8:
        return 0x48;
    case SDL_SCANCODE_KP_2:
        return 0x50;
    case SDL_SCANCODE_KP_4:
        return 0x4B;
    case SDL_SCANCODE_KP_6:
        return 0x4D;
    case SDL_SCANCODE_KP_7:
        return 0x47;
    case SDL_SCANCODE_KP_1:
        return 0x4F;
    case SDL_SCANCODE_KP_9:
        return 0x49;
    case SDL_SCANCODE_KP_3:
        return 0x51;
    case SDL_SCANCODE_KP_0:
        return 0x52;
    case SDL_SCANCODE_KP_PERIOD:
        return 0x53;
    default:
        return 0;
    }
}

// The cursor keys with Ctrl as the PC keyboard gives them; the others keep their code.
uint8_t ctrl_cursor_scan(uint8_t scan) {
    switch (scan) {
    case 0x4B:
        return 0x73; // Left
    case 0x4D:
        return 0x74; // Right
    case 0x4F:
        return 0x75; // End
    case 0x51:
        return 0x76; // PageDown
    case 0x47:
        return 0x77; // Home
    case 0x49:
        return 0x84; // PageUp
    default:
        return scan;
    }
}

} // namespace

KeyDown map_key_down(int scancode, int32_t keycode, uint16_t modifiers) {
    const bool ctrl = (modifiers & KMOD_CTRL) != 0;
    const bool alt = (modifiers & KMOD_ALT) != 0;
    const bool shift = (modifiers & KMOD_SHIFT) != 0;
    const bool num_lock = (modifiers & KMOD_NUM) != 0;

    switch (scancode) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_RETURN2:
    case SDL_SCANCODE_KP_ENTER:
        if (alt) return {Action::ToggleFullscreen, KeyEvent{}, true};
        return key(ctrl ? 10 : 13);
    case SDL_SCANCODE_ESCAPE:
        return key(27);
    case SDL_SCANCODE_TAB:
        if (ctrl || alt) return swallowed();
        return shift ? extended(0x0F) : key(9);
    case SDL_SCANCODE_BACKSPACE:
        if (alt) return swallowed();
        return key(ctrl ? 0x7F : 8);
    default:
        break;
    }

    if (scancode == SDL_SCANCODE_F12) {
        if (ctrl || alt || shift) return swallowed();
        return {Action::Screenshot, KeyEvent{}, true};
    }

    if (scancode == SDL_SCANCODE_F11) {
        if (ctrl || alt || shift) return swallowed();
        return {Action::SaveResults, KeyEvent{}, true};
    }

    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10) {
        const int base = alt ? 0x68 : ctrl ? 0x5E : shift ? 0x54 : 0x3B;
        return extended(static_cast<uint8_t>(base + (scancode - SDL_SCANCODE_F1)));
    }

    if (const uint8_t scan = cursor_scan(scancode, num_lock)) {
        return extended(ctrl ? ctrl_cursor_scan(scan) : scan);
    }

    if (ctrl && !alt) {
        // Ctrl+C by the letter of the layout, or by its place when the layout has no
        // Latin letters there.
        const bool latin = keycode >= 'a' && keycode <= 'z';
        if (keycode == 'c' || (!latin && scancode == SDL_SCANCODE_C)) return key(3);
        return swallowed();
    }
    return {};
}

std::vector<KeyEvent> map_text(std::string_view utf8) {
    std::vector<KeyEvent> keys;
    size_t pos = 0;
    while (pos < utf8.size()) {
        const char32_t u = decode_utf8(utf8, pos);
        if (u < 0x20 || u == 0x7F) continue; // control characters come as key presses
        const int c = unicode_to_cp866(u);
        if (c > 0) keys.push_back(KeyEvent{static_cast<uint8_t>(c), 0});
    }
    return keys;
}

} // namespace window_keys

const char* const NO_DISPLAY_LINE =
    "tavro: не удалось открыть экран: проверьте переменную DISPLAY и что программа запущена "
    "на рабочем столе / no display could be opened: check DISPLAY and that the program runs "
    "under a desktop\n";

std::string screenshot_name(const std::tm& local, int attempt) {
    return stamped_name("tavro", local, attempt, ".png");
}

namespace {

using Clock = std::chrono::steady_clock;
using window_layout::Rect;

// The shortest time between two pictures while the program polls or pauses.
constexpr auto FRAME_INTERVAL = std::chrono::microseconds(1'000'000 / 60);
// How long the title tells of a screenshot or another notice.
constexpr auto TITLE_NOTICE = std::chrono::seconds(2);
constexpr const char* TITLE = "TAVRO";
// A remembered place counts when at least this much of the window is on a display.
constexpr int VISIBLE_PART = 64;

// The window, its renderer and the textures of the picture.
struct Screen {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* page = nullptr;  // the visible page, width x height, streaming
    SDL_Texture* large = nullptr; // the page by whole factors, drawn smoothly into the area
    int width = 0;
    int height = 0;
    int factor_x = 0;
    int factor_y = 0;
    SDL_Rect area{};      // the 4:3 picture inside the window
    bool targets = false; // the renderer draws into textures
    int max_texture_w = 0;
    int max_texture_h = 0;

    bool dirty = false;       // the page may have changed since the last upload
    bool large_stale = false; // the large texture does not hold the uploaded page
    bool redraw = false;      // the window needs a new picture of what is there
    Clock::time_point last_render{};

    // Full screen, and the window's size and place before it.
    bool full = false;
    bool covering = false; // full screen made by covering the display (no window manager)
    Rect windowed{};
    std::optional<Clock::time_point> title_until; // the title tells of a notice
};

struct State {
    WindowSettings settings;
    bool video_checked = false;
    bool video_ok = false;
    Screen screen;
    std::deque<KeyEvent> keys; // keys taken from the window and not yet delivered
    bool swallow_text = false;
    bool closed = false;           // by a signal: the program ends at its next wait
    bool close_asked = false;      // by the user: the program ends, after its question if any
    bool close_event_seen = false; // the quit event that follows a close event asks nothing

    bool audio_tried = false;
    SDL_AudioDeviceID audio = 0;
};

State state;
// Set by the signal thread before it posts the quit event: that quit asks nothing.
std::atomic<bool> ended_by_signal{false};

// The speaker: the frequency is the only thing shared with the sound thread.
std::atomic<int> tone_hz{0};
int audio_rate = 0;       // set before the device starts
uint32_t audio_phase = 0; // used by the sound thread only
constexpr int16_t TONE_AMPLITUDE = 4000;

void audio_callback(void*, Uint8* stream, int len) {
    auto* out = reinterpret_cast<int16_t*>(stream);
    const int count = len / static_cast<int>(sizeof(int16_t));
    const int hz = tone_hz.load(std::memory_order_relaxed);
    if (hz <= 0 || audio_rate <= 0 || hz >= audio_rate / 2) {
        std::memset(stream, 0, static_cast<size_t>(len));
        return;
    }
    const auto step = static_cast<uint32_t>((static_cast<uint64_t>(hz) << 32) /
                                            static_cast<uint64_t>(audio_rate));
    for (int i = 0; i < count; ++i) {
        out[i] = audio_phase < 0x80000000u ? TONE_AMPLITUDE : static_cast<int16_t>(-TONE_AMPLITUDE);
        audio_phase += step;
    }
}

// Runs f with the standard error stream sent to /dev/null: the sound libraries print their
// complaints there when a machine has no sound card, and a student's terminal is no place
// for them.
template <class F> auto with_quiet_stderr(F f) {
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
    auto result = f();
    if (saved >= 0) {
        std::fflush(stderr);
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
    }
    return result;
}

// Without a sound device the speaker stays silent; --verbose says why, once.
void open_audio() {
    if (state.audio_tried) return;
    state.audio_tried = true;
    const SDL_AudioDeviceID device = with_quiet_stderr([]() -> SDL_AudioDeviceID {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
        SDL_AudioSpec want{};
        want.freq = 44100;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = 512;
        want.callback = audio_callback;
        SDL_AudioSpec have{};
        const SDL_AudioDeviceID id =
            SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (id == 0) return 0;
        audio_rate = have.freq;
        return id;
    });
    if (device == 0) {
        if (state.settings.verbose) std::fprintf(stderr, "tavro: no sound: %s\n", SDL_GetError());
        with_quiet_stderr([] {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return 0;
        });
        return;
    }
    state.audio = device;
    SDL_PauseAudioDevice(device, 0);
}

void close_audio() {
    tone_hz.store(0);
    if (state.audio != 0) {
        SDL_CloseAudioDevice(state.audio);
        state.audio = 0;
    }
}

SDL_Texture* make_texture(SDL_Renderer* renderer, Uint32 format, int access, int w, int h,
                          bool smooth) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, smooth ? "1" : "0");
    SDL_Texture* texture = SDL_CreateTexture(renderer, format, access, w, h);
    if (texture) {
        SDL_SetTextureScaleMode(texture, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    }
    return texture;
}

// Places the 4:3 area in what the renderer really draws to, and sizes the large texture
// by the whole factors of the sharp scaling: the page is enlarged into it pixel by pixel,
// and the large texture is drawn smoothly into the area.
void layout() {
    Screen& s = state.screen;
    if (!s.renderer) return;
    int out_w = 0, out_h = 0;
    if (SDL_GetRendererOutputSize(s.renderer, &out_w, &out_h) != 0 || out_w <= 0 || out_h <= 0)
        return;
    const Rect area = window_layout::picture_area(out_w, out_h);
    s.area = SDL_Rect{area.x, area.y, area.w, area.h};
    s.redraw = true;
    if (!s.targets) return;

    auto limit = [](int max_texture, int side) {
        const int by_texture =
            max_texture > 0 ? max_texture / side : window_layout::MAX_SHARP_FACTOR;
        return std::min(window_layout::MAX_SHARP_FACTOR, by_texture);
    };
    const int fx = window_layout::sharp_factor(area.w, s.width, limit(s.max_texture_w, s.width));
    const int fy = window_layout::sharp_factor(area.h, s.height, limit(s.max_texture_h, s.height));
    if (s.large && fx == s.factor_x && fy == s.factor_y) return;
    if (s.large) SDL_DestroyTexture(s.large);
    s.large = make_texture(s.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                           s.width * fx, s.height * fy, true);
    s.factor_x = fx;
    s.factor_y = fy;
    s.large_stale = true;
}

void destroy_textures() {
    Screen& s = state.screen;
    if (s.large) SDL_DestroyTexture(s.large);
    if (s.page) SDL_DestroyTexture(s.page);
    s.large = nullptr;
    s.page = nullptr;
    s.factor_x = s.factor_y = 0;
}

bool create_textures() {
    Screen& s = state.screen;
    // Nearest-neighbour: the first step of the scaling repeats whole pixels.
    s.page = make_texture(s.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, s.width,
                          s.height, false);
    if (!s.page) return false;
    s.dirty = true;
    layout();
    return true;
}

// Uploads the page if it changed and shows it in the window.
void render() {
    Screen& s = state.screen;
    if (!s.renderer || !s.page) return;
    if (s.dirty) {
        const Picture picture = capture_visible_page();
        if (picture.width == s.width && picture.height == s.height)
            SDL_UpdateTexture(s.page, nullptr, picture.pixels.data(),
                              s.width * static_cast<int>(sizeof(uint32_t)));
        s.dirty = false;
        s.large_stale = true;
    }
    if (s.large && s.large_stale) {
        if (SDL_SetRenderTarget(s.renderer, s.large) == 0) {
            SDL_RenderCopy(s.renderer, s.page, nullptr, nullptr);
            SDL_SetRenderTarget(s.renderer, nullptr);
            s.large_stale = false;
        }
    }
    SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
    SDL_RenderClear(s.renderer);
    SDL_RenderCopy(s.renderer, s.large && !s.large_stale ? s.large : s.page, nullptr, &s.area);
    SDL_RenderPresent(s.renderer);
    s.last_render = Clock::now();
    s.redraw = false;
}

// The title tells of something for a while.
void show_title_notice(const std::string& title) {
    Screen& s = state.screen;
    if (s.window) SDL_SetWindowTitle(s.window, title.c_str());
    s.title_until = Clock::now() + TITLE_NOTICE;
}

// Renders when the window needs it or a changed page has waited long enough; shows a
// notice that waits for the title and puts the title back when it has been shown long
// enough.
void tick(Clock::time_point now) {
    Screen& s = state.screen;
    if (s.window) {
        const std::string notice = take_title_notice();
        if (!notice.empty()) show_title_notice(notice);
    }
    if (s.title_until && now >= *s.title_until) {
        s.title_until.reset();
        if (s.window) SDL_SetWindowTitle(s.window, TITLE);
    }
    if (s.redraw || (s.dirty && now - s.last_render >= FRAME_INTERVAL)) render();
}

Rect window_rect(SDL_Window* window) {
    Rect r;
    SDL_GetWindowPosition(window, &r.x, &r.y);
    SDL_GetWindowSize(window, &r.w, &r.h);
    return r;
}

// The place to remember: a window opened at a position given to it is put lower and more
// to the right by the width of its frame, once more than where it is then reported, so
// the frame is taken off here and the window comes back where it was.
Rect place_to_remember(SDL_Window* window, Rect r) {
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0 && top >= 0 &&
        left >= 0) {
        r.x -= left;
        r.y -= top;
    }
    return r;
}

SDL_Rect display_bounds(SDL_Window* window) {
    SDL_Rect bounds{0, 0, 0, 0};
    const int index = SDL_GetWindowDisplayIndex(window);
    if (SDL_GetDisplayBounds(index < 0 ? 0 : index, &bounds) != 0) bounds = SDL_Rect{0, 0, 0, 0};
    return bounds;
}

// Full screen through the window manager where there is one; on a bare X server, which
// does not answer such a request, the window itself is made to cover the display.
void toggle_fullscreen() {
    Screen& s = state.screen;
    SDL_Window* window = s.window;
    if (!window) return;
    if (!s.full) {
        s.windowed = window_rect(window);
        const SDL_Rect bounds = display_bounds(window);
        s.covering = !window_manager_present(window) && bounds.w > 0 && bounds.h > 0;
        if (s.covering) {
            SDL_SetWindowBordered(window, SDL_FALSE);
            SDL_SetWindowPosition(window, bounds.x, bounds.y);
            SDL_SetWindowSize(window, bounds.w, bounds.h);
            SDL_RaiseWindow(window);
        } else {
            SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        }
        s.full = true;
    } else {
        if (s.covering) {
            SDL_SetWindowSize(window, s.windowed.w, s.windowed.h);
            SDL_SetWindowPosition(window, s.windowed.x, s.windowed.y);
            SDL_SetWindowBordered(window, SDL_TRUE);
        } else {
            SDL_SetWindowFullscreen(window, 0);
        }
        s.full = false;
        s.covering = false;
    }
    layout();
}

// --fullscreen: the window is opened as usual, so that Alt+Enter gives it its first size and
// that size is the one remembered, and then covers the display at once.
void start_fullscreen() {
    if (state.settings.fullscreen && !state.screen.full) toggle_fullscreen();
}

// F12: the visible page at its own resolution, in the current folder, under a name of
// its own; the title says what became of it.
void take_screenshot() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::string name =
        first_free_name(".", [&](int attempt) { return screenshot_name(local, attempt); });
    const bool saved = write_png(name, capture_visible_page()).written();
    record_event("file", {{"action", json_text("screenshot")},
                          {"name", json_text(name)},
                          {"outcome", json_text(saved ? "saved" : "not written")}});
    show_title_notice((platform::english()
                           ? (saved ? "Screenshot saved: " : "Screenshot not saved: ")
                           : (saved ? "Снимок сохранён: " : "Снимок не сохранён: ")) +
                      name);
}

// F11 on the results screens: the samples of the simulation in the current folder, under
// a name of their own; elsewhere the key does nothing.
void save_results_file() {
    if (!results_ready()) return;
    const SavedResults r = save_results("");
    show_title_notice((platform::english()
                           ? (r.saved ? "Results saved: " : "Results not saved: ")
                           : (r.saved ? "Результаты сохранены: " : "Результаты не сохранены: ")) +
                      r.name);
}

// Takes one event of the window: keys go to the queue, the rest is handled here.
void handle(const SDL_Event& event) {
    const bool swallow = state.swallow_text;
    state.swallow_text = false;
    switch (event.type) {
    case SDL_QUIT:
        // Posted by the signal thread, or after the close event of the last window, which
        // has asked already.
        if (ended_by_signal.load())
            state.closed = true;
        else if (!state.close_event_seen)
            state.close_asked = true;
        state.close_event_seen = false;
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            state.close_asked = true;
            state.close_event_seen = true;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            layout();
            break;
        default:
            break;
        }
        break;
    case SDL_RENDER_TARGETS_RESET:
        state.screen.large_stale = true;
        state.screen.redraw = true;
        break;
    case SDL_RENDER_DEVICE_RESET:
        destroy_textures();
        if (state.screen.renderer) create_textures();
        break;
    case SDL_KEYDOWN: {
        const SDL_Keysym& k = event.key.keysym;
        const window_keys::KeyDown down = window_keys::map_key_down(k.scancode, k.sym, k.mod);
        state.swallow_text = down.swallow_text;
        switch (down.action) {
        case window_keys::Action::Key:
            state.keys.push_back(down.key);
            break;
        case window_keys::Action::ToggleFullscreen:
            if (!event.key.repeat) toggle_fullscreen();
            break;
        case window_keys::Action::Screenshot:
            if (!event.key.repeat) take_screenshot();
            break;
        case window_keys::Action::SaveResults:
            if (!event.key.repeat) save_results_file();
            break;
        case window_keys::Action::None:
            break;
        }
        break;
    }
    case SDL_TEXTINPUT:
        if (swallow) break;
        for (const KeyEvent& key : window_keys::map_text(event.text.text))
            state.keys.push_back(key);
        break;
    default:
        break;
    }
}

// Milliseconds from now to a point, rounded up, at least 1.
int ms_until(Clock::time_point now, Clock::time_point then) {
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(then - now).count();
    return static_cast<int>(std::clamp<long long>((us + 999) / 1000, 1, 1'000'000));
}

// Waits for the next event until the point (none: without limit), waking up when a
// changed page is due to be shown or the title's notice is over.
void wait_for_event(Clock::time_point now, const Clock::time_point* until) {
    const Screen& s = state.screen;
    int timeout = until ? ms_until(now, *until) : -1;
    auto wake_at = [&](Clock::time_point then) {
        const int due = ms_until(now, then);
        timeout = timeout < 0 ? due : std::min(timeout, due);
    };
    if (s.dirty) wake_at(s.last_render + FRAME_INTERVAL);
    if (s.title_until) wake_at(*s.title_until);
    SDL_Event event;
    if (timeout < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeout)) handle(event);
}

// The remembered place when it is valid and enough of it lies on one of the displays.
std::optional<Rect> remembered_place() {
    const auto place = window_layout::load_place();
    if (!place) return std::nullopt;
    const SDL_Rect wanted{place->x, place->y, place->w, place->h};
    for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
        SDL_Rect bounds{}, seen{};
        if (SDL_GetDisplayBounds(i, &bounds) == 0 &&
            SDL_IntersectRect(&wanted, &bounds, &seen) == SDL_TRUE && seen.w >= VISIBLE_PART &&
            seen.h >= VISIBLE_PART)
            return place;
    }
    return std::nullopt;
}

void set_icon(SDL_Window* window) {
    Icon& icon = state.settings.icon;
    if (icon.size <= 0) return;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        icon.argb.data(), icon.size, icon.size, 32, icon.size * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return;
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

// ---- the end on a signal ----
//
// SIGINT, SIGTERM and SIGHUP (kill, a desktop session's logout, a closed terminal) end the
// program without a question: the handler writes one byte into a pipe, a thread of its own
// reads it and posts the window's quit event, and the program's next wait takes it and ends
// the process the ordinary way (the window's place kept, the record's end written).
// Nothing but the write is done inside the handler.

int end_signal_pipe[2] = {-1, -1};

void on_end_signal(int /*signal*/) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(end_signal_pipe[1], &byte, 1);
    errno = saved;
}

void end_on_signals() {
    static bool installed = false;
    if (installed || ::pipe2(end_signal_pipe, O_CLOEXEC) != 0) return;
    installed = true;
    std::thread([] {
        for (;;) {
            char byte = 0;
            const ssize_t n = ::read(end_signal_pipe[0], &byte, 1);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return;
            ended_by_signal.store(true);
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit); // safe from any thread; it wakes the event wait
        }
    }).detach();
    struct sigaction action {};
    action.sa_handler = on_end_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

// ---- the callbacks ----

bool display_available() {
    if (state.video_checked) return state.video_ok;
    state.video_checked = true;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
    // A driver that shows nothing would give a program nobody can see or end.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
        std::strcmp(driver, "evdev") == 0) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    state.video_ok = true;
    return true;
}

void close_screen() {
    Screen& s = state.screen;
    if (!s.window) return;
    window_layout::save_place(
        place_to_remember(s.window, s.full ? s.windowed : window_rect(s.window)));
    SDL_StopTextInput();
    destroy_textures();
    if (s.renderer) SDL_DestroyRenderer(s.renderer);
    SDL_DestroyWindow(s.window);
    s = Screen{};
}

bool open_screen(int width, int height, bool /*hercules*/) {
    if (!display_available() || width <= 0 || height <= 0) return false;
    close_screen();
    Screen& s = state.screen;
    s.width = width;
    s.height = height;

    Rect place;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (const auto remembered = remembered_place()) {
        place = *remembered;
        x = place.x;
        y = place.y;
    } else {
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{0, 0, 0, 0};
        place = window_layout::first_window_size(usable.w, usable.h);
    }
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    s.window = SDL_CreateWindow(TITLE, x, y, std::max(place.w, window_layout::MIN_WIDTH),
                                std::max(place.h, window_layout::MIN_HEIGHT),
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!s.window) {
        s = Screen{};
        return false;
    }
    set_icon(s.window);
    SDL_SetWindowMinimumSize(s.window, window_layout::MIN_WIDTH, window_layout::MIN_HEIGHT);
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_ACCELERATED);
    if (!s.renderer) s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
    if (!s.renderer) {
        SDL_DestroyWindow(s.window);
        s = Screen{};
        return false;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(s.renderer, &info) == 0) {
        s.max_texture_w = info.max_texture_width;
        s.max_texture_h = info.max_texture_height;
    }
    s.targets = SDL_RenderTargetSupported(s.renderer) == SDL_TRUE;
    if (!create_textures()) {
        close_screen();
        return false;
    }
    SDL_StartTextInput();
    start_fullscreen();
    end_on_signals();
    render();
    return true;
}

void present() {
    Screen& s = state.screen;
    if (!s.window) return;
    s.dirty = true;
    tick(Clock::now());
}

WaitResult wait_event(int timeout_ms, bool blocking, KeyEvent* key) {
    auto take = [key] {
        *key = state.keys.front();
        state.keys.pop_front();
        return WaitResult::Key;
    };
    if (!state.keys.empty()) return take();
    if (state.closed) return WaitResult::Closed;
    if (state.close_asked) {
        state.close_asked = false;
        return WaitResult::CloseAsked;
    }
    const Clock::time_point start = Clock::now();
    if (!state.screen.window) {
        // Without a window no key can come.
        if (timeout_ms < 0) return WaitResult::Closed;
        std::this_thread::sleep_for(std::chrono::milliseconds(timeout_ms));
        return WaitResult::Timeout;
    }
    // The program waits for a key: it must see the latest picture meanwhile.
    if (blocking && (state.screen.dirty || state.screen.redraw)) render();
    const Clock::time_point until = start + std::chrono::milliseconds(std::max(timeout_ms, 0));
    for (;;) {
        SDL_Event event;
        while (state.keys.empty() && !state.closed && !state.close_asked && SDL_PollEvent(&event))
            handle(event);
        if (!state.keys.empty()) return take();
        if (state.closed) return WaitResult::Closed;
        if (state.close_asked) {
            state.close_asked = false;
            return WaitResult::CloseAsked;
        }
        const Clock::time_point now = Clock::now();
        tick(now);
        if (timeout_ms >= 0 && now >= until) return WaitResult::Timeout;
        wait_for_event(now, timeout_ms >= 0 ? &until : nullptr);
    }
}

// A pause of the program keeps the window alive: it repaints, follows changes of size and
// takes keys (kept for the next read) until the time is up.
void sleep_ms(int ms) {
    if (ms <= 0) return;
    const Clock::time_point start = Clock::now();
    const Clock::time_point until = start + std::chrono::milliseconds(ms);
    if (state.closed) {
        // The window was closed during an earlier pause and the program went on pausing
        // without asking for a key: it ends now, as it would at its next key wait.
        exit_process(0);
    }
    if (!state.screen.window) {
        std::this_thread::sleep_for(until - start);
        return;
    }
    Screen& s = state.screen;
    if (s.redraw ||
        (s.dirty && (until - start >= FRAME_INTERVAL || start - s.last_render >= FRAME_INTERVAL)))
        render();
    for (;;) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) handle(event);
        if (state.closed) return; // the next key wait reports it
        const Clock::time_point now = Clock::now();
        tick(now);
        if (now >= until) return;
        wait_for_event(now, &until);
    }
}

void tone(int hz) {
    // The sound device is opened at the first tone, so a silent run never touches it.
    if (hz > 0) open_audio();
    tone_hz.store(std::max(hz, 0), std::memory_order_relaxed);
}

double clock_seconds() {
    const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(since_epoch).count();
}

// Exit code 1 is graphics that could not start; without a window that means no display
// could be opened, which the system's own line does not say.
void explain_graphics_failure(int code) {
    if (code == 1 && !state.screen.window) std::fputs(NO_DISPLAY_LINE, stderr);
}

void shutdown(int code) {
    explain_graphics_failure(code);
    close_audio();
    close_screen();
    SDL_Quit();
    state.video_checked = false;
    state.video_ok = false;
    state.audio_tried = false;
}

} // namespace

Host window_host(WindowSettings settings) {
    state.settings = std::move(settings);
    return Host{display_available, open_screen, close_screen,  present, wait_event,
                sleep_ms,          tone,        clock_seconds, shutdown};
}

} // namespace platform
