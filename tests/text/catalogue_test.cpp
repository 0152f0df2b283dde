// The lookup of a text's English form: by the Russian text's bytes, only when the screens
// are English.
#include "text/catalogue.hpp"
#include "text/catalogue_table.hpp"
#include "text/strings.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace text::literals;

namespace {

struct EnglishScreens {
    EnglishScreens() { platform::set_language(platform::Language::English); }
    ~EnglishScreens() { platform::set_language(platform::Language::Russian); }
};

} // namespace

TEST(Catalogue, RussianScreensKeepEveryText) {
    const char* entry = "^bИ^D^1нди^1видуал^1ьное задан^1ие"_cp;
    EXPECT_EQ(text::tr(entry), entry);
    EXPECT_EQ(text::tr("ctx", entry), entry);
    EXPECT_EQ(text::tr(nullptr), nullptr);
}

TEST(Catalogue, EnglishScreensLookTheTextUpByItsBytes) {
    const EnglishScreens english;
    // A copy, not the literal itself: the lookup goes by the bytes.
    const std::string copy = "^bИ^D^1нди^1видуал^1ьное задан^1ие"_cp;
    EXPECT_STREQ(text::tr(copy.c_str()), "^bI^Dndividual assignment");
    EXPECT_STREQ(text::tr("Вы уверены^2?"_cp), "Are you sure^2?");
    // Not in the catalogue (a text that has no Cyrillic, a student's name): itself.
    const char* plain = "^Rabs^D.";
    EXPECT_EQ(text::tr(plain), plain);
    const char* name = "Иванов"_cp;
    EXPECT_EQ(text::tr(name), name);
    EXPECT_EQ(text::tr(nullptr), nullptr);
    // No entry in this context: the text's usual form.
    EXPECT_STREQ(text::tr("no such context", "Вы уверены^2?"_cp), "Are you sure^2?");
    const char* lines[] = {"Результат^2:"_cp, "", plain};
    const std::vector<const char*> shown = text::tr_lines(lines);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_STREQ(shown[0], "Result^2:");
    EXPECT_STREQ(shown[1], "");
    EXPECT_EQ(shown[2], plain);
}

// Every entry of the table is found from a copy of its Russian text.
TEST(Catalogue, EveryEntryIsFound) {
    const EnglishScreens english;
    const auto table = text::english_catalogue();
    ASSERT_GT(table.size(), 100u);
    for (const text::CatalogueEntry& e : table) {
        const std::string copy = e.russian;
        if (e.context)
            EXPECT_EQ(text::tr(e.context, copy.c_str()), e.english);
        else
            EXPECT_EQ(text::tr(copy.c_str()), e.english);
    }
}
