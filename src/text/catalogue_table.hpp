// The English catalogue's table, made at build time from po/en*.po: each Russian text (in
// code page 866, as the sources give it) with its English form, sorted by the Russian
// text's bytes and then by context.
#pragma once

#include <span>
#include <string_view>

namespace text {

struct CatalogueEntry {
    const char* context; // nullptr for the text's only or usual form
    const char* russian;
    const char* english;
};

constexpr int compare_entries(const CatalogueEntry& a, const CatalogueEntry& b) {
    if (const int c = std::string_view(a.russian).compare(b.russian)) return c;
    if (!a.context || !b.context) return (a.context ? 1 : 0) - (b.context ? 1 : 0);
    return std::string_view(a.context).compare(b.context);
}

template <size_t N> constexpr bool catalogue_sorted(const CatalogueEntry (&entries)[N]) {
    for (size_t i = 1; i < N; ++i)
        if (compare_entries(entries[i - 1], entries[i]) >= 0) return false;
    return true;
}

std::span<const CatalogueEntry> english_catalogue();

} // namespace text
