// A local date and time as the C library's broken-down time.
#pragma once

#include <ctime>

namespace test_support {

// month from 1 (January).
inline std::tm local_time(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

} // namespace test_support
