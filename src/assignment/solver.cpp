#include "assignment/solver.hpp"

#include "formula/number_signs.hpp"
#include "text/markup.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace assignment {

namespace {

constexpr double PI = 3.141592653589793;
constexpr double PI_6 = 0.5235987755982988;
constexpr const char* POINT_SPACE = "^2"; // a digit's width less the point's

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

// A value of the data line as the formulas use it, in a column of width characters: a
// whole value as an integer; one with a fraction with the fewest decimals (one to three)
// that give it back, or as many as the column holds. The point is narrower than a digit
// by 2 pixels, made up before the column's first blank (or before the point, where the
// number fills the column: a spacing code must not run on into digits), so that the
// columns after it keep their places.
std::string data_column(double value, int width) {
    char buffer[64];
    if (value == std::trunc(value) && std::fabs(value) < 1e9) {
        std::snprintf(buffer, sizeof buffer, "%*d", width, static_cast<int>(value));
        return buffer;
    }
    std::string best;
    for (int decimals = 1; decimals <= 3; ++decimals) {
        const int n = std::snprintf(buffer, sizeof buffer, "%*.*f", width, decimals, value);
        if (n > width && !best.empty()) break;
        best = buffer;
        if (std::fabs(std::strtod(buffer, nullptr) - value) <= 1e-9 * std::fabs(value)) break;
    }
    if (best.front() == ' ') return POINT_SPACE + best;
    return best.insert(best.find('.'), POINT_SPACE);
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

    char line[text::RICH_TEXTF_BUFFER];
    const std::string angles_and_omega =
        data_column(alpha, 5) + data_column(beta, 5) + data_column(omega1, 5);
    if (uses_radii(in.b))
        std::snprintf(line, sizeof line, "%2d%5d%s%9.2lf%7.2lf%8.2lf%8.2f", in.a, in.b,
                      angles_and_omega.c_str(), L1, L2, R1, r2);
    else
        std::snprintf(line, sizeof line, "%2d%5d%s%9.2lf%7.2lf^35#-   #-\t#-   #-", in.a, in.b,
                      angles_and_omega.c_str(), L1, L2);
    out.data_line = line;
    out.answer_line =
        answer_text(out.omega2, "%8.3lf", 8) + "\t\t  " + answer_text(out.v_D, "%7.3lf", 7) + "\n";
    return out;
}

void solve_assignment(double a, double b, double alpha, double beta, double omega1, double L1,
                      double L2, double R1, double r2, int x, int y, int x2, int y2) {
    const AssignmentAnswers answers = compute_assignment(a, b, alpha, beta, omega1, L1, L2, R1, r2);
    text::print_rich_textf(x - 8, y, "%s", answers.data_line.c_str());
    text::print_rich_textf(x2 + 96, y2, "%s", answers.answer_line.c_str());
}

} // namespace assignment
