// How fast a compiled expression runs: the postfix programs of formula::parse_expression run
// by formula::evaluate_expression against muparser's bytecode, on the same expressions
// with the same values. Each side compiles once; the timed loop only evaluates. After the
// table the time per evaluation of both and their ratio are printed per expression.
// On a busy machine the ratios are steadier with
//   --benchmark_repetitions=15 --benchmark_enable_random_interleaving=true
//   --benchmark_report_aggregates_only=true
// (the medians are then compared).
#include "formula/evaluator.hpp"
#include "formula/parser.hpp"
#include "formula/tables.hpp"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <map>
#include <muParser.h>
#include <numbers>
#include <string>
#include <unistd.h>

namespace {

struct Case {
    const char* id;
    const char* ours; // internal form: "#a" is alpha, "#p" is pi
    const char* muparser;
};

constexpr Case CASES[] = {
    {"div3", "a/b/c", "a/b/c"},
    {"hypot", "sqrt(a*a+b*b)", "sqrt(a*a+b*b)"},
    {"quotient", "a/((a+b)*(a-b))/b", "a/((a+b)*(a-b))/b"},
    {"trig", "sin(2*a)+cos(#p/b)", "sin(2*a)+cos(_pi/b)"},
    {"sqrt_trig", "sqrt(1-sin(2*a)+cos(#p/b)/3)", "sqrt(1-sin(2*a)+cos(_pi/b)/3)"},
    {"answer", "u/(2*b*sin(#a))", "u/(2*b*sin(alpha))"}, // a reference answer of the tutor
};

// The values of the variables, the same on both sides.
struct Inputs {
    double a = 0.3, b = 1.3, c = 2.1, u = 0.9, alpha = 0.6;
};

// One expression compiled by our parser, with its own tables.
struct Compiled {
    formula::VariableTable variables;
    formula::ValueTable values{};
    formula::CompiledCode code;
    int length = 0;
    int first_free = 0;
    int result = 0; // the parser's result code
};

void compile(const char* text, Compiled& c) {
    using formula::VARIABLE_DEFINED;
    const Inputs in;
    c.variables = {{VARIABLE_DEFINED, "a"}, {VARIABLE_DEFINED, "b"},  {VARIABLE_DEFINED, "c"},
                   {VARIABLE_DEFINED, "u"}, {VARIABLE_DEFINED, "#a"}, {VARIABLE_DEFINED, "#p"}};
    const double values[] = {in.a, in.b, in.c, in.u, in.alpha, std::numbers::pi};
    for (size_t i = 0; i < std::size(values); ++i) c.values[i] = values[i];
    c.first_free = static_cast<int>(c.variables.size());
    ui::HeapText error_name;
    c.result = formula::parse_expression(
        0, 0, 0, 0, text, nullptr, c.variables.data(), static_cast<int>(c.variables.size()) - 1,
        error_name, c.values.data(), c.first_free, formula::VALUE_SLOTS, c.code, c.length);
}

// Binds the variables to in and sets the expression; the first evaluation compiles the
// bytecode. Throws mu::Parser::exception_type.
double muparser_setup(mu::Parser& p, Inputs& in, const Case& c) {
    p.DefineVar("a", &in.a);
    p.DefineVar("b", &in.b);
    p.DefineVar("c", &in.c);
    p.DefineVar("u", &in.u);
    p.DefineVar("alpha", &in.alpha);
    p.SetExpr(c.muparser);
    return p.Eval();
}

// The value of the expression by muparser, or NaN when it does not compile.
double muparser_value(const Case& c) {
    Inputs in;
    mu::Parser p;
    try {
        return muparser_setup(p, in, c);
    } catch (const mu::Parser::exception_type&) {
        return std::nan("");
    }
}

void BM_Tavro(benchmark::State& state, const Case& c) {
    Compiled compiled;
    compile(c.ours, compiled);
    if (compiled.result != formula::PARSE_OK) {
        state.SkipWithError(("parse result " + std::to_string(compiled.result)).c_str());
        return;
    }
    int16_t stack[formula::VALUE_SLOTS];
    const auto run = [&] {
        return formula::evaluate_expression(stack, compiled.code.get(), compiled.length,
                                            compiled.values.data(), compiled.first_free,
                                            formula::VALUE_SLOTS);
    };
    const int slot = run();
    const double expected = muparser_value(c);
    if (slot < 0 || !(std::fabs(compiled.values[static_cast<size_t>(slot)] - expected) <=
                      1e-12 * std::fmax(1.0, std::fabs(expected)))) {
        state.SkipWithError("the two values differ");
        return;
    }
    for (auto _ : state) {
        const int s = run();
        benchmark::DoNotOptimize(compiled.values[static_cast<size_t>(s)]);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Muparser(benchmark::State& state, const Case& c) {
    Inputs in;
    mu::Parser p;
    try {
        muparser_setup(p, in, c);
    } catch (const mu::Parser::exception_type& e) {
        state.SkipWithError(e.GetMsg().c_str());
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(p.Eval());
    state.SetItemsProcessed(state.iterations());
}

std::string tavro_name(const Case& c) {
    return std::string("tavro/") + c.id;
}
std::string muparser_name(const Case& c) {
    return std::string("muparser/") + c.id;
}

// Keeps the time of each run to print the ratios after the table; with repetitions, the
// median of each benchmark.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    // Colours only on a terminal.
    RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular) {}
    std::map<std::string, double> times;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "median")
                    times[run.run_name.str()] = run.GetAdjustedRealTime();
            } else if (run.repetitions <= 1) {
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

void print_ratios(const RatioReporter& r) {
    std::printf("\n%-32s %10s %12s %16s\n", "expression (ours)", "tavro ns", "muparser ns",
                "tavro/muparser");
    for (const Case& c : CASES) {
        const auto t = r.times.find(tavro_name(c)), m = r.times.find(muparser_name(c));
        if (t == r.times.end() || m == r.times.end() || m->second <= 0) continue;
        const double ratio = t->second / m->second;
        std::printf("%-32s %10.2f %12.2f %16.2f%s\n", c.ours, t->second, m->second, ratio,
                    ratio >= 1.005 ? "  slower" : "");
    }
}

} // namespace

int main(int argc, char** argv) {
    for (const Case& c : CASES) {
        benchmark::RegisterBenchmark(tavro_name(c).c_str(), BM_Tavro, c)
            ->Unit(benchmark::kNanosecond);
        benchmark::RegisterBenchmark(muparser_name(c).c_str(), BM_Muparser, c)
            ->Unit(benchmark::kNanosecond);
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    print_ratios(reporter);
    benchmark::Shutdown();
    return 0;
}
