/*
 * Checks problem files for mistakes and, when all of them are right and a folder is given, draws
 * each problem on both cards and saves its pictures. check_problems reads the files once for the
 * checking and again for the drawing, with graphics started anew for each card. draw_frames_of
 * steps through a problem's frames on two alternating video pages; since snap saves the page on
 * show, a page is made visible before its picture is taken.
 */
#include "app/problem_check.hpp"

#include "app/dialog_settings.hpp"
#include "app/display_settings.hpp"
#include "app/startup.hpp"
#include "host/picture.hpp"
#include "machine/graphics.hpp"
#include "platform/host.hpp"
#include "problems/problem_list.hpp"
#include "video/video_state.hpp"

#include <cstdio>
#include <filesystem>

namespace app {

namespace {

bool snap(const std::filesystem::path& path) {
    return platform::write_png(path.string(), platform::capture_visible_page()).written();
}

// The problem page, frame 0 and the final frame of a problem as the run draws them.
bool draw_frames_of(const problems::ProblemEntry& e, const std::filesystem::path& stem) {
    using namespace problems;
    bool ok = true;
    bool tables = true;
    video::select_draw_page(0);
    bgi::setvisualpage(0);
    draw_figure_frame(e.figure, e.variant, FRAME_PROBLEM_PAGE, e.frames, tables);
    ok &= snap(stem.string() + "-page.png");
    video::select_draw_page(1);
    draw_figure_layout(e.figure);
    draw_figure_frame(e.figure, e.variant, FRAME_START, e.frames, tables);
    bgi::setvisualpage(1);
    ok &= snap(stem.string() + "-start.png");
    // The starting picture is on page 1, so odd frames go to page 0 and even ones to page 1, each
    // drawn out of sight and then shown. With 4 frames i runs from 1 to 5, and frame 5, on page 0,
    // is the final one saved below.
    for (int i = 1; i <= e.frames + 1; ++i) {
        const int page = (i - 1) % 2;
        video::select_draw_page(page);
        draw_figure_frame(e.figure, e.variant, i, e.frames, tables);
        bgi::setvisualpage(page);
    }
    ok &= snap(stem.string() + "-final.png");
    release_figure_tables(e.figure);
    return ok;
}

} // namespace

int check_problems(const std::vector<std::string>& files, const std::string& snap_dir) {
    bool right = true;
    for (const std::string& file : files) {
        const std::vector<std::string> lines = problems::check_problem_files({file});
        for (const std::string& line : lines) std::fprintf(stderr, "%s\n", line.c_str());
        // A wrong file settles the result, but the loop goes on so that the mistakes of later
        // files are printed too.
        right &= lines.empty();
    }
    if (!right || snap_dir.empty()) return right ? 0 : 1;

    std::error_code error;
    std::filesystem::create_directories(snap_dir, error);
    platform::install_host(platform::picture_host());
    int code = 0;
    for (const bool hercules : {false, true}) {
        bgi::closegraph();
        bgi::set_detected_adapter(hercules);
        start_graphics();
        read_configuration();
        init_dialog_settings();
        for (const std::string& file : files) {
            std::string text;
            problems::read_text_file(file, text);
            const std::string name = std::filesystem::path(file).stem().string();
            problems::ReadResult r = problems::read_problem_file(text, name);
            if (!r.problem) continue;
            const auto stem =
                std::filesystem::path(snap_dir) / (name + (hercules ? "-hercules" : "-ega"));
            if (!draw_frames_of(*r.problem->entry, stem)) {
                std::fprintf(stderr, "tavro: cannot write the pictures %s-*.png\n",
                             stem.string().c_str());
                // The loop goes on after a failed picture, so the other problems and the other
                // card still get theirs.
                code = 2;
            }
        }
    }
    bgi::closegraph();
    return code;
}

} // namespace app
