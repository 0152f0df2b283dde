// The session record's writer: JSON values, the time, lines appended and flushed, and a
// file that cannot be written told once.
#include "platform/files.hpp"
#include "platform/host.hpp"
#include "platform/notices.hpp"
#include "platform/record.hpp"
#include "support/data_files.hpp"
#include "support/json_value.hpp"
#include "support/run_program.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <sstream>
#include <sys/stat.h>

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
    // The short form must lose nothing: reading it back gives the very same double.
    EXPECT_EQ(std::stod(json_number(1.0 / 3)), 1.0 / 3);
    EXPECT_EQ(json_number(0.1 + 0.2), "0.30000000000000004"); // 17 are needed
    EXPECT_EQ(json_number(1e300), "1e+300");
    // JSON has no way to write infinity or NaN, so both become null.
    EXPECT_EQ(json_number(std::numeric_limits<double>::infinity()), "null");
    EXPECT_EQ(json_number(std::nan("")), "null");
    EXPECT_EQ(json_integer(-5), "-5");
    EXPECT_EQ(json_list({"1", "\"a\"", "null"}), "[1,\"a\",null]");
    EXPECT_EQ(json_object({{"a", "1"}, {"β", "[]"}}), "{\"a\":1,\"β\":[]}");
    EXPECT_EQ(json_object({}), "{}");
}

TEST(RecordTime, LocalTimeWithTheZonesOffset) {
    // The value is copied because setenv may invalidate the pointer from getenv; afterwards the
    // pointer only tells whether TZ was set at all.
    const char* kept = std::getenv("TZ");
    const std::string before = kept ? kept : "";
    setenv("TZ", "UTC-3", 1); // three hours east
    tzset();
    // 2025-03-07 09:05:03.25 UTC
    EXPECT_EQ(iso_time(1741338303.25), "2025-03-07T12:05:03.250+03:00");
    // In TZ a plus sign means west of Greenwich, the reverse of the printed offset: 09:05:03 less
    // 5:30 is 03:35:03, shown with -05:30.
    setenv("TZ", "XYZ+5:30", 1);
    tzset();
    EXPECT_EQ(iso_time(1741338303.0), "2025-03-07T03:35:03.000-05:30");
    // Other tests share this process, so the zone is put back, and a TZ that was not set is
    // removed instead of being left empty.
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

    // A device, a FIFO, a folder: refused at once with the reason.
    test_support::InFreshFolder folder("record_kinds");
    ASSERT_EQ(::mkfifo("fifo.jsonl", 0600), 0);
    std::filesystem::create_directory("folder.jsonl");
    for (const auto& [name, reason] :
         {std::pair{"/dev/full", "it is a device"}, std::pair{"fifo.jsonl", "it is a FIFO"},
          std::pair{"folder.jsonl", "it is a folder"}}) {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(open_record(name));
        err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err, std::string("tavro: cannot open the record ") + name + ": " + reason + "\n");
        EXPECT_FALSE(record_enabled());
    }

    // A full disk: the first line fails, and only that is told.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(open_record("full.jsonl"));
    fail_writes_after(10);
    record_event("start", {});
    record_event("end", {});
    fail_writes_after(-1);
    err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "tavro: cannot write the record full.jsonl: No space left on device\n");
    EXPECT_FALSE(record_enabled());
    EXPECT_EQ(take_title_notice(), "Протокол не ведётся: full.jsonl");
}

// A line cut off by a full disk: the next session ends it first, every line of the file
// then parses, and the session's start says the record was torn.
TEST(RecordFile, ATornLineIsEndedAndTheNextStartSaysSo) {
    test_support::InFreshFolder folder("record_torn");
    ASSERT_TRUE(open_record("r.jsonl"));
    record_event("start", {{"seed", json_integer(1)}});
    fail_writes_after(30); // the next line is cut after a few bytes
    record_event("problem", {{"problem", json_integer(12)}});
    fail_writes_after(-1);
    EXPECT_FALSE(record_enabled());
    const std::string torn = test_support::read_file("r.jsonl");
    ASSERT_NE(torn.back(), '\n');

    ASSERT_TRUE(open_record("r.jsonl"));
    record_event("start", {{"seed", json_integer(2)}});
    record_event("end", {{"code", json_integer(0)}});
    close_record();
    const std::string text = test_support::read_file("r.jsonl");
    std::istringstream lines(text);
    std::vector<std::string> starts, unparsed;
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        const auto v = test_support::parse_json(line);
        if (!v) {
            unparsed.push_back(line);
            continue;
        }
        if (v->at("event").get<std::string>() == "start") starts.push_back(line);
    }
    EXPECT_EQ(count, 4); // start, the torn piece alone on its line, start, end
    ASSERT_EQ(unparsed.size(), 1u);
    EXPECT_EQ(unparsed[0] + "\n", torn.substr(torn.find('\n') + 1) + "\n");
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0].find("previous"), std::string::npos);
    EXPECT_NE(starts[1].find(",\"previous\":\"torn\"}"), std::string::npos) << starts[1];
}

// --record-dir: a file of its own for each session, named by user, host, time and process.
TEST(RecordFile, SessionFilesAreNamedByUserHostTimeAndProcess) {
    std::tm local{};
    local.tm_year = 2025 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 7;
    local.tm_hour = 9;
    local.tm_min = 5;
    local.tm_sec = 3;
    EXPECT_EQ(session_file_name("ivanov", "lab-07", local, 4242, 1),
              "ivanov-lab-07-20250307-090503-4242.jsonl");
    EXPECT_EQ(session_file_name("a/b", ".x y", local, 1, 2), "a_b-_x_y-20250307-090503-1-2.jsonl");
    EXPECT_EQ(session_file_name("", "", local, 1, 1), "unknown-unknown-20250307-090503-1.jsonl");
}

} // namespace
