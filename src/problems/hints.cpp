#include "problems/hints.hpp"

#include "formula/fast_evaluator.hpp"
#include "platform/runtime.hpp"
#include "text/strings.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace problems {

using namespace text::literals;

bool hints_enabled = false;

namespace {

std::string last_hint_text;

// The lines of the findings; the last three name the quantity between their two halves.
constexpr const char* SIGN_LINE = "Обратите внимание на знак ответа^2."_cp;
constexpr const char* FACTOR_LINE = "Ответ отличается от верного постоянным множителем^2."_cp;
constexpr const char* TERM_LINE = "Ответ отличается от верного постоянным слагаемым^2."_cp;
constexpr const char* MISSING_BEFORE = "Ответ должен зависеть от^5"_cp;
constexpr const char* EXTRA_BEFORE = "Ответ не должен зависеть от^5"_cp;
constexpr const char* ANGLE_BEFORE = "Проверьте, от какой линии отсчитан угол^5"_cp;
constexpr const char* NAME_AFTER = "^2."_cp;

// The names of the given quantities that are angles.
constexpr std::array<const char*, 3> ANGLE_NAMES = {"#a", "#b", "#g"};

constexpr int HINT_POINTS = 10;
constexpr unsigned HINT_SEED = 20261225u;

// The classifier's own sequence of the program's generator, so that the run's sequence
// (and with it every later draw) stays as it would be without hints.
struct PointSource {
    unsigned state = HINT_SEED;
    int next() { return platform::random_step(state); }
};

// One point: the given quantities as drawn, and the two values there.
struct Point {
    std::array<double, MAX_RANDOM_QUANTITIES> given{};
    double answer = 0, reference = 0;
};

// The answer and the reference over the shared value table.
struct Probe {
    const QuestionSet& set;
    int reference_slot;
    formula::FastProgram program;
    PointSource source;

    formula::ValueTable& values() const { return question_values(); }
    double draw(int i) {
        const RandomQuantity& r = set.random[static_cast<size_t>(i)];
        return random_k(source.next()) / r.divisor + r.offset;
    }
    // The given quantities of a point in their slots and everything derived from them.
    void place(const std::array<double, MAX_RANDOM_QUANTITIES>& given) const {
        for (int i = 0; i < set.random_count; ++i)
            values()[static_cast<size_t>(set.random[static_cast<size_t>(i)].slot)] =
                given[static_cast<size_t>(i)];
        if (set.derive) set.derive(values());
    }
    // The given quantities as they stand after the derivation, which may reorder them
    // (the larger spool radius is always R).
    std::array<double, MAX_RANDOM_QUANTITIES> placed() const {
        std::array<double, MAX_RANDOM_QUANTITIES> given{};
        for (int i = 0; i < set.random_count; ++i)
            given[static_cast<size_t>(i)] =
                values()[static_cast<size_t>(set.random[static_cast<size_t>(i)].slot)];
        return given;
    }
    double reference() const { return values()[static_cast<size_t>(reference_slot)]; }
    double answer() {
        return answer_value(formula::run_fast_program(program, values().data()), values());
    }
};

// Draws a point where the reference can be computed (false when none is found).
bool draw_point(Probe& probe, Point& p) {
    for (int draw = 0; draw < REFERENCE_DRAWS; ++draw) {
        for (int i = 0; i < probe.set.random_count; ++i)
            p.given[static_cast<size_t>(i)] = probe.draw(i);
        probe.place(p.given);
        p.given = probe.placed();
        p.reference = probe.reference();
        if (!std::isfinite(p.reference)) continue;
        p.answer = probe.answer();
        return true;
    }
    return false;
}

template <typename Pred> bool at_every_point(const std::vector<Point>& points, Pred pred) {
    return std::all_of(points.begin(), points.end(), pred);
}

// Two values that differ: both numbers, and not the same within the tolerance.
bool differ(double a, double b) {
    return std::isfinite(a) && std::isfinite(b) && !trial_passes(a, b);
}

// A given quantity whose name the student may type at question q.
bool named_now(const QuestionSet& set, int slot, int q) {
    const size_t k = static_cast<size_t>(slot);
    return set.names[k] != nullptr && q + 1 >= set.hidden_until[k] &&
           ((set.unset_slots >> slot) & 1u) == 0;
}

bool is_angle(const char* name) {
    return std::any_of(ANGLE_NAMES.begin(), ANGLE_NAMES.end(),
                       [&](const char* a) { return std::strcmp(a, name) == 0; });
}

// Whether the reference and the answer change when given quantity i alone is drawn afresh
// at the points.
struct Change {
    bool reference = false, answer = false;
};
Change change_with(Probe& probe, const std::vector<Point>& points, int i) {
    Change c;
    for (const Point& p : points) {
        // Only a new value that the derivation keeps as drawn changes quantity i alone.
        bool alone = false;
        for (int draw = 0; draw < REFERENCE_DRAWS && !alone; ++draw) {
            std::array<double, MAX_RANDOM_QUANTITIES> given = p.given;
            given[static_cast<size_t>(i)] = probe.draw(i);
            probe.place(given);
            alone = probe.placed() == given;
        }
        if (!alone) continue;
        const double reference = probe.reference();
        if (!std::isfinite(reference)) continue;
        c.reference = c.reference || differ(reference, p.reference);
        c.answer = c.answer || differ(probe.answer(), p.answer);
    }
    return c;
}

// Whether the answer is the reference with given angle i replaced by pi/2 - theta.
bool complements_angle(Probe& probe, const std::vector<Point>& points, int i) {
    for (const Point& p : points) {
        std::array<double, MAX_RANDOM_QUANTITIES> given = p.given;
        given[static_cast<size_t>(i)] = std::numbers::pi / 2 - given[static_cast<size_t>(i)];
        probe.place(given);
        if (!trial_passes(p.answer, probe.reference())) return false;
    }
    return true;
}

} // namespace

Hint classify_answer(const QuestionSet& set, int q, const CompiledAnswer& answer) {
    Probe probe{set, set.questions[static_cast<size_t>(q)].reference_slot, {}, {}};
    formula::prepare_fast_program(probe.program, answer.code.get(), answer.length,
                                  answer.first_free_slot, formula::VALUE_SLOTS);
    std::vector<Point> points;
    for (int n = 0; n < HINT_POINTS; ++n) {
        Point p;
        if (draw_point(probe, p)) points.push_back(p);
    }
    if (points.empty()) return {};
    if (at_every_point(points, [](const Point& p) { return trial_passes(p.answer, p.reference); }))
        return {}; // right at these points: nothing to say

    if (at_every_point(points, [](const Point& p) { return trial_passes(p.answer, -p.reference); }))
        return {Finding::Sign};

    // The factor and the term from one point, tried at all of them.
    const Point& widest = *std::max_element(points.begin(), points.end(), [](auto& a, auto& b) {
        return std::fabs(a.reference) < std::fabs(b.reference);
    });
    const double k = widest.answer / widest.reference;
    const bool zero_answer =
        at_every_point(points, [](const Point& p) { return trial_passes(p.answer, 0.0); });
    if (std::isfinite(k) && !zero_answer && at_every_point(points, [k](const Point& p) {
            return trial_passes(p.answer, k * p.reference);
        }))
        return {Finding::Factor};
    const double c = points[0].answer - points[0].reference;
    if (std::isfinite(c) && at_every_point(points, [c](const Point& p) {
            return trial_passes(p.answer, p.reference + c);
        }))
        return {Finding::Term};

    // Dependence on the given quantities the student can name, in slot order.
    std::array<Change, MAX_RANDOM_QUANTITIES> changes{};
    for (int i = 0; i < set.random_count; ++i)
        if (named_now(set, set.random[static_cast<size_t>(i)].slot, q))
            changes[static_cast<size_t>(i)] = change_with(probe, points, i);
    for (int i = 0; i < set.random_count; ++i) {
        const Change& ch = changes[static_cast<size_t>(i)];
        if (ch.reference && !ch.answer)
            return {Finding::MissingQuantity, set.random[static_cast<size_t>(i)].slot};
    }
    for (int i = 0; i < set.random_count; ++i) {
        const Change& ch = changes[static_cast<size_t>(i)];
        if (ch.answer && !ch.reference)
            return {Finding::ExtraQuantity, set.random[static_cast<size_t>(i)].slot};
    }

    for (int i = 0; i < set.random_count; ++i) {
        const int slot = set.random[static_cast<size_t>(i)].slot;
        if (named_now(set, slot, q) && is_angle(set.names[static_cast<size_t>(slot)]) &&
            complements_angle(probe, points, i))
            return {Finding::ComplementAngle, slot};
    }
    return {};
}

std::string hint_text(const QuestionSet& set, Hint hint) {
    auto named = [&](const char* before) {
        const char* name = hint.slot >= 0 ? set.names[static_cast<size_t>(hint.slot)] : nullptr;
        return std::string(before) + (name ? name : "") + NAME_AFTER;
    };
    switch (hint.finding) {
    case Finding::Sign:
        return SIGN_LINE;
    case Finding::Factor:
        return FACTOR_LINE;
    case Finding::Term:
        return TERM_LINE;
    case Finding::MissingQuantity:
        return named(MISSING_BEFORE);
    case Finding::ExtraQuantity:
        return named(EXTRA_BEFORE);
    case Finding::ComplementAngle:
        return named(ANGLE_BEFORE);
    case Finding::None:
        break;
    }
    return {};
}

void note_answer(const QuestionSet& set, int q, const CompiledAnswer& answer, bool right) {
    last_hint_text.clear();
    if (hints_enabled && !right) last_hint_text = hint_text(set, classify_answer(set, q, answer));
}

const char* last_hint() {
    return last_hint_text.c_str();
}

} // namespace problems
