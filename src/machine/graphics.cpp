// Start and stop, the device's sizes, viewport, pages, palette, colours and styles, the
// image calls, and single pixels.
#include "machine/graphics.hpp"

#include "machine/cards.hpp"
#include "machine/graphics_state.hpp"
#include "platform/host.hpp"
#include "platform/trace.hpp"

#include <algorithm>
#include <cstring>

namespace bgi {

// Turns the library's calls into bit changes in the memory of an emulated EGA or Hercules card,
// with the current settings held in the shared state `gs`. A caller first registers a driver
// image, then calls initgraph, which checks the driver and mode, opens the host's screen and
// resets the drawing settings. Pixel and image calls add the viewport's corner to their
// coordinates, clip, and write to the active page; setvisualpage picks the page shown and asks the
// host to present it. Calls that refuse their arguments mostly leave a code in `gs.result`, which
// graphresult hands out and clears.
const DriverImage EGAVGA_driver_far{EGA, "EGAVGA"};
const DriverImage Herc_driver_far{HERCMONO, "HERC"};

namespace detail {
// The defaults already describe a 640 by 350 EGA screen, so size queries and viewport offsets have
// usable values before initgraph has run.
GraphicsState gs;

// The screen's edges are tested whether or not clipping is on, because the plot functions turn x
// and y straight into a memory offset.
static bool inside(int x, int y) {
    if (x < 0 || y < 0 || x > gs.max_x || y > gs.max_y) return false;
    if (gs.clip && (x < gs.vp_left || x > gs.vp_right || y < gs.vp_top || y > gs.vp_bottom))
        return false;
    return true;
}

void plot_absolute(int x, int y, int colour) {
    if (!inside(x, y)) return;
    const int page = gs.active_page;
    // Bit 7 is the leftmost pixel of a byte: x = 10 gives 0x80 >> 2 = 0x20.
    const uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
    if (gs.hercules) {
        uint8_t& b = platform::herc.memory[platform::herc_offset(page, x, y)];
        b = colour ? (b | bit) : (b & ~bit);
        return;
    }
    const uint16_t off = platform::ega_offset(page, x, y);
    const uint8_t map_mask = platform::ega.seq[platform::SEQ_MAP_MASK];
    for (int p = 0; p < 4; ++p) {
        // A plane outside the map mask keeps its old bit, so the resulting pixel can mix old and
        // new colour bits.
        if (!(map_mask & (1 << p))) continue;
        uint8_t& b = platform::ega.planes[p][off];
        // Each plane holds one bit of the colour: with all planes enabled, colour 5 sets the bit
        // in planes 0 and 2 and clears it in 1 and 3.
        b = (colour & (1 << p)) ? (b | bit) : (b & ~bit);
    }
}

// Applying the same colour twice restores the pixel, provided the map mask and clipping are
// unchanged in between; colour 0 changes nothing.
void xor_absolute(int x, int y, int colour) {
    if (!inside(x, y)) return;
    const int page = gs.active_page;
    const uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
    if (gs.hercules) {
        if (colour) platform::herc.memory[platform::herc_offset(page, x, y)] ^= bit;
        return;
    }
    const uint16_t off = platform::ega_offset(page, x, y);
    const uint8_t map_mask = platform::ega.seq[platform::SEQ_MAP_MASK];
    for (int p = 0; p < 4; ++p)
        if ((map_mask & (1 << p)) && (colour & (1 << p))) platform::ega.planes[p][off] ^= bit;
}

// Only the screen's edges limit a read; the viewport is not consulted even when clipping is on.
// Off the screen the result is 0, the same as a dark pixel.
int read_absolute(int x, int y) {
    if (x < 0 || y < 0 || x > gs.max_x || y > gs.max_y) return 0;
    return gs.hercules ? platform::herc_pixel(gs.active_page, x, y)
                       : platform::ega_pixel(gs.active_page, x, y);
}
} // namespace detail

using detail::gs;

// Affects only detectgraph, and initgraph when it is given DETECT; an explicit driver number
// bypasses it.
void set_detected_adapter(bool hercules) {
    gs.detected_hercules = hercules;
}

// When no display is available, only the driver is written and `*graphmode` keeps the caller's
// value.
void detectgraph(int* graphdriver, int* graphmode) {
    if (!platform::host().display_available()) {
        gs.result = grNotDetected;
        *graphdriver = grNotDetected;
        return;
    }
    gs.result = grOk;
    *graphdriver = gs.detected_hercules ? HERCMONO : EGA;
    *graphmode = gs.detected_hercules ? HERCMONOHI : EGAHI;
}

// The image is recognised by its address, so a copy with equal fields is refused. There is one
// slot: registering a second driver replaces the first, and initgraph then accepts only the later
// one.
int registerfarbgidriver(const DriverImage* driver) {
    if (driver != &EGAVGA_driver_far && driver != &Herc_driver_far) {
        gs.result = grInvalidDriver;
        return grInvalidDriver;
    }
    gs.registered_driver = driver->driver;
    gs.result = grOk;
    return driver->driver;
}

void initgraph(int* graphdriver, int* graphmode, const char* /*pathtodriver*/) {
    int driver = *graphdriver;
    int mode = *graphmode;
    // Detection fills the local copies, so the registration and mode checks below apply to a
    // detected adapter as well.
    if (driver == DETECT) detectgraph(&driver, &mode);
    if (driver < 0) {
        gs.result = grNotDetected;
        *graphdriver = grNotDetected;
        return;
    }
    // Drivers are linked into the program; there is no driver path to load from.
    if (driver != gs.registered_driver) {
        gs.result = grFileNotFound;
        *graphdriver = grFileNotFound;
        return;
    }
    const bool herc = driver == HERCMONO;
    // Each driver has exactly one accepted mode: HERCMONOHI for Hercules, EGAHI for EGA.
    if ((herc && mode != HERCMONOHI) || (!herc && mode != EGAHI)) {
        gs.result = grInvalidMode;
        *graphdriver = grInvalidMode;
        return;
    }
    // Must be set before the getmaxcolor calls below, which read it to choose 1 or 15 as the
    // starting colour.
    gs.hercules = herc;
    gs.max_x = (herc ? platform::HERC_WIDTH : platform::EGA_WIDTH) - 1;
    gs.max_y = (herc ? platform::HERC_HEIGHT : platform::EGA_HEIGHT) - 1;
    platform::reset_cards();
    if (!platform::host().open_screen(gs.max_x + 1, gs.max_y + 1, herc)) {
        gs.result = grNotDetected;
        *graphdriver = grNotDetected;
        return;
    }
    gs.active = true;
    gs.active_page = gs.visual_page = 0;
    gs.vp_left = gs.vp_top = 0;
    gs.vp_right = gs.max_x;
    gs.vp_bottom = gs.max_y;
    gs.clip = true;
    gs.cp_x = gs.cp_y = 0;
    gs.colour = getmaxcolor();
    gs.line_style = SOLID_LINE;
    gs.line_pattern = 0xFFFF;
    gs.thickness = NORM_WIDTH;
    gs.fill_pattern = SOLID_FILL;
    gs.fill_colour = getmaxcolor();
    // The ratio of xasp to yasp scales a circle's vertical radius: for radius 100, aspect_radius
    // gives 64 rows on Hercules and 71 on EGA.
    gs.xasp = herc ? 6428 : 7142;
    gs.yasp = 10000;
    gs.result = grOk;
}

// Reading clears the code, so a caller that needs it twice must keep it. Setters such as
// setviewport do not reset it on success, so an earlier error stays until it is read or a start-up
// call overwrites it.
int graphresult() {
    const int r = gs.result;
    gs.result = grOk;
    return r;
}

const char* grapherrormsg(int errorcode) {
    switch (errorcode) {
    case grOk:
        return "No error";
    case grNoInitGraph:
        return "Graphics not initialized";
    case grNotDetected:
        return "Graphics hardware not detected";
    case grFileNotFound:
        return "Device driver file not found";
    case grInvalidDriver:
        return "Invalid device driver file";
    case grNoLoadMem:
        return "Not enough memory to load driver";
    case grInvalidMode:
        return "Invalid graphics mode for selected driver";
    case grError:
        return "Graphics error";
    case grInvalidFont:
        return "Invalid font file";
    case grInvalidFontNum:
        return "Invalid font number";
    default:
        return "Graphics error";
    }
}

// A repeated call does nothing. The sizes and settings in `gs` stay as they were until the next
// initgraph.
void closegraph() {
    if (!gs.active) return;
    gs.active = false;
    platform::host().close_screen();
}

int getmaxx() {
    return gs.max_x;
}
int getmaxy() {
    return gs.max_y;
}
int getmaxcolor() {
    return gs.hercules ? 1 : 15;
}

void setaspectratio(int xasp, int yasp) {
    gs.xasp = xasp;
    gs.yasp = yasp;
}
void getaspectratio(int* xasp, int* yasp) {
    *xasp = gs.xasp;
    *yasp = gs.yasp;
}

// The corners are absolute screen coordinates, not relative to the current viewport, and are
// inclusive. A refused call leaves the old viewport, clipping and position in force.
void setviewport(int left, int top, int right, int bottom, int clip) {
    if (left < 0 || top < 0 || right > gs.max_x || bottom > gs.max_y || left > right ||
        top > bottom) {
        gs.result = grError;
        return;
    }
    gs.vp_left = left;
    gs.vp_top = top;
    gs.vp_right = right;
    gs.vp_bottom = bottom;
    gs.clip = clip != 0;
    // The position counts from the viewport's corner, so it returns to the new origin.
    gs.cp_x = gs.cp_y = 0;
}

// Only checks its arguments; no style is stored, and a valid call leaves the result code
// untouched.
void settextstyle(int font, int direction, int charsize) {
    // Only the built-in font exists; the system draws its own text.
    if (font != 0)
        gs.result = grInvalidFont;
    else if (direction < 0 || direction > 1 || charsize < 0 || charsize > 10)
        gs.result = grError;
}

void settextjustify(int horiz, int vert) {
    if (horiz < 0 || horiz > 2 || vert < 0 || vert > 2) gs.result = grError;
}

void setactivepage(int page) {
    // Any non-zero number selects page 1.
    gs.active_page = page ? 1 : 0;
}

void setvisualpage(int page) {
    page = page ? 1 : 0;
    // The trace notes only a real change of page, while present() below runs even when the page
    // stays the same.
    if (page != gs.visual_page) platform::trace_show(page);
    gs.visual_page = page;
    if (gs.hercules)
        platform::herc.visible_page = gs.visual_page;
    else
        platform::ega.visible_page = gs.visual_page;
    platform::host().present();
}
int getactivepage() {
    return gs.active_page;
}
int getvisualpage() {
    return gs.visual_page;
}

void setpalette(int colornum, int color) {
    if (gs.hercules || colornum < 0 || colornum > MAXCOLORS) {
        gs.result = grError;
        return;
    }
    // Only six bits are kept, so 64 is stored as 0. A negative value is masked too, unlike in
    // setallpalette, where it means no change.
    platform::ega.palette[colornum] = static_cast<uint8_t>(color & 0x3F);
}

void setallpalette(const palettetype* palette) {
    // Hercules ignores the call without setting an error, whereas setpalette reports grError
    // there.
    if (gs.hercules) return;
    // The caller's size is capped at 16, the length of both the structure's array and the range
    // setpalette accepts.
    const int n = std::min<int>(palette->size, MAXCOLORS + 1);
    for (int i = 0; i < n; ++i)
        if (palette->colors[i] >= 0) // a negative entry keeps its colour
            platform::ega.palette[i] = static_cast<uint8_t>(palette->colors[i] & 0x3F);
}

// Hercules has no palette to read, so entry 0 is reported as 0 and the other fifteen as 15.
void getpalette(palettetype* palette) {
    palette->size = MAXCOLORS + 1;
    for (int i = 0; i <= MAXCOLORS; ++i)
        palette->colors[i] =
            static_cast<signed char>(gs.hercules ? (i ? 15 : 0) : platform::ega.palette[i]);
}

void setcolor(int color) {
    gs.colour = color;
}
int getcolor() {
    return gs.colour;
}

void setlinestyle(int linestyle, unsigned upattern, int thickness) {
    if (thickness != NORM_WIDTH && thickness != THICK_WIDTH) {
        gs.result = grError;
        return;
    }
    gs.line_style = linestyle;
    gs.thickness = thickness;
    // The style is resolved to its 16-bit pattern here, since line drawing reads only
    // `line_pattern`, from bit 15 down: 0xF0F0 gives four pixels on, four off. `upattern` matters
    // only for styles outside 0 to 3.
    switch (linestyle) {
    case SOLID_LINE:
        gs.line_pattern = 0xFFFF;
        break;
    case 1:
        gs.line_pattern = 0xCCCC;
        break; // dotted
    case 2:
        gs.line_pattern = 0xF8F8;
        break; // centre
    case DASHED_LINE:
        gs.line_pattern = 0xF0F0;
        break;
    default:
        gs.line_pattern = static_cast<uint16_t>(upattern);
        break;
    }
}

// Neither value is checked. The fills treat EMPTY_FILL as colour 0 and any other pattern as solid
// `fill_colour`.
void setfillstyle(int pattern, int color) {
    gs.fill_pattern = pattern;
    gs.fill_colour = color;
}

void moveto(int x, int y) {
    gs.cp_x = x;
    gs.cp_y = y;
}
int getx() {
    return gs.cp_x;
}
int gety() {
    return gs.cp_y;
}

void putpixel(int x, int y, int color) {
    detail::plot_absolute(x + gs.vp_left, y + gs.vp_top, color);
}
int getpixel(int x, int y) {
    return detail::read_absolute(x + gs.vp_left, y + gs.vp_top);
}

// Clears the active page without regard to the viewport, clipping or the map mask; only the
// position is reset, not the viewport.
void cleardevice() {
    const int page = gs.active_page;
    const uint16_t base = page ? platform::PAGE1_OFFSET : 0;
    if (gs.hercules) {
        std::memset(platform::herc.memory.data() + base, 0, 0x8000);
    } else {
        for (auto& plane : platform::ega.planes)
            std::memset(plane.data() + base, 0, platform::EGA_BYTES_PER_ROW * platform::EGA_HEIGHT);
    }
    gs.cp_x = gs.cp_y = 0;
}

// Image buffers: a header of two little-endian words, width - 1 and height - 1, then
// for each row the bytes of plane 3, 2, 1 and 0 (EGA) or one set (Hercules), bit 7 of a
// byte the leftmost pixel of the area.
static int image_planes() {
    // The buffer layout depends on the adapter, so an image must be put back under the same kind
    // of adapter it was taken from.
    return gs.hercules ? 1 : 4;
}

// Rows are padded to whole bytes: a 10 by 3 area takes 4 + 3 * 4 * 2 = 28 bytes on EGA and 4 + 3 *
// 2 = 10 on Hercules.
unsigned imagesize(int left, int top, int right, int bottom) {
    const int w = std::abs(right - left) + 1;
    const int h = std::abs(bottom - top) + 1;
    return static_cast<unsigned>(4 + h * image_planes() * ((w + 7) / 8));
}

// Eight bits of a row of bytes from bit position `at` on, bit 7 of the result the bit at
// `at`; bits outside the row's `count` bytes read as 0.
static uint8_t bits_at(const uint8_t* row, int count, int at) {
    const int byte = at >> 3; // rounds down for positions left of the row
    const int shift = at & 7;
    const unsigned hi = byte >= 0 && byte < count ? row[byte] : 0u;
    const unsigned lo = byte + 1 >= 0 && byte + 1 < count ? row[byte + 1] : 0u;
    // The two neighbouring bytes form one 16-bit window: 0x12, 0x34 with `at` 5 gives 0x46. With
    // `at` -3 the result is three zeros, then the top five bits of the first byte.
    return static_cast<uint8_t>(((hi << 8 | lo) << shift) >> 8);
}

// The bits of pixels first..last (0..7, bit 7 pixel 0) of a byte.
static uint8_t bit_span(int first, int last) {
    // For 2..5 this is 0x3F & 0xFC = 0x3C once cut to a byte.
    return static_cast<uint8_t>((0xFF >> first) & (0xFF << (7 - last)));
}

// The caller supplies a buffer of at least imagesize bytes. Reversed corners write nothing, not
// even the header. Reading goes by the screen's edges, not by the viewport's clipping.
void getimage(int left, int top, int right, int bottom, void* bitmap) {
    auto* out = static_cast<uint8_t*>(bitmap);
    const int w = right - left + 1;
    const int h = bottom - top + 1;
    if (w <= 0 || h <= 0) return;
    out[0] = static_cast<uint8_t>((w - 1) & 0xFF);
    out[1] = static_cast<uint8_t>((w - 1) >> 8);
    out[2] = static_cast<uint8_t>((h - 1) & 0xFF);
    out[3] = static_cast<uint8_t>((h - 1) >> 8);
    const int n = (w + 7) / 8;
    const int planes = image_planes();
    const int x0 = left + gs.vp_left;
    const int row_bytes = (gs.max_x + 1) / 8; // pixels off the screen's sides read as 0
    // Clears the padding after the last pixel: width 10 leaves two pixels in the second byte, mask
    // 0xC0.
    const uint8_t last_mask = bit_span(0, (w - 1) & 7);
    uint8_t* p = out + 4;
    for (int row = 0; row < h; ++row, p += n * planes) {
        // Zeroing comes before the row test so that rows off the screen are stored as 0; the loop
        // header still advances `p` past them.
        std::memset(p, 0, static_cast<size_t>(n * planes));
        const int y = top + gs.vp_top + row;
        if (y < 0 || y > gs.max_y) continue;
        for (int k = 0; k < planes; ++k) {
            const uint8_t* screen =
                gs.hercules ? &platform::herc.memory[platform::herc_offset(gs.active_page, 0, y)]
                            : &platform::ega.planes[static_cast<size_t>(3 - k)]
                                                   [platform::ega_offset(gs.active_page, 0, y)];
            uint8_t* dst = p + k * n;
            // Each output byte gathers eight pixels from any bit position, so the area need not
            // start on a byte boundary.
            for (int j = 0; j < n; ++j) dst[j] = bits_at(screen, row_bytes, x0 + 8 * j);
            dst[n - 1] &= last_mask;
        }
    }
}

// The size comes from the image's own header, so the buffer must be one filled by getimage.
// XOR_PUT combines with the screen; any other `op` copies.
void putimage(int left, int top, const void* bitmap, int op) {
    const auto* in = static_cast<const uint8_t*>(bitmap);
    const int w = (in[0] | (in[1] << 8)) + 1;
    const int h = (in[2] | (in[3] << 8)) + 1;
    const int n = (w + 7) / 8;
    const int planes = image_planes();
    const int x0 = left + gs.vp_left;
    // the pixels that change: the image's, on the screen, in the viewport when it clips
    int xa = std::max(x0, 0), xb = std::min(x0 + w - 1, gs.max_x);
    int ya = std::max(top + gs.vp_top, 0), yb = std::min(top + gs.vp_top + h - 1, gs.max_y);
    if (gs.clip) {
        xa = std::max(xa, gs.vp_left);
        xb = std::min(xb, gs.vp_right);
        ya = std::max(ya, gs.vp_top);
        yb = std::min(yb, gs.vp_bottom);
    }
    if (xa > xb || ya > yb) return;
    // Hercules gets a mask of 1 so that its single plane, numbered 0, passes the test below.
    const uint8_t map_mask = gs.hercules ? 1 : platform::ega.seq[platform::SEQ_MAP_MASK];
    for (int y = ya; y <= yb; ++y) {
        // Counted from the image's unclipped top, so rows cut off above are skipped in the source
        // too.
        const uint8_t* src_row = in + 4 + (y - top - gs.vp_top) * n * planes;
        for (int k = 0; k < planes; ++k) {
            const int plane = gs.hercules ? 0 : 3 - k;
            if (!(map_mask & (1 << plane))) continue;
            uint8_t* screen =
                gs.hercules ? &platform::herc.memory[platform::herc_offset(gs.active_page, 0, y)]
                            : &platform::ega.planes[static_cast<size_t>(plane)]
                                                   [platform::ega_offset(gs.active_page, 0, y)];
            const uint8_t* src = src_row + k * n;
            for (int bx = xa >> 3; bx <= xb >> 3; ++bx) {
                // Limits the change to the pixels xa..xb of this byte: for 10..20, byte 1 gets
                // 0x3F and byte 2 gets 0xF8.
                const uint8_t mask = bit_span(std::max(xa - 8 * bx, 0), std::min(xb - 8 * bx, 7));
                // The source position may be negative in the first byte: with x0 = 10 and bx = 1
                // it is -2, which shifts the image two pixels in.
                const uint8_t bits = bits_at(src, n, 8 * bx - x0) & mask;
                uint8_t& b = screen[bx];
                // A copy also writes the image's zero bits, while pixels outside the mask keep
                // their value in both cases.
                b = op == XOR_PUT ? static_cast<uint8_t>(b ^ bits)
                                  : static_cast<uint8_t>((b & ~mask) | bits);
            }
        }
    }
}

} // namespace bgi
