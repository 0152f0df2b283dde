// The figures of the textbook problems: one drawing operation per mechanism, called frame
// by frame. The left panel shows the starting position with its given data, the right
// panel first the statement, then the motion into the position the questions are about.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "video/rect.hpp"

namespace problems {

// A figure is named by its record (below).
struct FigureRecord;
using Figure = const FigureRecord*;

// Frame numbers of draw_figure_frame besides the motion 1..n and the final picture n + 1.
inline constexpr int FRAME_PROBLEM_PAGE = -1;
inline constexpr int FRAME_START = 0;

// A screen rectangle: its corners, both included.
using Rect = video::Rect;

// Where a figure puts its panels' parts. The right panel's given-data box mirrors the left
// one (320 further right, up to max_x less the left box's right margin).
struct FigureLayout {
    int16_t y_layout;           // the boundary of the panels and the text strip
    Rect given_box;             // the left panel's box of the given data
    int16_t given_x, given_y;   // its text (the right panel's text 320 further right)
    int16_t given_lines;        // text lines of the given data (blanked between frames)
    Rect left_area, right_area; // the drawing areas
    int16_t kept_rows;          // rows of the area at top and bottom a frame does not clear
    bool own_layout_line;       // the page layout gets one more line at y_layout + 1
};

// A screen point.
struct Point {
    int x = 0, y = 0;
};

// The named points of a mechanism at frame k of one panel, as drawn; points a figure does
// not have stay (0, 0). For the rolling bodies o is the centre.
struct MechanismPoints {
    Point o, a, b, c;
};

// The geometry of every frame of a run, computed once with floating point: x offsets
// truncated towards zero, y offsets times the aspect ratio, truncated and negated (screen y
// grows downwards). Every entry is a signed byte measured from a point near enough for it
// to fit. Either every table has a block of its own or all share one.
struct FrameTables {
    int count = 0;  // tables
    int frames = 0; // entries per table: frames 0..n
    std::vector<std::vector<int8_t>> blocks;

    void allocate(int tables, int n, bool own_blocks);
    void release();
    bool empty() const { return blocks.empty(); }
    int8_t& entry(int table, int k);
    int entry(int table, int k) const;
    // The entry of an x offset, and of a y offset in true (unscaled) pixels.
    void set_x(int table, int k, double x);
    void set_y(int table, int k, double y);
};
// The tables the figure holds now (empty before they are built and after release).
const FrameTables& figure_tables(Figure figure);

// How many frame tables a figure holds and whether each has a block of its own. It has no
// default, so that a drawing (and with it a figure record) that leaves it out does not
// compile; a figure that draws from no tables says so with NO_TABLES. A negative count
// stops the compiler too.
struct TableShape {
    enum Blocks { SHARED, OWN };
    int count;
    Blocks blocks;
    consteval TableShape(int tables, Blocks b) : count(tables), blocks(b) {
        if (tables < 0) throw "a figure cannot hold fewer than no tables";
    }
};
inline constexpr TableShape NO_TABLES{0, TableShape::SHARED};

// The drawing of one figure, plain functions over its own tables. Each receives the record
// of the figure it draws (its tables and its areas). The frame code allocates the tables of
// its shape for n before build_tables fills them, and releases them after release_tables.
// Empty members draw nothing. k is the frame of the motion (0..n); right tells the panel.
struct FigureDrawing {
    TableShape tables;
    void (*build_tables)(Figure figure, int variant, int n) = nullptr;
    void (*release_tables)(Figure figure) = nullptr;
    void (*draw_fixed_parts)(Figure figure, int variant, bool right) = nullptr;
    void (*draw_mechanism)(Figure figure, int variant, int k, bool right) = nullptr;
    void (*draw_start_annotations)(Figure figure, int variant, bool right) = nullptr;
    void (*draw_final_annotations)(Figure figure, int variant, int n) = nullptr;
    MechanismPoints (*points)(Figure figure, int variant, int k, bool right) = nullptr;
};

// The texts a figure shows: its statement and the given data of both positions.
struct FigureTexts {
    std::span<const char* const> statement;
    const char* given_left;
    const char* given_right_start;
    const char* given_right_final;
    // The line under the final given data, by variant (none past the end or where null).
    std::span<const char* const> final_extra = {};
};
// The line under the final given data of a variant, or none.
const char* final_given_extra(const FigureTexts& texts, int variant);
const char* final_given_extra(Figure figure, int variant); // the figure's own texts

// Everything of one figure. Its parts are references, so that a record that leaves one
// out does not compile.
struct FigureRecord {
    const FigureLayout& layout;
    const FigureTexts& texts;
    const FigureDrawing& drawing;
    FrameTables& tables;
};

// The figures of the textbook problems.
extern const FigureRecord CRANK_FIGURE, SQUARE_A_FIGURE, SPOOL_1_FIGURE, SPOOL_2_FIGURE,
    SPOOL_3_FIGURE, SPOOL_4_FIGURE, BLOCK_1_FIGURE, BLOCK_2_FIGURE, SLIDER_ROD_1_FIGURE,
    SLIDER_ROD_2_FIGURE, OFFSET_CRANK_FIGURE, SQUARE_B_FIGURE;
inline constexpr Figure FIG_CRANK = &CRANK_FIGURE, FIG_SQUARE_A = &SQUARE_A_FIGURE,
                        FIG_SPOOL_1 = &SPOOL_1_FIGURE, FIG_SPOOL_2 = &SPOOL_2_FIGURE,
                        FIG_SPOOL_3 = &SPOOL_3_FIGURE, FIG_SPOOL_4 = &SPOOL_4_FIGURE,
                        FIG_BLOCK_1 = &BLOCK_1_FIGURE, FIG_BLOCK_2 = &BLOCK_2_FIGURE,
                        FIG_SLIDER_ROD_1 = &SLIDER_ROD_1_FIGURE,
                        FIG_SLIDER_ROD_2 = &SLIDER_ROD_2_FIGURE,
                        FIG_OFFSET_CRANK = &OFFSET_CRANK_FIGURE, FIG_SQUARE_B = &SQUARE_B_FIGURE;

// The texts a figure shows on the screens: its English ones where the screens are English
// and a problem gave the figure English texts, else its own.
const FigureTexts& shown_texts(Figure figure);
// The line under the final given data of a variant in the texts the figure shows.
const char* shown_final_extra(Figure figure, int variant);
// Gives a figure the English texts of a problem drawn in one of its variants; where several
// problems give them, the first one still there is shown.
void set_english_texts(Figure figure, int variant, const FigureTexts* english);
// Takes these English texts back from every figure that shows them.
void forget_english_texts(const FigureTexts* english);

// Draws frame -1 (the problem page), 0 (the starting picture) or 1..n + 1 into the draw
// page. With tables set the figure first builds its tables for n and clears the flag.
void draw_figure_frame(Figure figure, int variant, int frame, int n, bool& tables);
// Gives the figure's tables back; harmless when none are held.
void release_figure_tables(Figure figure);
// The page layout as the figure draws it.
void draw_figure_layout(Figure figure);
// The two panels above y and the text strip below it.
void show_page_layout(int y);
// Prints the labels of the angular velocities over the final picture, where the figure
// kept them free beside its turn arrows (the offset crank has them).
void print_turn_labels();

// The colour of the rolling bodies, drawn when their tables are built.
inline constexpr std::array<uint8_t, 16> BODY_COLOURS = {14, 10, 3, 6,  10, 3,  6, 14,
                                                         3,  10, 6, 14, 6,  10, 3, 14};
extern int body_colour;
constexpr int body_colour_index(int r) {
    return static_cast<int>(static_cast<int32_t>(r) * 15 / 32767);
}

} // namespace problems
