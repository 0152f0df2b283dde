// Student data files built byte by byte from their layout, so that any field can be set to
// any value, and the check that a file read either loads and runs cleanly or is refused.
// Used by the tests and by the fuzz target.
#pragma once

#include "datafiles/data_file.hpp"
#include "formula/evaluator.hpp"
#include "manipulator/control_program.hpp"
#include "manipulator/params.hpp"
#include "manipulator/task.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace test_support {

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
        v[static_cast<size_t>(n - 1)] = task::PARAM_BOUNDS[static_cast<size_t>(n)].default_value;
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

// Runs every loaded formula, and the joined program, as the simulation would; false when
// a result lies outside the value table.
inline bool run_loaded_formulas() {
    std::array<int16_t, formula::VALUE_SLOTS> stack{};
    bool sound = true;
    for (const auto& f : manipulator::control_formulas) {
        if (f.empty) continue;
        formula::ValueTable values = task::task_values;
        std::copy(f.constants.begin(), f.constants.end(), values.begin() + 14);
        const int slot =
            formula::evaluate_expression(stack.data(), f.code.get(), f.code_length, values.data(),
                                         f.value_count, formula::VALUE_SLOTS);
        sound = sound && slot >= -1 && slot < formula::VALUE_SLOTS;
    }
    for (const auto& f : manipulator::control_formulas)
        if (f.empty) return sound;
    manipulator::ControlProgram program;
    formula::ValueTable values = task::task_values;
    if (manipulator::build_control_program(manipulator::control_formulas, values, program) == 0) {
        const int slot = formula::evaluate_expression(
            stack.data(), program.code.data(), static_cast<int>(program.code.size()), values.data(),
            program.first_free_slot, formula::VALUE_SLOTS);
        sound = sound && slot >= -1 && slot < formula::VALUE_SLOTS;
    }
    return sound;
}

// Reads the bytes of a data file for variant 7: a file that loads must run cleanly, and the
// task's data are then put back from the sound file restore; a refused one must have status
// 1 or 2. Returns what went wrong, or "".
inline std::string check_data_file(const std::vector<uint8_t>& bytes,
                                   const std::vector<uint8_t>& restore) {
    datafiles::TaskData d;
    int status = -1;
    if (!datafiles::decode_task_data(bytes, 7, d, status))
        return status == datafiles::STATUS_NOT_YOURS || status == datafiles::STATUS_DAMAGED
                   ? ""
                   : "refused with status " + std::to_string(status);
    datafiles::install_task_data(d);
    manipulator::init_formula_variables('x');
    const bool ran = run_loaded_formulas();
    datafiles::TaskData back;
    if (!datafiles::decode_task_data(restore, 7, back, status)) return "the sound file is refused";
    datafiles::install_task_data(back);
    return ran ? "" : "a loaded formula leaves the value table";
}

} // namespace test_support
