// libFuzzer target: the input is read as a student data file of variant 7. A file that
// loads must hold only programs that the evaluator runs inside its value table, alone and
// joined; a refused one must have status 1 or 2. A broken invariant aborts.
//
// Built beside parse_fuzzer (see the comment at the top of fuzz/parse_fuzzer.cpp):
//   make -C build-fuzz -j2 data_file_fuzzer
//   mkdir -p build-fuzz/data_corpus
//   build-fuzz/data_file_fuzzer -max_total_time=90 -max_len=4000 build-fuzz/data_corpus
#include "support/data_file_check.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<uint8_t> sound = [] {
        manipulator::init_formula_variables('x');
        manipulator::set_default_params();
        return datafiles::encode_task_data(datafiles::current_task_data(7));
    }();
    const std::string broken = test_support::check_data_file({data, data + size}, sound);
    if (!broken.empty()) {
        std::fprintf(stderr, "%s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
