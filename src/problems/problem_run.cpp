/*
 * Plays one problem from greeting to farewell. The run greets, clears the screen, draws a problem
 * number and passes it to the problem's own run, which shows its page, plays the animation on two
 * display pages, may name the panel concerned, and then asks the questions. Boxes save the screen
 * under them and put it back by their clamped corner, so opening and closing must be given the
 * same box. The questions write into the value table shared with the task, so the slots to be kept
 * are held for the length of that part.
 */
#include "problems/problem_run.hpp"

#include "formula/kept_slots.hpp"
#include "machine/graphics.hpp"
#include "machine/runtime.hpp"
#include "platform/keys.hpp"
#include "platform/language.hpp"
#include "platform/notices.hpp"
#include "problems/answer_record.hpp"
#include "problems/problem_list.hpp"
#include "text/boxes.hpp"
#include "text/catalogue.hpp"
#include "text/markup.hpp"
#include "text/strings.hpp"
#include "ui/keyboard.hpp"
#include "ui/popups.hpp"
#include "ui/settings.hpp"
#include "video/frames.hpp"
#include "video/raster.hpp"
#include "video/video_state.hpp"

#include <algorithm>
#include <array>
#include <string>

namespace problems {

using namespace text::literals;

namespace {

constexpr const char* GREETING =
    "\t\t\t#>Уважаемый коллега^3!#=\n   Я^10рад^10помочь^10Вам^10выполнить^10это^10задание,"
    "\nоднако прежде, пожалуйста, извольте ответить\nна несколько несложных вопросов.\n"
    "\t\t\t\t\t#<Искренне Ваш^12^BTavro^D#=\n\n#>Нажмите клавишу^12^BEnter#="_cp;
constexpr const char* FAREWELL = "\t\t\t ^RУспехов Вам!^D\n\n\t\t\t\t Нажмите клавишу^12^BEnter"_cp;
constexpr const char* PRESS_ANY_KEY = "Нажмите какую-либо клавишу"_cp;

// The notice's lines about the left panel; for the right panel line 3 names it instead.
constexpr std::array<const char*, 5> NOTICE_LINES = {
    "\t\t\t\t#>^RВнимание^2!#=^D"_cp,
    "\t   Cейчас Вам будут предложены вопросы,"_cp,
    "\tотносящиеся к рисунку на ^Bлевой^D панели."_cp,
    ""_cp,
    "\t\t\t\t\t Нажмите клавишу^12^BEnter"_cp,
};
constexpr const char* NOTICE_RIGHT_PANEL = "\tотносящиеся к рисунку на ^Bправой^D панели."_cp;
// Index into NOTICE_LINES of the one line that differs between the panels, counted from 0; it must
// follow that line if the notice gains or loses lines.
constexpr int NOTICE_PANEL_LINE = 2;

constexpr int BOX_STYLE = 2;
constexpr int LINE_STEP = 13;

int centre_x() {
    return ui::display.centre_x;
}

void clear_device() {
    bgi::cleardevice();
    bgi::moveto(0, 0);
}

// The greeting and the farewell: catalogue colours, the area put back when removed.
void show_catalogue_box(const ui::Box& box, int tx, int ty, const char* text, ui::SavedArea& slot) {
    ui::open_popup(box, tx, ty, text, BOX_STYLE, ui::box_ink_colour, ui::catalogue_fill_colour,
                   ui::box_ink_colour, slot);
}

// The box is clamped here just as open_popup's caller gave it, because the saved area goes back at
// the corner where the box really stood.
void close_at(const ui::Box& box, const ui::SavedArea& slot) {
    const ui::Box b = ui::clamp_to_screen(box);
    ui::close_popup(b.x1, b.y1, slot);
}

} // namespace

void show_press_any_key(int y) {
    const int max_x = ui::display.max_x;
    const char* press = text::tr(PRESS_ANY_KEY);
    // Half the text and a margin of 20 to the left of the middle: with max_x 639 and a text 200
    // wide, 319 - 100 - 20 = 199, and the right edge is its mirror, 440.
    const int x1 = max_x / 2 - text::text_width(press) / 2 - 20;
    ui::SavedArea slot;
    ui::open_popup({x1, y, max_x - x1, y + 33}, x1 + 20, y + 6, press, BOX_STYLE, 0, 15, 0, slot);
    ui::wait_key();
    close_at({x1, y, max_x - x1, y + 33}, slot);
}

int key_box_row(const ProblemEntry& e) {
    const FigureLayout& l = e.figure->layout;
    const int area_bottom = std::max(l.left_area.y2, l.right_area.y2) + 2; // with its border
    // A row's own y counts only when it lies strictly below the lower of the two drawing areas.
    // Otherwise the box is centred in the strip: with y_layout 280 and max_y 349 it stands at 280
    // + (349 - 280 - 33) / 2 = 298.
    if (e.key_box_y > area_bottom) return e.key_box_y;
    return l.y_layout + (ui::display.max_y - l.y_layout - PRESS_ANY_KEY_HEIGHT) / 2;
}

void show_panel_notice(bool left) {
    // A copy, so that the right panel's line and the translations never touch the constant. The
    // line is swapped before the translation loop, which therefore translates it too.
    std::array<const char*, 5> lines = NOTICE_LINES;
    if (!left) lines[NOTICE_PANEL_LINE] = NOTICE_RIGHT_PANEL;
    for (const char*& line : lines) line = text::tr(line);
    const int cx = centre_x();
    ui::SavedArea slot;
    ui::open_popup_lines(
        {cx - 220, 225, cx + 210, 325}, {cx - 200, 240}, static_cast<int>(lines.size()),
        lines.data(), LINE_STEP,
        {BOX_STYLE, ui::box_ink_colour, ui::catalogue_fill_colour, ui::box_ink_colour}, slot);
    ui::wait_key();
    close_at({cx - 220, 225, cx + 210, 325}, slot);
}

void run_animation_page(const ProblemEntry& e) {
    bool tables = false;
    // The starting picture is built on page 1 and shown only when complete; the loop then begins
    // on page 0, which is not in view.
    video::select_draw_page(1);
    draw_figure_layout(e.figure);
    draw_figure_frame(e.figure, e.variant, FRAME_START, e.frames, tables);
    bgi::setvisualpage(1);
    show_press_any_key(key_box_row(e));
    // Runs one picture past e.frames: with 4 frames, i goes 1..5 on pages 0, 1, 0, 1, 0. Each
    // picture is drawn on the hidden page before that page is shown.
    for (int i = 1; i <= e.frames + 1; ++i) {
        const int page = (i - 1) % 2; // page 0 first
        video::select_draw_page(page);
        draw_figure_frame(e.figure, e.variant, i, e.frames, tables);
        bgi::setvisualpage(page);
        platform::delay(e.delay_ms);
    }
    // The last picture's page is now both drawn on and shown, so the labels appear on it at once.
    print_turn_labels();
    platform::delay(e.pause_ms);
}

namespace {

// On English screens a problem without English texts is shown in Russian; the program says
// so once.
void tell_russian_only(int p) {
    static bool told = false;
    // The flag is set only when the message is really given, so a run in Russian does not use it
    // up.
    if (told || !platform::english() || problem_has_english(p)) return;
    told = true;
    const std::string which = "problem " + std::to_string(p) + " (" + problem_file_name(p) + ")";
    platform::tell_failure(which + " has no English texts: it is shown in Russian",
                           "TAVRO: " + which +
                               " is shown in Russian: its file has no English texts");
}

} // namespace

void run_problem(int p) {
    const ProblemEntry& e = problem_entry(p);
    tell_russian_only(p);
    bool tables = true;
    draw_figure_frame(e.figure, e.variant, FRAME_PROBLEM_PAGE, e.frames, tables);
    ui::wait_key();
    run_animation_page(e);
    if (e.notice != Notice::None) show_panel_notice(e.notice == Notice::Left);
    const QuestionSet set = make_question_set(e.set, e.type, e.version);
    // The record of the problem is begun before the questions, whose answers are written to it,
    // and ended after them.
    record_problem(p, e, set);
    ask_questions(set);
    record_problem_end();
    release_figure_tables(e.figure);
}

void run_textbook_problem() {
    const int cx = centre_x(), max_x = ui::display.max_x;
    ui::SavedArea slot;
    show_catalogue_box({cx - 220, 155, cx + 210, 280}, cx - 180, 170, text::tr(GREETING), slot);
    ui::wait_key();
    if (ui::display.is_hercules)
        video::fill_rect(0, 0, max_x, ui::display.max_y, 0);
    else
        clear_device();

    {
        // Checking answers overwrites slots of this table; the kept ones return when the block
        // ends, so the problem must run inside it.
        const formula::KeptSlots<SAVED_FIRST_SLOT, SAVED_LAST_SLOT> kept(question_values());
        // An earlier run may have left the skipping of questions switched on.
        skip_on_escape = false;

        const int p = draw_problem();
        run_problem(p);
        if (p == PROBLEM_WITH_EXTRA_KEY) ui::push_pending_key(0, platform::SCAN_RIGHT);

        clear_device();
        release_figure_tables(problem_entry(p).figure);
    }

    // Translated before it is measured, because the box takes its width from the text shown.
    const char* farewell = text::tr(FAREWELL);
    const int x1 = cx - text::text_width(farewell) / 2 - 20;
    show_catalogue_box({x1, 155, max_x - x1, 230}, x1 + 20, 170, farewell, slot);
    ui::wait_key();
    close_at({x1, 155, max_x - x1, 230}, slot);
}

} // namespace problems
