// The report's page and table hold what they are given safely: names and statements as
// text, not markup or a spreadsheet's formula; the page needs nothing outside itself, and
// headless Chromium shows it without a console message (its screenshot is kept in the
// review folder as report_class.png).
#include "report.hpp"
#include "support/run_program.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace report;

namespace {

const std::string ODD_NAMES =
    R"({"time":"2027-01-04T09:00:00.000+03:00","event":"start","schema":2,"session":"s","user":"u","host":"h","student":"<b>Эля & \"Ко\"</b>"})"
    "\n"
    R"j({"time":"2027-01-04T09:00:01.000+03:00","event":"problem","problem":2,"questions":1,"statement":"<script>alert(1)</script> и 'так'","asked":["<i>V</i>"]})j"
    "\n"
    R"({"event":"answer","problem":2,"question":1,"verdict":"right","seconds":2})"
    "\n"
    R"j({"time":"2027-01-04T10:00:00.000+03:00","event":"start","schema":2,"session":"t","student":"=HYPERLINK(\"x\")"})j"
    "\n"
    R"({"event":"simulation","variant":3})"
    "\n"
    R"({"event":"start","schema":2,"session":"v","student":"-1, \"a\""})"
    "\n"
    R"({"event":"simulation","variant":4})"
    "\n";

// Whether chromium is on the PATH.
bool have_chromium() {
    return std::system("command -v chromium >/dev/null 2>&1") == 0;
}

// Opens page in headless Chromium, a screenshot into png; its log on standard error.
std::string open_in_chromium(const std::filesystem::path& page, const std::filesystem::path& png,
                             const std::filesystem::path& dir) {
    const std::string sandbox = ::geteuid() == 0 ? " --no-sandbox" : "";
    const std::string command =
        "timeout 60 chromium --headless --disable-gpu --no-first-run "
        "--disable-background-networking --disable-component-update --disable-sync" +
        sandbox + " --user-data-dir='" + (dir / "profile").string() +
        "' --enable-logging=stderr --v=0 --window-size=1100,1800 --screenshot='" + png.string() +
        "' 'file://" + page.string() + "' >/dev/null 2>'" + (dir / "log.txt").string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    return test_support::read_file(dir / "log.txt");
}

size_t count_of(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

} // namespace

TEST(ReportPage, NamesAndStatementsAreTextAndThePageNeedsNothingOutside) {
    Report r;
    read_record("odd.jsonl", ODD_NAMES, r);
    const std::vector<Student> students = group_students(r);
    ASSERT_EQ(students.size(), 3u);
    const std::string page = html_page(students);
    EXPECT_NE(page.find("<h2>&lt;b&gt;Эля &amp; &quot;Ко&quot;&lt;/b&gt;</h2>"), std::string::npos);
    EXPECT_NE(page.find("title=\"&lt;script&gt;alert(1)&lt;/script&gt; и &#39;так&#39;\""),
              std::string::npos);
    EXPECT_NE(page.find(">№2 &lt;i&gt;V&lt;/i&gt;</text>"), std::string::npos);
    EXPECT_EQ(page.find("<b>"), std::string::npos);
    EXPECT_EQ(page.find("<script"), std::string::npos);
    // Nothing fetched: no address, no source, no style sheet from outside; the policy of
    // the page forbids it besides.
    for (const char* outside : {"http:", "https:", "src=", "url(", "@import", "<link", "//"})
        EXPECT_EQ(page.find(outside), std::string::npos) << outside;
    EXPECT_EQ(count_of(page, "default-src 'none'"), 1u);
    EXPECT_EQ(count_of(page, "<svg "), 3u);

    // In the table: a formula's start gets an apostrophe, a comma or a quote the quotes.
    const std::string csv = csv_table(students);
    EXPECT_NE(csv.find("\n\"'=HYPERLINK(\"\"x\"\")\",,,t,"), std::string::npos) << csv;
    EXPECT_NE(csv.find("\n\"<b>Эля & \"\"Ко\"\"</b>\",u,h,s,"), std::string::npos) << csv;
    EXPECT_NE(csv.find("\n\"'-1, \"\"a\"\"\",,,v,"), std::string::npos) << csv;

    // In the terminal a control character of a name cannot move the cursor or colour the
    // text.
    Report esc;
    read_record("esc.jsonl", "{\"event\":\"start\",\"student\":\"a\\u001b[2Jb\\u0007\"}\n", esc);
    const std::string summary = terminal_summary(group_students(esc));
    EXPECT_NE(summary.find("\na?[2Jb?  "), std::string::npos) << summary;
    EXPECT_EQ(summary.find('\x1b'), std::string::npos);
}

TEST(ReportPage, ChromiumShowsTheClassWithoutAConsoleMessage) {
    if (!have_chromium()) GTEST_SKIP() << "chromium is not installed";
    const auto dir = test_support::fresh_dir("report_page");
    // The log catches a page's console message: a page that writes one shows it.
    std::ofstream(dir / "noisy.html") << "<!DOCTYPE html><p>x<script>console.error('noisy')"
                                         "</script>";
    const std::string noisy = open_in_chromium(dir / "noisy.html", dir / "noisy.png", dir);
    ASSERT_NE(noisy.find(":CONSOLE"), std::string::npos) << noisy;

    Report r;
    read_paths({std::string(TAVRO_TEST_DATA) + "/report/class"}, r);
    const std::string page = html_page(group_students(r));
    std::string error;
    ASSERT_TRUE(write_whole((dir / "class.html").string(), page, error)) << error;
    std::filesystem::create_directories(TAVRO_REVIEW_DIR);
    const auto png = std::filesystem::path(TAVRO_REVIEW_DIR) / "report_class.png";
    std::filesystem::remove(png);
    const std::string log = open_in_chromium(dir / "class.html", png, dir);
    EXPECT_EQ(log.find(":CONSOLE"), std::string::npos) << log;
    EXPECT_EQ(test_support::png_size(png), (std::pair<uint32_t, uint32_t>{1100, 1800}));
}
