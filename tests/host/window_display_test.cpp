// The window on a real (virtual) X display without a window manager: the picture is sharp
// at any size, full screen comes and goes, F12 saves the page, the size and place are
// kept, and the alarm of the emergency exit leaves the window alive and the terminal quiet.
#include "host/window_layout.hpp"
#include "support/read_png.hpp"
#include "support/record_events.hpp"
#include "support/run_program.hpp"
#include "support/virtual_display.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>
#include <set>
#include <vector>

using namespace test_support;
using namespace std::chrono_literals;
using platform::Picture;

namespace {

constexpr int SCREEN_W = 1920;
constexpr int SCREEN_H = 1080;

uint32_t pixel(const Picture& p, int x, int y) {
    return p.pixels[static_cast<size_t>(y) * p.width + x];
}

// What the picture in a window shows against the page it stands for.
struct PictureReport {
    int wrong_centres = 0; // source pixel centres without their exact colour
    int stray_blends = 0;  // mixed colours away from the borders between source pixels
    int dirty_margins = 0; // pixels of the window outside the picture that are not black
    int colours = 0;       // distinct colours in the picture
    int page_colours = 0;  // of them, colours of the page itself
    std::string first;     // where the first fault was seen

    bool sharp() const { return wrong_centres == 0 && stray_blends == 0 && dirty_margins == 0; }
};

std::ostream& operator<<(std::ostream& out, const PictureReport& r) {
    return out << "wrong centres " << r.wrong_centres << ", stray blends " << r.stray_blends
               << ", dirty margins " << r.dirty_margins << ", colours " << r.colours << " ("
               << r.page_colours << " of the page) " << r.first;
}

PictureReport inspect(const Picture& window, const Picture& page) {
    PictureReport r;
    const auto area = platform::window_layout::picture_area(window.width, window.height);
    if (area.w <= 0 || page.width <= 0) {
        r.wrong_centres = 1;
        r.first = "no picture";
        return r;
    }
    const double rx = static_cast<double>(area.w) / page.width;
    const double ry = static_cast<double>(area.h) / page.height;
    auto note = [&r](int& count, const std::string& what) {
        if (count++ == 0 && r.first.empty()) r.first = what;
    };
    for (int sy = 0; sy < page.height; ++sy)
        for (int sx = 0; sx < page.width; ++sx) {
            const int x = area.x + static_cast<int>(std::floor((sx + 0.5) * rx));
            const int y = area.y + static_cast<int>(std::floor((sy + 0.5) * ry));
            if (pixel(window, x, y) != pixel(page, sx, sy))
                note(r.wrong_centres, "centre of " + std::to_string(sx) + "," + std::to_string(sy));
        }
    std::set<uint32_t> colours, page_colours(page.pixels.begin(), page.pixels.end()), seen_page;
    for (int y = 0; y < window.height; ++y)
        for (int x = 0; x < window.width; ++x) {
            const uint32_t c = pixel(window, x, y);
            if (x < area.x || y < area.y || x >= area.x + area.w || y >= area.y + area.h) {
                if (c != 0)
                    note(r.dirty_margins, "margin " + std::to_string(x) + "," + std::to_string(y));
                continue;
            }
            colours.insert(c);
            if (page_colours.count(c)) seen_page.insert(c);
            const double u = (x - area.x + 0.5) / rx, v = (y - area.y + 0.5) / ry;
            const int sx = std::min(static_cast<int>(u), page.width - 1);
            const int sy = std::min(static_cast<int>(v), page.height - 1);
            if (c == pixel(page, sx, sy)) continue;
            // A blend: near a border, and of the colours around it.
            const bool near_border =
                std::abs(u - std::round(u)) * rx <= 1.0 || std::abs(v - std::round(v)) * ry <= 1.0;
            bool within = true;
            for (const int shift : {0, 8, 16}) {
                int lo = 255, hi = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int px = std::clamp(sx + dx, 0, page.width - 1);
                        const int py = std::clamp(sy + dy, 0, page.height - 1);
                        const int channel = (pixel(page, px, py) >> shift) & 0xFF;
                        lo = std::min(lo, channel);
                        hi = std::max(hi, channel);
                    }
                const int channel = (c >> shift) & 0xFF;
                within = within && channel >= lo && channel <= hi;
            }
            if (!near_border || !within)
                note(r.stray_blends, "blend at " + std::to_string(x) + "," + std::to_string(y));
        }
    r.colours = static_cast<int>(colours.size());
    r.page_colours = static_cast<int>(seen_page.size());
    return r;
}

class WindowOnDisplay : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const std::string missing = virtual_display_missing(); !missing.empty())
            GTEST_SKIP() << missing;
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        dir = fresh_dir("window_" + name);
        work = dir / "work";
        config = dir / "config";
        std::filesystem::create_directories(work);
        std::filesystem::create_directories(config / "tavro");
        display = std::make_unique<VirtualDisplay>(SCREEN_W, SCREEN_H, dir / "x");
        ASSERT_TRUE(display->ready()) << "Xvfb did not start";
        // The main menu as the program starts, from the headless front end.
        std::filesystem::create_directories(dir / "headless");
        const auto r =
            run_program(dir / "headless", "--headless --keys '" + SCRIPTS + "snap_then_key.keys'");
        ASSERT_EQ(r.exit_code, 0) << r.err;
        menu = read_png((dir / "headless" / "start.png").string());
        ASSERT_EQ(menu.width, 640);
    }
    void TearDown() override {
        display.reset();
        if (!HasFailure() && !dir.empty()) std::filesystem::remove_all(dir);
    }

    void remember(int x, int y, int w, int h) {
        std::ofstream(config / "tavro" / "window")
            << "window " << x << " " << y << " " << w << " " << h << "\n";
    }

    // Starts the program and waits for its window.
    std::string start(const std::vector<std::string>& args = {}) {
        if (!display->start_program(work, config, args)) return {};
        const std::string window = display->find_window();
        if (!window.empty()) display->xdotool("windowfocus --sync " + window);
        return window;
    }

    Picture window_picture(const std::string& window) const {
        const WindowGeometry g = display->geometry(window);
        return crop(display->screen(), g.x, g.y, g.w, g.h);
    }

    // Waits until the screen has stayed the same for still (what the program draws has
    // ended: an animation, a menu coming up), at most limit; whether it has.
    bool screen_settles(std::chrono::milliseconds still, std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        Picture last = display->screen();
        auto since = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(100ms);
            Picture now = display->screen();
            if (now.pixels != last.pixels) {
                last = std::move(now);
                since = std::chrono::steady_clock::now();
            } else if (std::chrono::steady_clock::now() - since >= still) {
                return true;
            }
        }
        return false;
    }

    // Waits for the window to show the page sharply; the last report.
    PictureReport sharp_picture(const std::string& window, const Picture& page) {
        PictureReport report;
        eventually(
            [&] {
                report = inspect(window_picture(window), page);
                return report.sharp();
            },
            5s);
        return report;
    }

    void keep_for_review(const std::string& window, const std::string& name) const {
        const std::filesystem::path review = TAVRO_REVIEW_DIR;
        std::filesystem::create_directories(review);
        platform::write_png((review / name).string(), window_picture(window));
    }

    // Chooses the main menu's end of work; the exit code.
    std::optional<int> end_of_work() {
        display->xdotool("key Right Right Return");
        return display->wait_program(5s);
    }

    std::filesystem::path dir, work, config;
    std::unique_ptr<VirtualDisplay> display;
    Picture menu;
};

} // namespace

// On 1920 x 1080 without panels: 4k x 3k with k = min((1920 - 16) / 4, (1080 - 48) / 3) = 344.
TEST_F(WindowOnDisplay, FirstWindowIsTheLargestFourToThreeAndItsPlaceIsKept) {
    std::filesystem::remove(config / "tavro" / "window");
    std::string window = start();
    ASSERT_FALSE(window.empty());
    const WindowGeometry first = display->geometry(window);
    EXPECT_EQ(first.w, 1376);
    EXPECT_EQ(first.h, 1032);
    const PictureReport report = sharp_picture(window, menu);
    EXPECT_TRUE(report.sharp()) << report;
    std::cout << "1376x1032: " << report << "\n";
    keep_for_review(window, "window_default.png");

    display->xdotool("windowsize --sync " + window + " 1100 700");
    display->xdotool("windowmove --sync " + window + " 50 40");
    EXPECT_TRUE(eventually([&] { return inspect(window_picture(window), menu).sharp(); }, 5s));
    EXPECT_EQ(end_of_work(), 0);
    EXPECT_EQ(read_file(config / "tavro" / "window"), "window 50 40 1100 700\n");

    window = start();
    ASSERT_FALSE(window.empty());
    const WindowGeometry again = display->geometry(window);
    EXPECT_EQ(again.x, 50);
    EXPECT_EQ(again.y, 40);
    EXPECT_EQ(again.w, 1100);
    EXPECT_EQ(again.h, 700);
    EXPECT_EQ(end_of_work(), 0);
}

TEST_F(WindowOnDisplay, SharpAt960x720And1100x700) {
    remember(100, 100, 960, 720);
    const std::string window = start();
    ASSERT_FALSE(window.empty());
    PictureReport report = sharp_picture(window, menu);
    EXPECT_TRUE(report.sharp()) << report;
    EXPECT_EQ(report.page_colours,
              static_cast<int>(std::set<uint32_t>(menu.pixels.begin(), menu.pixels.end()).size()));
    std::cout << "960x720: " << report << "\n";

    display->xdotool("windowsize --sync " + window + " 1100 700");
    report = sharp_picture(window, menu);
    EXPECT_TRUE(report.sharp()) << report;
    std::cout << "1100x700: " << report << "\n";
    EXPECT_EQ(end_of_work(), 0);
}

TEST_F(WindowOnDisplay, FullScreenAndBackWithoutWindowManager) {
    remember(100, 100, 960, 720);
    const std::string window = start();
    ASSERT_FALSE(window.empty());
    ASSERT_TRUE(sharp_picture(window, menu).sharp());

    display->xdotool("key alt+Return");
    EXPECT_TRUE(eventually(
        [&] {
            const WindowGeometry g = display->geometry(window);
            return g.x == 0 && g.y == 0 && g.w == SCREEN_W && g.h == SCREEN_H;
        },
        5s));
    PictureReport report = sharp_picture(window, menu);
    EXPECT_TRUE(report.sharp()) << report;
    std::cout << "full screen: " << report << "\n";
    keep_for_review(window, "window_fullscreen.png");

    display->xdotool("key alt+Return");
    EXPECT_TRUE(eventually(
        [&] {
            const WindowGeometry g = display->geometry(window);
            return g.x == 100 && g.y == 100 && g.w == 960 && g.h == 720;
        },
        5s));
    report = sharp_picture(window, menu);
    EXPECT_TRUE(report.sharp()) << report;
    EXPECT_EQ(end_of_work(), 0);
}

// --fullscreen covers the display from the start; Alt+Enter gives the first size, which is
// the size remembered. F12 saves into the working folder (--data-dir, in its "=" form).
TEST_F(WindowOnDisplay, FullscreenFromTheStartAndF12IntoTheDataFolder) {
    std::filesystem::remove(config / "tavro" / "window");
    const std::string window = start({"--fullscreen", "--data-dir=lab"});
    ASSERT_FALSE(window.empty());
    EXPECT_TRUE(eventually(
        [&] {
            const WindowGeometry g = display->geometry(window);
            return g.x == 0 && g.y == 0 && g.w == SCREEN_W && g.h == SCREEN_H;
        },
        5s));
    const PictureReport report = sharp_picture(window, menu);
    EXPECT_TRUE(report.sharp()) << report;
    keep_for_review(window, "window_fullscreen_start.png");

    display->xdotool("key F12");
    EXPECT_TRUE(eventually(
        [&] {
            if (!std::filesystem::is_directory(work / "lab")) return false;
            for (const auto& entry : std::filesystem::directory_iterator(work / "lab"))
                if (entry.path().extension() == ".png") return true;
            return false;
        },
        5s));

    display->xdotool("key alt+Return");
    EXPECT_TRUE(eventually(
        [&] {
            const WindowGeometry g = display->geometry(window);
            return g.w == 1376 && g.h == 1032;
        },
        5s));
    EXPECT_TRUE(sharp_picture(window, menu).sharp());
    EXPECT_EQ(end_of_work(), 0);
    const auto place = platform::window_layout::parse_place(read_file(config / "tavro" / "window"));
    ASSERT_TRUE(place.has_value());
    EXPECT_EQ(place->w, 1376);
    EXPECT_EQ(place->h, 1032);
}

TEST_F(WindowOnDisplay, F12SavesThePageAsTheHeadlessSnapshot) {
    remember(100, 100, 960, 720);
    const std::string window = start({"--record", "rec.jsonl"});
    ASSERT_FALSE(window.empty());
    ASSERT_TRUE(sharp_picture(window, menu).sharp());
    display->xdotool("key F12");
    std::filesystem::path shot;
    EXPECT_TRUE(eventually(
        [&] {
            for (const auto& entry : std::filesystem::directory_iterator(work)) {
                const std::string name = entry.path().filename().string();
                if (name.rfind("tavro-", 0) == 0 && entry.path().extension() == ".png")
                    shot = entry.path();
            }
            return !shot.empty();
        },
        5s));
    ASSERT_FALSE(shot.empty());
    // The name: tavro-YYYYMMDD-HHMMSS.png.
    EXPECT_EQ(shot.filename().string().size(), std::string("tavro-20250101-120000.png").size());
    EXPECT_TRUE(eventually(
        [&] {
            return display->xdotool("getwindowname " + window) ==
                   "Снимок сохранён: " + shot.filename().string();
        },
        2s));
    std::this_thread::sleep_for(100ms); // the file is complete once the title tells of it
    const Picture saved = read_png(shot.string());
    EXPECT_EQ(saved.width, 640);
    EXPECT_EQ(saved.height, 350);
    EXPECT_TRUE(saved.pixels == menu.pixels) << "the screenshot differs from the snapshot";
    // The title is given back after two seconds; the program never saw the key.
    EXPECT_TRUE(
        eventually([&] { return display->xdotool("getwindowname " + window) == "TAVRO"; }, 4s));
    EXPECT_TRUE(inspect(window_picture(window), menu).sharp());
    EXPECT_EQ(end_of_work(), 0);
    // The record tells of the save as of a data file's.
    const auto files = events_named(read_record_events(work / "rec.jsonl"), "file");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0]["action"], "screenshot");
    EXPECT_EQ(files[0]["name"], shot.filename().string());
    EXPECT_EQ(files[0]["outcome"], "saved");
}

// A damaged settings file of the lab is told in the title too, in the same line as on
// standard error; the program starts all the same.
TEST_F(WindowOnDisplay, ADamagedSettingsFileIsToldInTheTitle) {
    remember(100, 100, 960, 720);
    std::filesystem::create_directories(config / "lab");
    std::ofstream(config / "lab" / "tavro.conf") << "hints = tru\n";
    const std::string told = (config / "lab" / "tavro.conf").string() +
                             ":1:12: error: Error while parsing boolean: expected 'true', saw "
                             "'tru\\n'; no setting of this file is used";
    ASSERT_TRUE(display->start_program(work, config));
    EXPECT_TRUE(eventually(
        [&] {
            const std::string found = display->xdotool("search --name 'tavro.conf:1:12: '");
            return !found.empty() && display->xdotool("getwindowname " + found) == told;
        },
        5s));
    const std::string window = display->find_window();
    ASSERT_FALSE(window.empty());
    display->xdotool("windowfocus --sync " + window);
    EXPECT_EQ(read_file(work / "err.txt"), told + "\n");
    EXPECT_TRUE(sharp_picture(window, menu).sharp());
    EXPECT_EQ(end_of_work(), 0);
}

// F11 does nothing while the demonstration animates and saves the samples on the graph
// menu, the same file as the headless run writes with --results-csv; the program never sees
// the key, and a record that cannot be opened is told in the title as well.
TEST_F(WindowOnDisplay, F11SavesTheResultsOnTheirScreens) {
    std::filesystem::create_directories(dir / "headless_csv");
    const auto headless =
        run_program(dir / "headless_csv", "--headless --keys keys.txt --results-csv out",
                    "Right Enter Enter \"x\" \"n\" \"n\" Right Right Enter Right Enter");
    ASSERT_EQ(headless.exit_code, 0) << headless.err;
    std::filesystem::path expected;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "headless_csv" / "out"))
        expected = entry.path();
    ASSERT_FALSE(expected.empty());

    remember(100, 100, 960, 720);
    // The notice is in the title first; after two seconds the title is the program's again.
    ASSERT_TRUE(display->start_program(work, config, {"--record", "missing/rec.jsonl"}));
    EXPECT_TRUE(eventually(
        [&] {
            const std::string found = display->xdotool("search --name 'missing/rec.jsonl$'");
            return !found.empty() && display->xdotool("getwindowname " + found) ==
                                         "Протокол не ведётся: missing/rec.jsonl";
        },
        5s));
    const std::string window = display->find_window();
    ASSERT_FALSE(window.empty());
    display->xdotool("windowfocus --sync " + window);
    EXPECT_EQ(
        read_file(work / "err.txt").rfind("tavro: cannot open the record missing/rec.jsonl", 0),
        0u);
    auto saved_files = [&] {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(work))
            if (entry.path().extension() == ".csv") files.push_back(entry.path());
        return files;
    };
    display->xdotool("key Right Return");
    std::this_thread::sleep_for(800ms);
    display->xdotool("key Return");
    std::this_thread::sleep_for(1500ms); // the simulation, then the key box of frame 0
    display->xdotool("key x");
    std::this_thread::sleep_for(500ms);
    display->xdotool("key F11"); // animating: not a results screen
    // 100 frames of 100 ms, longer on a busy machine: until the picture holds still.
    std::this_thread::sleep_for(12s);
    EXPECT_TRUE(screen_settles(1s, 60s));
    EXPECT_TRUE(saved_files().empty());
    display->xdotool("key y"); // graphs: the graph menu
    std::this_thread::sleep_for(800ms);
    EXPECT_TRUE(screen_settles(1s, 30s));
    display->xdotool("key F11");
    std::vector<std::filesystem::path> files;
    EXPECT_TRUE(eventually(
        [&] {
            files = saved_files();
            return !files.empty();
        },
        5s));
    ASSERT_EQ(files.size(), 1u);
    const std::string name = files[0].filename().string();
    EXPECT_EQ(name.size(), std::string("variant31-20250101-120000.csv").size()) << name;
    EXPECT_EQ(name.rfind("variant31-", 0), 0u) << name;
    EXPECT_TRUE(eventually(
        [&] {
            return display->xdotool("getwindowname " + window) == "Результаты сохранены: " + name;
        },
        2s));
    EXPECT_EQ(read_file(files[0]), read_file(expected));
    // The menu's last entry, no numbers, the sub-menu's end of work, the main menu's.
    display->xdotool("key Up Return n Right Right Return Right Return");
    EXPECT_EQ(display->wait_program(10s), 0);
    EXPECT_EQ(saved_files().size(), 1u);
}

// The alarm before the face takes seconds: the window follows a change of size meanwhile,
// and a machine without a sound card prints nothing.
TEST_F(WindowOnDisplay, AlarmOfTheEmergencyExitKeepsTheWindowAlive) {
    remember(100, 100, 960, 720);
    const std::string window = start();
    ASSERT_FALSE(window.empty());
    ASSERT_TRUE(sharp_picture(window, menu).sharp());
    const auto pressed = std::chrono::steady_clock::now();
    display->xdotool("key ctrl+c");
    std::this_thread::sleep_for(800ms);
    display->xdotool("windowsize --sync " + window + " 1100 700");
    const PictureReport report = sharp_picture(window, menu);
    // The alarm lasts 4.6 s before the screen is cleared for the face.
    EXPECT_LT(std::chrono::steady_clock::now() - pressed, 4s);
    EXPECT_TRUE(report.sharp()) << report;
    EXPECT_EQ(display->wait_program(10s), 5);
    EXPECT_EQ(read_file(work / "err.txt"), "");
}

TEST_F(WindowOnDisplay, VerboseSaysAtMostOneLineAboutTheSound) {
    remember(100, 100, 960, 720);
    const std::string window = start({"--verbose"});
    ASSERT_FALSE(window.empty());
    display->xdotool("key ctrl+c");
    EXPECT_EQ(display->wait_program(10s), 5);
    const std::string err = read_file(work / "err.txt");
    EXPECT_LE(std::count(err.begin(), err.end(), '\n'), 1) << err;
    if (!err.empty()) {
        EXPECT_EQ(err.rfind("tavro: no sound: ", 0), 0u) << err;
    }
}

TEST_F(WindowOnDisplay, VersionWithoutWindow) {
    EXPECT_TRUE(display->start_program(work, config, {"--version"}));
    EXPECT_EQ(display->wait_program(5s), 0);
    EXPECT_EQ(read_file(work / "out.txt"), "tavro 1.4\n");
}
