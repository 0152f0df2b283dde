// The graphics library of the machine: the subset of operations the system calls, over the
// emulated cards. Coordinates are relative to the viewport; drawing goes to the active page,
// is clipped to the viewport when clipping is on, and honours the EGA map mask.
#pragma once

#include <cstddef>
#include <cstdint>

namespace bgi {

// Driver and mode codes.
inline constexpr int DETECT = 0;
inline constexpr int EGA = 3;
inline constexpr int HERCMONO = 7;
inline constexpr int EGAHI = 1;
inline constexpr int HERCMONOHI = 0;

// Result codes of graphresult.
inline constexpr int grOk = 0;
inline constexpr int grNoInitGraph = -1;
inline constexpr int grNotDetected = -2;
inline constexpr int grFileNotFound = -3;
inline constexpr int grInvalidDriver = -4;
inline constexpr int grNoLoadMem = -5;
inline constexpr int grInvalidMode = -10;
inline constexpr int grError = -11;
inline constexpr int grInvalidFont = -13;
inline constexpr int grInvalidFontNum = -14;

// Line styles, fill styles and put operations.
inline constexpr int SOLID_LINE = 0;
inline constexpr int DASHED_LINE = 3;
inline constexpr int NORM_WIDTH = 1;
inline constexpr int THICK_WIDTH = 3;
inline constexpr int EMPTY_FILL = 0;
inline constexpr int SOLID_FILL = 1;
inline constexpr int COPY_PUT = 0;
inline constexpr int XOR_PUT = 1;

inline constexpr int MAXCOLORS = 15;
struct palettetype {
    unsigned char size;
    signed char colors[MAXCOLORS + 1];
};

// A driver image linked into the program, handed to registerfarbgidriver.
struct DriverImage {
    int driver;
    const char* name;
};
extern const DriverImage EGAVGA_driver_far;
extern const DriverImage Herc_driver_far;

// What the adapter detection finds (set by the port's options before start).
void set_detected_adapter(bool hercules);

void detectgraph(int* graphdriver, int* graphmode);
int registerfarbgidriver(const DriverImage* driver);
void initgraph(int* graphdriver, int* graphmode, const char* pathtodriver);
int graphresult();
const char* grapherrormsg(int errorcode);
void closegraph();

int getmaxx();
int getmaxy();
int getmaxcolor();
void setaspectratio(int xasp, int yasp);
void getaspectratio(int* xasp, int* yasp);

void setviewport(int left, int top, int right, int bottom, int clip);
void settextstyle(int font, int direction, int charsize);
void settextjustify(int horiz, int vert);

void setactivepage(int page);
void setvisualpage(int page);
int getactivepage();
int getvisualpage();

void setpalette(int colornum, int color);
void setallpalette(const palettetype* palette);
void getpalette(palettetype* palette);

void setcolor(int color);
int getcolor();
void setlinestyle(int linestyle, unsigned upattern, int thickness);
void setfillstyle(int pattern, int color);

void moveto(int x, int y);
int getx();
int gety();
void line(int x1, int y1, int x2, int y2);
void arc(int x, int y, int stangle, int endangle, int radius);
void circle(int x, int y, int radius);
void ellipse(int x, int y, int stangle, int endangle, int xradius, int yradius);
void fillellipse(int x, int y, int xradius, int yradius);
void fillpoly(int numpoints, const int* polypoints);
void cleardevice();

unsigned imagesize(int left, int top, int right, int bottom);
void getimage(int left, int top, int right, int bottom, void* bitmap);
void putimage(int left, int top, const void* bitmap, int op);

// Pixel access used by the drawing operations and by tests: screen coordinates relative
// to the viewport, clipped to it; colour 0..15 (Hercules: 0 dark, any other lit).
void putpixel(int x, int y, int color);
int getpixel(int x, int y);

} // namespace bgi
