// The geometry of the window: the 4:3 picture, the whole factors of the sharp scaling, the
// first size of the window and its remembered place.
#include "host/window_layout.hpp"

#include "support/run_program.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace platform::window_layout;

namespace {

// One direction of the two-step scaling as the graphics card does it: source pixel s is
// repeated k times into the large texture, which a linear filter brings to area pixels
// (sample point of output pixel j at (j + 1/2) L / area - 1/2 texels, edges clamped).
// Returns, per output pixel, the source pixels of its two taps and the weight of the second.
struct Taps {
    int first = 0;
    int second = 0;
    double weight = 0;
};

std::vector<Taps> scale(int source, int area, int k) {
    const int large = source * k;
    std::vector<Taps> out(static_cast<size_t>(area));
    for (int j = 0; j < area; ++j) {
        const double p = (j + 0.5) * large / area - 0.5;
        const double t = std::floor(p);
        const int t0 = std::clamp(static_cast<int>(t), 0, large - 1);
        const int t1 = std::clamp(static_cast<int>(t) + 1, 0, large - 1);
        out[static_cast<size_t>(j)] = Taps{t0 / k, t1 / k, p - t};
    }
    return out;
}

// The filter of the card rounds its weights to 8 bits; a weight below half a step is none.
constexpr double NO_WEIGHT = 1.0 / 512;

bool exact(const Taps& t, int s) {
    return (t.first == s || t.weight > 1 - NO_WEIGHT) && (t.second == s || t.weight < NO_WEIGHT);
}

} // namespace

TEST(WindowPicture, FourToThreeInTheMiddle) {
    EXPECT_EQ(picture_area(960, 720), (Rect{0, 0, 960, 720}));
    EXPECT_EQ(picture_area(1100, 700), (Rect{83, 0, 933, 700}));
    EXPECT_EQ(picture_area(1920, 1080), (Rect{240, 0, 1440, 1080}));
    EXPECT_EQ(picture_area(800, 900), (Rect{0, 150, 800, 600}));
    EXPECT_EQ(picture_area(0, 700), Rect{});
}

// Every source pixel's centre keeps its own colour, on both cards, at every size from a
// tenth above the page up to four times it; elsewhere a blend is made only within one
// output pixel of a border between source pixels.
TEST(WindowPicture, EveryPixelCentreStaysCrisp) {
    for (const int source : {640, 720, 350, 348}) {
        for (int area = source + source / 10; area <= 4 * source; ++area) {
            const int k = sharp_factor(area, source, MAX_SHARP_FACTOR);
            ASSERT_GE(k, 1);
            const double r = static_cast<double>(area) / source;
            const std::vector<Taps> taps = scale(source, area, k);
            for (int s = 0; s < source; ++s) {
                const int j = static_cast<int>(std::floor((s + 0.5) * r));
                ASSERT_TRUE(exact(taps[static_cast<size_t>(j)], s))
                    << source << " -> " << area << ", factor " << k << ", pixel " << s;
            }
            for (int j = 0; j < area; ++j) {
                const Taps& t = taps[static_cast<size_t>(j)];
                const double at = (j + 0.5) / r; // in source pixels
                if (exact(t, static_cast<int>(at))) continue;
                const double to_border = std::abs(at - std::round(at)) * r;
                ASSERT_LE(to_border, 1.0) << source << " -> " << area << ", output " << j;
            }
        }
    }
}

TEST(WindowPicture, WholeMultiplesRepeatPixelsWithoutBlending) {
    for (const int n : {1, 2, 3}) {
        const int k = sharp_factor(350 * n, 350, MAX_SHARP_FACTOR);
        for (const Taps& t : scale(350, 350 * n, k))
            EXPECT_TRUE(t.first == t.second || t.weight < NO_WEIGHT);
    }
}

TEST(WindowPicture, FactorStaysWithinTheLimit) {
    EXPECT_EQ(sharp_factor(645, 640, 4), 4);
    EXPECT_EQ(sharp_factor(5000, 640, 3), 3);
    EXPECT_EQ(sharp_factor(500, 640, MAX_SHARP_FACTOR), 1); // smaller than the page
    EXPECT_EQ(sharp_factor(960, 640, 0), 1);
}

// The largest 4k x 3k that leaves 16 pixels across and 48 down for the frame and title bar:
// k = min((w - 16) / 4, (h - 48) / 3), worked out by hand below.
TEST(WindowFirstSize, LargestFourToThreeThatFits) {
    struct Case {
        int usable_w, usable_h, w, h;
    };
    const Case cases[] = {
        {1366, 768, 960, 720},    // k = min(1350 / 4, 720 / 3) = min(337, 240)
        {1366, 741, 924, 693},    // a panel of 27 pixels: k = 693 / 3 = 231
        {1920, 1080, 1376, 1032}, // k = min(1904 / 4, 1032 / 3) = min(476, 344)
        {1920, 1053, 1340, 1005}, // a panel on top: k = 1005 / 3 = 335
        {1280, 1024, 1264, 948},  // the width decides: k = 1264 / 4 = 316
        {3840, 2160, 2816, 2112}, // k = 2112 / 3 = 704
        {800, 600, 736, 552},     // k = min(784 / 4, 552 / 3) = min(196, 184)
    };
    for (const Case& c : cases)
        EXPECT_EQ(first_window_size(c.usable_w, c.usable_h), (Rect{0, 0, c.w, c.h}))
            << c.usable_w << "x" << c.usable_h;
}

TEST(WindowFirstSize, NeverBelow640x480) {
    for (const auto& [w, h] : {std::pair{640, 480}, {656, 528}, {100, 80}, {0, 0}, {-1, 700}})
        EXPECT_EQ(first_window_size(w, h), (Rect{0, 0, 640, 480})) << w << "x" << h;
    // Just room for one step more: 660 x 531 leaves 644 x 483, k = 161.
    EXPECT_EQ(first_window_size(660, 531), (Rect{0, 0, 644, 483}));
}

TEST(WindowPlace, ReadsWhatItWrites) {
    for (const Rect r :
         {Rect{100, 50, 960, 720}, Rect{-300, 20, 1100, 700}, Rect{0, 0, 160, 120}}) {
        const auto back = parse_place(format_place(r));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, r);
    }
}

TEST(WindowPlace, DamagedTextIsRefused) {
    for (const char* text :
         {"", "window", "window 1 2 3", "window 1 2 800 600 5", "window a b c d",
          "windows 1 2 800 600", "window 1 2 800 600x", "window 0 0 100 600", "window 0 0 800 90",
          "window 0 0 99999 600", "window 99999999 0 800 600", " window 1 2 800 600",
          "window 1.5 2 800 600", "window 1 2 800 600\nwindow 1 2 800 600"}) {
        EXPECT_FALSE(parse_place(text).has_value()) << text;
    }
    EXPECT_TRUE(parse_place("window 1 2 800 600\r\n").has_value());
}

class WindowPlaceFile : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = test_support::fresh_dir("window_place");
        for (const char* name : {"XDG_CONFIG_HOME", "HOME"}) {
            const char* v = std::getenv(name);
            saved.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : saved) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(WindowPlaceFile, KeptUnderTheConfigurationFolder) {
    ::setenv("XDG_CONFIG_HOME", (dir / "xdg").c_str(), 1);
    EXPECT_EQ(place_file(), (dir / "xdg" / "tavro" / "window").string());
    EXPECT_FALSE(load_place().has_value()); // missing
    ASSERT_TRUE(save_place(Rect{10, 20, 1280, 960}));
    EXPECT_EQ(load_place(), (Rect{10, 20, 1280, 960}));
    std::ofstream(place_file(), std::ios::trunc) << "window 10 20 12"; // damaged
    EXPECT_FALSE(load_place().has_value());
}

TEST_F(WindowPlaceFile, WithoutXdgUnderHome) {
    ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("HOME", dir.c_str(), 1);
    EXPECT_EQ(place_file(), (dir / ".config" / "tavro" / "window").string());
    ::setenv("XDG_CONFIG_HOME", "relative/path", 1); // not absolute: ignored
    EXPECT_EQ(place_file(), (dir / ".config" / "tavro" / "window").string());
    ASSERT_TRUE(save_place(Rect{0, 0, 640, 480}));
    EXPECT_EQ(load_place(), (Rect{0, 0, 640, 480}));
}
