// How much the emulated graphics controller costs: writing every byte of a page through
// it (a read for the latches, then the write) against writing the planes directly.
#include "machine/cards.hpp"
#include "machine/graphics.hpp"
#include "platform/host.hpp"
#include "video/raster.hpp"
#include "video/video_state.hpp"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

using namespace platform;

namespace {

// Times three ways of filling one EGA page and prints how they compare. Two loops give each byte
// of the page the same colour, one through the port-driven controller and one straight into the
// plane arrays, while a third fills the screen through the drawing layer. Each resets or sets up
// the state it needs before its timed loop, and main divides the times the reporter has kept.
constexpr int PAGE_BYTES = EGA_BYTES_PER_ROW * EGA_HEIGHT;

void BM_PageThroughController(benchmark::State& state) {
    reset_cards();
    outportb(GC_INDEX_PORT, GC_SET_RESET);
    outportb(GC_DATA_PORT, 9);
    // Set/reset holds colour 9 and is enabled on all four planes (15 = 1111b), so the planes take
    // their bits from the colour, not from the byte the processor writes.
    outportb(GC_INDEX_PORT, GC_ENABLE_SET_RESET);
    outportb(GC_DATA_PORT, 15);
    for (auto _ : state) {
        for (int off = 0; off < PAGE_BYTES; ++off) {
            const auto o = static_cast<uint16_t>(off);
            // The value read is unused; DoNotOptimize keeps the read, which loads the latches
            // before the write.
            benchmark::DoNotOptimize(peek_video(EGA_SEGMENT, o));
            poke_video(EGA_SEGMENT, o, 0xFF);
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * PAGE_BYTES);
}

void BM_PageDirect(benchmark::State& state) {
    reset_cards();
    for (auto _ : state) {
        // Bit p of colour 9 (1001b) picks the fill, so planes 0 and 3 get 0xFF and planes 1 and 2
        // get 0x00.
        for (int off = 0; off < PAGE_BYTES; ++off)
            for (int p = 0; p < 4; ++p) ega.planes[p][off] = (9 >> p) & 1 ? 0xFF : 0x00;
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * PAGE_BYTES);
}

// fill_rect of the whole screen through the video layer.
void BM_FillRectScreen(benchmark::State& state) {
    Host h = host();
    // Both callbacks just answer true, so no real window is opened; the host must be installed
    // before initgraph.
    h.display_available = [] { return true; };
    h.open_screen = [](int, int, bool) { return true; };
    install_host(h);
    bgi::set_detected_adapter(false);
    int driver = bgi::EGA, mode = bgi::EGAHI;
    bgi::registerfarbgidriver(&bgi::EGAVGA_driver_far);
    bgi::initgraph(&driver, &mode, "");
    video::init_video_state(false, 639, 349);
    int colour = 0;
    for (auto _ : state) {
        video::fill_rect(0, 0, 639, 349, colour);
        // Runs through 0 to 15 and wraps: (15 + 1) & 15 = 0.
        colour = (colour + 1) & 15;
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * PAGE_BYTES);
}

BENCHMARK(BM_PageThroughController);
BENCHMARK(BM_PageDirect);
BENCHMARK(BM_FillRectScreen);

// Keeps the time of each run to print the ratios after the table.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, double> times;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

void print_ratio(const RatioReporter& r, const char* slow, const char* fast) {
    const auto s = r.times.find(slow), f = r.times.find(fast);
    // A benchmark filtered out on the command line leaves no time, and a zero time cannot divide,
    // so no ratio is printed.
    if (s == r.times.end() || f == r.times.end() || f->second <= 0) return;
    std::printf("%s / %s = %.2f\n", slow, fast, s->second / f->second);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    print_ratio(reporter, "BM_PageThroughController", "BM_PageDirect");
    print_ratio(reporter, "BM_FillRectScreen", "BM_PageDirect");
    benchmark::Shutdown();
    return 0;
}
