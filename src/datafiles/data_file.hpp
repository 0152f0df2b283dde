// The student data file: a variant's parameters and its four control formulas, as typed and
// as compiled, so that a student can go on in a later run where they stopped. The byte
// layout is given at the top of data_file.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

namespace datafiles {

// One control formula as the file holds it.
struct FormulaBlock {
    bool empty = true;
    std::string text;          // code page 866, without its zero byte
    std::vector<int16_t> code; // first word the assigned variable, last word -1
    int value_count = 14;      // 14 plus the number of constants
    std::vector<double> constants;
};

// Everything a data file holds.
struct TaskData {
    int16_t variant = 0;
    // The fourteen parameters in the order of their field numbers, then sample_step.
    std::array<double, 15> values{};
    std::array<FormulaBlock, 4> formulas;
};

// Statuses of a file that was not loaded.
enum ReadStatus : int {
    STATUS_NOT_OPENED = 0, // no such file, or it cannot be read
    STATUS_NOT_YOURS = 1,  // another kind of file, or another variant's
    STATUS_DAMAGED = 2,    // a count, a program or a value out of place, or no trailer
};

// The task's data in memory (parameters and formulas) under the variant number.
TaskData current_task_data(int16_t variant);
// Puts data read from a file in place of the task's parameters and formulas; sample_step
// becomes tau / 100. Slots without a formula become empty and keep their texts.
void install_task_data(const TaskData& data);

// The bytes of a data file.
std::vector<uint8_t> encode_task_data(const TaskData& data);
// Reads a data file's bytes for the given variant. Returns true with data filled when the
// file is whole and sound (bytes after its trailer are ignored); otherwise false with
// status STATUS_NOT_YOURS or STATUS_DAMAGED, and data unchanged.
bool decode_task_data(std::span<const uint8_t> bytes, int16_t variant, TaskData& data, int& status);

// Writes all bytes to the stream and flushes it; false when any write or the flush fails.
bool write_stream(std::FILE* f, std::span<const uint8_t> bytes);

struct WriteResult {
    bool written = false;
    std::string file_name; // code page 866; empty when the typed name makes no file name
    bool exists = false;   // an entry of that name is there; nothing was written
    int error = 0;         // not written: errno of the step that failed (EINVAL: no name)
};
// Writes the task's data for the variant under the file name made of typed_name (code page
// 866). Unless replace is set, a file of that name is left alone and reported as existing.
// The data go into a new file in the same folder first, which then takes the name: a
// failure at any step leaves an earlier file as it was and is reported as not written.
WriteResult write_data_file(int16_t variant, const char* typed_name, bool replace = false);

struct ReadResult {
    bool loaded = false;
    std::string file_name; // code page 866
    int status = STATUS_NOT_OPENED;
};
// Reads the data file made of typed_name for the current variant; only a file that is
// whole and sound changes the task's data.
ReadResult read_data_file(const char* typed_name);

} // namespace datafiles
