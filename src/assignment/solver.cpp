#include "assignment/solver.hpp"

#include "formula/number_signs.hpp"
#include "text/catalogue.hpp"
#include "text/markup.hpp"
#include "text/strings.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace assignment {

using namespace text::literals;

const char* const COMPARISON_HEADER =
    "A    B    #a    #b    #w#<1#=\tL#<1#=\tL#<2#=\tR#<1#=\t r#<2#="_cp;
const char* const COMPARISON_ANSWERS = "Ответы^2:^42^b#w#<2#= =^120v#<D#= ="_cp;

namespace {

constexpr double PI = 3.141592653589793;
constexpr double PI_6 = 0.5235987755982988;
constexpr int BLANK = 8;                // the width of a blank: the least room between two texts
constexpr int DATA_LINE_LEFT = 8;       // the data line starts this far left of the header
constexpr int ANSWERS_FROM_LABELS = 96; // the answers start this far right of x2
constexpr int ANSWERS_BOX_PAST_HEADER = 30;
constexpr const char* NO_VALUE = "#-   #-"; // a dash in a column the group does not use

// The inputs of the formulas: angles in radians from the degrees as entered.
struct Inputs {
    int a, b;
    double alpha, beta, omega1, L1, L2, R1, r2;
    double ca, sa, cb, sb, q, rho;
};

struct FirstGroup {
    double u, omega2;
};

// Every formula is computed in the order it is written, so that degenerate data (a zero
// sine or cosine, R1 = r2) give the infinities and undefined values they lead to.
FirstGroup first_group(const Inputs& in) {
    const double alpha = in.alpha, beta = in.beta, omega1 = in.omega1, L1 = in.L1, L2 = in.L2;
    const double ca = in.ca, sa = in.sa, cb = in.cb, q = in.q;
    switch (in.a) {
    case 1:
    case 5: {
        const double u = q / sa;
        return {u, u * ca / L2};
    }
    case 2:
    case 4:
        return {q, 0};
    case 3:
    case 6:
        return {q * sa / ca, q / (L2 * ca)};
    case 7:
    case 12:
        return {q * std::cos(alpha + beta) / cb, q * sa / (L2 * cb)};
    case 8:
    case 9:
    case 10:
    case 11:
        return {q * std::cos(alpha - beta) / cb, q * sa / (L2 * cb)};
    case 13: {
        const double t = L1 / 2.6;
        const double omega2 = 3.6 * omega1 * t / (L2 * cb / ca - t);
        return {omega2 * L2 * std::sin(alpha + beta) / ca, omega2};
    }
    case 14:
        return {2 * omega1 * L1 * ca * in.sb / cb, 2 * omega1 * L1 * ca / (L2 * cb)};
    case 15: {
        const double t = L1 / 3.4;
        const double omega2 = 2.4 * omega1 * t / (L2 * cb / ca + t);
        return {omega2 * L2 * std::sin(alpha + beta) / ca, omega2};
    }
    case 16:
        return {2 * omega1 * L1 * sa, 0};
    case 17:
        return {(omega1 * L1 / 2.2) * std::sin(alpha + beta) / cb,
                (omega1 * L1 / 2.2) * ca / (L2 * cb)};
    default: { // 18
        const double omega2 = 3 * omega1 * sa * L1 / (2 * cb * L2);
        return {omega2 * L2 * std::cos(alpha - beta) / sa, omega2};
    }
    }
}

double second_group(const Inputs& in, double u) {
    const double ca = in.ca, sa = in.sa, cb = in.cb, sb = in.sb, beta = in.beta;
    switch (in.b) {
    case 1:
    case 2:
    case 3:
    case 4:
        return u / (2 * sb);
    case 5:
        return u / std::sqrt(2.0);
    case 6:
    case 7:
        return u * in.rho / (in.R1 + in.r2);
    case 8:
        return u * std::sqrt(2.0);
    case 9:
        return u * in.rho / (in.R1 - in.r2);
    case 10:
        return u / (4 * sb);
    case 11:
    case 12:
        return u / cb;
    case 13:
        return u * (sa / ca) * (cb / sb);
    case 15:
        return 1.5 * u * sb / std::cos(beta + PI_6);
    case 16:
        return 1.8 * u * std::sin(beta + PI_6) / cb;
    default: // 14, 17, 18
        return u * (ca / sa) * (sb / cb);
    }
}

// The groups that use the radii show them; the others show dashes in their columns.
bool uses_radii(int b) {
    return b == 6 || b == 7 || b == 9;
}

// A value as printf writes it with format, or its sign padded on the left to width
// characters (a markup code of the sign counts as the one character it shows).
std::string answer_text(double value, const char* format, int width) {
    char buffer[400];
    if (const char* sign = formula::non_finite_sign(value)) {
        int shown = 0;
        for (const char* p = sign; *p; ++p) shown += *p != '#';
        const int pad = width > shown ? width - shown : 0;
        std::snprintf(buffer, sizeof buffer, "%*s%s", pad, "", sign);
    } else {
        std::snprintf(buffer, sizeof buffer, format, value);
    }
    return buffer;
}

// A value of the data line as the formulas use it: a whole value as an integer; one with
// a fraction with the fewest decimals (one to three) that give it back, or as many as five
// characters hold.
std::string data_value(double value) {
    constexpr int COLUMN = 5;
    char buffer[64];
    if (value == std::trunc(value) && std::fabs(value) < 1e9) {
        std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(value));
        return buffer;
    }
    std::string best;
    for (int decimals = 1; decimals <= 3; ++decimals) {
        const int n = std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
        if (n > COLUMN && !best.empty()) break;
        best = buffer;
        if (std::fabs(std::strtod(buffer, nullptr) - value) <= 1e-9 * std::fabs(value)) break;
    }
    return best;
}

std::string fixed(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    return buffer;
}

// A text px pixels right of the pen: a spacing code, whose number a '#' ends where the text
// begins with a digit.
std::string after_space(int px, const std::string& text) {
    if (px <= 0) return text;
    const bool digit = !text.empty() && text[0] >= '0' && text[0] <= '9';
    return "^" + std::to_string(px) + (digit ? "#" : "") + text;
}

int width_of(const std::string& text) {
    return text::text_width(text.c_str());
}

// The headings of the data line's columns, in the order they stand in the header.
constexpr std::array<const char*, 9> HEADINGS = {
    "A", "B", "#a", "#b", "#w#<1#=", "L#<1#=", "L#<2#=", "R#<1#=", "r#<2#=",
};

// The middle of each heading, in pixels from the header's start.
std::array<int, 9> heading_centres() {
    const std::string header = COMPARISON_HEADER;
    std::array<int, 9> centres{};
    size_t at = 0;
    for (size_t i = 0; i < HEADINGS.size(); ++i) {
        at = header.find(HEADINGS[i], at);
        const size_t end = at + std::strlen(HEADINGS[i]);
        centres[i] = (width_of(header.substr(0, at)) + width_of(header.substr(0, end))) / 2;
        at = end;
    }
    return centres;
}

// The starts of values of the given widths, each as near as it can be to centred on its
// place, and never nearer to the one before than a blank: values that would come nearer
// are moved apart as one group, centred on their places as a whole. None starts left of 0.
std::vector<int> spread(const std::vector<int>& centres, const std::vector<int>& widths) {
    const size_t n = centres.size();
    // With each value's start less the widths and blanks before it, the starts only have
    // to grow from value to value: groups of values whose wishes fall are pooled.
    std::vector<int> before(n, 0);
    for (size_t i = 1; i < n; ++i) before[i] = before[i - 1] + widths[i - 1] + BLANK;
    struct Group {
        double sum;
        size_t count;
        double mean() const { return sum / static_cast<double>(count); }
    };
    std::vector<Group> groups;
    for (size_t i = 0; i < n; ++i) {
        groups.push_back({centres[i] - widths[i] / 2.0 - before[i], 1});
        while (groups.size() > 1 && groups[groups.size() - 2].mean() > groups.back().mean()) {
            groups[groups.size() - 2].sum += groups.back().sum;
            groups[groups.size() - 2].count += groups.back().count;
            groups.pop_back();
        }
    }
    std::vector<int> starts;
    for (const Group& g : groups)
        for (size_t k = 0; k < g.count; ++k) {
            const size_t i = starts.size();
            const int start = static_cast<int>(std::lround(g.mean())) + before[i];
            const int least = i == 0 ? 0 : starts[i - 1] + widths[i - 1] + BLANK;
            starts.push_back(std::max(start, least));
        }
    return starts;
}

// The values at their starts, in one line of text.
std::string line_of(const std::vector<std::string>& texts, const std::vector<int>& starts) {
    std::string line;
    int pen = 0;
    for (size_t i = 0; i < texts.size(); ++i) {
        line += after_space(starts[i] - pen, texts[i]);
        pen = starts[i] + width_of(texts[i]);
    }
    return line;
}

// The data line, printed 8 pixels left of the header: each value under its heading.
std::string data_line(const Inputs& in, double alpha, double beta) {
    std::vector<std::string> texts = {
        std::to_string(in.a),  std::to_string(in.b), data_value(alpha), data_value(beta),
        data_value(in.omega1), fixed(in.L1),         fixed(in.L2)};
    if (uses_radii(in.b)) {
        texts.push_back(fixed(in.R1));
        texts.push_back(fixed(in.r2));
    } else {
        texts.push_back(NO_VALUE);
        texts.push_back(NO_VALUE);
    }
    const std::array<int, 9> headings = heading_centres();
    std::vector<int> centres, widths;
    for (size_t i = 0; i < texts.size(); ++i) {
        centres.push_back(headings[i] + DATA_LINE_LEFT);
        widths.push_back(width_of(texts[i]));
    }
    return line_of(texts, spread(centres, widths));
}

// A value in fixed notation with three decimals, or, where that is wider than room
// pixels, with the fewest decimals of an exponent that fit.
std::string answer_fitting(double value, int room) {
    std::string text = answer_text(value, "%.3lf", 0);
    for (int decimals = 3; decimals >= 0 && width_of(text) > room; --decimals) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.*e", decimals, value);
        text = buffer;
    }
    return text;
}

// Where the answers' line meets the comparison screen's texts, in pixels from the line's
// start: the ends of the two "=" before the answers, the start of the second answer's label,
// and the inner edge of the answers' box less a blank.
struct AnswerPlaces {
    int first_equals, second_label, second_equals, right;
};
AnswerPlaces answer_places() {
    const std::string title = text::tr(COMPARISON_ANSWERS);
    const size_t first = title.find("= =") + 3, label = title.find("v#<D");
    const int title_x = -(ANSWERS_DX + ANSWERS_FROM_LABELS);
    // the answers' box reaches 30 pixels past the header, its frame 3 pixels into that
    const int right = ANSWERS_BOX_PAST_HEADER - 3 - BLANK - ANSWERS_DX - ANSWERS_FROM_LABELS +
                      width_of(COMPARISON_HEADER);
    return {title_x + width_of(title.substr(0, first)),
            title_x + width_of(title.substr(0, label) + "v") - width_of("v"),
            title_x + width_of(title), right};
}

// The answers' line: each answer where the columns of "%8.3lf\t\t  %7.3lf" put its end (an
// answer wider than its column from the column's start), but never nearer to the "=" before
// it or to the next label than a blank, and shown with an exponent where it would reach
// past the next label or out of its box.
std::string answer_line(double omega2, double v_D) {
    const std::string first = answer_text(omega2, "%8.3lf", 8);
    const std::string second = answer_text(v_D, "%7.3lf", 7);
    const std::string gap = "\t\t  ";
    const AnswerPlaces at = answer_places();
    const size_t lead1 = first.find_first_not_of(' '), lead2 = second.find_first_not_of(' ');
    const std::string t1 = first.substr(lead1), t2 = second.substr(lead2);
    // where the columns start, and where the answers would stand in them
    const int column1_width = lead1 > 0 ? width_of(first) : width_of("   0.000");
    const int column2 = column1_width + width_of(gap);
    const int start1 = lead1 > 0 ? width_of(first) - width_of(t1) : 0;
    const int start2 = column2 + (lead2 > 0 ? width_of(second) - width_of(t2) : 0);
    if (width_of(first) == column1_width && start1 >= at.first_equals + BLANK &&
        width_of(first) + BLANK <= at.second_label && start2 >= at.second_equals + BLANK &&
        start2 + width_of(t2) <= at.right)
        return first + gap + second + "\n";
    const int s1 = std::max(start1, at.first_equals + BLANK);
    const int s2 = std::max(start2, at.second_equals + BLANK);
    return line_of({answer_fitting(omega2, at.second_label - BLANK - s1),
                    answer_fitting(v_D, at.right - s2)},
                   {s1, s2}) +
           "\n";
}

} // namespace

AssignmentAnswers compute_assignment(double a, double b, double alpha, double beta, double omega1,
                                     double L1, double L2, double R1, double r2) {
    Inputs in{};
    in.a = static_cast<int>(a);
    in.b = static_cast<int>(b);
    in.alpha = alpha * PI / 180;
    in.beta = beta * PI / 180;
    in.omega1 = omega1;
    in.L1 = L1;
    in.L2 = L2;
    in.R1 = R1;
    in.r2 = r2;
    in.ca = std::cos(in.alpha);
    in.sa = std::sin(in.alpha);
    in.cb = std::cos(in.beta);
    in.sb = std::sin(in.beta);
    in.q = omega1 * L1;
    in.rho = std::sqrt(R1 * R1 + r2 * r2);

    AssignmentAnswers out;
    const FirstGroup first = first_group(in);
    out.u = first.u;
    out.omega2 = first.omega2;
    out.v_D = second_group(in, first.u);

    out.data_line = data_line(in, alpha, beta);
    out.answer_line = answer_line(out.omega2, out.v_D);
    return out;
}

void solve_assignment(double a, double b, double alpha, double beta, double omega1, double L1,
                      double L2, double R1, double r2, int x, int y, int x2, int y2) {
    const AssignmentAnswers answers = compute_assignment(a, b, alpha, beta, omega1, L1, L2, R1, r2);
    text::print_rich_textf(x - 8, y, "%s", answers.data_line.c_str());
    text::print_rich_textf(x2 + 96, y2, "%s", answers.answer_line.c_str());
}

} // namespace assignment
