// The catalogue's maker, run at build time: reads the English catalogue (po/en.po and its
// fragments po/en-*.po, gettext PO), checks it against the texts of the sources, and writes
// the table the program looks its English texts up in.
//
//   tavro_catalogue OUTPUT.cpp ROOT --po FILE... --sources FILE... [--missing FILE.po]
//
// With --missing, the entries still missing are written to FILE.po (msgid and reference,
// msgstr empty), for a translator to fill in.
//
// Every code page 866 literal ("..."_cp) of the sources that holds a Cyrillic letter must
// have an entry whose msgid is the literal as written (the same escapes, the same markup)
// and whose msgstr is not empty (nor marked fuzzy), unless the entry carries the comment
// "#. no-translation" (a text that is not shown, or is shown as it is in both languages). An
// entry given twice (in two fragments) must say the same both times. An English text must keep the
// markup of its Russian one balanced as the Russian keeps it: the highlights, levels
// (subscripts, superscripts), rules and roots it leaves open at the end of the text and of
// its lines, and the printf conversions it takes. Every fault is named with its file, line
// and text; with any fault nothing is written and the exit code is 1.
//
// The table holds the code page 866 forms of the Russian texts, sorted by their bytes, for
// the lookup's binary search.
#include "platform/cp866.hpp"
#include "text/char_classes.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace {

int faults = 0;

void fault(const std::string& where, const std::string& what) {
    std::fprintf(stderr, "%s: %s\n", where.c_str(), what.c_str());
    ++faults;
}

std::string read_file(const std::string& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    ok = static_cast<bool>(in);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The bytes a literal's text (as written between its quotes) stands for; false when an
// escape is malformed.
bool unescape(std::string_view s, std::string& out) {
    out.clear();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        if (++i == s.size()) return false;
        const char c = s[i];
        switch (c) {
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        case 'a':
            out += '\a';
            break;
        case 'b':
            out += '\b';
            break;
        case 'f':
            out += '\f';
            break;
        case 'v':
            out += '\v';
            break;
        case '\\':
            out += '\\';
            break;
        case '"':
            out += '"';
            break;
        case '\'':
            out += '\'';
            break;
        case '?':
            out += '?';
            break;
        case 'x': {
            int v = 0, n = 0;
            while (i + 1 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1]))) {
                const char h = s[++i];
                v = v * 16 + (h <= '9' ? h - '0' : (h | 0x20) - 'a' + 10);
                if (v > 0xFF) return false;
                ++n;
            }
            if (n == 0) return false;
            out += static_cast<char>(v);
            break;
        }
        default:
            if (c >= '0' && c <= '7') {
                int v = c - '0', n = 1;
                while (n < 3 && i + 1 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '7')
                    v = v * 8 + (s[++i] - '0'), ++n;
                if (v > 0xFF) return false;
                out += static_cast<char>(v);
                break;
            }
            return false;
        }
    }
    return true;
}

// The literal's text written back for a C++ source: UTF-8 as it is, the escapes that the
// compiler reads unambiguously.
std::string escaped(std::string_view bytes) {
    std::string out;
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\\')
            out += "\\\\";
        else if (c == '"')
            out += "\\\"";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c < 0x20 || c == 0x7F) {
            char octal[8];
            std::snprintf(octal, sizeof octal, "\\%03o", c);
            out += octal;
        } else
            out += ch;
    }
    return out;
}

// The code page 866 form of a UTF-8 text; nullopt when a character has none.
std::optional<std::string> to_cp866(std::string_view utf8) {
    std::string out;
    for (size_t pos = 0; pos < utf8.size();) {
        const int c = platform::unicode_to_cp866(platform::decode_utf8(utf8, pos));
        if (c < 0) return std::nullopt;
        out += static_cast<char>(c);
    }
    return out;
}

bool has_cyrillic(std::string_view utf8) {
    for (size_t pos = 0; pos < utf8.size();) {
        const char32_t u = platform::decode_utf8(utf8, pos);
        if (u >= 0x400 && u <= 0x4FF) return true;
    }
    return false;
}

// A text shortened for a message.
std::string shown_text(std::string_view bytes) {
    std::string e = escaped(bytes);
    if (e.size() > 72) {
        size_t cut = 72;
        while (cut > 0 && (static_cast<unsigned char>(e[cut]) & 0xC0) == 0x80) --cut;
        e = e.substr(0, cut) + "...";
    }
    return "\"" + e + "\"";
}

// ---- The markup's balance ----

// What a text leaves open: the colour it ends in (0: the starting one), the level, the
// rules and the root sign, and a '#' or '^' waiting for its letter.
struct OpenState {
    char colour = 0;
    char level = '=';
    bool rules[4] = {};
    char prefix = 0;
    bool operator==(const OpenState& o) const {
        return colour == o.colour && level == o.level && prefix == o.prefix &&
               std::equal(rules, rules + 4, o.rules);
    }
    bool operator<(const OpenState& o) const {
        return std::tie(colour, level, prefix, rules[0], rules[1], rules[2], rules[3]) <
               std::tie(o.colour, o.level, o.prefix, o.rules[0], o.rules[1], o.rules[2],
                        o.rules[3]);
    }
    bool closed_line() const {
        return level == '=' && !rules[0] && !rules[1] && !rules[2] && !rules[3];
    }
};

struct Balance {
    OpenState end;                        // at the end of the text
    std::set<OpenState> line_ends;        // at the end of each line but the last
    std::vector<std::string> conversions; // printf's, in order
};

// Reads the codes as the markup interpreter reads them.
Balance balance_of(std::string_view cp) {
    using namespace text;
    Balance b;
    OpenState s;
    bool digits = false;
    for (size_t i = 0; i < cp.size(); ++i) {
        const auto c = static_cast<uint8_t>(cp[i]);
        if (s.prefix == '#') {
            s.prefix = 0;
            if (in_class(GREEK_ANALOGUES, c) || in_class(HAT_FORMS, c) ||
                in_class(COLOUR_LETTERS, c))
                ;
            else if (c == ROOT_LETTER)
                s.rules[0] = !s.rules[0];
            else if (c == '-')
                s.rules[1] = !s.rules[1];
            else if (c == '_')
                s.rules[2] = !s.rules[2];
            else if (c == '~')
                s.rules[3] = !s.rules[3];
            else if (c == '<' || c == '=' || c == '>')
                s.level = static_cast<char>(c);
            continue;
        }
        if (s.prefix == '^') {
            if (digits && !(c >= '0' && c <= '9')) {
                s.prefix = 0;
                digits = false;
                --i; // the byte stands on its own
                continue;
            }
            if (in_class(HAT_FORMS, c))
                s.prefix = 0;
            else if (in_class(COLOUR_LETTERS, c) || c == ROOT_LETTER) {
                s.colour = (c == 'd' || c == 'D') ? 0 : static_cast<char>(c);
                s.prefix = 0;
            } else if (c >= '0' && c <= '9')
                digits = true;
            else if (c == '#')
                s.prefix = '#';
            else if (c == '^')
                ;
            else if (c == '\n') {
                b.line_ends.insert(s);
                s.prefix = 0, s.level = '=';
                std::fill(s.rules, s.rules + 4, false);
            } else
                s.prefix = 0;
            continue;
        }
        if (c == '#' || c == '^')
            s.prefix = static_cast<char>(c);
        else if (c == '\n') {
            b.line_ends.insert(s);
            s.level = '=';
            std::fill(s.rules, s.rules + 4, false);
        }
    }
    if (digits) s.prefix = 0; // a letter spacing at the end is complete
    b.end = s;
    // printf's conversions: flags, width, precision, length and the conversion letter.
    for (size_t i = 0; i < cp.size(); ++i) {
        if (cp[i] != '%') continue;
        if (i + 1 < cp.size() && cp[i + 1] == '%') {
            ++i;
            continue;
        }
        size_t j = i + 1;
        while (j < cp.size() && std::string_view("-+ #0").find(cp[j]) != std::string_view::npos)
            ++j;
        while (j < cp.size() && ((cp[j] >= '0' && cp[j] <= '9') || cp[j] == '*' || cp[j] == '.'))
            ++j;
        while (j < cp.size() && std::string_view("hlLqjzt").find(cp[j]) != std::string_view::npos)
            ++j;
        if (j < cp.size() &&
            std::string_view("diouxXeEfFgGaAcspn").find(cp[j]) != std::string_view::npos) {
            b.conversions.emplace_back(cp.substr(i, j - i + 1));
            i = j;
        }
    }
    return b;
}

std::string describe(const OpenState& s) {
    std::string d;
    if (s.colour) d += std::string(" colour ^") + s.colour;
    if (s.level != '=') d += std::string(" level #") + s.level;
    if (s.rules[0]) d += " root #V";
    if (s.rules[1]) d += " rule #-";
    if (s.rules[2]) d += " rule #_";
    if (s.rules[3]) d += " rule #~";
    if (s.prefix) d += std::string(" a lone ") + s.prefix;
    return d.empty() ? " nothing" : d;
}

// Why an English text does not keep its Russian one's markup; empty when it does.
std::string unbalanced(std::string_view ru, std::string_view en) {
    const Balance r = balance_of(ru), e = balance_of(en);
    if (!(r.end == e.end))
        return "the English leaves" + describe(e.end) + " open at its end, the Russian" +
               describe(r.end);
    for (const OpenState& s : e.line_ends)
        if (!s.closed_line() && !r.line_ends.count(s))
            return "a line of the English leaves" + describe(s) + " open";
    if (r.conversions != e.conversions) {
        auto join = [](const std::vector<std::string>& v) {
            std::string j;
            for (const auto& c : v) j += (j.empty() ? "" : " ") + c;
            return j.empty() ? std::string("none") : j;
        };
        return "the English takes the conversions " + join(e.conversions) + ", the Russian " +
               join(r.conversions);
    }
    return {};
}

// ---- The catalogue ----

struct Entry {
    std::string file;
    int line = 0;
    std::string context; // bytes (ASCII)
    std::string id;      // UTF-8 bytes
    std::string str;     // UTF-8 bytes
    bool no_translation = false;
    bool fuzzy = false;
};

// The byte 4 (a diamond glyph of the code page) separates an entry's context from its text
// in gettext's files, so a PO file may not hold it: it is written there as that glyph, U+2666.
constexpr std::string_view DIAMOND = "\u2666";

std::string diamonds_to_bytes(std::string s) {
    for (size_t at = s.find(DIAMOND); at != std::string::npos; at = s.find(DIAMOND, at + 1))
        s.replace(at, DIAMOND.size(), "\x04");
    return s;
}

std::string bytes_to_diamonds(std::string s) {
    for (size_t at = s.find('\x04'); at != std::string::npos; at = s.find('\x04', at))
        s.replace(at, 1, DIAMOND);
    return s;
}

// One quoted PO string, or nullopt (a byte 4 in it too: gettext's tools refuse it).
std::optional<std::string> po_string(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    if (s.size() < 2 || s.front() != '"' || s.back() != '"') return std::nullopt;
    std::string out;
    if (!unescape(s.substr(1, s.size() - 2), out) || out.find('\x04') != std::string::npos)
        return std::nullopt;
    return diamonds_to_bytes(out);
}

void read_po(const std::string& path, const std::string& name, std::vector<Entry>& entries) {
    bool ok = false;
    const std::string text = read_file(path, ok);
    if (!ok) {
        fault(name, "cannot be read");
        return;
    }
    Entry e;
    bool open = false; // an entry has begun
    std::string* into = nullptr;
    bool have_id = false, have_str = false;
    auto finish = [&] {
        if (open && have_id) {
            if (!have_str)
                fault(name + ":" + std::to_string(e.line), "an entry without msgstr");
            else if (!e.id.empty())
                entries.push_back(e);
        }
        e = Entry{};
        e.file = name;
        open = have_id = have_str = false;
        into = nullptr;
    };
    e.file = name;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string_view l = line;
        while (!l.empty() && (l.front() == ' ' || l.front() == '\t')) l.remove_prefix(1);
        const std::string where = name + ":" + std::to_string(n);
        if (l.empty()) {
            finish();
            continue;
        }
        if (l.starts_with("#~")) continue; // obsolete
        if (l.starts_with("#")) {
            if (have_id) finish();
            if (!open) e.line = n;
            open = true;
            // The mark of a text that is not translated is a comment for the translator
            // (#.), which the gettext tools keep; they drop flags (#,) they do not know.
            if (l.starts_with("#.")) {
                std::istringstream words{std::string(l.substr(2))};
                for (std::string word; words >> word;)
                    if (word == "no-translation") e.no_translation = true;
            }
            if (l.starts_with("#,")) {
                std::string flags(l.substr(2));
                for (char& c : flags)
                    if (c == ',') c = ' ';
                std::istringstream f(flags);
                std::string flag;
                while (f >> flag) {
                    if (flag == "fuzzy") e.fuzzy = true;
                }
            }
            continue;
        }
        auto keyword = [&](std::string_view k) {
            if (!l.starts_with(k) || l.size() <= k.size() ||
                (l[k.size()] != ' ' && l[k.size()] != '\t'))
                return false;
            l.remove_prefix(k.size());
            return true;
        };
        std::string* target = nullptr;
        if (keyword("msgctxt")) {
            if (have_id) finish();
            if (!open) e.line = n;
            open = true;
            target = &e.context;
        } else if (keyword("msgid")) {
            if (have_id) finish();
            if (!open) e.line = n;
            open = have_id = true;
            target = &e.id;
        } else if (keyword("msgstr")) {
            if (!have_id || have_str) {
                fault(where, "msgstr without its msgid");
                continue;
            }
            have_str = true;
            target = &e.str;
        } else if (l.starts_with("msgid_plural") || l.starts_with("msgstr[")) {
            fault(where, "plural forms are not used in this catalogue");
            continue;
        } else if (l.starts_with("\"")) {
            target = into;
            if (!target) {
                fault(where, "a string outside an entry");
                continue;
            }
        } else {
            fault(where, "not a line of a PO file");
            continue;
        }
        const auto s = po_string(l);
        if (!s) {
            fault(where, "a malformed string, or one with the byte 4 (written ♦ in a PO file)");
            continue;
        }
        *target += *s;
        into = target;
    }
    finish();
}

// ---- The sources' literals ----

struct Literal {
    std::string file;
    int line = 0;
    std::string bytes; // UTF-8
};

bool ident_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Every "..."_cp literal of a source, adjacent literals joined as the compiler joins them.
void scan_source(const std::string& path, const std::string& name, std::vector<Literal>& out) {
    bool ok = false;
    const std::string s = read_file(path, ok);
    if (!ok) {
        fault(name, "cannot be read");
        return;
    }
    int line = 1;
    size_t i = 0;
    const size_t n = s.size();
    // The literal being joined.
    bool joining = false;
    Literal current;
    bool current_cp = false, current_ok = true;
    auto end_literal = [&] {
        if (joining && current_cp) {
            if (!current_ok)
                fault(name + ":" + std::to_string(current.line), "a malformed literal");
            else
                out.push_back(current);
        }
        joining = false;
        current = Literal{};
        current_cp = false;
        current_ok = true;
    };
    while (i < n) {
        const char c = s[i];
        if (c == '\n') {
            ++line, ++i;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
            ++i;
            continue;
        }
        if (c == '/' && i + 1 < n && s[i + 1] == '/') {
            while (i < n && s[i] != '\n') ++i;
            continue;
        }
        if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            i += 2;
            while (i + 1 < n && !(s[i] == '*' && s[i + 1] == '/')) {
                if (s[i] == '\n') ++line;
                ++i;
            }
            i += 2;
            continue;
        }
        // A string literal, with its prefix.
        size_t start = i;
        bool raw = false;
        if (ident_char(c)) {
            size_t j = i;
            while (j < n && ident_char(s[j])) ++j;
            const std::string_view word(s.data() + i, j - i);
            if (j < n && s[j] == '"' &&
                (word == "u8" || word == "u" || word == "U" || word == "L" || word == "R" ||
                 word == "u8R" || word == "uR" || word == "UR" || word == "LR")) {
                raw = word.back() == 'R';
                start = j;
            } else {
                // A number may hold digit separators ('), which open no character literal.
                const bool number = std::isdigit(static_cast<unsigned char>(c));
                i = j;
                while (number && i < n && (ident_char(s[i]) || s[i] == '\'' || s[i] == '.')) ++i;
                end_literal();
                continue;
            }
        }
        if (s[start] == '"') {
            const int first_line = line;
            std::string body;
            size_t j = start + 1;
            if (raw) {
                const size_t paren = s.find('(', j);
                const std::string delim = ")" + s.substr(j, paren - j) + "\"";
                const size_t close = s.find(delim, paren);
                body = s.substr(paren + 1, close - paren - 1);
                for (const char b : body)
                    if (b == '\n') ++line;
                j = close + delim.size();
            } else {
                while (j < n && s[j] != '"' && s[j] != '\n') {
                    if (s[j] == '\\' && j + 1 < n) ++j;
                    ++j;
                }
                body = s.substr(start + 1, j - start - 1);
                ++j;
            }
            size_t k = j;
            while (k < n && ident_char(s[k])) ++k;
            const std::string suffix = s.substr(j, k - j);
            if (!joining) {
                joining = true;
                current.file = name;
                current.line = first_line;
            }
            std::string bytes;
            if (raw)
                bytes = body;
            else if (!unescape(body, bytes))
                current_ok = false;
            current.bytes += bytes;
            if (suffix == "_cp") current_cp = true;
            i = k;
            continue;
        }
        if (c == '\'') {
            ++i;
            while (i < n && s[i] != '\'' && s[i] != '\n') {
                if (s[i] == '\\') ++i;
                ++i;
            }
            ++i;
            end_literal();
            continue;
        }
        end_literal();
        ++i;
    }
    end_literal();
}

struct Row {
    std::string key; // the Russian text in code page 866, for the order
    std::string context;
    std::string id, str; // UTF-8
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: tavro_catalogue OUTPUT.cpp ROOT --po FILE... --sources FILE...\n");
        return 2;
    }
    const std::string output = argv[1];
    std::string root = argv[2];
    if (!root.empty() && root.back() != '/') root += '/';
    std::vector<std::string> po_files, sources, missing_file;
    std::vector<std::string>* list = nullptr;
    for (int a = 3; a < argc; ++a) {
        const std::string arg = argv[a];
        if (arg == "--po")
            list = &po_files;
        else if (arg == "--sources")
            list = &sources;
        else if (arg == "--missing")
            list = &missing_file;
        else if (list)
            list->push_back(arg);
        else {
            std::fprintf(stderr, "tavro_catalogue: unexpected argument %s\n", arg.c_str());
            return 2;
        }
    }
    auto shown = [&](const std::string& path) {
        return path.starts_with(root) ? path.substr(root.size()) : path;
    };

    std::vector<Entry> entries;
    for (const auto& p : po_files) read_po(p, shown(p), entries);
    std::map<std::pair<std::string, std::string>, const Entry*> by_key; // (id, context)
    std::map<std::string, std::vector<const Entry*>> by_id;
    for (const Entry& e : entries) {
        const std::string where = e.file + ":" + std::to_string(e.line);
        auto [it, fresh] = by_key.emplace(std::make_pair(e.id, e.context), &e);
        if (!fresh) {
            // The same entry twice (in two fragments) is one entry; two English texts for one
            // Russian text need contexts of their own.
            const Entry& first = *it->second;
            if (first.str != e.str || first.no_translation != e.no_translation ||
                first.fuzzy != e.fuzzy)
                fault(where, "a second entry for " + shown_text(e.id) + " (the first: " +
                                 first.file + ":" + std::to_string(first.line) + ")");
            continue;
        }
        by_id[e.id].push_back(&e);
        if (!to_cp866(e.id))
            fault(where, "msgid " + shown_text(e.id) + ": a character outside code page 866");
        if (e.no_translation) {
            if (!e.str.empty() && e.str != e.id)
                fault(where,
                      "an entry marked no-translation whose msgstr differs from its msgid: " +
                          shown_text(e.id));
            continue;
        }
        if (e.str.empty()) continue; // a missing English text is named at its literal
        const auto en = to_cp866(e.str);
        if (!en) {
            fault(where, "msgstr of " + shown_text(e.id) + ": a character outside code page 866");
            continue;
        }
        if (const auto ru = to_cp866(e.id)) {
            const std::string why = unbalanced(*ru, *en);
            if (!why.empty())
                fault(where, "unbalanced markup in the entry of " + shown_text(e.id) + ": " + why);
        }
    }

    std::vector<Literal> literals;
    for (const auto& src : sources) scan_source(src, shown(src), literals);
    std::vector<const Literal*> missing;
    std::set<std::string> missing_ids;
    for (const Literal& l : literals) {
        if (!has_cyrillic(l.bytes)) continue;
        const std::string where = l.file + ":" + std::to_string(l.line);
        const auto found = by_id.find(l.bytes);
        if (found == by_id.end()) {
            fault(where, "no English entry for " + shown_text(l.bytes));
            if (missing_ids.insert(l.bytes).second) missing.push_back(&l);
            continue;
        }
        for (const Entry* e : found->second)
            if (!e->no_translation && (e->str.empty() || e->fuzzy))
                fault(where, "the English entry of " + shown_text(l.bytes) + " is " +
                                 (e->fuzzy ? "marked fuzzy" : "empty") + " (" + e->file + ":" +
                                 std::to_string(e->line) + ")");
    }
    if (!missing_file.empty()) {
        std::ofstream m(missing_file.front(), std::ios::binary | std::ios::trunc);
        for (const Literal* l : missing) {
            m << "#: " << l->file << ":" << l->line << "\nmsgid \"";
            // A long text is broken after its line feeds, as PO editors break it.
            const std::string e = escaped(bytes_to_diamonds(l->bytes));
            if (e.find("\\n") != std::string::npos && e.find("\\n") + 2 < e.size()) {
                m << "\"\n\"";
                for (size_t at = 0; at < e.size();) {
                    size_t nl = e.find("\\n", at);
                    nl = nl == std::string::npos ? e.size() : nl + 2;
                    m << e.substr(at, nl - at) << (nl < e.size() ? "\"\n\"" : "");
                    at = nl;
                }
            } else
                m << e;
            m << "\"\nmsgstr \"\"\n\n";
        }
    }
    if (faults) {
        std::fprintf(stderr, "tavro_catalogue: %d fault%s in the English catalogue\n", faults,
                     faults == 1 ? "" : "s");
        return 1;
    }

    std::vector<Row> rows;
    for (const Entry& e : entries) {
        if (e.no_translation || e.str.empty() || e.fuzzy) continue;
        rows.push_back({*to_cp866(e.id), e.context, e.id, e.str});
    }
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return std::tie(a.key, a.context) < std::tie(b.key, b.context);
    });
    // An entry given the same in two fragments is one row (differing ones were refused).
    rows.erase(std::unique(rows.begin(), rows.end(),
                           [](const Row& a, const Row& b) {
                               return a.key == b.key && a.context == b.context;
                           }),
               rows.end());
    std::ostringstream o;
    o << "// Made by tavro_catalogue from the English catalogue (po/en*.po): do not edit.\n"
         "#include \"text/catalogue_table.hpp\"\n"
         "#include \"text/strings.hpp\"\n\n"
         "namespace text {\n\n"
         "using namespace literals;\n\n"
         "namespace {\n"
         "constexpr CatalogueEntry ENTRIES[] = {\n";
    for (const Row& r : rows) {
        o << "    {"
          << (r.context.empty() ? std::string("nullptr") : "\"" + escaped(r.context) + "\"")
          << ",\n     \"" << escaped(r.id) << "\"_cp,\n     \"" << escaped(r.str) << "\"_cp},\n";
    }
    if (rows.empty()) o << "    {nullptr, \"\", \"\"},\n";
    o << "};\n"
         "static_assert(catalogue_sorted(ENTRIES));\n"
         "} // namespace\n\n"
         "std::span<const CatalogueEntry> english_catalogue() {\n"
         "    return std::span<const CatalogueEntry>(ENTRIES)"
      << (rows.empty() ? ".first(0)" : "") << ";\n}\n\n} // namespace text\n";
    const std::string text = o.str();
    // Written only when it changes, so that a change of the sources alone compiles nothing.
    bool old_ok = false;
    if (read_file(output, old_ok) == text && old_ok) return 0;
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        std::fprintf(stderr, "tavro_catalogue: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}
