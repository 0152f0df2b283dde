/*
 * Finds the English form of a text by binary search, which works only while the table is sorted by
 * compare_entries. A text without an entry comes back as the same Russian pointer.
 */
#include "text/catalogue.hpp"

#include "text/catalogue_table.hpp"

#include <algorithm>
#include <string_view>

namespace text {

namespace {

// The entry of the Russian text in the context (nullptr: the context-free one); nullptr
// when the catalogue has none.
const CatalogueEntry* find_entry(const char* context, const char* russian) {
    const std::span<const CatalogueEntry> all = english_catalogue();
    const CatalogueEntry key{context, russian, nullptr};
    const auto it = std::lower_bound(
        all.begin(), all.end(), key,
        [](const CatalogueEntry& a, const CatalogueEntry& b) { return compare_entries(a, b) < 0; });
    // The search stops at the first entry not below the key, which may be another text.
    if (it == all.end() || compare_entries(*it, key) != 0) return nullptr;
    return &*it;
}

} // namespace

const char* tr(const char* russian) {
    if (!russian || !platform::english()) return russian;
    const CatalogueEntry* e = find_entry(nullptr, russian);
    return e ? e->english : russian;
}

const char* tr(const char* context, const char* russian) {
    if (!russian || !platform::english()) return russian;
    const CatalogueEntry* e = find_entry(context, russian);
    // A text unknown in this context takes its usual form.
    if (!e) e = find_entry(nullptr, russian);
    return e ? e->english : russian;
}

std::vector<const char*> tr_lines(std::span<const char* const> lines) {
    std::vector<const char*> out(lines.begin(), lines.end());
    // Only pointers are replaced, so the strings must outlive the result.
    for (const char*& line : out) line = tr(line);
    return out;
}

} // namespace text
