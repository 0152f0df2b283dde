// Student data files for tests: a folder of their own as the current folder, and the
// bytes of files.
#pragma once

#include "support/data_file_check.hpp"
#include "support/run_program.hpp"

#include <cstdint>
#include <filesystem>
#include <fstream>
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

// The two files every load dialog meets besides a good one: other.dat, a file of variant 8,
// and bad.dat, a file of variant 7 cut short by its last byte. Gives bad.dat's record (the
// default values, variant 7), from which a good file of variant 7 is made.
inline FileSpec write_other_and_damaged_files() {
    FileSpec other;
    other.values = default_values();
    other.variant = 8;
    write_bytes("other.dat", build_file(other));
    FileSpec own = other;
    own.variant = 7;
    auto damaged = build_file(own);
    damaged.pop_back();
    write_bytes("bad.dat", damaged);
    return own;
}

} // namespace test_support
