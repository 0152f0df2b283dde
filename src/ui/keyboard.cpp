/*
 * Serves keys to menus and dialogs from two sources: a byte queue the program fills itself, and
 * the platform's getch once that queue is empty. The waiting functions all read through
 * read_key_event, so Ctrl+C ends the program at any of them, even when it comes from the queue.
 * Help opens from inside a waiting function, which then goes on waiting.
 */
#include "ui/keyboard.hpp"

#include "machine/graphics.hpp"
#include "machine/runtime.hpp"
#include "platform/keys.hpp"
#include "ui/help.hpp"
#include "video/shapes.hpp"
#include "video/video_state.hpp"

namespace ui {

PendingKeys pending_keys;
bool help_key_enabled = true;
bool esc_means_no = true;

// Must run before the first push, which writes the first two bytes unchecked. Sixteen bytes hold
// eight keys.
void allocate_pending_keys() {
    pending_keys.bytes = std::make_unique<uint8_t[]>(16);
    pending_keys.count = 0;
    pending_keys.capacity = 16;
}

namespace {

bool take_pending(KeyEvent& key) {
    PendingKeys& q = pending_keys;
    if (q.count < 2) return false;
    key = {q.bytes[0], q.bytes[1]};
    q.count -= 2;
    for (int i = 0; i < q.count; ++i) q.bytes[i] = q.bytes[i + 2];
    return true;
}

KeyEvent read_raw_key() {
    KeyEvent key;
    if (take_pending(key)) return key;
    key.character = static_cast<uint8_t>(platform::getch());
    // An extended key arrives as 0 followed by its scan code; without the second getch the scan
    // code would be taken for the next character.
    key.scan = key.character == 0 ? static_cast<uint8_t>(platform::getch()) : 0;
    return key;
}

bool is_f1(const KeyEvent& key) {
    return key.character == 0 && key.scan == platform::SCAN_F1;
}

} // namespace

void push_pending_key(uint8_t character, uint8_t scan) {
    PendingKeys& q = pending_keys;
    // Keys come out in the reverse order of pushing, so a sequence is pushed last key first.
    if (q.count < q.capacity - 1) q.count += 2;
    // When the queue was full its last key falls off the end.
    for (int i = q.count - 1; i >= 2; --i) q.bytes[i] = q.bytes[i - 2];
    q.bytes[0] = character;
    q.bytes[1] = character ? 0 : scan;
}

KeyEvent read_key_event() {
    const KeyEvent key = read_raw_key();
    if (key.character == KEY_CTRL_C) emergency_exit();
    return key;
}

void wait_key() {
    read_key_event();
}

void read_key_with_help() {
    while (is_f1(read_key_event())) open_help();
}

bool ask_yes_no() {
    for (;;) {
        const KeyEvent key = read_key_event();
        switch (key.character) {
        case 'J':
        case 'j':
        case 'Y':
        case 'y':
        case 'O':
        case 'o':
        case 0x84:
        case 0xA4: // Д д
        case KEY_ENTER:
            return true;
        case 'N':
        case 'n':
        case 0x8D:
        case 0xAD: // Н н
            return false;
        case KEY_ESC:
            // With esc_means_no off, Esc is ignored and the question keeps waiting.
            if (esc_means_no) return false;
            break;
        case 0:
            if (is_f1(key) && help_key_enabled) open_help();
            break;
        default:
            break;
        }
    }
}

void play_alarm() {
    for (int round = 0; round < 3; ++round) {
        // Each tone sounds until the next replaces it. The whole alarm blocks for 3 * (4 * 200 +
        // 400) + 1000 = 4600 ms.
        for (int hz : {2000, 1000, 500, 1000}) {
            platform::sound(hz);
            platform::delay(200);
        }
        platform::nosound();
        platform::delay(400);
    }
    platform::delay(1000);
}

void emergency_exit() {
    play_alarm();
    // The face goes on the page that is shown, whichever page was being drawn.
    video::select_draw_page(bgi::getvisualpage());
    bgi::cleardevice();
    video::draw_exit_face(320, 190);
    platform::delay(200);
    bgi::closegraph();
    platform::exit_process(5);
}

} // namespace ui
