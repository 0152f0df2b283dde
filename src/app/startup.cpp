// Program start: graphics start, the display settings, the work buffers.
#include "app/startup.hpp"

#include "app/display_settings.hpp"
#include "app/main_loop.hpp"
#include "app/student_box.hpp"
#include "formula/edit_buffer.hpp"
#include "machine/graphics.hpp"
#include "machine/runtime.hpp"
#include "platform/language.hpp"
#include "platform/options.hpp"
#include "platform/record.hpp"
#include "platform/session_identity.hpp"
#include "problems/answer_record.hpp"
#include "problems/hints.hpp"
#include "text/line_buffer.hpp"
#include "ui/keyboard.hpp"
#include "video/video_state.hpp"

#include <cstdio>
#include <string>
#include <vector>

namespace app {

std::string student_name;
bool ask_student = false;

namespace {

// The version of the record's events: 2 adds who worked and how each problem ended.
constexpr int RECORD_SCHEMA = 2;

// Prints the BGI message for the code and ends the process with status 1. close_first is true only
// for a failure after initgraph has succeeded, when the graphics mode has to be left before the
// text is printed.
[[noreturn]] void graphics_failure(int code, bool close_first) {
    if (close_first) bgi::closegraph();
    std::printf(" Eraro de Grafika Sistemo: %s\n", bgi::grapherrormsg(code));
    platform::exit_process(1);
}

// The session record's first event: the program, the card, the seed, the colours' file,
// the session, who works where, whether hints are on, and the screens' language.
void record_start() {
    if (!platform::record_enabled()) return;
    std::string version = platform::VERSION_LINE;
    while (!version.empty() && version.back() == '\n') version.pop_back();
    std::vector<platform::RecordField> fields = {
        {"version", platform::json_text(version)},
        {"card", platform::json_text(ui::display.is_hercules ? "Hercules" : "EGA")},
        {"seed", platform::json_integer(platform::random_seed())},
        {"configuration", ui::display.config_defaulted || configuration_path.empty()
                              ? platform::JSON_NULL
                              : platform::json_text(configuration_path)},
        {"schema", platform::json_integer(RECORD_SCHEMA)},
        {"session", platform::json_text(platform::make_session_id())},
        {"user", platform::json_text(platform::login_name())},
        {"host", platform::json_text(platform::host_name())},
    };
    if (!student_name.empty()) fields.push_back({"student", platform::json_text(student_name)});
    fields.push_back({"hints", platform::json_bool(problems::hints_enabled)});
    fields.push_back({"lang", platform::json_text(platform::english() ? "en" : "ru")});
    platform::record_event("start", fields);
}

} // namespace

void start_graphics() {
    int driver = bgi::DETECT;
    int mode = 0;
    bgi::detectgraph(&driver, &mode);
    int result = bgi::graphresult();
    if (result < 0) graphics_failure(result, false);

    // Every adapter but a Hercules card runs in the EGA mode, VGA included.
    ui::display.is_hercules = driver == bgi::HERCMONO;
    if (ui::display.is_hercules) {
        mode = bgi::HERCMONOHI;
    } else {
        driver = bgi::EGA;
        mode = bgi::EGAHI;
    }

    result = bgi::registerfarbgidriver(ui::display.is_hercules ? &bgi::Herc_driver_far
                                                               : &bgi::EGAVGA_driver_far);
    if (result < 0) graphics_failure(result, false);

    bgi::initgraph(&driver, &mode, "");
    result = bgi::graphresult();
    if (result < 0) graphics_failure(result, false);

    bgi::cleardevice();
    video::select_draw_page(0);

    ui::display.max_x = static_cast<int16_t>(bgi::getmaxx());
    ui::display.max_y = static_cast<int16_t>(bgi::getmaxy());
    video::init_video_state(ui::display.is_hercules, ui::display.max_x, ui::display.max_y);
    text::init_text_area(ui::display.max_x, ui::display.max_y);

    const int x_aspect = ui::display.is_hercules ? 6428 : 7142;
    const int y_aspect = 10000;
    bgi::setaspectratio(x_aspect, y_aspect);
    ui::display.aspect_ratio = static_cast<double>(x_aspect) / y_aspect;

    text::allocate_line_buffer(video::vs.bytes_per_row, ui::display.is_hercules);
    formula::allocate_edit_buffer();
    ui::allocate_pending_keys();

    bgi::setviewport(0, 0, ui::display.max_x, ui::display.max_y, 1);
    bgi::moveto(0, 5);
    bgi::settextstyle(0, 0, 1);
    result = bgi::graphresult();
    if (result < 0) graphics_failure(result, true);
    bgi::settextjustify(0, 2);
    bgi::setfillstyle(bgi::SOLID_FILL, 0);
}

void start_program() {
    start_graphics();
    read_configuration();
    // The clock's seconds alone would give the machines of a class started in the same minute
    // the same problem: the seed is mixed from the clock's finest reading, the process and the
    // machine's name (--seed still gives its own number unchanged).
    platform::seed_random(platform::mix_clock_seed(platform::read_clock()));
    if (ask_student && student_name.empty()) {
        // Ended inside the box (Ctrl-C), the session still has its start, without a name.
        platform::set_before_exit([](int) { record_start(); });
        student_name = ask_student_name();
        platform::set_before_exit(nullptr);
    }
    record_start();
    // A problem the program ends in is closed in the record before its end.
    platform::set_before_exit(problems::record_end_of_program);
    run_main_loop();
}

} // namespace app
