// The steps of the evaluator's fast form that the programs the system compiles run: the
// right answers of the 26 problems, the control formulas of the demonstration's law and of
// the variants' typical laws (joined as the formula menu joins them), the expressions of
// the formula benchmark and of the evaluator's tests, and the fuzz corpus of the parser.
// Prints, for every kept step (the table at the top of src/formula/fast_evaluator.cpp), how
// many steps of these programs run it, and every program with its steps.
//
// Usage: build-test/fast_steps [FUZZ_CORPUS_DIR]   (default fuzz/corpus/parse)
#include "formula/fast_evaluator.hpp"
#include "formula/parser.hpp"
#include "formula/tables.hpp"
#include "manipulator/control_program.hpp"
#include "manipulator/params.hpp"
#include "text/heap_text.hpp"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

manipulator::ControlProgram control_program;

// The right answers as the problems' tests type them (internal form).
constexpr const char* ANSWERS[] = {
    // the cranks
    "u/(2 sin #a)",
    "u/(2b sin #a)",
    "#w#<AB#=",
    "u/(2 sin #b)",
    "u/(2b sin #b)",
    // the spools
    "u r sqrt 2/(R + r)",
    "u R sqrt 2/(R + r)",
    "u R sqrt 2/(R - r)",
    "u/(R + r)",
    "u/(R - r)",
    "#w sqrt(R R + r r)",
    "#w (R - r)",
    "#w r",
    "#w R",
    "2 V#<O#=",
    "#w sqrt(R*R + r*r)",
    // the sliding rods
    "u/tg #a",
    "u/(b sin #a)",
    "#w#<AB#= b/2",
    "u/tg #b",
    "u/(b sin #b)",
    // the offset cranks
    "u cos #g",
    "u sin #g/b",
    "V#<A#=/a",
    "u tg #g",
    "u/(b cos #g)",
    "u",
    "0",
    // the right-angle rods
    "u/sqrt(a a + b b)",
    "#w a",
    "u/b",
    "u/a",
    "#w b",
    "u b/a",
    "V#<B#=/b",
    "u a/b",
    "#w sqrt(a a + b b)",
    // answers the tests of the equivalence check type
    "u b/(2b sin #a)",
    "u/2/b/sin #a",
    "V#<A#=/b",
    "u sqrt(a*a + b*b)/b",
};

// The expressions of the formula benchmark and of the evaluator's tests.
constexpr const char* EXPRESSIONS[] = {
    "a/b/c",
    "sqrt(a*a+b*b)",
    "a/((a+b)(a-b))/b",
    "sin 2a+cos(#p/b)",
    "sqrt(1-sin 2a+cos(#p/b)/3)",
    "u/(2b sin #a)",
    "a+b*c-a/b+c*a-b/c+a*b",
    "sin(cos(sin a))sqrt(a*a+1)",
    "(a*b - c) - (b/a)*(c - a*b)",
    "x*y + sqrt(z)*3",
    "sin 60^o",
    "a/2b",
    "a/2*b",
    "sin x y",
    "-a+b",
    "ab-x",
};

// The demonstration's law typed as the control formulas of variant 1 (v_C along x), and
// the same law for a mechanism whose C moves along y and whose angles pair the other way.
constexpr std::array<const char*, 4> LAWS[] = {
    {"#w#<3z#==v#<My#=/(2cos#f#<3#=+sin#f#<3#=)r#<3#=",
     "v#<Cx#==v#<Mx#=-#w#<3z#=r#<3#=(cos#f#<3#=-2sin#f#<3#=)",
     "#w#<1z#==(#w#<3z#=r#<3#=cos(#f#<3#=-#f#<2#=)+v#<Cx#=cos#f#<2#=)/r#<1#=sin(#f#<2#=-#f#<1#=)",
     "#w#<2z#==(#w#<3z#=r#<3#=cos(#f#<3#=-#f#<1#=)+v#<Cx#=cos#f#<1#=)/r#<2#=sin(#f#<1#=-#f#<2#=)"},
    {"#w#<3z#==v#<Mx#=/(2sin#f#<3#=-cos#f#<3#=)/r#<3#=",
     "v#<Cx#==v#<My#=+#w#<3z#=r#<3#=(sin#f#<3#=+2cos#f#<3#=)",
     "#w#<1z#==-(#w#<3z#=r#<3#=sin(#f#<3#=-#f#<2#=)-v#<Cx#=sin#f#<2#=)/"
     "(r#<1#=cos(#f#<2#=-#f#<1#=))",
     "#w#<2z#==(v#<Cx#=cos#f#<1#=-#w#<3z#=r#<3#=cos(#f#<3#=-#f#<1#=))/"
     "(r#<2#=sin(#f#<2#=-#f#<1#=))"},
    {"#w#<3z#==v#<My#=/(r#<3#=cos#f#<3#=)", "v#<Cx#==v#<Mx#=+#w#<3z#=r#<3#=sin#f#<3#=",
     "#w#<1z#==v#<Cx#=sin#f#<2#=/(r#<1#=sin(#f#<1#=-#f#<2#=))",
     "#w#<2z#==-v#<Cx#=sin#f#<1#=/(r#<2#=sin(#f#<1#=-#f#<2#=))"},
};

// Every name the texts above read; the targets of the corpus' formulas stay undefined.
formula::VariableTable variables() {
    using formula::VARIABLE_DEFINED;
    formula::VariableTable t;
    for (const char* name :
         {"a",      "b",      "c",        "u",      "x",      "y",       "z",      "r",
          "R",      "#a",     "#b",       "#g",     "#w",     "#p",      "^o",     "V#<A#=",
          "V#<B#=", "V#<O#=", "#w#<AB#=", "x#<1#=", "r#<1#=", "#f#<2#=", "v#<Mx#="})
        t.push_back({VARIABLE_DEFINED, name});
    for (const char* name : {"#w#<1z#="}) t.push_back({0, name});
    return t;
}

std::map<std::string, int> counts;
int programs = 0, operations_fast = 0, steps_fast = 0;

void report(const std::string& what, const std::vector<int16_t>& code, int first_free) {
    formula::FastProgram fast;
    const bool unchecked = formula::prepare_fast_program(
        fast, code.data(), static_cast<int>(code.size()), first_free, formula::VALUE_SLOTS);
    ++programs;
    std::printf("%s\n   ", what.c_str());
    if (!unchecked) {
        std::printf(" the checked loop\n");
        return;
    }
    for (size_t i = 0; i + 1 < fast.steps.size(); ++i) {
        const std::string name = formula::fast_step_form(fast.steps[i]);
        ++counts[name];
        ++steps_fast;
        std::printf(" %s", name.c_str());
    }
    for (const int16_t w : code) operations_fast += w < 0;
    std::printf("\n");
}

void compile_text(const std::string& text, bool quote = true) {
    formula::VariableTable t = variables();
    formula::ValueTable values{};
    int first_free = static_cast<int>(t.size()), length = 0;
    formula::CompiledCode code;
    text::HeapText error;
    if (formula::parse_expression({0, 0, 0, 0}, text.c_str(), nullptr, t.data(),
                                  static_cast<int>(t.size()) - 1, error, values.data(), first_free,
                                  formula::VALUE_SLOTS, code, length) != formula::PARSE_OK)
        return;
    report(quote ? "\"" + text + "\"" : text, std::vector<int16_t>(code.get(), code.get() + length),
           first_free);
}

void compile_law(const std::array<const char*, 4>& law, int number) {
    using namespace manipulator;
    init_control_formulas();
    init_formula_variables('x');
    for (size_t s = 0; s < 4; ++s) {
        ControlFormula& f = control_formulas[s];
        text::HeapText error;
        int value_count = task::TASK_VARIABLES, length = 0;
        if (formula::parse_expression({0, 0, 0, 0}, law[s], nullptr, task::task_variables.data(),
                                      task::TASK_VARIABLES - 1, error, task::task_values.data(),
                                      value_count, formula::VALUE_SLOTS, f.code,
                                      length) != formula::PARSE_OK) {
            std::printf("control law %d: formula %zu does not compile\n", number, s + 1);
            return;
        }
        f.code_length = length;
        f.value_count = value_count;
        f.constants.assign(task::task_values.begin() + task::TASK_VARIABLES,
                           task::task_values.begin() + value_count);
        f.empty = false;
    }
    build_control_program(control_formulas, task::task_values, control_program);
    report("control law " + std::to_string(number) + " (four formulas joined)",
           control_program.code, control_program.first_free_slot);
}

} // namespace

int main(int argc, char** argv) {
    for (const char* text : ANSWERS) compile_text(text);
    for (const char* text : EXPRESSIONS) compile_text(text);
    for (size_t l = 0; l < std::size(LAWS); ++l) compile_law(LAWS[l], static_cast<int>(l + 1));
    const std::filesystem::path corpus = argc > 1 ? argv[1] : "fuzz/corpus/parse";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(corpus, ec)) {
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        compile_text(text.str());
    }
    std::printf("\n%d programs, %d operations in %d steps\n\n%6s  step\n", programs,
                operations_fast, steps_fast, "steps");
    for (const auto& [name, n] : counts) std::printf("%6d  %s\n", n, name.c_str());
    return 0;
}
