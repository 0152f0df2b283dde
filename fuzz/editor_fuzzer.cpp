// libFuzzer target: the formula editor fed a random sequence of keys. The first byte of
// the input gives the initial text: its low 7 bits the number n of the bytes after it that
// make the text, its high bit set the text made of those n bytes over and over up to the
// editor's 363 (so that short inputs reach the full buffer). Every later byte is a key:
// 0xF0..0xFF one of the special keys below, 0x01..0xEF a typed character (Ctrl-C, the
// emergency exit, is left out). Enter, Esc and F1 end an edit, which starts again from its
// result until the keys are used up. At every key wait the edit buffer must hold at most
// 363 bytes, and a Backspace or Delete must have removed exactly one whole unit or
// nothing. A broken rule prints the input and aborts. How to run it:
// scripts/fuzz.sh editor SECONDS.
//
// The machine is set up once for all inputs, on the Hercules card: the editor's rules do
// not depend on the card, and its one bit plane is the cheapest to draw into, which is
// where the editor spends its time (the whole text is drawn again after every key).
#include "formula/edit_buffer.hpp"
#include "formula/editor.hpp"
#include "support/formula_check.hpp"
#include "support/test_keys.hpp"
#include "text/heap_text.hpp"
#include "text/markup.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using platform::KeyEvent;

constexpr std::array<KeyEvent, 16> SPECIAL_KEYS = {{
    {0, platform::SCAN_LEFT},
    {0, platform::SCAN_RIGHT},
    {0, platform::SCAN_HOME},
    {0, platform::SCAN_END},
    {0, platform::SCAN_UP},
    {0, platform::SCAN_DOWN},
    {0, platform::SCAN_DELETE},
    {8, 0},
    {0, platform::SCAN_F1 + 2},
    {0, platform::SCAN_F1 + 3},
    {0, platform::SCAN_F1 + 4},
    {10, 0},
    {0, platform::SCAN_DELETE},
    {8, 0},
    {13, 0},
    {0, platform::SCAN_F1},
}};
constexpr uint8_t FIRST_SPECIAL = 0xF0;
constexpr uint8_t CTRL_C = 3;

struct Run {
    std::vector<KeyEvent> keys;
    size_t next = 0;
    bool consume_next = false; // the key after Ctrl-Enter only ends the markers' view
    KeyEvent last_key{};       // the key served before, and the text before it
    bool last_edits = false;
    std::string before;
    const uint8_t* input = nullptr;
    size_t input_size = 0;
};

Run run;
bool started = false;

[[noreturn]] void broken(const char* rule) {
    std::string input(reinterpret_cast<const char*>(run.input), run.input_size);
    for (char& c : input)
        if (c == '\0') c = '\x01';
    std::fprintf(stderr, "editor_fuzzer: %s\ninput: %s\n", rule,
                 test_support::c_escaped(input.c_str()).c_str());
    std::abort();
}

bool is_deletion(KeyEvent key) {
    return key.character == 8 || (key.character == 0 && key.scan == platform::SCAN_DELETE);
}

// The text after a Backspace or Delete: the same text, or the text without one unit.
void check_deletion(const std::string& before, const std::string& after) {
    if (after == before) return;
    const std::vector<int> starts = text::unit_starts(before.c_str());
    for (size_t k = 0; k < starts.size(); ++k) {
        const size_t from = static_cast<size_t>(starts[k]);
        const size_t to =
            k + 1 < starts.size() ? static_cast<size_t>(starts[k + 1]) : before.size();
        if (before.substr(0, from) + before.substr(to) == after) return;
    }
    broken("a deletion removed something else than one unit");
}

platform::WaitResult serve_key(int, bool blocking, KeyEvent* key) {
    if (!blocking) return platform::WaitResult::Timeout;
    const char* buffer = formula::edit_buffer.get();
    const std::string now = buffer;
    if (now.size() > static_cast<size_t>(formula::EDIT_MAX_LENGTH)) broken("the text is too long");
    if (run.last_edits && is_deletion(run.last_key)) check_deletion(run.before, now);
    if (run.next >= run.keys.size()) {
        *key = {27, 0}; // the keys are used up: Esc ends every wait
        run.last_edits = false;
        return platform::WaitResult::Key;
    }
    *key = run.keys[run.next++];
    run.last_key = *key;
    run.before = now;
    run.last_edits = !run.consume_next;
    run.consume_next = !run.consume_next && key->character == 10;
    return platform::WaitResult::Key;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!started) {
        test_support::start_test_ui(true);
        formula::allocate_edit_buffer();
        platform::Host h = platform::host();
        h.wait_event = serve_key;
        platform::install_host(h);
        started = true;
    }
    if (size == 0) return 0;
    run = Run{};
    run.input = data;
    run.input_size = size;
    const size_t initial_length = std::min<size_t>(data[0] & 0x7F, size - 1);
    std::string initial(reinterpret_cast<const char*>(data + 1), initial_length);
    if ((data[0] & 0x80) != 0 && !initial.empty())
        while (initial.size() <= static_cast<size_t>(formula::EDIT_MAX_LENGTH))
            initial += initial.substr(0, initial_length);
    for (size_t i = 1 + initial_length; i < size; ++i) {
        const uint8_t b = data[i];
        if (b >= FIRST_SPECIAL)
            run.keys.push_back(SPECIAL_KEYS[b - FIRST_SPECIAL]);
        else if (b != 0 && b != CTRL_C)
            run.keys.push_back({b, 0});
    }
    std::string text = initial.c_str(); // to its first NUL
    while (run.next < run.keys.size()) {
        text::HeapText result;
        // A field one letter wide: the text past it is cut off, which spares the drawing
        // (the fuzzer's time) and none of the editing.
        formula::edit_formula({20, 100, 36, 124}, text.c_str(), result);
        text = result.get();
    }
    return 0;
}
