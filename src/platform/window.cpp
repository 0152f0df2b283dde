#include "platform/window.hpp"

#include "platform/cp866.hpp"
#include "platform/picture.hpp"
#include "platform/runtime.hpp"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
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

namespace {

using Clock = std::chrono::steady_clock;

// The shortest time between two pictures while the program polls or pauses.
constexpr auto FRAME_INTERVAL = std::chrono::microseconds(1'000'000 / 60);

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
};

struct State {
    bool video_checked = false;
    bool video_ok = false;
    Screen screen;
    std::deque<KeyEvent> keys; // keys taken from the window and not yet delivered
    bool swallow_text = false;
    bool closed = false;

    bool audio_tried = false;
    SDL_AudioDeviceID audio = 0;
};

State state;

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

void open_audio() {
    if (state.audio_tried) return;
    state.audio_tried = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = audio_callback;
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID device =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    audio_rate = have.freq;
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

// Places the 4:3 area in the window and sizes the large texture to cover it by whole
// factors of the page, so that every page pixel becomes the same number of rows and
// columns before the smooth reduction.
void layout() {
    Screen& s = state.screen;
    if (!s.renderer) return;
    int out_w = 0, out_h = 0;
    if (SDL_GetRendererOutputSize(s.renderer, &out_w, &out_h) != 0 || out_w <= 0 || out_h <= 0)
        return;
    int area_w = out_w, area_h = out_h;
    if (static_cast<long>(out_w) * 3 > static_cast<long>(out_h) * 4)
        area_w = (out_h * 4 + 1) / 3;
    else
        area_h = (out_w * 3 + 2) / 4;
    area_w = std::clamp(area_w, 1, out_w);
    area_h = std::clamp(area_h, 1, out_h);
    s.area = SDL_Rect{(out_w - area_w) / 2, (out_h - area_h) / 2, area_w, area_h};
    s.redraw = true;
    if (!s.targets) return;

    int fx = std::max(1, (area_w + s.width - 1) / s.width);
    int fy = std::max(1, (area_h + s.height - 1) / s.height);
    if (s.max_texture_w > 0) fx = std::max(1, std::min(fx, s.max_texture_w / s.width));
    if (s.max_texture_h > 0) fy = std::max(1, std::min(fy, s.max_texture_h / s.height));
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

// Renders when the window needs it or a changed page has waited long enough.
void render_if_due(Clock::time_point now) {
    const Screen& s = state.screen;
    if (s.redraw || (s.dirty && now - s.last_render >= FRAME_INTERVAL)) render();
}

void toggle_fullscreen() {
    SDL_Window* window = state.screen.window;
    if (!window) return;
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    layout();
}

// Takes one event of the window: keys go to the queue, the rest is handled here.
void handle(const SDL_Event& event) {
    const bool swallow = state.swallow_text;
    state.swallow_text = false;
    switch (event.type) {
    case SDL_QUIT:
        state.closed = true;
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            state.closed = true;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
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
        if (down.action == window_keys::Action::Key)
            state.keys.push_back(down.key);
        else if (down.action == window_keys::Action::ToggleFullscreen && !event.key.repeat)
            toggle_fullscreen();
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
// changed page is due to be shown.
void wait_for_event(Clock::time_point now, const Clock::time_point* until) {
    const Screen& s = state.screen;
    int timeout = until ? ms_until(now, *until) : -1;
    if (s.dirty) {
        const int due = ms_until(now, s.last_render + FRAME_INTERVAL);
        timeout = timeout < 0 ? due : std::min(timeout, due);
    }
    SDL_Event event;
    if (timeout < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeout)) handle(event);
}

// ---- the callbacks ----

bool display_available() {
    if (state.video_checked) return state.video_ok;
    state.video_checked = true;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
    // A driver that shows nothing counts only when the user asked for it.
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (!asked || !*asked) {
        const char* driver = SDL_GetCurrentVideoDriver();
        if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
            std::strcmp(driver, "evdev") == 0) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            return false;
        }
    }
    state.video_ok = true;
    return true;
}

void close_screen() {
    Screen& s = state.screen;
    if (!s.window) return;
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

    // 960x720, or the largest 4:3 size that fits nine tenths of the desktop.
    int win_w = 960, win_h = 720;
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        const int fit_w = usable.w * 9 / 10, fit_h = usable.h * 9 / 10;
        if (win_w > fit_w || win_h > fit_h) {
            win_w = std::min(fit_w, fit_h * 4 / 3);
            win_h = win_w * 3 / 4;
        }
    }
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    s.window = SDL_CreateWindow("TAVRO", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::max(win_w, 160), std::max(win_h, 120),
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!s.window) {
        s = Screen{};
        return false;
    }
    SDL_SetWindowMinimumSize(s.window, 160, 120);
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
    render();
    return true;
}

void present() {
    Screen& s = state.screen;
    if (!s.window) return;
    s.dirty = true;
    render_if_due(Clock::now());
}

WaitResult wait_event(int timeout_ms, bool blocking, KeyEvent* key) {
    auto take = [key] {
        *key = state.keys.front();
        state.keys.pop_front();
        return WaitResult::Key;
    };
    if (!state.keys.empty()) return take();
    if (state.closed) return WaitResult::Closed;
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
        while (state.keys.empty() && !state.closed && SDL_PollEvent(&event)) handle(event);
        if (!state.keys.empty()) return take();
        if (state.closed) return WaitResult::Closed;
        const Clock::time_point now = Clock::now();
        render_if_due(now);
        if (timeout_ms >= 0 && now >= until) return WaitResult::Timeout;
        wait_for_event(now, timeout_ms >= 0 ? &until : nullptr);
    }
}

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
        render_if_due(now);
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

void shutdown(int /*code*/) {
    close_audio();
    close_screen();
    SDL_Quit();
    state.video_checked = false;
    state.video_ok = false;
    state.audio_tried = false;
}

} // namespace

Host window_host() {
    return Host{display_available, open_screen, close_screen,  present, wait_event,
                sleep_ms,          tone,        clock_seconds, shutdown};
}

} // namespace platform
