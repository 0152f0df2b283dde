// How fast a compiled expression runs: the postfix programs of formula::parse_expression
// run in the evaluator's fast form (formula::run_fast_program) and in its checked loop
// (formula::evaluate_expression), against muparser's bytecode and against the same
// expression written as plain C++, on the same expressions with the same values. Each side
// compiles once; the timed loop only evaluates, with the input a changed at every evaluation
// so that nothing is computed once for all. Each iteration of a timed loop is one batch of
// A_VALUES evaluations written out one after another, a taking its values in turn from a
// table, so that the loop's own work (its counter, making the next value of a) is nearly
// nothing and the same for all sides: the times measure the evaluators, and plain C++ is
// a fair floor. Before timing, every side is checked to give the same values. The table of
// the benchmark library gives the time of a batch; after it the time per evaluation of
// each side and the ratios are printed per expression, with the ratio to muparser that the
// fast form must reach.
// On a busy machine the ratios are steadier with
//   --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
//   --benchmark_report_aggregates_only=true
// (the medians are then compared).
#include "formula/evaluator.hpp"
#include "formula/fast_evaluator.hpp"
#include "formula/parser.hpp"
#include "formula/tables.hpp"
#include "text/heap_text.hpp"

#include "median_reporter.hpp"

#include <array>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <muParser.h>
#include <numbers>
#include <string>
#include <unistd.h>
#include <utility>

namespace {

// The values of the variables, the same on all sides.
struct Inputs {
    double a = 0.3, b = 1.3, c = 2.1, u = 0.9, alpha = 0.6;
};

// The values a takes in turn (all give real values); one batch of evaluations runs over
// all of them.
constexpr int A_VALUES = 16;
constexpr std::array<double, A_VALUES> A_TABLE = [] {
    std::array<double, A_VALUES> a{};
    for (size_t k = 0; k < a.size(); ++k) a[k] = 0.3 + 0.005 * static_cast<double>(k);
    return a;
}();

// Calls evaluate(a) for every value of A_TABLE, written out one call after another.
template <class F> inline void for_each_a(F&& evaluate) {
    [&]<size_t... K>(std::index_sequence<K...>) {
        (evaluate(A_TABLE[K]), ...);
    }
    (std::make_index_sequence<A_VALUES>());
}

// Division as the evaluator does it: a zero dividend gives 0.
inline double q(double a, double b) {
    return a == 0.0 ? 0.0 : a / b;
}
constexpr double PI = std::numbers::pi;

struct Case {
    const char* id;
    const char* ours; // internal form: "#a" is alpha, "#p" is pi
    const char* muparser;
    double (*plain)(const Inputs&); // the same operations in the same order
    double target;                  // the most ours / muparser may be
    bool arithmetic;                // also within 2x of plain C++
};

// clang-format off
constexpr Case CASES[] = {
    {"div3", "a/b/c", "a/b/c",
     [](const Inputs& i) { return q(q(i.a, i.b), i.c); }, 0.16, true},
    {"hypot", "sqrt(a*a+b*b)", "sqrt(a*a+b*b)",
     [](const Inputs& i) { return std::sqrt(i.a * i.a + i.b * i.b); }, 0.23, true},
    {"quotient", "a/((a+b)(a-b))/b", "a/((a+b)*(a-b))/b",
     [](const Inputs& i) { return q(q(i.a, (i.a + i.b) * (i.a - i.b)), i.b); }, 0.18, true},
    {"trig", "sin 2a+cos(#p/b)", "sin(2*a)+cos(pi/b)",
     [](const Inputs& i) { return std::sin(2 * i.a) + std::cos(q(PI, i.b)); }, 0.73, false},
    {"sqrt_trig", "sqrt(1-sin 2a+cos(#p/b)/3)", "sqrt(1-sin(2*a)+cos(pi/b)/3)",
     [](const Inputs& i) {
         return std::sqrt(1 - std::sin(2 * i.a) + q(std::cos(q(PI, i.b)), 3));
     }, 0.71, false},
    {"answer", "u/(2b sin #a)", "u/(2*b*sin(alpha))", // a reference answer of the tutor
     [](const Inputs& i) { return q(i.u, 2 * i.b * std::sin(i.alpha)); }, 0.65, false},
    {"arith", "a+b*c-a/b+c*a-b/c+a*b", "a+b*c-a/b+c*a-b/c+a*b",
     [](const Inputs& i) {
         return i.a + i.b * i.c - q(i.a, i.b) + i.c * i.a - q(i.b, i.c) + i.a * i.b;
     }, 0.28, true},
    {"nested", "sin(cos(sin a))sqrt(a*a+1)", "sin(cos(sin(a)))*sqrt(a*a+1)",
     [](const Inputs& i) { return std::sin(std::cos(std::sin(i.a))) * std::sqrt(i.a * i.a + 1); },
     0.65, false},
};
// clang-format on

// One expression compiled by our parser, with its own tables.
struct Compiled {
    formula::VariableTable variables;
    formula::ValueTable values{};
    formula::CompiledCode code;
    int length = 0;
    int first_free = 0;
    int result = 0; // the parser's result code
    formula::FastProgram fast;
};
constexpr size_t SLOT_A = 0;

void compile(const char* text, Compiled& c) {
    using formula::VARIABLE_DEFINED;
    const Inputs in;
    c.variables = {{VARIABLE_DEFINED, "a"}, {VARIABLE_DEFINED, "b"},  {VARIABLE_DEFINED, "c"},
                   {VARIABLE_DEFINED, "u"}, {VARIABLE_DEFINED, "#a"}, {VARIABLE_DEFINED, "#p"}};
    const double values[] = {in.a, in.b, in.c, in.u, in.alpha, PI};
    for (size_t i = 0; i < std::size(values); ++i) c.values[i] = values[i];
    c.first_free = static_cast<int>(c.variables.size());
    text::HeapText error_name;
    c.result = formula::parse_expression(
        {0, 0, 0, 0}, text, nullptr, c.variables.data(), static_cast<int>(c.variables.size()) - 1,
        error_name, c.values.data(), c.first_free, formula::VALUE_SLOTS, c.code, c.length);
    if (c.result == formula::PARSE_OK)
        formula::prepare_fast_program(c.fast, c.code.get(), c.length, c.first_free,
                                      formula::VALUE_SLOTS);
}

// Binds the variables to in, gives pi its full value and sets the expression; the first
// evaluation compiles the bytecode. Throws mu::Parser::exception_type.
void muparser_setup(mu::Parser& p, Inputs& in, const Case& c) {
    p.DefineVar("a", &in.a);
    p.DefineVar("b", &in.b);
    p.DefineVar("c", &in.c);
    p.DefineVar("u", &in.u);
    p.DefineVar("alpha", &in.alpha);
    p.DefineConst("pi", PI);
    p.SetExpr(c.muparser);
    p.Eval();
}

// Empty when the fast form, the checked loop, muparser and plain C++ agree at every value
// of a (the first two bit for bit, value tables included; the others to 1e-13), otherwise
// what differs.
std::string check_agreement(const Case& c) {
    Compiled fast, checked;
    compile(c.ours, fast);
    compile(c.ours, checked);
    if (fast.result != formula::PARSE_OK) return "parse result " + std::to_string(fast.result);
    if (fast.fast.steps.empty()) return "the program keeps the checked loop";
    Inputs in;
    mu::Parser p;
    try {
        muparser_setup(p, in, c);
    } catch (const mu::Parser::exception_type& e) {
        return "muparser: " + e.GetMsg();
    }
    int16_t stack[formula::VALUE_SLOTS];
    for (size_t k = 0; k < A_VALUES; ++k) {
        in.a = fast.values[SLOT_A] = checked.values[SLOT_A] = A_TABLE[k];
        const int slot = formula::run_fast_program(fast.fast, fast.values.data());
        const int checked_slot = formula::evaluate_expression(
            stack, checked.code.get(), checked.length, checked.values.data(), checked.first_free,
            formula::VALUE_SLOTS);
        if (slot < 0 || slot != checked_slot) return "result slots differ";
        if (std::memcmp(fast.values.data(), checked.values.data(), sizeof fast.values) != 0)
            return "the value tables differ";
        const double ours = fast.values[static_cast<size_t>(slot)];
        const double plain = c.plain(in), theirs = p.Eval();
        const auto close = [ours](double v) {
            return std::fabs(ours - v) <= 1e-13 * std::fmax(1.0, std::fabs(v)) ||
                   (std::isnan(ours) && std::isnan(v));
        };
        if (!close(plain)) return "plain C++ gives another value";
        if (!close(theirs)) return "muparser gives another value";
    }
    return {};
}

void BM_Fast(benchmark::State& state, const Case& c) {
    if (const std::string why = check_agreement(c); !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    Compiled compiled;
    compile(c.ours, compiled);
    double* const values = compiled.values.data();
    for (auto _ : state) {
        for_each_a([&](double a) {
            values[SLOT_A] = a;
            const int s = formula::run_fast_program(compiled.fast, values);
            benchmark::DoNotOptimize(values[s]);
        });
    }
    state.SetItemsProcessed(state.iterations() * A_VALUES);
}

void BM_Checked(benchmark::State& state, const Case& c) {
    Compiled compiled;
    compile(c.ours, compiled);
    if (compiled.result != formula::PARSE_OK) {
        state.SkipWithError(("parse result " + std::to_string(compiled.result)).c_str());
        return;
    }
    int16_t stack[formula::VALUE_SLOTS];
    double* const values = compiled.values.data();
    for (auto _ : state) {
        for_each_a([&](double a) {
            values[SLOT_A] = a;
            const int s =
                formula::evaluate_expression(stack, compiled.code.get(), compiled.length, values,
                                             compiled.first_free, formula::VALUE_SLOTS);
            benchmark::DoNotOptimize(values[s]);
        });
    }
    state.SetItemsProcessed(state.iterations() * A_VALUES);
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
    for (auto _ : state) {
        for_each_a([&](double a) {
            in.a = a;
            benchmark::DoNotOptimize(p.Eval());
        });
    }
    state.SetItemsProcessed(state.iterations() * A_VALUES);
}

// The expression compiled into the loop; the inputs are read from memory every time.
template <size_t I> void BM_Plain(benchmark::State& state) {
    constexpr auto plain = CASES[I].plain;
    Inputs in;
    for (auto _ : state) {
        for_each_a([&](double a) {
            in.a = a;
            benchmark::DoNotOptimize(in);
            benchmark::DoNotOptimize(plain(in));
        });
    }
    state.SetItemsProcessed(state.iterations() * A_VALUES);
}

template <size_t... I> void register_plain(std::index_sequence<I...>) {
    (benchmark::RegisterBenchmark((std::string("plain/") + CASES[I].id).c_str(), BM_Plain<I>)
         ->Unit(benchmark::kNanosecond),
     ...);
}

std::string name(const char* side, const Case& c) {
    return std::string(side) + "/" + c.id;
}

// The ratios after the table are read from the kept times.
class RatioReporter : public MedianReporter {
  public:
    // The time of one evaluation (a batch is A_VALUES of them).
    double time(const std::string& benchmark) const { return kept(benchmark) / A_VALUES; }
};

void print_ratios(const RatioReporter& r) {
    std::printf("\n%-28s %8s %8s %9s %7s %7s %8s %7s\n", "expression (ours)", "fast ns", "loop ns",
                "muparser", "ratio", "target", "plain ns", "/plain");
    for (const Case& c : CASES) {
        const double fast = r.time(name("tavro", c)), loop = r.time(name("checked", c));
        const double mu = r.time(name("muparser", c)), plain = r.time(name("plain", c));
        const double ratio = fast / mu, to_plain = fast / plain;
        const bool missed = !(ratio <= c.target) || (c.arithmetic && !(to_plain <= 2.0));
        std::printf("%-28s %8.2f %8.2f %9.2f %7.2f %7.2f %8.2f %7.2f%s\n", c.ours, fast, loop, mu,
                    ratio, c.target, plain, to_plain, missed ? "  missed" : "");
    }
}

} // namespace

int main(int argc, char** argv) {
    for (const Case& c : CASES) {
        benchmark::RegisterBenchmark(name("tavro", c).c_str(), BM_Fast, c)
            ->Unit(benchmark::kNanosecond);
        benchmark::RegisterBenchmark(name("checked", c).c_str(), BM_Checked, c)
            ->Unit(benchmark::kNanosecond);
        benchmark::RegisterBenchmark(name("muparser", c).c_str(), BM_Muparser, c)
            ->Unit(benchmark::kNanosecond);
    }
    register_plain(std::make_index_sequence<std::size(CASES)>());
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    print_ratios(reporter);
    benchmark::Shutdown();
    return 0;
}
