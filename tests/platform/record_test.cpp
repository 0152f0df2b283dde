// The session record's writer: JSON values, the time, lines appended and flushed, and a
// file that cannot be written told once.
#include "platform/host.hpp"
#include "platform/notices.hpp"
#include "platform/record.hpp"
#include "support/json_value.hpp"
#include "support/run_program.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>

using namespace platform;
using test_support::parse_json;

namespace {

TEST(RecordJson, TextIsEscapedAndReadsBack) {
    const struct {
        std::string in, json;
    } cases[] = {
        {"u/(2 sin α)", "\"u/(2 sin α)\""},
        {"say \"no\"", "\"say \\\"no\\\"\""},
        {"a\\b", "\"a\\\\b\""},
        {"line\nnext\ttab\r", "\"line\\nnext\\ttab\\r\""},
        {std::string("\x01\x1f", 2), "\"\\u0001\\u001f\""},
        {std::string("\0", 1), "\"\\u0000\""},
        {"Синтаксическая", "\"Синтаксическая\""},
        {"\xff"
         "a",
         "\"\xEF\xBF\xBD"
         "a\""}, // a malformed byte: U+FFFD
    };
    for (const auto& c : cases) {
        EXPECT_EQ(json_text(c.in), c.json) << c.in;
        const auto v = parse_json(json_text(c.in));
        ASSERT_TRUE(v) << c.in;
        if (c.in != "\xff"
                    "a") {
            EXPECT_EQ(v->get<std::string>(), c.in);
        }
    }
}

TEST(RecordJson, NumbersInTheirShortestExactForm) {
    EXPECT_EQ(json_number(0.1), "0.1");
    EXPECT_EQ(json_number(-1.113), "-1.113");
    EXPECT_EQ(json_number(3), "3");
    EXPECT_EQ(json_number(1.0 / 3), "0.3333333333333333"); // 16 digits suffice
    EXPECT_EQ(std::stod(json_number(1.0 / 3)), 1.0 / 3);
    EXPECT_EQ(json_number(0.1 + 0.2), "0.30000000000000004"); // 17 are needed
    EXPECT_EQ(json_number(1e300), "1e+300");
    EXPECT_EQ(json_number(std::numeric_limits<double>::infinity()), "null");
    EXPECT_EQ(json_number(std::nan("")), "null");
    EXPECT_EQ(json_integer(-5), "-5");
    EXPECT_EQ(json_list({"1", "\"a\"", "null"}), "[1,\"a\",null]");
    EXPECT_EQ(json_object({{"a", "1"}, {"β", "[]"}}), "{\"a\":1,\"β\":[]}");
    EXPECT_EQ(json_object({}), "{}");
}

TEST(RecordTime, LocalTimeWithTheZonesOffset) {
    const char* kept = std::getenv("TZ");
    const std::string before = kept ? kept : "";
    setenv("TZ", "UTC-3", 1); // three hours east
    tzset();
    // 2025-03-07 09:05:03.25 UTC
    EXPECT_EQ(iso_time(1741338303.25), "2025-03-07T12:05:03.250+03:00");
    setenv("TZ", "XYZ+5:30", 1);
    tzset();
    EXPECT_EQ(iso_time(1741338303.0), "2025-03-07T03:35:03.000-05:30");
    if (kept)
        setenv("TZ", before.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(RecordFile, LinesAreAppendedAndEachIsOneObject) {
    const auto dir = test_support::fresh_dir("record_unit");
    const std::string path = (dir / "r.jsonl").string();
    std::ofstream(path) << "{\"event\":\"before\"}\n";
    ASSERT_TRUE(open_record(path));
    EXPECT_TRUE(record_enabled());
    record_event("answer", {{"text", json_text("ω_AB")}, {"seconds", json_number(1.5)}});
    // Flushed at once: the file holds the line while the record is still open.
    const std::string text = test_support::read_file(path);
    close_record();
    EXPECT_FALSE(record_enabled());
    const size_t second = text.find('\n') + 1;
    ASSERT_NE(second, 0u);
    ASSERT_EQ(text.back(), '\n');
    const auto v = parse_json(text.substr(second, text.size() - second - 1));
    ASSERT_TRUE(v) << text;
    ASSERT_EQ(v->size(), 4u);
    EXPECT_EQ(v->begin().key(), "time");
    EXPECT_EQ(std::next(v->begin()).value(), "answer");
    EXPECT_EQ(v->at("text"), "ω_AB");
    EXPECT_EQ(v->at("seconds"), 1.5);
    EXPECT_EQ(text.substr(0, second), "{\"event\":\"before\"}\n");
    record_event("lost", {}); // nothing open: nothing written
    EXPECT_EQ(test_support::read_file(path), text);
}

TEST(RecordFile, AFileThatCannotBeOpenedOrWrittenIsToldOnce) {
    take_title_notice();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(open_record("/nonexistent-folder/r.jsonl"));
    record_event("start", {});
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.rfind("tavro: cannot open the record /nonexistent-folder/r.jsonl: ", 0), 0u)
        << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
    EXPECT_EQ(take_title_notice(), "Протокол не ведётся: /nonexistent-folder/r.jsonl");

    // A full disk: the first line fails, and only that is told.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(open_record("/dev/full"));
    record_event("start", {});
    record_event("end", {});
    err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.rfind("tavro: cannot write the record /dev/full: ", 0), 0u) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
    EXPECT_FALSE(record_enabled());
    EXPECT_EQ(take_title_notice(), "Протокол не ведётся: /dev/full");
}

} // namespace
