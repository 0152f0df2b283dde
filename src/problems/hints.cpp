#include "problems/hints.hpp"

#include "formula/fast_evaluator.hpp"
#include "machine/runtime.hpp"
#include "text/catalogue.hpp"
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

// The lines of the findings; the three that name a quantity name it between their halves.
constexpr const char* SIGN_LINE = "Обратите внимание на знак ответа^2."_cp;
constexpr const char* FACTOR_LINE = "Ответ отличается от верного постоянным множителем^2."_cp;
constexpr const char* TERM_LINE = "Ответ отличается от верного постоянным слагаемым^2."_cp;
constexpr const char* NOT_COMPUTABLE_LINE =
    "Ответ не вычисляется^2: деление на нуль, корень или логарифм отрицательного^2."_cp;
constexpr const char* MISSING_BEFORE = "Ответ должен зависеть от^5"_cp;
constexpr const char* EXTRA_BEFORE = "Ответ не должен зависеть от^5"_cp;
constexpr const char* ANGLE_BEFORE = "Проверьте, от какой линии отсчитан угол^5"_cp;
constexpr const char* NAME_AFTER = "^2."_cp;

// The names of the given quantities that are angles.
constexpr std::array<const char*, 3> ANGLE_NAMES = {"#a", "#b", "#g"};

constexpr int HINT_POINTS = 12;
constexpr int NOT_COMPUTABLE_POINTS = 200;
constexpr unsigned HINT_SEED = 20261225u;
// A finding's own relation must hold within this share of the pass tolerance at every
// point, and what makes the answer wrong must stand out by this many tolerances, so that
// no finding rests on a difference the check itself could hardly see.
constexpr double FIT_SHARE = 0.01;
constexpr double MARGIN = 5;
// Draws of a new value of one quantity for a point.
constexpr int MOVE_DRAWS = 4;

using Given = std::array<double, MAX_RANDOM_QUANTITIES>;
using Typed = std::array<double, MAX_SET_SLOTS>;

// The classifier's own sequence of the program's generator, so that the run's sequence
// (and with it every later draw) stays as it would be without hints.
struct PointSource {
    unsigned state = HINT_SEED;
    int next() { return platform::random_step(state); }
};

// One point: the drawn quantities, the values of the quantities the student can type,
// and the two values there.
struct Point {
    Given given{};
    Typed typed{};
    double answer = 0, reference = 0;
};

// The pass tolerance at a reference value.
double unit(double reference) {
    return ANSWER_TOLERANCE * std::fmax(1.0, std::fabs(reference));
}
// a equals b far within the tolerance of reference.
bool fits(double a, double b, double reference) {
    return std::isfinite(a) && std::isfinite(b) && std::fabs(a - b) <= FIT_SHARE * unit(reference);
}
// a and b differ by many tolerances of reference.
bool stands_out(double a, double b, double reference) {
    return std::isfinite(a) && std::isfinite(b) && std::fabs(a - b) >= MARGIN * unit(reference);
}

// A slot whose name the student may type at question q and that holds a value.
bool typed_now(const QuestionSet& set, int slot, int q) {
    const size_t k = static_cast<size_t>(slot);
    return slot > S_DEGREE && slot < set.variable_count && set.names[k] != nullptr &&
           q + 1 >= set.hidden_until[k] && ((set.unset_slots >> slot) & 1u) == 0;
}

bool is_angle(const char* name) {
    return std::any_of(ANGLE_NAMES.begin(), ANGLE_NAMES.end(),
                       [&](const char* a) { return std::strcmp(a, name) == 0; });
}

// The answer and the reference over the shared value table.
struct Probe {
    const QuestionSet& set;
    int q;
    int reference_slot;
    formula::FastProgram program;
    PointSource source;

    formula::ValueTable& values() const { return question_values(); }
    double draw(int i) {
        const RandomQuantity& r = set.random[static_cast<size_t>(i)];
        return random_k(source.next()) / r.divisor + r.offset;
    }
    // The drawn quantities in their slots and everything derived from them; the point
    // as it stands then (the derivation may reorder what was drawn: the larger spool
    // radius is always R).
    void place(const Given& given, Point& p) {
        for (int i = 0; i < set.random_count; ++i)
            values()[static_cast<size_t>(set.random[static_cast<size_t>(i)].slot)] =
                given[static_cast<size_t>(i)];
        if (set.derive) set.derive(values());
        for (int i = 0; i < set.random_count; ++i)
            p.given[static_cast<size_t>(i)] =
                values()[static_cast<size_t>(set.random[static_cast<size_t>(i)].slot)];
        for (int s = 0; s < MAX_SET_SLOTS; ++s)
            p.typed[static_cast<size_t>(s)] =
                typed_now(set, s, q) ? values()[static_cast<size_t>(s)] : 0.0;
        p.reference = values()[static_cast<size_t>(reference_slot)];
        p.answer = answer();
    }
    double answer() {
        return answer_value(formula::run_fast_program(program, values().data()), values());
    }
    // Whether the answer reads slot s at point p: its value with s alone changed in the
    // table, nothing derived again.
    bool reads(const Point& p, int s) {
        place(p.given, scratch);
        double& v = values()[static_cast<size_t>(s)];
        const double was = v;
        v = was * 1.37 + 0.61;
        const double changed = answer();
        v = was;
        return !(changed == p.answer) && (std::isfinite(changed) || std::isfinite(p.answer));
    }
    Point scratch;
};

// Draws a point where the reference can be computed (false when none is found).
bool draw_point(Probe& probe, Point& p) {
    for (int draw = 0; draw < REFERENCE_DRAWS; ++draw) {
        Given given{};
        for (int i = 0; i < probe.set.random_count; ++i)
            given[static_cast<size_t>(i)] = probe.draw(i);
        probe.place(given, p);
        if (std::isfinite(p.reference)) return true;
    }
    return false;
}

template <typename Pred> bool at_every_point(const std::vector<Point>& points, Pred pred) {
    return std::all_of(points.begin(), points.end(), pred);
}
template <typename Pred> bool at_some_point(const std::vector<Point>& points, Pred pred) {
    return std::any_of(points.begin(), points.end(), pred);
}

// Two values of a typed quantity that are the same.
bool same(double x, double y) {
    return std::fabs(x - y) <= 1e-12 * std::fmax(1.0, std::fabs(x));
}

// The typed quantities as the student can tell them apart: two names whose values are the
// same at every point (V_B and u) are one quantity, under the name of its first slot.
using Groups = std::array<int, MAX_SET_SLOTS>;
Groups typed_groups(const QuestionSet& set, int q, const std::vector<Point>& points) {
    Groups g{};
    for (int s = 0; s < MAX_SET_SLOTS; ++s) {
        g[static_cast<size_t>(s)] = -1;
        if (!typed_now(set, s, q)) continue;
        g[static_cast<size_t>(s)] = s;
        for (int t = 0; t < s; ++t)
            if (g[static_cast<size_t>(t)] == t &&
                std::all_of(points.begin(), points.end(), [&](const Point& p) {
                    return same(p.typed[static_cast<size_t>(t)], p.typed[static_cast<size_t>(s)]);
                })) {
                g[static_cast<size_t>(s)] = t;
                break;
            }
    }
    return g;
}

// The typed quantities (by group) that differ between two points.
std::vector<int> typed_changes(const Groups& groups, const Point& a, const Point& b) {
    std::vector<int> changed;
    for (int s = 0; s < MAX_SET_SLOTS; ++s) {
        const int g = groups[static_cast<size_t>(s)];
        if (g < 0 || same(a.typed[static_cast<size_t>(s)], b.typed[static_cast<size_t>(s)]))
            continue;
        if (std::find(changed.begin(), changed.end(), g) == changed.end()) changed.push_back(g);
    }
    return changed;
}

// A new draw of one drawn quantity at a point: the point before and after it, and the
// typed quantities (by group) it changed.
struct Move {
    const Point* from;
    Point to;
    std::vector<int> changed;
};

// New draws of each drawn quantity at every point that change some typed quantity.
std::vector<Move> draw_moves(Probe& probe, const Groups& groups, const std::vector<Point>& points) {
    std::vector<Move> moves;
    for (const Point& p : points)
        for (int i = 0; i < probe.set.random_count; ++i)
            for (int draw = 0; draw < MOVE_DRAWS; ++draw) {
                Given given = p.given;
                given[static_cast<size_t>(i)] = probe.draw(i);
                Move m{&p, {}, {}};
                probe.place(given, m.to);
                if (!std::isfinite(m.to.reference)) continue;
                m.changed = typed_changes(groups, p, m.to);
                if (m.changed.empty()) continue;
                moves.push_back(std::move(m));
                break;
            }
    return moves;
}

// How the reference and the answer follow quantity g over the moves that change it alone:
// with every other typed quantity held (strict), or with the others that change not in
// the answer (so the answer's change is g's).
struct Dependence {
    int moves = 0;
    bool reference_changes = false, answer_changes = false;
    bool reference_holds = true, answer_holds = true;
};

Dependence dependence_on(const std::vector<Move>& moves, int g, bool strict,
                         const std::array<bool, MAX_SET_SLOTS>& read_group) {
    Dependence d;
    for (const Move& m : moves) {
        if (std::find(m.changed.begin(), m.changed.end(), g) == m.changed.end()) continue;
        const bool alone = strict ? m.changed.size() == 1
                                  : std::all_of(m.changed.begin(), m.changed.end(), [&](int c) {
                                        return c == g || !read_group[static_cast<size_t>(c)];
                                    });
        if (!alone) continue;
        ++d.moves;
        const double r0 = m.from->reference, r1 = m.to.reference;
        const double a0 = m.from->answer, a1 = m.to.answer;
        const double scale = std::fmax(std::fabs(r0), std::fabs(r1));
        d.reference_changes = d.reference_changes || stands_out(r1, r0, scale);
        d.answer_changes = d.answer_changes || stands_out(a1, a0, scale);
        d.reference_holds = d.reference_holds && fits(r1, r0, scale);
        d.answer_holds = d.answer_holds && fits(a1, a0, scale);
    }
    return d;
}

// The answer is the reference with drawn angle i replaced by pi/2 - theta, the other
// typed quantities that the answer contains held.
bool complements_angle(Probe& probe, const Groups& groups,
                       const std::array<bool, MAX_SET_SLOTS>& read_group,
                       const std::vector<Point>& points, int i) {
    const int angle = groups[static_cast<size_t>(probe.set.random[static_cast<size_t>(i)].slot)];
    for (const Point& p : points) {
        Given given = p.given;
        given[static_cast<size_t>(i)] = std::numbers::pi / 2 - given[static_cast<size_t>(i)];
        Point turned;
        probe.place(given, turned);
        for (int c : typed_changes(groups, p, turned))
            if (c != angle && read_group[static_cast<size_t>(c)]) return false;
        if (!fits(p.answer, turned.reference, turned.reference)) return false;
    }
    return at_some_point(
        points, [](const Point& p) { return stands_out(p.answer, p.reference, p.reference); });
}

} // namespace

Hint classify_answer(const QuestionSet& set, int q, const CompiledAnswer& answer) {
    Probe probe{set, q, set.questions[static_cast<size_t>(q)].reference_slot, {}, {}, {}};
    formula::prepare_fast_program(probe.program, answer.code.get(), answer.length,
                                  answer.first_free_slot, formula::VALUE_SLOTS);
    std::vector<Point> points;
    for (int n = 0; n < HINT_POINTS; ++n) {
        Point p;
        if (draw_point(probe, p)) points.push_back(p);
    }
    if (points.empty()) return {};
    const auto computable = [](const Point& p) { return std::isfinite(p.answer); };
    if (!at_some_point(points, computable)) {
        // Said only of an answer that many more points confirm.
        for (int n = 0; n < NOT_COMPUTABLE_POINTS; ++n) {
            Point p;
            if (draw_point(probe, p) && computable(p)) return {};
        }
        return {Finding::NotComputable};
    }
    // An answer that cannot be computed at some of the points: nothing sure to say.
    if (!at_every_point(points, computable)) return {};
    if (at_every_point(points, [](const Point& p) { return trial_passes(p.answer, p.reference); }))
        return {}; // right at these points: nothing to say
    const auto wrong_by_margin = [&] {
        return at_some_point(
            points, [](const Point& p) { return stands_out(p.answer, p.reference, p.reference); });
    };

    // The sign: -(reference) everywhere, and the reference far from 0 everywhere, so that
    // the turned sign is what makes the answer wrong.
    if (at_every_point(points, [](const Point& p) {
            return fits(p.answer, -p.reference, p.reference) &&
                   stands_out(p.reference, -p.reference, p.reference);
        }))
        return {Finding::Sign};

    // The factor and the term from one point, tried at all of them.
    const Point& widest = *std::max_element(points.begin(), points.end(), [](auto& a, auto& b) {
        return std::fabs(a.reference) < std::fabs(b.reference);
    });
    const double k = widest.answer / widest.reference;
    if (std::isfinite(k) && std::fabs(k) >= MARGIN * ANSWER_TOLERANCE &&
        std::fabs(k - 1) >= MARGIN * ANSWER_TOLERANCE && wrong_by_margin() &&
        at_every_point(
            points, [k](const Point& p) { return fits(p.answer, k * p.reference, p.reference); }))
        return {Finding::Factor};
    const double c = points[0].answer - points[0].reference;
    if (std::isfinite(c) && wrong_by_margin() && at_every_point(points, [c](const Point& p) {
            return fits(p.answer, p.reference + c, p.reference);
        }))
        return {Finding::Term};

    // Dependence on the typed quantities, each changed alone with the others held.
    const Groups groups = typed_groups(set, q, points);
    std::array<bool, MAX_SET_SLOTS> read{}, read_group{};
    for (int s = 0; s < MAX_SET_SLOTS; ++s) {
        if (groups[static_cast<size_t>(s)] < 0) continue;
        read[static_cast<size_t>(s)] =
            at_some_point(points, [&](const Point& p) { return probe.reads(p, s); });
        if (read[static_cast<size_t>(s)])
            read_group[static_cast<size_t>(groups[static_cast<size_t>(s)])] = true;
    }
    const std::vector<Move> moves = draw_moves(probe, groups, points);
    for (int g = 0; g < MAX_SET_SLOTS; ++g) {
        if (groups[static_cast<size_t>(g)] != g) continue;
        // Only the change of g itself may move the reference; and a quantity that the
        // answer contains, under any of its names, is never said to be missing.
        const Dependence d = dependence_on(moves, g, true, read_group);
        if (d.moves > 0 && d.reference_changes && d.answer_holds &&
            !read_group[static_cast<size_t>(g)])
            return {Finding::MissingQuantity, g};
    }
    for (int g = 0; g < MAX_SET_SLOTS; ++g) {
        if (groups[static_cast<size_t>(g)] != g || !read_group[static_cast<size_t>(g)]) continue;
        const Dependence d = dependence_on(moves, g, false, read_group);
        if (d.moves == 0 || !d.answer_changes || !d.reference_holds) continue;
        // Named as the answer names it.
        for (int s = 0; s < MAX_SET_SLOTS; ++s)
            if (groups[static_cast<size_t>(s)] == g && read[static_cast<size_t>(s)])
                return {Finding::ExtraQuantity, s};
    }

    for (int i = 0; i < set.random_count; ++i) {
        const int slot = set.random[static_cast<size_t>(i)].slot;
        if (typed_now(set, slot, q) && is_angle(set.names[static_cast<size_t>(slot)]) &&
            complements_angle(probe, groups, read_group, points, i))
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
        return text::tr(SIGN_LINE);
    case Finding::Factor:
        return text::tr(FACTOR_LINE);
    case Finding::Term:
        return text::tr(TERM_LINE);
    case Finding::MissingQuantity:
        return named(text::tr(MISSING_BEFORE));
    case Finding::ExtraQuantity:
        return named(text::tr(EXTRA_BEFORE));
    case Finding::ComplementAngle:
        return named(text::tr(ANGLE_BEFORE));
    case Finding::NotComputable:
        return text::tr(NOT_COMPUTABLE_LINE);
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
