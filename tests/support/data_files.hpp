// Student data files for tests: a folder of their own as the current folder, and files
// built byte by byte from their layout, so that any field can be set to any value.
#pragma once

#include "manipulator/params.hpp"
#include "support/run_program.hpp"

#include <array>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace test_support {

// A fresh folder that is the current folder for the time of a test.
class InFreshFolder {
  public:
    explicit InFreshFolder(const std::string& name)
        : previous_(std::filesystem::current_path()), dir_(fresh_dir(name)) {
        std::filesystem::current_path(dir_);
    }
    ~InFreshFolder() {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(dir_);
    }
    const std::filesystem::path& dir() const { return dir_; }

  private:
    std::filesystem::path previous_, dir_;
};

inline std::vector<uint8_t> file_bytes(const std::filesystem::path& path) {
    const std::string s = read_file(path);
    return {s.begin(), s.end()};
}

inline void write_bytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// One formula block as it stands in the file; the counts are written as given.
struct BlockSpec {
    int16_t empty = 0;
    int16_t length = 0; // L
    std::string text;   // the L bytes of the text
    bool text_nul = true;
    int16_t words = 0; // N
    std::vector<int16_t> code;
    int16_t value_count = 14; // V
    std::vector<double> constants;
};

inline BlockSpec empty_block() {
    BlockSpec b;
    b.empty = 1;
    return b;
}

// A formula with its counts taken from what it holds; V 14 keeps one dummy constant.
inline BlockSpec formula_block(const std::string& text, std::vector<int16_t> code,
                               std::vector<double> constants) {
    BlockSpec b;
    b.length = static_cast<int16_t>(text.size());
    b.text = text;
    b.words = static_cast<int16_t>(code.size());
    b.code = std::move(code);
    b.value_count = static_cast<int16_t>(14 + constants.size());
    b.constants = constants.empty() ? std::vector<double>{0.0} : std::move(constants);
    return b;
}

struct FileSpec {
    std::string header = std::string("Datumaro por robot3.c: ") + '\0';
    int16_t variant = 7;
    std::array<double, 15> values{};
    std::array<BlockSpec, 4> blocks = {empty_block(), empty_block(), empty_block(), empty_block()};
    std::string trailer = std::string("\nfino") + '\0';
};

// The parameters at their defaults: the fourteen fields and sample_step = tau / 100.
inline std::array<double, 15> default_values() {
    std::array<double, 15> v{};
    for (int n = 1; n <= 14; ++n)
        v[static_cast<size_t>(n - 1)] =
            manipulator::PARAM_BOUNDS[static_cast<size_t>(n)].default_value;
    v[14] = v[13] / 100;
    return v;
}

inline void put16(std::vector<uint8_t>& out, int16_t v) {
    out.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) & 0xFF));
    out.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8));
}
inline void put64(std::vector<uint8_t>& out, double v) {
    const auto u = std::bit_cast<uint64_t>(v);
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

inline std::vector<uint8_t> build_file(const FileSpec& f) {
    std::vector<uint8_t> out(f.header.begin(), f.header.end());
    put16(out, f.variant);
    for (double v : f.values) put64(out, v);
    for (const BlockSpec& b : f.blocks) {
        put16(out, b.empty);
        if (b.empty != 0) continue;
        put16(out, b.length);
        out.insert(out.end(), b.text.begin(), b.text.end());
        if (b.text_nul) out.push_back(0);
        put16(out, b.words);
        for (int16_t w : b.code) put16(out, w);
        put16(out, b.value_count);
        for (double c : b.constants) put64(out, c);
    }
    out.insert(out.end(), f.trailer.begin(), f.trailer.end());
    return out;
}

} // namespace test_support
