// libFuzzer target: the input, cut to 1000 bytes and ended at its first NUL, is compiled by
// the formula parser with a nearly empty and with a nearly full value table, the programs
// it accepts are run by the evaluator, and test_support::check_formula checks every
// outcome; a broken invariant prints the input as a C string and aborts.
// How to run it: scripts/fuzz.sh parse SECONDS (a finding is replayed with
// build-san/parse_fuzzer FILE).
#include "support/formula_check.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr size_t INPUT_LIMIT = 1000;
    const std::string text(reinterpret_cast<const char*>(data),
                           size < INPUT_LIMIT ? size : INPUT_LIMIT);
    for (const int first_free : {test_support::FUZZ_VARIABLES, formula::VALUE_SLOTS - 4}) {
        const std::string broken = test_support::check_formula(text.c_str(), first_free);
        if (!broken.empty()) {
            std::fprintf(stderr, "parse_fuzzer: %s\n", broken.c_str());
            std::abort();
        }
    }
    return 0;
}
