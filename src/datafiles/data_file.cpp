// The student data file. Little-endian, no padding; integers are signed 16-bit, doubles
// IEEE 754 binary64; written and read in one pass.
//
//   offset  bytes  content
//   0       24     "Datumaro por robot3.c: " and its zero byte
//   24      2      the variant number
//   26      120    r1 r2 r3 phi1_0 phi2_0 phi3_0 x_M0 y_M0 x_D0 y_D0 v_Dx v_Dy delta tau
//                  (the parameters in the order of their field numbers), then sample_step
//   146     ...    four formula blocks, slots 1 to 4 in order
//   end     6      "\nfino" and its zero byte
//
// A formula block:
//
//   bytes  content
//   2      empty: written 1 (no formula; the block ends here) or 0; read: non-zero ends it
//   2      L, the length of the text, 0..500
//   L + 1  the text as the editor keeps it, and its zero byte
//   2      N, the number of code words, 3..364
//   2 * N  the compiled formula
//   2      V, 14 plus the number of constants, 14..364
//   8 * K  the constants: K = V - 14, or one 0.0 when V is 14
//
// Four empty slots make a file of 160 bytes. A file is read into a scratch record and
// put in place only when all of it is sound: every count within its bounds, every program
// one the evaluator can run without leaving its value table or its stack, every parameter
// a number that the parameter form (or, for the start of the moving part, its range form)
// accepts.
#include "datafiles/data_file.hpp"
#include "text/heap_text.hpp"

#include "datafiles/file_names.hpp"
#include "formula/tables.hpp"
#include "manipulator/d_range.hpp"
#include "manipulator/params.hpp"
#include "manipulator/task.hpp"
#include "platform/files.hpp"
#include "ui/settings.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace datafiles {

namespace {

constexpr size_t HEADER_SIZE = 24; // the header text and its zero byte
constexpr int PARAM_COUNT = 14;
constexpr char TRAILER[] = "\nfino";
constexpr size_t TRAILER_SIZE = sizeof TRAILER; // with its zero byte
static_assert(TRAILER_SIZE == 6);

constexpr int MAX_TEXT_LENGTH = 500;
// The shortest formula assigns a variable: target, operand, store.
constexpr int MIN_CODE_WORDS = 3;
constexpr int MAX_CODE_WORDS = formula::MAX_CODE_WORDS;
constexpr int MIN_VALUE_COUNT = task::TASK_VARIABLES;
constexpr int MAX_VALUE_COUNT = formula::VALUE_SLOTS;
// Only the result variables start undefined, so only they are ever assigned.
constexpr int FIRST_RESULT_SLOT = 10, LAST_RESULT_SLOT = 13;
// The range of the moving part's start lets these two leave the form's bounds (by the
// range's reach).
constexpr int FIELD_X_D0 = 9, FIELD_Y_D0 = 10;

// The largest sound file; bytes after it are never needed.
constexpr size_t MAX_FILE_SIZE = HEADER_SIZE + 2 + 15 * 8 +
                                 4 * (2 + 2 + (MAX_TEXT_LENGTH + 1) + 2 + 2 * MAX_CODE_WORDS + 2 +
                                      8 * (MAX_VALUE_COUNT - MIN_VALUE_COUNT)) +
                                 TRAILER_SIZE;

// ---- bytes ----

void put_i16(std::vector<uint8_t>& out, int16_t v) {
    const auto u = static_cast<uint16_t>(v);
    out.push_back(static_cast<uint8_t>(u & 0xFF));
    out.push_back(static_cast<uint8_t>(u >> 8));
}

// The bits of a double and back (the browser's library has no bit_cast).
uint64_t bits_of(double v) {
    uint64_t u = 0;
    std::memcpy(&u, &v, sizeof u);
    return u;
}
double double_of(uint64_t u) {
    double v = 0;
    std::memcpy(&v, &u, sizeof v);
    return v;
}

void put_f64(std::vector<uint8_t>& out, double v) {
    const uint64_t u = bits_of(v);
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

void put_bytes(std::vector<uint8_t>& out, const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    out.insert(out.end(), b, b + n);
}

// Reads the fields of a file in order; a read past the end gives zeros and marks the
// reader short.
struct Reader {
    std::span<const uint8_t> bytes;
    size_t pos = 0;
    bool short_read = false;

    bool take(size_t n) {
        if (short_read || bytes.size() - pos < n) {
            short_read = true;
            return false;
        }
        pos += n;
        return true;
    }
    int16_t i16() {
        if (!take(2)) return 0;
        return static_cast<int16_t>(bytes[pos - 2] | (bytes[pos - 1] << 8));
    }
    double f64() {
        if (!take(8)) return 0.0;
        uint64_t u = 0;
        for (int i = 7; i >= 0; --i) u = (u << 8) | bytes[pos - 8 + static_cast<size_t>(i)];
        return double_of(u);
    }
    std::span<const uint8_t> span(size_t n) {
        if (!take(n)) return {};
        return bytes.subspan(pos - n, n);
    }
};

// ---- soundness ----

// Whether a compiled formula is one the parser could have made: the assigned result
// variable, then a right side whose operands lie below value_count and whose operators
// always find their operands above the target, and the store as the last word only, with
// the target and one value on the stack.
bool sound_program(std::span<const int16_t> code, int value_count) {
    if (code.size() < MIN_CODE_WORDS || code.size() > MAX_CODE_WORDS) return false;
    if (code[0] < FIRST_RESULT_SLOT || code[0] > LAST_RESULT_SLOT) return false;
    int depth = 0; // operands of the right side on the stack
    for (size_t i = 1; i < code.size(); ++i) {
        const int w = code[i];
        if (w >= 0) {
            if (w >= value_count) return false;
            ++depth;
        } else if (w == formula::OP_STORE) {
            if (i != code.size() - 1 || depth != 1) return false;
        } else if (w >= formula::OP_DIV) { // -2 .. -5: two operands
            if (depth < 2) return false;
            --depth;
        } else if (w >= formula::OP_UP) { // -6 .. -21: one operand
            if (depth < 1) return false;
        } else {
            return false; // no such operation
        }
    }
    return code.back() == formula::OP_STORE;
}

bool sound_params(const std::array<double, 15>& values) {
    for (int n = 1; n <= PARAM_COUNT; ++n) {
        const double v = values[static_cast<size_t>(n - 1)];
        if (!std::isfinite(v)) return false;
        const task::ParamBounds& b = task::PARAM_BOUNDS[static_cast<size_t>(n)];
        // The start of the moving part may stand anywhere a range opened on the form's
        // bounds lets it go: from lower_min at its lowest to upper_max at its highest.
        const double reach = n == FIELD_X_D0 || n == FIELD_Y_D0 ? manipulator::D_RANGE_REACH : 0;
        if (v < b.lower - reach || v > b.upper + reach) return false;
    }
    return true; // sample_step is recomputed from tau
}

// One formula block after its empty flag; false when it is damaged.
bool read_formula(Reader& in, FormulaBlock& f) {
    const int length = in.i16();
    if (in.short_read || length < 0 || length > MAX_TEXT_LENGTH) return false;
    const auto text = in.span(static_cast<size_t>(length) + 1);
    if (in.short_read || text.back() != 0) return false;
    if (std::memchr(text.data(), 0, static_cast<size_t>(length)) != nullptr) return false;
    f.text.assign(reinterpret_cast<const char*>(text.data()), static_cast<size_t>(length));

    const int words = in.i16();
    if (in.short_read || words < MIN_CODE_WORDS || words > MAX_CODE_WORDS) return false;
    f.code.resize(static_cast<size_t>(words));
    for (int16_t& w : f.code) w = in.i16();

    f.value_count = in.i16();
    if (in.short_read || f.value_count < MIN_VALUE_COUNT || f.value_count > MAX_VALUE_COUNT)
        return false;
    const int constants = f.value_count - MIN_VALUE_COUNT;
    f.constants.resize(static_cast<size_t>(constants));
    for (double& c : f.constants) c = in.f64();
    if (constants == 0) in.f64(); // the place kept for one constant
    return !in.short_read && sound_program(f.code, f.value_count);
}

} // namespace

TaskData current_task_data(int16_t variant) {
    TaskData d;
    d.variant = variant;
    for (int n = 1; n <= PARAM_COUNT; ++n)
        d.values[static_cast<size_t>(n - 1)] = manipulator::param_field(n);
    d.values[PARAM_COUNT] = manipulator::params.sample_step;
    for (size_t s = 0; s < d.formulas.size(); ++s) {
        const manipulator::ControlFormula& f = manipulator::control_formulas[s];
        FormulaBlock& b = d.formulas[s];
        b.empty = f.empty || !f.code || f.code_length <= 0;
        if (b.empty) continue;
        b.text = f.text ? f.text.get() : "";
        b.code.assign(f.code.get(), f.code.get() + f.code_length);
        b.value_count = f.value_count;
        b.constants = f.constants;
    }
    return d;
}

void install_task_data(const TaskData& d) {
    for (int n = 1; n <= PARAM_COUNT; ++n)
        manipulator::param_field(n) = d.values[static_cast<size_t>(n - 1)];
    manipulator::params.sample_step = manipulator::params.tau / 100;
    for (size_t s = 0; s < d.formulas.size(); ++s) {
        manipulator::ControlFormula& f = manipulator::control_formulas[s];
        const FormulaBlock& b = d.formulas[s];
        manipulator::empty_formula(f);
        f.empty = b.empty;
        if (b.empty) continue; // the text stays as the start of the next entry
        f.text = text::dup_text(b.text.c_str());
        f.code = std::make_unique<int16_t[]>(b.code.size());
        std::copy(b.code.begin(), b.code.end(), f.code.get());
        f.code_length = static_cast<int>(b.code.size());
        f.value_count = b.value_count;
        f.constants = b.constants;
    }
}

namespace {
// The header text padded with zero bytes, as every file starts.
std::array<char, HEADER_SIZE> header_bytes() {
    std::array<char, HEADER_SIZE> header{};
    const std::string_view text = ui::data_file_header;
    std::copy_n(text.begin(), std::min(text.size(), HEADER_SIZE - 1), header.begin());
    return header;
}
} // namespace

std::vector<uint8_t> encode_task_data(const TaskData& d) {
    // The header's bytes start the file (the vector made from them at once, not appended to
    // an empty one).
    const std::array<char, HEADER_SIZE> header = header_bytes();
    std::vector<uint8_t> out(header.begin(), header.end());
    put_i16(out, d.variant);
    for (double v : d.values) put_f64(out, v);
    for (const FormulaBlock& f : d.formulas) {
        put_i16(out, f.empty ? 1 : 0);
        if (f.empty) continue;
        put_i16(out, static_cast<int16_t>(f.text.size()));
        put_bytes(out, f.text.c_str(), f.text.size() + 1);
        put_i16(out, static_cast<int16_t>(f.code.size()));
        for (int16_t w : f.code) put_i16(out, w);
        put_i16(out, static_cast<int16_t>(f.value_count));
        const size_t constants = static_cast<size_t>(std::max(f.value_count - MIN_VALUE_COUNT, 0));
        for (size_t i = 0; i < std::max<size_t>(constants, 1); ++i)
            put_f64(out, i < f.constants.size() ? f.constants[i] : 0.0);
    }
    put_bytes(out, TRAILER, TRAILER_SIZE);
    return out;
}

bool decode_task_data(std::span<const uint8_t> bytes, int16_t variant, TaskData& data,
                      int& status) {
    Reader in{bytes};
    const auto head = in.span(HEADER_SIZE);
    const int16_t file_variant = in.i16();
    if (in.short_read || std::memcmp(head.data(), header_bytes().data(), HEADER_SIZE) != 0 ||
        file_variant != variant) {
        status = STATUS_NOT_YOURS;
        return false;
    }
    auto damaged = [&status] {
        status = STATUS_DAMAGED;
        return false;
    };
    TaskData d;
    d.variant = file_variant;
    for (double& v : d.values) v = in.f64();
    if (in.short_read || !sound_params(d.values)) return damaged();
    for (FormulaBlock& f : d.formulas) {
        f.empty = in.i16() != 0;
        if (in.short_read) return damaged();
        if (!f.empty && !read_formula(in, f)) return damaged();
    }
    const auto trailer = in.span(TRAILER_SIZE);
    if (in.short_read || std::memcmp(trailer.data(), TRAILER, TRAILER_SIZE) != 0) return damaged();
    data = std::move(d);
    return true;
}

bool write_stream(std::FILE* f, std::span<const uint8_t> bytes) {
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fflush(f) == 0 && written && !std::ferror(f);
}

WriteResult write_data_file(int16_t variant, const char* typed_name, bool replace) {
    WriteResult r;
    const auto name = data_file_name(typed_name != nullptr ? typed_name : "");
    if (!name) {
        r.error = EINVAL; // no file name can be made of it
        return r;
    }
    r.file_name = *name;
    const std::string host = host_file_name(*name);
    struct stat entry {};
    if (!replace && ::lstat(host.c_str(), &entry) == 0) { // any entry, not only a readable file
        r.exists = true;
        return r;
    }
    const std::vector<uint8_t> bytes = encode_task_data(current_task_data(variant));
    const platform::WriteOutcome placed = platform::write_whole_file(
        host, [&bytes](std::FILE* f) { return write_stream(f, bytes); }, replace);
    r.written = placed.written();
    r.exists = placed.placement == platform::Placement::Taken;
    r.error = placed.error;
    return r;
}

ReadResult read_data_file(const char* typed_name) {
    ReadResult r;
    const auto name = data_file_name(typed_name != nullptr ? typed_name : "");
    if (!name) return r;
    r.file_name = *name;
    // A FIFO, a device or a folder of that name cannot be opened: nothing ever waits.
    std::FILE* f = platform::open_regular_file(host_file_name(*name).c_str(), "rb");
    if (f == nullptr) return r;
    std::vector<uint8_t> bytes(MAX_FILE_SIZE);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return r;
    TaskData data;
    r.loaded = decode_task_data(bytes, ui::current_variant, data, r.status);
    if (r.loaded) install_task_data(data);
    return r;
}

} // namespace datafiles
