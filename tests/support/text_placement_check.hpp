// Looks at every text as it is drawn: the pixels it sets (the page before it and after it
// compared) must lie on a plain area, one pixel round them included, so that no text runs
// over a frame, the edge of its box or strip, or another text; no text may touch the screen's
// edge, end short of its measured width (cut off by its box), or be Cyrillic. Each fault but
// a Cyrillic text is kept with the text and where its pixels were, so that the faults of one
// language's screens can be told from those the other language's share.
#pragma once

#include "host/picture.hpp"
#include "platform/cp866.hpp"
#include "text/markup.hpp"
#include "video/video_state.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace test_support {

class TextPlacementCheck {
  public:
    TextPlacementCheck() {
        current() = this;
        text::drawn_text_observer = observe;
    }
    ~TextPlacementCheck() {
        text::drawn_text_observer = nullptr;
        current() = nullptr;
    }
    TextPlacementCheck(const TextPlacementCheck&) = delete;
    TextPlacementCheck& operator=(const TextPlacementCheck&) = delete;

    // While off, texts are drawn unchecked (screens that are not the ones looked at).
    bool on = true;
    struct Fault {
        std::string placed; // the text and where its pixels were; empty for a Cyrillic text
        std::string what;
    };
    int texts = 0;             // texts checked that set a pixel
    std::vector<Fault> faults; // what was found wrong, text by text
    std::string drawn;         // every text checked, one a line (UTF-8)

  private:
    struct Seen {
        std::string text;
        int page, x1, y1, x2, y2;
        bool operator==(const Seen&) const = default;
    };
    platform::Picture before_;
    std::vector<Seen> seen_;

    static TextPlacementCheck*& current() {
        static TextPlacementCheck* check = nullptr;
        return check;
    }
    static bool cyrillic(const char* cp866) {
        for (const char* c = cp866; *c; ++c) {
            const auto b = static_cast<uint8_t>(*c);
            if ((b >= 0x80 && b <= 0xAF) || (b >= 0xE0 && b <= 0xF1)) return true;
        }
        return false;
    }
    static void observe(const char* text, int x0, int, bool drawn) {
        TextPlacementCheck* c = current();
        if (c && c->on) c->look(text, x0, drawn);
    }

    void look(const char* text, int x0, bool after_drawing) {
        const bool herc = video::vs.is_hercules;
        const int page = video::vs.draw_page;
        const std::string shown = platform::cp866_to_utf8(text);
        if (!after_drawing) {
            drawn += shown + "\n";
            before_ = platform::capture_page(herc, page);
            if (cyrillic(text)) faults.push_back({"", "Cyrillic: " + shown});
            return;
        }
        const platform::Picture after = platform::capture_page(herc, page);
        const int w = after.width, h = after.height;
        if (before_.width != w || before_.height != h) return; // the card changed meanwhile
        int x1 = w, y1 = h, x2 = -1, y2 = -1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const auto i = static_cast<size_t>(y * w + x);
                if (after.pixels[i] == before_.pixels[i]) continue;
                x1 = std::min(x1, x), x2 = std::max(x2, x);
                y1 = std::min(y1, y), y2 = std::max(y2, y);
            }
        if (x2 < 0) return; // nothing set
        ++texts;
        const std::string where = " (" + std::to_string(x1) + "," + std::to_string(y1) + ")-(" +
                                  std::to_string(x2) + "," + std::to_string(y2) + ")";
        const Seen seen{text, page, x1, y1, x2, y2};
        const std::string placed = std::to_string(page) + where + " " + text;
        if (std::find(seen_.begin(), seen_.end(), seen) != seen_.end()) return; // over itself
        seen_.push_back(seen);
        if (x1 == 0 || y1 == 0 || x2 == w - 1 || y2 == h - 1) {
            faults.push_back({placed, "at the screen's edge" + where + ": " + shown});
            return;
        }
        // a line cut off by its box ends more than a glyph's width before its measured end
        if (!std::strchr(text, '\n') && x0 + text::text_width(text) - (x2 + 1) > 12) {
            faults.push_back({placed, "cut off at " + std::to_string(x2) + where + ": " + shown});
            return;
        }
        // under the text, one pixel round it: one colour, or a stipple of period two
        const auto at = [&](int x, int y) {
            return before_
                .pixels[static_cast<size_t>(std::clamp(y, 0, h - 1) * w + std::clamp(x, 0, w - 1))];
        };
        int other = 0;
        for (int y = y1 - 1; y <= y2 + 1; ++y)
            for (int x = x1 - 1; x <= x2 + 1; ++x)
                other += (x + 2 <= x2 + 1 && at(x, y) != at(x + 2, y)) ||
                         (y + 2 <= y2 + 1 && at(x, y) != at(x, y + 2));
        if (other > 0)
            faults.push_back({placed, "not on a plain area, " + std::to_string(other) +
                                          " pixels under it" + where + ": " + shown});
    }
};

} // namespace test_support
