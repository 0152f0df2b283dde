// The data of the student's own assignment: two group numbers, two angles in degrees, the
// angular velocity of the driving link, two rod lengths and two radii.
#pragma once

#include "ui/data_form.hpp"

#include <array>
#include <cstddef>

namespace assignment {

// Fields 1..9 in the order of the form; the group numbers are kept as doubles and, rounded,
// as integers.
struct AssignmentData {
    double group_a = 6, group_b = 11;
    double alpha = 9, beta = 11;                       // degrees
    double omega1 = 3;                                 // s^-1
    double L1 = 1.44, R1 = 0.62, L2 = 1.62, r2 = 0.45; // m
    int a = 6, b = 11;                                 // the integer forms of group_a and group_b
};
extern AssignmentData data;

inline constexpr int ASSIGNMENT_FIELDS = 9;
inline constexpr int GROUP_A = 1, GROUP_B = 2; // the two integer fields

using FieldBounds = ui::FieldBounds;
// Indexed by field number; entry 0 unused.
inline constexpr std::array<FieldBounds, ASSIGNMENT_FIELDS + 1> ASSIGNMENT_BOUNDS = {{
    {0, 0, 0},
    {6, 1, 18},        // 1 group_a
    {11, 1, 18},       // 2 group_b
    {9, 0, 89},        // 3 alpha
    {11, 0, 89},       // 4 beta
    {3, 0.01, 41.5},   // 5 omega1
    {1.44, 0.01, 4.8}, // 6 L1
    {0.62, 0.01, 5.6}, // 7 R1
    {1.62, 0.01, 4.5}, // 8 L2
    {0.45, 0.01, 3.3}, // 9 r2
}};

// Field number 1..9.
double& assignment_field(int n);
// The integer form of a group number: the stored double plus 0.5, truncated.
int group_number(double stored);
// Stores a value in field n; a group number also in its integer form.
void store_assignment_field(int n, double value);
// Every field to its default.
void reset_assignment_data();

} // namespace assignment
