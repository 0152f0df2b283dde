// The reading of a problem file: TOML through toml++, every mistake collected with its
// line and column, the names turned into the program's markup and given their slots, the
// formulas compiled by the program's own parser.
#include "problems/problem_file.hpp"

#include "formula/evaluator.hpp"
#include "formula/parse_messages.hpp"
#include "formula/parser.hpp"
#include "platform/cp866.hpp"
#include "platform/language.hpp"
#include "platform/toml.hpp"
#include "problems/result_row.hpp"
#include "text/markup.hpp"
#include "text/readable_text.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <map>
#include <numbers>
#include <set>
#include <utility>

namespace problems {

// --- the formulas of a file ---

namespace {

// The table of a compiled step: the set's slots, then the values of min and max, then the
// constants of each formula.
constexpr int TEMPORARY_FIRST = MAX_SET_SLOTS;
// Hidden derived quantities and min/max calls draw on this one pool. Each min or max takes three
// places (two arguments and a result), so with nothing else in the pool 21 calls fit: they use 63
// places, and a 22nd is refused.
constexpr int MAX_TEMPORARIES = 64;
// Each formula numbers its constants from this same slot, so the constants of different steps
// overlap. They are therefore kept with the step and loaded again just before it runs.
constexpr int CONSTANT_FIRST = TEMPORARY_FIRST + MAX_TEMPORARIES;

} // namespace

// One assignment in the program a file compiles to. A FORMULA step uses code, length, first_free
// and constants; a MIN or MAX step uses only left and right. All kinds write target. Steps run in
// the order they were appended, so a step may only read slots that are set beforehand or written
// by an earlier step.
struct FormulaStep {
    enum Kind : uint8_t { FORMULA, MIN, MAX } kind = FORMULA;
    formula::CompiledCode code;
    int length = 0;
    // The first slot after the formula's constants. It is handed to the evaluator as the start of
    // its working space, so it must never point into the constants.
    int first_free = CONSTANT_FIRST;
    std::vector<std::pair<int, double>> constants;
    int left = 0, right = 0; // MIN, MAX: the slots of the two values
    int target = 0;          // a set slot, or a temporary
};

// These members are defined here because FormulaStep is a complete type only in this source:
// destroying or moving a container of steps needs the full definition.
FormulaSteps::FormulaSteps() = default;
FormulaSteps::~FormulaSteps() = default;
FormulaSteps::FormulaSteps(FormulaSteps&&) noexcept = default;
FormulaSteps& FormulaSteps::operator=(FormulaSteps&&) noexcept = default;

// Runs the steps on a private table that is larger than what the caller sees. The set slots are
// copied in first and each result that belongs to a set slot is written back, while temporaries
// and constants stay in the scratch table. Scratch and stack are static, so one run has to finish
// before another begins.
void run_formula_steps(const FormulaSteps& steps, formula::ValueTable& values) {
    static formula::ValueTable scratch;
    static std::array<int16_t, formula::VALUE_SLOTS> stack;
    std::copy_n(values.begin(), MAX_SET_SLOTS, scratch.begin());
    for (const FormulaStep& s : steps.steps) {
        double v = 0;
        if (s.kind == FormulaStep::FORMULA) {
            // The constants of the previous step lie in the same slots, so they are overwritten
            // here before each formula. Without this a formula would compute with another
            // formula's numbers.
            for (const auto& [slot, value] : s.constants)
                scratch[static_cast<size_t>(slot)] = value;
            // The evaluator returns the slot that holds the result, or a negative number when
            // there is none. The failure becomes NaN, which check_draws recognises as a value that
            // is not finite.
            const int at =
                formula::evaluate_expression(stack.data(), s.code.get(), s.length, scratch.data(),
                                             s.first_free, formula::VALUE_SLOTS);
            v = at < 0 ? NAN : scratch[static_cast<size_t>(at)];
        } else {
            const double a = scratch[static_cast<size_t>(s.left)];
            const double b = scratch[static_cast<size_t>(s.right)];
            v = s.kind == FormulaStep::MIN ? std::min(a, b) : std::max(a, b);
        }
        // The scratch table gets every result, so that later steps can read it. The caller's table
        // gets only targets below MAX_SET_SLOTS; a temporary has no place of its own there.
        scratch[static_cast<size_t>(s.target)] = v;
        if (s.target < MAX_SET_SLOTS) values[static_cast<size_t>(s.target)] = v;
    }
}

namespace {

// The derivation of the file in each place: a plain function per place, so that a file's
// set derives through the same pointer as a built-in one.
std::array<const FormulaSteps*, MAX_PROBLEM_FILES> file_steps{};

// The derivation pointer of a question set carries no context, so the place of the file is baked
// in as the template argument. The steps are looked up at each call: after the file leaves its
// place the function does nothing.
template <int I> void derive_file(formula::ValueTable& values) {
    if (file_steps[I]) run_formula_steps(*file_steps[I], values);
}
// Expands the places 0, 1, 2 and so on into one function pointer each, so that element i of the
// table is derive_file for place i. bind_problem relies on this match between index and place.
template <size_t... I>
constexpr std::array<DeriveQuantities, sizeof...(I)> derive_table(std::index_sequence<I...>) {
    return {derive_file<static_cast<int>(I)>...};
}
constexpr auto FILE_DERIVATIONS = derive_table(std::make_index_sequence<MAX_PROBLEM_FILES>{});

// The question set of the file in each place, built as a built-in set is built.
std::array<const QuestionSet*, MAX_PROBLEM_FILES> file_sets{};
// Ignores both arguments, as a file has exactly one set, and returns a copy of it. A free place
// gives an empty QuestionSet. The copy carries the derive pointer, which bind_problem therefore
// has to fill in on the original.
template <int I> QuestionSet build_file_set(int, Version) {
    return file_sets[I] ? *file_sets[I] : QuestionSet{};
}
using BuildSet = QuestionSet (*)(int, Version);
template <size_t... I>
constexpr std::array<BuildSet, sizeof...(I)> build_table(std::index_sequence<I...>) {
    return {build_file_set<static_cast<int>(I)>...};
}
// The counterpart of FILE_DERIVATIONS for building sets, indexed by the same place.
constexpr auto FILE_BUILDS = build_table(std::make_index_sequence<MAX_PROBLEM_FILES>{});

// --- readable names and texts in the program's markup ---

constexpr std::u32string_view GREEK_SMALL = U"αβςδεφγηιθκλμνοπξρστψϑωχυζ";
// Same scheme from 'A'. The root sign only fills index 21, the place of 'V', so that Ω at 22 still
// gives 'W'. greek_letter turns it away before the search, so it is never taken for a letter.
constexpr std::u32string_view GREEK_CAPITALS = U"ΑΒϹΔΕΦΓΗΙΘΚΛΜΝΟΠΞΡΣΤΨ√ΩΧΥΖ";

// A text in markup with the column (from 1) of the character each byte came from.
struct Marked {
    std::string text;
    // Holds one entry for each byte of text and one more for the position after the last
    // character, so that an error at the very end of a formula also has a column.
    std::vector<int> columns;
    // Only the first such character is kept. It is left out of text, so a Marked with bad_column
    // set must be reported and not used.
    int bad_column = 0; // a character the screens cannot show, or 0
};

// Returns the Latin analogue, small or capital, or -1 for anything that is not a Greek letter of
// the two tables.
int greek_letter(char32_t u) {
    if (u == U'√') return -1;
    if (const size_t i = GREEK_SMALL.find(u); i != std::u32string_view::npos)
        return static_cast<int>('a' + i);
    if (const size_t i = GREEK_CAPITALS.find(u); i != std::u32string_view::npos)
        return static_cast<int>('A' + i);
    return -1;
}

// Decides both where an index may begin and where it ends: Latin letters, digits and Greek letters
// belong to it, and any other character closes it.
bool index_character(char32_t u) {
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
           greek_letter(u) >= 0;
}

// Greek letters become '#' and their Latin analogue, "_" and the letters and digits after
// it an index; the rest goes over to code page 866 as it stands.
Marked in_markup(std::string_view utf8) {
    // Walks the text once, character by character, tracking whether an index is open. "V_A" gives
    // "V#<A#=" with the columns 1, 2, 2, 3, 3, 3 and the end column 4; "ω_1" gives "#w#<1#=". One
    // character may yield several bytes, and put gives all of them the column of the character
    // being read.
    Marked m;
    size_t pos = 0;
    int column = 0;
    bool in_index = false;
    auto put = [&](std::string_view s) {
        m.text += s;
        m.columns.insert(m.columns.end(), s.size(), column);
    };
    while (pos < utf8.size()) {
        // decode_utf8 moves pos past the character, so the loop advances here and each continue
        // below is free to skip the rest. Columns count characters, not bytes.
        const char32_t u = platform::decode_utf8(utf8, pos);
        ++column;
        // The index is closed before the character that ends it is handled, and that character
        // then goes through the steps below as usual: "V_A+1" becomes "V#<A#=+1". A second
        // underscore also lands here and can open a new index at once.
        if (in_index && !index_character(u)) {
            put("#=");
            in_index = false;
        }
        if (u == U'_' && !in_index && pos < utf8.size()) {
            // Looks one character ahead on a copy of the position, so that the letter itself is
            // still read by the next turn of the loop. An underscore with no index character after
            // it, or at the end of the text, stays an ordinary underscore.
            size_t next = pos;
            if (index_character(platform::decode_utf8(utf8, next))) {
                put("#<");
                in_index = true;
                continue;
            }
        }
        if (const int g = greek_letter(u); g >= 0) {
            const char code[2] = {'#', static_cast<char>(g)};
            put({code, 2});
            continue;
        }
        const int c = platform::unicode_to_cp866(u);
        // Refuses characters without a code page 866 equivalent, the replacement character and
        // control characters other than a line break. The refusal of control characters also keeps
        // the names made by temporary_name out of reach of a file.
        if (c < 0 || u == 0xFFFD || (u < 0x20 && u != '\n')) {
            if (!m.bad_column) m.bad_column = column;
            continue;
        }
        const char b = static_cast<char>(c);
        put({&b, 1});
    }
    // An index that runs to the end of the text has met no closing character, so it is closed
    // here. The end column is pushed last because column_of clamps to the last entry.
    if (in_index) put("#=");
    m.columns.push_back(column + 1);
    return m;
}

// --- the figures a file may name ---

struct FigureName {
    std::string_view name;
    Figure figure;
    int variants;
};
constexpr std::array<FigureName, 12> FIGURE_NAMES = {{
    {"crank", FIG_CRANK, 1},
    {"square_a", FIG_SQUARE_A, 4},
    {"spool_1", FIG_SPOOL_1, 1},
    {"spool_2", FIG_SPOOL_2, 1},
    {"spool_3", FIG_SPOOL_3, 1},
    {"spool_4", FIG_SPOOL_4, 1},
    {"block_1", FIG_BLOCK_1, 1},
    {"block_2", FIG_BLOCK_2, 1},
    {"slider_rod_1", FIG_SLIDER_ROD_1, 1},
    {"slider_rod_2", FIG_SLIDER_ROD_2, 1},
    {"offset_crank", FIG_OFFSET_CRANK, 6},
    {"square_b", FIG_SQUARE_B, 6},
}};

// A message of the checker in the language of the screens.
std::string say(std::string_view russian, std::string_view english) {
    return std::string(platform::english() ? english : russian);
}
// A key or a name quoted as the message's language quotes it.
std::string in_quotes(std::string_view s) {
    return platform::english() ? "\"" + std::string(s) + "\"" : "«" + std::string(s) + "»";
}

// The slot a quantity takes when it is free: the built-in sets' slot of the same name.
struct KnownSlot {
    std::string_view name; // markup
    int slot;
};
// The names are written in markup because declare compares them after in_markup has run. A
// quantity with one of these names gets the slot listed if it is free, and otherwise goes through
// the general search; that search leaves these slots for last.
constexpr std::array<KnownSlot, 15> KNOWN_SLOTS = {{
    {"u", S_U},
    {"#a", S_ALPHA},
    {"#b", S_BETA},
    {"#g", S_GAMMA},
    {"#w", S_OMEGA},
    {"a", S_A},
    {"b", S_B},
    {"h", S_H},
    {"V#<A#=", S_V_A},
    {"V#<C#=", S_V_C},
    {"V#<B#=", S_V_B},
    {"V#<O#=", S_V_O},
    {"V#<D#=", S_V_D},
    {"r", S_SMALL_R},
    {"R", S_BIG_R},
}};
// Slots 2 to 10 make the nine places for given quantities that the message in declare spells out
// as a number, so the two have to change together. These ranges bind only the general search: a
// known name or an explicit "slot" may lie outside them.
constexpr int FIRST_GIVEN_SLOT = 2, LAST_GIVEN_SLOT = 10, FIRST_DERIVED_SLOT = 11;

// The screen the texts are measured on: the narrower card's.
constexpr int SCREEN_MAX_X = 639;
constexpr int FILE_PANEL_LEFT = 320;
constexpr int STATEMENT_MARGIN = 10;
constexpr int BOX_MARGIN = 20;
// The result lines may run from 10 to 628. The same two limits bound result_x in the file and the
// right edge checked by place_result.
constexpr int STRIP_LEFT = 10, STRIP_RIGHT = SCREEN_MAX_X - 11;
constexpr int DRAWS_CHECKED = 1000;
// The order matters: the index of a key here is also its index in given_keys and in the local
// given arrays, where 0 is the one that must be present and the fallback for the other two.
constexpr std::array<std::string_view, 3> GIVEN_KEYS = {"given", "given_right", "given_final"};

// A name as the file declares it. The markup form is what is searched for and shown to the parser;
// the readable form is kept for messages only.
struct Quantity {
    std::string name;     // markup
    std::string readable; // as the file writes it
    int slot = -1;
    // The number of the first question, counted from 1, at which the student may use the name, or
    // one of the two constants for always and never. Formulas of answers are held to it,
    // derivations are not.
    int available_from = SHOWN_ALWAYS;
    toml::source_position where{};
    bool given = false;
    bool hidden = false; // the file's own name: the student never sees it
    bool unset = false;  // named, without a value: reading it is an error
};

// The reading of one file.
struct Reader {
    std::vector<FileError> errors;
    FileProblem& p;
    // A deque keeps its elements where they are when more are appended. declare and find hand out
    // pointers that are kept across later declarations, so a vector would not do, and nothing may
    // be erased.
    std::deque<Quantity> quantities; // stable: the formulas point at their quantities
    // Covers the set slots only. Quantities held apart are counted by temporaries instead.
    std::array<bool, MAX_SET_SLOTS> taken{};
    // Counts up and is never reset, so each hidden quantity and each min or max in the whole file
    // has places of its own and no step overwrites the temporary of another.
    int temporaries = 0;
    const FigureLayout* layout = nullptr; // the named figure's
    std::array<bool, 3> given_keys{};     // given, given_right, given_final in [page]
    bool final_note = false;              // a final_note in [page]
    // The catalogue row's parts as they are read.
    struct Draft {
        // Stays null unless both the figure and the variant were read without error;
        // read_problem_file gives back no problem in that case.
        Figure figure = nullptr;
        int8_t variant = 0;
        int16_t frames = 44, delay_ms = 100, pause_ms = 400, key_box_y = 200, y_layout = 0;
        Notice notice = Notice::None;
        std::string record_set; // none: the file's name
        int8_t type = 0;
        Version version = LEFT_VERSION;
        bool versioned = false;
    } draft;

    static int64_t figure_variant(const toml::table& root) {
        // Reads the variant on its own, without reporting anything, because the final notes need
        // it for their index while the proper check with its message is made in read. A wrong type
        // counts as 0 and a number out of range is pulled into 0 to 5, so the list built from it
        // stays small.
        const toml::node* v = root.get("variant");
        const auto* i = v ? v->as_integer() : nullptr;
        return i ? std::clamp<int64_t>(i->get(), 0, 5) : 0;
    }

    explicit Reader(FileProblem& problem) : p(problem) {}

    // Errors are collected and reading goes on, so one pass reports as many mistakes as it can.
    // The order here is that of discovery; read_problem_file sorts by position at the end.
    void error(toml::source_position at, std::string message) {
        errors.push_back(
            {static_cast<int>(at.line), static_cast<int>(at.column), std::move(message)});
    }
    void error(const toml::node& n, std::string message) { error(n.source().begin, message); }

    // The keys of a table that are not among the known ones.
    void only_keys(const toml::table& t, std::initializer_list<std::string_view> known,
                   const std::string& where) {
        for (const auto& [key, value] : t) {
            if (std::find(known.begin(), known.end(), key.str()) != known.end()) continue;
            // The section arrives in its Russian form. For English the first four bytes are cut
            // off, a space, the two UTF-8 bytes of the preposition and a space, so that " в
            // [page]" becomes " in [page]". Callers must therefore pass exactly this form or an
            // empty string.
            const toml::source_region& r = key.source();
            // where: " в [section]", or nothing at the top.
            const std::string in =
                where.empty() || !platform::english() ? where : " in " + where.substr(4);
            // A line of 0 means that the key has no position of its own; the position of its value
            // is used instead.
            error(r.begin.line ? r.begin : value.source().begin,
                  say("неизвестный ключ ", "unknown key ") + in_quotes(key.str()) + in);
        }
    }

    // Gives a text a home in the problem and returns a plain pointer to it. Those pointers end up
    // in the question set and the figure's texts, so the entries of p.texts must neither move nor
    // be removed while the problem lives.
    const char* hold(std::string text) { return p.texts.emplace_back(std::move(text)).c_str(); }

    // A text in the screens' markup, or none (with its error).
    std::optional<std::string> text_of(const toml::node& n, const std::string& what) {
        const auto* s = n.as_string();
        if (!s) {
            error(n, what + say(": ожидается текст в кавычках", ": a text in quotes expected"));
            return std::nullopt;
        }
        Marked m = in_markup(s->get());
        // A string node begins at its opening quote, so character n stands n columns further on:
        // with the quote at column 10, the third character is at column 13. The same sum is made
        // in column_of and english_text_of.
        if (m.bad_column) {
            error({n.source().begin.line, n.source().begin.column + m.bad_column},
                  what + say(": символ, которого нет на экране",
                             ": a character the screens do not have"));
            return std::nullopt;
        }
        return m.text;
    }

    const toml::node* required(const toml::table& t, std::string_view key, toml::source_position at,
                               const std::string& what) {
        // Returns null for a missing key after reporting it at the place the caller names, which
        // is the section's start, or 1:1 for a key of the top level.
        const toml::node* n = t.get(key);
        if (!n) error(at, say("нет ", "no ") + what + " (" + in_quotes(key) + ")");
        return n;
    }

    std::optional<int64_t> integer_of(const toml::table& t, std::string_view key, int64_t lo,
                                      int64_t hi, toml::source_position at, bool needed,
                                      int64_t fallback = 0) {
        // There are three outcomes: an absent optional key gives the fallback, an absent needed
        // key gives an error and no value, and a key of the wrong type or out of range also gives
        // an error and no value. Callers assign only when there is a value, so after an error the
        // default set earlier stands.
        const toml::node* n = t.get(key);
        if (!n) {
            if (needed) error(at, say("нет ключа ", "no key ") + in_quotes(key));
            return needed ? std::nullopt : std::optional<int64_t>(fallback);
        }
        const auto* v = n->as_integer();
        if (!v || v->get() < lo || v->get() > hi) {
            error(*n, in_quotes(key) + say(": ожидается целое число от ", ": an integer from ") +
                          std::to_string(lo) + say(" до ", " to ") + std::to_string(hi) +
                          say("", " expected"));
            return std::nullopt;
        }
        return v->get();
    }

    // The place in `names` of the word a key gives (the names in the order its message
    // lists them), or none (with its error).
    std::optional<size_t> choice_of(const toml::node& n, std::string_view key,
                                    std::initializer_list<std::string_view> names) {
        // The index returned is used by callers to pick from an array of enum values, so that
        // array has to list its values in the order of the names passed here.
        if (const auto* v = n.as_string())
            for (size_t i = 0; i < names.size(); ++i)
                if (v->get() == names.begin()[i]) return i;
        std::string list;
        // Builds the list for the message with commas and a final "or": three names come out as
        // "none", "left" or "right".
        for (size_t i = 0; i < names.size(); ++i)
            list += (i == 0                  ? ""
                     : i + 1 == names.size() ? say(" или ", " or ")
                                             : ", ") +
                    "\"" + std::string(names.begin()[i]) + "\"";
        error(n, in_quotes(key) + say(": ожидается ", ": ") + list + say("", " expected"));
        return std::nullopt;
    }

    std::optional<double> number_of(const toml::node& n, const std::string& what) {
        // An integer is accepted as well, so a file may write 2 for 2.0. TOML floats include inf
        // and nan, which pass here; callers that need a finite number test for it themselves.
        if (const auto* d = n.as_floating_point()) return d->get();
        if (const auto* i = n.as_integer()) return static_cast<double>(i->get());
        error(n, what + say(": ожидается число", ": a number expected"));
        return std::nullopt;
    }

    // Width of a text on the screen against its place.
    void fits(const toml::node& n, const std::string& text, int room, const std::string& what) {
        // Each line of a text with line breaks is measured by itself. The condition is <= so that
        // an empty text, or an empty last line, still takes its turn; the step to end + 1 then
        // goes past the size and ends the loop.
        for (size_t start = 0; start <= text.size();) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            const std::string line = text.substr(start, end - start);
            const int w = text::text_width(line.c_str());
            if (w > room)
                error(n, what +
                             say(" не помещается: шире своего места на ",
                                 " does not fit: wider than its place by ") +
                             std::to_string(w - room) + say(" пикс.", " px"));
            start = end + 1;
        }
    }

    // Names are compared in markup, so the argument has to have gone through in_markup. The
    // pointer stays valid while further quantities are declared.
    Quantity* find(const std::string& name) {
        for (Quantity& q : quantities)
            if (q.name == name) return &q;
        return nullptr;
    }

    // A new name: its markup and slot; none when it is wrong or taken.
    Quantity* declare(const toml::node& n, bool given, const toml::table& t) {
        const auto* s = n.as_string();
        if (!s || s->get().empty()) {
            error(n, in_quotes("name") +
                         say(": ожидается имя величины", ": a quantity's name expected"));
            return nullptr;
        }
        Marked m = in_markup(s->get());
        // The parser itself decides whether the text is a name: it is compiled against a table
        // holding just that name, and must come out as a single instruction. The two last
        // arguments, the start of the constants and the end of the table in compile_part, are both
        // 1 here, which leaves no room for a constant.
        formula::VariableEntry probe{formula::VARIABLE_DEFINED, m.text};
        std::array<double, 4> scratch{};
        const formula::CompileResult r =
            formula::compile(m.text.c_str(), &probe, 0, scratch.data(), 1, 1);
        if (m.bad_column || r.status != formula::PARSE_OK || r.code_length != 1) {
            error(n, in_quotes(s->get()) +
                         say(" не годится в имена величин", " will not do as a quantity's name"));
            return nullptr;
        }
        // These two are the names table enters for pi and the degree sign in every formula, so a
        // quantity of that name would clash with them even though it is not in quantities.
        if (m.text == "#p" || m.text == "^o" || find(m.text)) {
            error(n, say("имя ", "the name ") + in_quotes(s->get()) +
                         say(" объявлено дважды", " is declared twice"));
            return nullptr;
        }
        int slot = -1;
        // An explicit slot comes before every other rule and may be any free one from 2 up, for
        // given and derived quantities alike. The message spells out 27, so it has to follow
        // MAX_SET_SLOTS. A wrong slot drops the quantity instead of placing it elsewhere.
        if (const toml::node* place = t.get("slot")) {
            const auto* v = place->as_integer();
            if (!v || v->get() < FIRST_GIVEN_SLOT || v->get() >= MAX_SET_SLOTS) {
                error(*place, in_quotes("slot") + say(": ожидается целое число от 2 до 27",
                                                      ": an integer from 2 to 27 expected"));
                return nullptr;
            }
            if (taken[static_cast<size_t>(v->get())]) {
                error(*place, say("место ", "place ") + std::to_string(v->get()) +
                                  say(" уже занято", " is taken already"));
                return nullptr;
            }
            slot = static_cast<int>(v->get());
        }
        // A derived quantity of the file's own, without a place: held apart from the table.
        const toml::node* hidden = t.get("hidden");
        // Only a derived quantity that is hidden and asks for no slot goes here. It takes a
        // temporary, so it uses up none of the set slots and gets no entry in the set's names. A
        // "hidden" that is not a boolean passes by and is reported further down.
        if (slot < 0 && !given && hidden && hidden->as_boolean() && hidden->as_boolean()->get()) {
            if (temporaries >= MAX_TEMPORARIES) {
                error(n, say("величин больше, чем мест для них",
                             "more quantities than places for them"));
                return nullptr;
            }
            slot = TEMPORARY_FIRST + temporaries++;
        }
        // No range is checked in this step: a known name gets its usual slot whether the quantity
        // is given or derived. Once slot is set the remaining entries are skipped.
        for (const KnownSlot& k : KNOWN_SLOTS)
            if (slot < 0 && k.name == m.text && !taken[static_cast<size_t>(k.slot)]) slot = k.slot;
        const int first = given ? FIRST_GIVEN_SLOT : FIRST_DERIVED_SLOT;
        const int last = given ? LAST_GIVEN_SLOT : MAX_SET_SLOTS - 1;
        // The first pass avoids the slots of all known names, so that a name declared later can
        // still have its usual one. Only when none is left does the second pass below take any
        // free slot of the range.
        for (int i = first; slot < 0 && i <= last; ++i)
            if (!taken[static_cast<size_t>(i)] &&
                std::none_of(KNOWN_SLOTS.begin(), KNOWN_SLOTS.end(),
                             [&](const KnownSlot& k) { return k.slot == i; }))
                slot = i;
        for (int i = first; slot < 0 && i <= last; ++i)
            if (!taken[static_cast<size_t>(i)]) slot = i;
        if (slot < 0) {
            error(n, given ? say("заданных величин больше, чем мест для них (9)",
                                 "more given quantities than places for them (9)")
                           : say("величин больше, чем мест для них",
                                 "more quantities than places for them"));
            return nullptr;
        }
        if (slot < MAX_SET_SLOTS) taken[static_cast<size_t>(slot)] = true;
        // Declaration order is kept and has a meaning: table lets a formula read only the
        // quantities that stand before its own target.
        quantities.push_back({m.text, std::string(s->get()), slot, SHOWN_ALWAYS, n.source().begin});
        Quantity& q = quantities.back();
        q.given = given;
        if (const toml::node* h = t.get("hidden")) {
            if (const auto* b = h->as_boolean())
                q.hidden = b->get();
            else
                error(*h, in_quotes("hidden") +
                              say(": ожидается true или false", ": true or false expected"));
        }
        return &q;
    }

    // The variable table of a formula: every declared name; those not yet usable are
    // without a value, so that the parser names them.
    formula::VariableTable table(const Quantity* upto, int asked_at) {
        // The table covers the set slots and the temporaries, ending where the constants of a
        // formula begin. An entry's index is the slot its value is read from at run time, so the
        // two numberings must agree.
        formula::VariableTable t(static_cast<size_t>(CONSTANT_FIRST));
        t[S_PI] = {formula::VARIABLE_DEFINED, "#p"};
        t[S_DEGREE] = {formula::VARIABLE_DEFINED, "^o"};
        // Every temporary is entered under its made-up name, so that the rewritten text of a min
        // or max call can refer to it. Where a hidden quantity owns the slot, its own name
        // replaces the made-up one in the loop below.
        for (int i = 0; i < MAX_TEMPORARIES; ++i)
            t[static_cast<size_t>(TEMPORARY_FIRST + i)] = {formula::VARIABLE_DEFINED,
                                                           temporary_name(i)};
        // From upto on, in declaration order, nothing is usable, so a formula can read neither its
        // own target nor anything declared after it. With a null upto all names declared so far
        // are open. For an answer the question counts too: question 2 has asked_at 1, so a
        // quantity available from 2 is readable and one available from 3 is not.
        bool usable = true;
        for (const Quantity& q : quantities) {
            if (&q == upto) usable = false;
            const bool now =
                usable && !q.unset && (asked_at < 0 || asked_at + 1 >= q.available_from);
            t[static_cast<size_t>(q.slot)] = {
                static_cast<uint8_t>(now ? formula::VARIABLE_DEFINED : 0), q.name};
        }
        return t;
    }
    // The index starts with the control character 1. in_markup refuses that character in a file,
    // so no declared name can be equal to a temporary's.
    static std::string temporary_name(int i) { return "x#<\x01" + std::to_string(i) + "#="; }

    struct FormulaPlace {
        const toml::node* node;
        const Marked* marked;
        const Quantity* target;
        int question; // -1: a derivation
    };

    // The column of byte `at` of the marked-up formula.
    toml::source_position column_of(const FormulaPlace& f, size_t at) {
        // The position is clamped to the last entry, the column after the text, so an error at the
        // end or beyond it still gives a valid place.
        const auto& c = f.marked->columns;
        const int col = c[std::min(at, c.size() - 1)];
        return {f.node->source().begin.line, f.node->source().begin.column + col};
    }

    std::string parse_message(const formula::CompileResult& r, const FormulaPlace& f) {
        if ((r.status == formula::PARSE_UNDEFINED || r.status == formula::PARSE_UNKNOWN_NAME) &&
            !r.error_name.empty()) {
            const std::string readable = text::readable_text(r.error_name);
            // A name found among the quantities is known but not usable here, and the message says
            // why; a name not found was never declared. readable_text turns the markup back into
            // what the file's author can recognise.
            if (const Quantity* q = find(r.error_name)) {
                // The target itself is left out of the availability message. The answer of
                // question 1 opens from question 2 by default, so without the exception a formula
                // reading its own target would be told about question 2 and not that the value is
                // not computed yet.
                if (f.question >= 0 && q->available_from > f.question + 1 && q != f.target)
                    return q->available_from >= HIDDEN_ALWAYS
                               ? say("имя ", "the name ") + in_quotes(readable) +
                                     say(" ученику недоступно", " is not open to the student")
                               : say("имя ", "the name ") + in_quotes(readable) +
                                     say(" доступно ученику только с вопроса ",
                                         " is open to the student only from question ") +
                                     std::to_string(q->available_from);
                return say("величина ", "the quantity ") + in_quotes(readable) +
                       say(" ещё не вычислена", " is not computed yet");
            }
            return say("имя ", "the name ") + in_quotes(readable) +
                   say(" не объявлено", " is not declared");
        }
        return text::readable_text(
            formula::parse_error_text(r.status, r.error_name.c_str(), formula::EXPRESSION_NOUN));
    }

    // Compiles part [from, to) of a formula into a step writing target; min and max first
    // become steps of their own writing temporaries. False on an error (reported).
    bool compile_part(const FormulaPlace& f, size_t from, size_t to, int target,
                      formula::VariableTable& vars) {
        // Copies the part into rewritten and replaces each min or max call by the name of a
        // temporary, then compiles what is left as a plain expression. For "a+min(b,2*c)" four
        // steps are appended: b into the first temporary, 2*c into the second, MIN of both into
        // the third, and last "a+" that third one into the target.
        const std::string& text = f.marked->text;
        std::string rewritten;
        std::vector<size_t> origin; // the original byte of each rewritten one
        size_t i = from;
        while (i < to) {
            // The character before must not be a letter, so that a longer name ending in min or
            // max is not cut in two. At the start of the part there is no character to look at,
            // hence the test of i == from.
            const bool starts_call =
                i + 4 <= to &&
                (text.compare(i, 4, "min(") == 0 || text.compare(i, 4, "max(") == 0) &&
                (i == from || !std::isalpha(static_cast<unsigned char>(text[i - 1])));
            if (!starts_call) {
                rewritten += text[i];
                origin.push_back(i);
                ++i;
                continue;
            }
            const bool is_min = text[i + 1] == 'i';
            // The two arguments: the comma at depth 1, the closing parenthesis at depth 0.
            int depth = 0;
            size_t comma = std::string::npos, close = std::string::npos;
            // The scan begins at the opening parenthesis itself, which brings the depth to 1. In
            // "min(max(a,b),c)" the first comma is met at depth 2 and skipped, and the second at
            // depth 1 is the one taken. Only the first comma at depth 1 counts; whatever follows
            // it belongs to the second argument.
            for (size_t k = i + 3; k < to; ++k) {
                if (text[k] == '(') ++depth;
                if (text[k] == ')' && --depth == 0) {
                    close = k;
                    break;
                }
                if (text[k] == ',' && depth == 1 && comma == std::string::npos) comma = k;
            }
            if (comma == std::string::npos || close == std::string::npos) {
                error(column_of(f, i),
                      std::string(is_min ? "min" : "max") +
                          say(" ждёт двух значений в скобках через запятую",
                              " takes two values in parentheses, separated by a comma"));
                return false;
            }
            // The check is made for all three places at once, before the first is taken, so the
            // three increments below cannot pass the end of the pool.
            if (temporaries + 3 > MAX_TEMPORARIES) {
                error(column_of(f, i), say("слишком много min и max", "too many min and max"));
                return false;
            }
            // The places are reserved before the arguments are compiled, because a min or max
            // inside an argument takes places from the same counter.
            const int a = TEMPORARY_FIRST + temporaries++, b = TEMPORARY_FIRST + temporaries++;
            const int result = TEMPORARY_FIRST + temporaries++;
            // The steps of the two arguments are appended by these calls, ahead of the step that
            // compares them. Appending the MIN or MAX step first would make it read temporaries
            // that are not computed yet.
            if (!compile_part(f, i + 4, comma, a, vars) ||
                !compile_part(f, comma + 1, close, b, vars))
                return false;
            FormulaStep s;
            s.kind = is_min ? FormulaStep::MIN : FormulaStep::MAX;
            s.left = a;
            s.right = b;
            s.target = result;
            p.steps.steps.push_back(std::move(s));
            const std::string name = temporary_name(result - TEMPORARY_FIRST);
            rewritten += name;
            // Every byte of the inserted name points back to the start of the call, so an error
            // the parser finds there is shown at the min or max the file contains.
            origin.insert(origin.end(), name.size(), i);
            i = close + 1;
        }
        // One entry more than rewritten has bytes, for an error reported at the end of the part.
        // Inside an argument that is the comma or the closing parenthesis.
        origin.push_back(to);
        formula::ValueTable constants{};
        // The parser takes the last index of the variable table, not its size. The constants it
        // meets are stored in the local table from CONSTANT_FIRST on, and first_free_slot tells
        // how far they reach.
        formula::CompileResult r =
            formula::compile(rewritten.c_str(), vars.data(), static_cast<int>(vars.size()) - 1,
                             constants.data(), CONSTANT_FIRST, formula::VALUE_SLOTS);
        // The parser also accepts assignments, which end in a store instruction; here a formula
        // must only give a value. The error is put at the equals sign, but "#=" closes an index in
        // markup, so an equals sign after '#' is passed over: in "v#<1#==2" the one at byte 5 is
        // skipped and the one at 6 reported.
        if (r.status == formula::PARSE_OK && r.code_length > 0 &&
            r.code[static_cast<size_t>(r.code_length - 1)] == formula::OP_STORE) {
            r.status = formula::PARSE_SYNTAX; // a formula, not an expression
            r.error_position = rewritten.find('=');
            while (r.error_position + 1 < rewritten.size() && r.error_position > 0 &&
                   rewritten[r.error_position - 1] == '#')
                r.error_position = rewritten.find('=', r.error_position + 1);
        }
        if (r.status != formula::PARSE_OK) {
            error(column_of(f, origin[std::min(r.error_position, origin.size() - 1)]),
                  parse_message(r, f));
            return false;
        }
        FormulaStep s;
        s.code = std::move(r.code);
        s.length = r.code_length;
        s.first_free = r.first_free_slot;
        // The table the parser filled is local to this call, so the constants are copied into the
        // step with their slots; run_formula_steps puts them back.
        for (int k = CONSTANT_FIRST; k < r.first_free_slot; ++k)
            s.constants.push_back({k, constants[static_cast<size_t>(k)]});
        s.target = target;
        p.steps.steps.push_back(std::move(s));
        return true;
    }

    // Compiles the whole formula with target's slot as its destination. asked_at is the question's
    // index from 0, or -1 for a derivation, which frees it from the availability rules. With
    // replacing set the formula may read its own target and sees the value from before this step,
    // so r can be computed from the drawn r.
    void compile_formula(const toml::node& n, const Quantity& target, int asked_at,
                         bool replacing = false) {
        const auto* s = n.as_string();
        if (!s) {
            error(n, say("ожидается формула в кавычках", "a formula in quotes expected"));
            return;
        }
        const Marked m = in_markup(s->get());
        const FormulaPlace f{&n, &m, &target, asked_at};
        if (m.bad_column) {
            error(column_of(f, 0), say("в формуле символ, которого нет на экране",
                                       "a character the screens do not have in the formula"));
            return;
        }
        formula::VariableTable vars = table(replacing ? nullptr : &target, asked_at);
        compile_part(f, 0, m.text.size(), target.slot, vars);
    }

    // The lines of a statement on the right panel, held: key names the list, whole the
    // statement and line a line of it in the messages.
    void read_statement(const toml::node& s, std::vector<const char*>& out, const std::string& key,
                        const std::string& whole, const std::string& line_name, bool english) {
        const auto* lines = s.as_array();
        if (!lines || lines->empty())
            error(s, key + say(": ожидается список строк", ": a list of lines expected"));
        // The room for the statement follows from the figure: a y_layout of 100 gives 78 / 13 + 1
        // = 7 lines. When the figure is unknown the limit is 99, so that this one mistake does not
        // bring a false one about the length.
        const int most = layout ? (layout->y_layout - 22) / 13 + 1 : 99;
        if (lines && static_cast<int>(lines->size()) > most)
            error(s, whole + say(" длиннее своего места: строк ", " is longer than its place: ") +
                         std::to_string(lines->size()) + say(" из ", " lines of ") +
                         std::to_string(most));
        // The errors above do not return, so the loop tests the pointer itself. A line with a
        // wrong text is reported and left out, and the following ones are still checked.
        for (size_t i = 0; lines && i < lines->size(); ++i) {
            const toml::node& line = *lines->get(i);
            auto text = english ? english_text_of(line, line_name) : text_of(line, line_name);
            if (!text) continue;
            fits(line, *text, SCREEN_MAX_X - FILE_PANEL_LEFT - 2 * STATEMENT_MARGIN,
                 line_name + " " + std::to_string(i + 1));
            out.push_back(hold(std::move(*text)));
        }
    }
    void read(const toml::table& root);
    void read_given(const toml::table& root);
    // A result row's texts and x: the one before each result ends where it was placed.
    struct RowPlace {
        // end is the right edge of the last result as it will stand on the screen; x is the
        // position the file asked for, which may lie further left if the result was pushed along.
        int end = 0, x = 0;
    };
    void place_result(const toml::node& n, int i, int x, const std::string& text, RowPlace& row,
                      const std::string& what);
    void read_english(const toml::table& root);
    std::optional<std::string> english_text_of(const toml::node& n, const std::string& what);
    void check_draws(const std::vector<std::pair<const Quantity*, const toml::node*>>& formulas);
};

// An absent key gives the fallback, which differs by caller: always for a given quantity, never
// for a derived one, and the question after its own for an asked one. A wrong value gives none,
// and the quantity keeps what declare set.
std::optional<int> availability(Reader& r, const toml::node* n, int fallback) {
    if (!n) return fallback;
    if (const auto* s = n->as_string(); s && s->get() == "never") return HIDDEN_ALWAYS;
    if (const auto* i = n->as_integer(); i && i->get() >= 1 && i->get() <= MAX_QUESTIONS)
        return static_cast<int>(i->get());
    r.error(*n, in_quotes("available_from") +
                    say(": ожидается номер вопроса от 1 до 5 или \"never\"",
                        ": a question number from 1 to 5 or \"never\" expected"));
    return std::nullopt;
}

// Reads every section except the quantities and questions that read_problem_file handles, going on
// after each error. The figure comes first because its layout sets the room for the texts of the
// page, and the given quantities are declared at the end, before any formula is compiled.
void Reader::read(const toml::table& root) {
    only_keys(root,
              {"figure", "variant", "animation", "page", "layout", "given", "derived", "named",
               "question", "record", "en"},
              "");
    const toml::source_position top{1, 1};
    // The figure.
    const FigureName* figure = nullptr;
    if (const toml::node* n = required(root, "figure", top, say("фигуры", "figure"))) {
        const auto* s = n->as_string();
        for (const FigureName& f : FIGURE_NAMES)
            if (s && f.name == s->get()) figure = &f;
        if (!figure) {
            std::string names;
            for (const FigureName& f : FIGURE_NAMES)
                names += (names.empty() ? "" : ", ") + std::string(f.name);
            error(*n, say("неизвестная фигура; есть: ", "unknown figure; there are: ") + names);
        }
    }
    // The upper limit depends on the figure; with an unknown one the widest range of the table, up
    // to 5, is allowed. An absent variant counts as 0, while a wrong one gives no value and keeps
    // draft.figure null.
    const auto variant =
        integer_of(root, "variant", 0, figure ? figure->variants - 1 : 5, top, false);
    // The animation.
    draft.frames = 44;
    draft.delay_ms = 100;
    draft.pause_ms = 400;
    draft.key_box_y = 200;
    draft.notice = Notice::None;
    if (const toml::node* n =
            required(root, "animation", top, say("раздела анимации", "[animation] section"))) {
        if (const auto* t = n->as_table()) {
            only_keys(*t, {"frames", "delay", "pause", "key_box_y", "notice"}, " в [animation]");
            const auto at = n->source().begin;
            // Only the number of frames must be present. An out-of-range value leaves the default
            // assigned above, which no longer matters, since the error keeps the problem from
            // being returned.
            if (auto v = integer_of(*t, "frames", 1, 250, at, true))
                draft.frames = static_cast<int16_t>(*v);
            if (auto v = integer_of(*t, "delay", 0, 2000, at, false, 100))
                draft.delay_ms = static_cast<int16_t>(*v);
            if (auto v = integer_of(*t, "pause", 0, 5000, at, false, 400))
                draft.pause_ms = static_cast<int16_t>(*v);
            if (auto v = integer_of(*t, "key_box_y", 0, 300, at, false, 200))
                draft.key_box_y = static_cast<int16_t>(*v);
            if (const toml::node* m = t->get("notice"))
                if (const auto c = choice_of(*m, "notice", {"none", "left", "right"}))
                    draft.notice = std::array{Notice::None, Notice::Left, Notice::Right}[*c];
        } else {
            error(*n, say("[animation] должен быть разделом", "[animation] must be a section"));
        }
    }
    // The problem page and the given data.
    layout = figure ? &figure->figure->layout : nullptr;
    if (const toml::node* n =
            required(root, "page", top, say("раздела страницы задачи", "[page] section"))) {
        const auto* t = n->as_table();
        if (!t) {
            error(*n, say("[page] должен быть разделом", "[page] must be a section"));
        } else {
            only_keys(*t, {"statement", "given", "given_right", "given_final", "final_note"},
                      " в [page]");
            const auto at = n->source().begin;
            if (const toml::node* s =
                    required(*t, "statement", at, say("условия задачи", "statement"))) {
                read_statement(*s, p.statement, in_quotes("statement"),
                               say("условие", "the statement"),
                               say("строка условия", "statement line"), false);
            }
            const char* given[3] = {nullptr, nullptr, nullptr};
            for (size_t k = 0; k < GIVEN_KEYS.size(); ++k) {
                const toml::node* g = t->get(GIVEN_KEYS[k]);
                // Records that the key is present, even if its text turns out wrong. read_english
                // compares the two sections by their keys, so a bad text here does not cause a
                // second error there.
                given_keys[k] = g != nullptr;
                if (!g) {
                    if (k == 0)
                        error(at, say("нет строки данных (", "no given data (") +
                                      in_quotes("given") + ")");
                    continue;
                }
                auto text = text_of(*g, in_quotes(GIVEN_KEYS[k]));
                if (!text) continue;
                if (layout)
                    fits(*g, *text, layout->given_box.x2 - layout->given_x - 5,
                         say("строка данных ", "given data line ") + in_quotes(GIVEN_KEYS[k]));
                given[k] = hold(std::move(*text));
            }
            // The line under the final given data: the drawing finds it by the variant.
            if (const toml::node* note = t->get("final_note")) {
                final_note = true;
                if (auto text = text_of(*note, in_quotes("final_note"))) {
                    if (layout)
                        fits(*note, *text, layout->given_box.x2 - layout->given_x - 5,
                             say("строка ", "line ") + in_quotes("final_note"));
                    // The list is indexed by variant, and only the file's own variant has a note:
                    // for variant 2 it becomes null, null, text.
                    p.final_notes.assign(static_cast<size_t>(figure_variant(root)) + 1, nullptr);
                    p.final_notes.back() = hold(std::move(*text));
                }
            }
            // Built after the statement and the final notes are complete, since it takes both in.
            // The two optional given lines fall back to the first. Without a valid "given" there
            // are no figure texts, and read_problem_file then returns no problem.
            if (given[0]) {
                p.figure_texts.emplace(FigureTexts{p.statement, given[0],
                                                   given[1] ? given[1] : given[0],
                                                   given[2] ? given[2] : given[0], p.final_notes});
            }
        }
    }
    // Where the questions stand.
    QuestionSet& s = p.set;
    s.panel = PanelLabel::Right;
    if (const toml::node* n = root.get("layout")) {
        if (const auto* t = n->as_table()) {
            only_keys(*t,
                      {"panel", "result_offset", "question_top", "closing_offset", "result_strip"},
                      " в [layout]");
            const auto at = n->source().begin;
            if (const toml::node* m = t->get("panel"))
                if (const auto c = choice_of(*m, "panel", {"left", "right", "none"}))
                    s.panel = std::array{PanelLabel::Left, PanelLabel::Right, PanelLabel::None}[*c];
            if (auto v = integer_of(*t, "result_offset", 12, 60, at, false, 35))
                s.result_offset = static_cast<int16_t>(*v);
            if (auto v = integer_of(*t, "question_top", -1, 250, at, false, -1))
                s.question_top = static_cast<int16_t>(*v);
            if (auto v = integer_of(*t, "closing_offset", 40, 200, at, false, 100))
                s.closing_offset = static_cast<int16_t>(*v);
            if (const toml::node* m = t->get("result_strip")) {
                if (const auto* b = m->as_boolean())
                    s.result_strip = b->get();
                else
                    error(*m, in_quotes("result_strip") +
                                  say(": ожидается true или false", ": true or false expected"));
            }
        } else {
            error(*n, say("[layout] должен быть разделом", "[layout] must be a section"));
        }
    }
    // The names the session record gives the problem's set, type and version.
    if (const toml::node* n = root.get("record")) {
        if (const auto* t = n->as_table()) {
            only_keys(*t, {"set", "type", "version"}, " в [record]");
            if (const toml::node* m = t->get("set")) {
                if (const auto* v = m->as_string(); v && !v->get().empty())
                    draft.record_set = v->get();
                else
                    error(*m, in_quotes("set") + say(": ожидается имя набора вопросов",
                                                     ": a question set's name expected"));
            }
            if (auto v = integer_of(*t, "type", 0, 99, n->source().begin, false, 0))
                draft.type = static_cast<int8_t>(*v);
            if (const toml::node* m = t->get("version"))
                if (const auto c = choice_of(*m, "version", {"left", "right"})) {
                    // Set only when the file names a valid version, which separates a problem that
                    // is "left" by choice from one that just has the default.
                    draft.versioned = true;
                    draft.version = *c == 0 ? LEFT_VERSION : RIGHT_VERSION;
                }
        } else {
            error(*n, say("[record] должен быть разделом", "[record] must be a section"));
        }
    }
    read_given(root);
    // An error in either leaves draft.figure null, which read_problem_file takes as a failed read.
    if (figure && variant) {
        draft.figure = figure->figure;
        draft.variant = static_cast<int8_t>(*variant);
        draft.y_layout = figure->figure->layout.y_layout;
    }
}

// Follows the placing of the result row, so that the file is checked against what the screen will
// show. If the one before ends at 200 and this one asks for 150, it is measured from 200 +
// RESULT_GAP. The right edge of the placed text, not of the asked position, must stay within
// STRIP_RIGHT. Calls must come in question order with the same row.
void Reader::place_result(const toml::node& n, int i, int x, const std::string& text, RowPlace& row,
                          const std::string& what) {
    const std::string number = std::to_string(i + 1);
    const int w = text::text_width(text.c_str());
    // The row puts a result that would run into the one before it just after that one; one
    // standing left of the one before is a mistake.
    if (i > 0 && x < row.x)
        error(n, what + number +
                     say(" стоит левее строки вопроса ", " stands left of the line of question ") +
                     std::to_string(i) + say(" на ", " by ") + std::to_string(row.x - x) +
                     say(" пикс.", " px"));
    const int placed = i > 0 ? std::max(x, row.end + RESULT_GAP) : x;
    if (placed + w > STRIP_RIGHT)
        error(n, what + number + say(" выходит за край на ", " runs past the edge by ") +
                     std::to_string(placed + w - STRIP_RIGHT) + say(" пикс.", " px"));
    // The placed edge and the asked x are kept separately: the first pushes the next result along,
    // the second is what the next x may not fall short of.
    row.end = placed + w;
    row.x = x;
}

namespace {

// A Cyrillic letter in code page 866.
bool cyrillic(unsigned char c) {
    // The two ranges are the Cyrillic letters of code page 866; the codes between them, 0xB0 to
    // 0xDF, are shading and box-drawing characters.
    return (c >= 0x80 && c <= 0xAF) || (c >= 0xE0 && c <= 0xF7);
}

// A null text counts as having none, so a result line that was never read needs no test before the
// call.
bool has_cyrillic(const char* text) {
    for (const char* c = text; c && *c; ++c)
        if (cyrillic(static_cast<unsigned char>(*c))) return true;
    return false;
}

} // namespace

// Makes the same checks as text_of and then refuses the first Cyrillic letter. A Russian letter
// that looks like a Latin one would pass unseen by eye, so the message gives its exact column,
// taken from the byte's entry in columns.
std::optional<std::string> Reader::english_text_of(const toml::node& n, const std::string& what) {
    const auto* s = n.as_string();
    if (!s) {
        error(n, what + say(": ожидается текст в кавычках", ": a text in quotes expected"));
        return std::nullopt;
    }
    Marked m = in_markup(s->get());
    if (m.bad_column) {
        error({n.source().begin.line, n.source().begin.column + m.bad_column},
              what +
                  say(": символ, которого нет на экране", ": a character the screens do not have"));
        return std::nullopt;
    }
    for (size_t i = 0; i < m.text.size(); ++i)
        if (cyrillic(static_cast<unsigned char>(m.text[i]))) {
            error({n.source().begin.line, n.source().begin.column + m.columns[i]},
                  what + say(": русская буква в английском тексте",
                             ": a Russian letter in an English text"));
            return std::nullopt;
        }
    return m.text;
}

// The English texts of the page and the questions: all of them or none.
void Reader::read_english(const toml::table& root) {
    // A file without [en] is valid and simply gets no English texts. This has to run after the
    // page and the questions are read: it compares with given_keys, final_note and question_count,
    // and takes over results and positions from the Russian questions.
    const toml::node* n = root.get("en");
    if (!n) return;
    const auto* t = n->as_table();
    if (!t) {
        error(*n, say("[en] должен быть разделом", "[en] must be a section"));
        return;
    }
    only_keys(*t, {"statement", "given", "given_right", "given_final", "final_note", "question"},
              " в [en]");
    const auto at = n->source().begin;
    if (const toml::node* s =
            required(*t, "statement", at, say("английского условия задачи", "English statement")))
        read_statement(*s, p.statement_en, in_quotes("statement") + say(" в [en]", " in [en]"),
                       say("английское условие", "the English statement"),
                       say("строка английского условия", "English statement line"), true);
    const char* given[3] = {nullptr, nullptr, nullptr};
    for (size_t k = 0; k < GIVEN_KEYS.size(); ++k) {
        const std::string key(GIVEN_KEYS[k]);
        const toml::node* g = t->get(GIVEN_KEYS[k]);
        if (!g) {
            // The two sections must have the same lines: a key only in [page] is reported here as
            // untranslated, and one only in [en] is reported below as having no counterpart.
            if (given_keys[k])
                error(at, say("нет английской строки данных (", "no English given data (") +
                              in_quotes(key) + say(" в [en])", " in [en])"));
            continue;
        }
        if (!given_keys[k]) {
            error(*g, in_quotes(key) + say(" в [en]: в [page] такой строки нет",
                                           " in [en]: [page] has no such line"));
            continue;
        }
        auto text = english_text_of(*g, in_quotes(key) + say(" в [en]", " in [en]"));
        if (!text) continue;
        if (layout)
            fits(*g, *text, layout->given_box.x2 - layout->given_x - 5,
                 say("английская строка данных ", "English given data line ") + in_quotes(key));
        given[k] = hold(std::move(*text));
    }
    if (const toml::node* note = t->get("final_note")) {
        if (!final_note) {
            error(*note, in_quotes("final_note") + say(" в [en]: в [page] такой строки нет",
                                                       " in [en]: [page] has no such line"));
        } else if (auto text = english_text_of(*note, in_quotes("final_note") +
                                                          say(" в [en]", " in [en]"))) {
            if (layout)
                fits(*note, *text, layout->given_box.x2 - layout->given_x - 5,
                     say("английская строка ", "English line ") + in_quotes("final_note"));
            p.final_notes_en.assign(static_cast<size_t>(figure_variant(root)) + 1, nullptr);
            p.final_notes_en.back() = hold(std::move(*text));
        }
    } else if (final_note) {
        error(at, say("нет английской строки ", "no English line ") + in_quotes("final_note") +
                      say(" в [en]", " in [en]"));
    }

    // One entry per question, in their order.
    QuestionSet& s = p.set;
    const toml::node* qn = t->get("question");
    const auto* list = qn ? qn->as_array() : nullptr;
    if (qn && (!list || !list->is_array_of_tables())) {
        error(*qn, say("[[en.question]]: ожидается список вопросов",
                       "[[en.question]]: a list of questions expected"));
        // Treating a malformed list as empty lets the loop below run on; each question is then
        // also reported as having no English text.
        list = nullptr;
    }
    const int entries = list ? static_cast<int>(list->size()) : 0;
    const int count = s.question_count;
    RowPlace row;
    // Runs to the larger of the two numbers so that both kinds of mismatch are found: with 3
    // questions and 2 entries the third question is reported, with 4 entries the fourth entry is.
    for (int i = 0; i < std::max(entries, count); ++i) {
        const std::string number = std::to_string(i + 1);
        if (i >= entries) {
            error(qn ? qn->source().begin : at,
                  say("нет английского текста вопроса ", "no English text of question ") + number +
                      " ([[en.question]])");
            continue;
        }
        const toml::node& node = *list->get(static_cast<size_t>(i));
        if (i >= count) {
            error(node, say("английский текст вопроса ", "an English text of question ") + number +
                            say(", которого нет (вопросов ",
                                ", which the file does not have (questions: ") +
                            std::to_string(count) + ")");
            continue;
        }
        const toml::table& e = *node.as_table();
        const auto where = node.source().begin;
        only_keys(e, {"text", "result", "result_x"}, " в [[en.question]]");
        Question& q = s.questions[static_cast<size_t>(i)];
        if (const toml::node* m = required(
                e, "text", where,
                say("английского текста вопроса ", "English text of question ") + number)) {
            if (auto text =
                    english_text_of(*m, say("английский текст вопроса", "English question text"))) {
                fits(*m, *text, SCREEN_MAX_X + 1 - 2 * BOX_MARGIN - 2,
                     say("английский текст вопроса ", "English text of question ") + number);
                q.text_en = hold(std::move(*text));
            }
        }
        // The English result line is optional as long as the original one holds no Cyrillic
        // letter, as with a line of symbols only; that line is then used for both languages. If it
        // has Russian words, its absence is an error.
        const toml::node* r = e.get("result");
        std::optional<std::string> result;
        if (r) {
            result =
                english_text_of(*r, say("английская строка результата", "English result line"));
        } else if (q.result && has_cyrillic(q.result)) {
            error(where,
                  say("строка результата вопроса ", "the result line of question ") + number +
                      say(" с русскими словами: нужна английская (",
                          " has Russian words: it needs an English one (") +
                      in_quotes("result") + say(" в [[en.question]])", " in [[en.question]])"));
        } else if (q.result) {
            result = q.result;
        }
        // The position defaults to that of the original line. Even so the row is checked again
        // with its own RowPlace, because English texts may be wider and push the next result
        // further.
        const auto x = integer_of(e, "result_x", STRIP_LEFT, STRIP_RIGHT, where, false, q.result_x);
        if (result && x) {
            place_result(r ? *r : node, i, static_cast<int>(*x), *result, row,
                         say("английская строка результата вопроса ",
                             "the English result line of question "));
            q.result_en = hold(std::move(*result));
            q.result_x_en = static_cast<int16_t>(*x);
        }
    }
    // The English figure texts are made only if the original ones exist, so the two sets of texts
    // come as a pair or not at all.
    if (given[0] && p.figure_texts)
        p.figure_texts_en.emplace(FigureTexts{p.statement_en, given[0],
                                              given[1] ? given[1] : given[0],
                                              given[2] ? given[2] : given[0], p.final_notes_en});
}

void Reader::read_given(const toml::table& root) {
    QuestionSet& s = p.set;
    const toml::source_position top{1, 1};
    const toml::node* given = required(
        root, "given", top, say("заданных величин ([[given]])", "given quantities ([[given]])"));
    const auto* list = given ? given->as_array() : nullptr;
    if (given && (!list || !list->is_array_of_tables() || list->empty()))
        error(*given, say("[[given]]: ожидается список величин",
                          "[[given]]: a list of quantities expected"));
    for (size_t i = 0; list && list->is_array_of_tables() && i < list->size(); ++i) {
        const toml::table& t = *list->get(i)->as_table();
        const auto at = list->get(i)->source().begin;
        only_keys(t, {"name", "min", "max", "scale", "offset", "available_from", "slot", "hidden"},
                  " в [[given]]");
        const toml::node* name = required(t, "name", at, say("имени величины", "quantity's name"));
        Quantity* q = name ? declare(*name, true, t) : nullptr;
        if (q) {
            if (auto a = availability(*this, t.get("available_from"), SHOWN_ALWAYS))
                q->available_from = *a;
        }
        // A drawn value is k / divisor + offset, with k a whole number from 0 to 10000, as
        // check_draws computes it. Slot 0 is a mere filler when the declaration failed; the record
        // is then not added to the set.
        RandomQuantity r{static_cast<int8_t>(q ? q->slot : 0), 10000, 0};
        const toml::node *lo = t.get("min"), *hi = t.get("max"), *scale = t.get("scale"),
                         *offset = t.get("offset");
        bool ok = true;
        if (lo || hi) {
            if (!lo || !hi || scale) {
                error(at, say("диапазон: нужны «min» и «max» (или «scale» и «offset»)",
                              "range: \"min\" and \"max\" needed (or \"scale\" and \"offset\")"));
                ok = false;
            } else {
                const auto a = number_of(*lo, in_quotes("min")),
                           b = number_of(*hi, in_quotes("max"));
                // The negated comparison also catches nan, for which every comparison is false. An
                // infinite end can pass it and is caught by the next test.
                if (a && b && !(*a < *b)) {
                    error(*hi, *a == *b ? say("пустой диапазон: «max» равно «min»",
                                              "empty range: \"max\" equals \"min\"")
                                        : say("диапазон наоборот: «max» меньше «min»",
                                              "reversed range: \"max\" is less than \"min\""));
                    ok = false;
                } else if (a && b && (!std::isfinite(*a) || !std::isfinite(*b))) {
                    error(*lo, say("диапазон: ожидаются конечные числа",
                                   "range: finite numbers expected"));
                    ok = false;
                } else if (a && b) {
                    // Turns a range into the divisor and offset of the draw: min 2 and max 7 give
                    // 10000 / 5 = 2000 and 2, so k = 0 draws 2 and k = 10000 draws 10000 / 2000 +
                    // 2 = 7. A file can state the same with scale 2000 and offset 2.
                    r.divisor = 10000 / (*b - *a);
                    r.offset = *a;
                } else {
                    ok = false;
                }
            }
        } else if (scale) {
            const auto d = number_of(*scale, in_quotes("scale"));
            const auto o =
                offset ? number_of(*offset, in_quotes("offset")) : std::optional<double>(0.0);
            // A scale must be positive because values are divided by it; the negated form refuses
            // nan together with zero, negative and infinite values. An absent offset counts as 0.
            if (d && !(*d > 0 && std::isfinite(*d))) {
                error(*scale, in_quotes("scale") + say(": ожидается положительное число",
                                                       ": a positive number expected"));
                ok = false;
            } else if (d && o && std::isfinite(*o)) {
                r.divisor = *d;
                r.offset = *o;
            } else {
                ok = false;
            }
        } else {
            error(at, say("нет диапазона величины («min» и «max»)",
                          "no range of the quantity (\"min\" and \"max\")"));
            ok = false;
        }
        // Added only when both the name and the range are good, so every entry of the set's random
        // list has a real slot and a usable divisor.
        if (q && ok && s.random_count < MAX_RANDOM_QUANTITIES)
            s.random[static_cast<size_t>(s.random_count++)] = r;
    }
}

} // namespace

std::string error_line(const std::string& file, const FileError& e) {
    return file + ":" + std::to_string(e.line) + ":" + std::to_string(e.column) + ": " + e.message;
}

namespace {

// Draws the given quantities over their ranges and runs the derivations; the first
// quantity that is not a finite number is reported.
void Reader::check_draws(
    const std::vector<std::pair<const Quantity*, const toml::node*>>& formulas) {
    // A table of its own, so the check leaves the program's values alone. Pi and the degree are
    // set once because formulas read them from their slots like other values.
    formula::ValueTable v{};
    v[S_PI] = std::numbers::pi;
    v[S_DEGREE] = std::numbers::pi / 180;
    // A trial draws a point again where its reference is not finite, so that a quantity
    // failing at a few points (an end of a range) is served; one failing at more than one
    // draw in ten is reported, with the first point it fails at.
    struct Failures {
        int count = 0;
        std::string first;
    };
    std::map<const Quantity*, Failures> failed;
    for (int draw = 0; draw < DRAWS_CHECKED; ++draw) {
        for (int i = 0; i < p.set.random_count; ++i) {
            // With two quantities, draws 0 and 1 put both at k = 0 and at 10000. Draws 2 and 3 put
            // the first at either end, while the second stands inside at 5555 in draw 2, and draws
            // 4 and 5 do the same for the second. The sequence is fixed, so the same file always
            // gets the same verdict.
            const RandomQuantity& r = p.set.random[static_cast<size_t>(i)];
            // All at their least and at their greatest, then each quantity at either end
            // with the others inside their ranges, then points spread over them.
            int k = (draw * 7919 + i * 104729 + 5000) % 10001;
            if (draw < 2)
                k = draw * 10000;
            else if ((draw - 2) / 2 == i)
                k = (draw - 2) % 2 * 10000;
            v[static_cast<size_t>(r.slot)] = k / r.divisor + r.offset;
        }
        // Works in place on v. A replaced given quantity is overwritten here, which does no harm,
        // as all given quantities are drawn anew at the start of the next draw.
        run_formula_steps(p.steps, v);
        for (const auto& [q, node] : formulas) {
            if (std::isfinite(v[static_cast<size_t>(q->slot)])) continue;
            Failures& f = failed[q];
            // Every failure is counted, but the point is described only the first time.
            if (f.count++ > 0) continue;
            for (int i = 0; i < p.set.random_count; ++i) {
                const int slot = p.set.random[static_cast<size_t>(i)].slot;
                for (const Quantity& g : quantities)
                    if (g.slot == slot)
                        f.first += (f.first.empty() ? "" : ", ") + g.readable + " = " +
                                   std::to_string(v[static_cast<size_t>(slot)]);
            }
        }
    }
    // Goes through the formulas and not through the map, whose order follows addresses, so that
    // reports come in the order of the formulas.
    for (const auto& [q, node] : formulas) {
        const auto f = failed.find(q);
        // With 1000 draws up to 100 failures are tolerated, and the 101st makes it an error.
        if (f == failed.end() || f->second.count * 10 <= DRAWS_CHECKED) continue;
        error(*node, in_quotes(q->readable) +
                         say(" не вычисляется (не конечное число) в ",
                             " is not computed (not a finite number) in ") +
                         std::to_string(f->second.count) + say(" выборках из ", " draws of ") +
                         std::to_string(DRAWS_CHECKED) +
                         say(", например при ", ", for instance at ") + f->second.first);
    }
}

} // namespace

// Gives the problem the first free place and connects it with the functions generated for that
// place. Calling it again for a bound problem changes nothing. It returns false when every place
// is in use. The tables hold addresses inside the problem, so a bound problem must not be moved in
// memory.
bool bind_problem(FileProblem& problem) {
    if (problem.place >= 0) return true;
    for (size_t i = 0; i < file_steps.size(); ++i) {
        if (file_steps[i]) continue;
        file_steps[i] = &problem.steps;
        file_sets[i] = &problem.set;
        problem.place = static_cast<int>(i);
        // The set's copy made by build_file_set must already carry this pointer, otherwise the
        // copied set could not derive its quantities.
        problem.set.derive = FILE_DERIVATIONS[i];
        problem.set_record.build = FILE_BUILDS[i];
        return true;
    }
    return false;
}

// Undoes what reading and binding made known elsewhere by address: the English texts and the two
// table entries. Clearing the entries frees the place for another file and keeps derive_file and
// build_file_set from following a dangling pointer. An unbound problem has no entries to clear.
FileProblem::~FileProblem() {
    if (figure_texts_en) forget_english_texts(&*figure_texts_en);
    if (place < 0) return;
    file_steps[static_cast<size_t>(place)] = nullptr;
    file_sets[static_cast<size_t>(place)] = nullptr;
}

// Gives back either a complete problem or the errors found. The order of the stages matters: given
// quantities, then derived ones, names without values, questions, English texts, the formulas of
// the answers, and last the trial draws. Each stage can use only the names declared before it. The
// problem is not bound yet; bind_problem does that.
ReadResult read_problem_file(std::string_view source, const std::string& name) {
    ReadResult out;
    auto problem = std::make_unique<FileProblem>();
    problem->name = name;
    Reader r(*problem);
    toml::parse_result parsed = toml::parse(source);
    if (!parsed) {
        // Text that is not valid TOML gives no table to go on with, so this one error is returned
        // alone.
        const toml::parse_error& e = parsed.error();
        r.error(e.source().begin,
                say("ошибка TOML: ", "TOML error: ") + std::string(e.description()));
        out.errors = std::move(r.errors);
        return out;
    }
    const toml::table& root = parsed.table();
    r.read(root);
    QuestionSet& s = problem->set;

    // The derived quantities, in order.
    std::vector<std::pair<const Quantity*, const toml::node*>> formulas;
    if (const toml::node* d = root.get("derived")) {
        const auto* list = d->as_array();
        if (!list || !list->is_array_of_tables())
            r.error(*d, say("[[derived]]: ожидается список величин",
                            "[[derived]]: a list of quantities expected"));
        for (size_t i = 0; list && list->is_array_of_tables() && i < list->size(); ++i) {
            const toml::table& t = *list->get(i)->as_table();
            const auto at = list->get(i)->source().begin;
            r.only_keys(t, {"name", "formula", "available_from", "slot", "hidden", "replaces"},
                        " в [[derived]]");
            const toml::node* n =
                r.required(t, "name", at, say("имени величины", "quantity's name"));
            const toml::node* f = r.required(t, "formula", at, say("формулы", "formula"));
            // A quantity computed anew (the drawn radii put in order, say).
            bool replacing = false;
            if (const toml::node* again = t.get("replaces")) {
                const auto* b = again->as_boolean();
                if (!b)
                    r.error(*again, in_quotes("replaces") + say(": ожидается true или false",
                                                                ": true or false expected"));
                replacing = b && b->get();
            }
            Quantity* q = nullptr;
            if (replacing) {
                const auto* written = n ? n->as_string() : nullptr;
                // The quantity must have been declared above. It keeps its slot, and the new step
                // simply writes that slot again, so formulas further down read the new value.
                q = written ? r.find(in_markup(written->get()).text) : nullptr;
                if (n && !q)
                    r.error(*n, in_quotes("replaces") +
                                    say(": такой величины выше нет", ": no such quantity above"));
            } else {
                q = n ? r.declare(*n, false, t) : nullptr;
                if (q)
                    if (auto a = availability(r, t.get("available_from"), HIDDEN_ALWAYS))
                        q->available_from = *a;
            }
            if (!q) continue;
            if (f) {
                // Compiled at once, so the steps stand in file order and a formula can read only
                // quantities above it. A quantity is already declared when its own formula is
                // compiled, which lets the message say that it is not computed yet.
                r.compile_formula(*f, *q, -1, replacing);
                formulas.push_back({q, f});
            }
        }
    }

    // Names the student may type that have no value here: reading them is an error.
    if (const toml::node* d = root.get("named")) {
        const auto* list = d->as_array();
        if (!list || !list->is_array_of_tables())
            r.error(*d,
                    say("[[named]]: ожидается список имён", "[[named]]: a list of names expected"));
        for (size_t i = 0; list && list->is_array_of_tables() && i < list->size(); ++i) {
            const toml::table& t = *list->get(i)->as_table();
            const auto at = list->get(i)->source().begin;
            r.only_keys(t, {"name", "available_from", "slot"}, " в [[named]]");
            const toml::node* n = r.required(t, "name", at, say("имени", "name"));
            Quantity* q = n ? r.declare(*n, false, t) : nullptr;
            if (!q) continue;
            // The quantity has a slot but no step writes it. table marks it as undefined, so no
            // formula of the file can read it.
            q->unset = true;
            if (auto a = availability(r, t.get("available_from"), SHOWN_ALWAYS))
                q->available_from = *a;
        }
    }

    // The questions.
    const toml::node* qn = r.required(root, "question", {1, 1},
                                      say("вопросов ([[question]])", "questions ([[question]])"));
    const auto* questions = qn ? qn->as_array() : nullptr;
    if (qn && (!questions || !questions->is_array_of_tables() || questions->empty()))
        r.error(*qn, say("[[question]]: ожидается список вопросов",
                         "[[question]]: a list of questions expected"));
    else if (questions && questions->size() > MAX_QUESTIONS)
        r.error(*questions->get(MAX_QUESTIONS),
                say("вопросов больше пяти", "more than five questions"));
    // An answer formula put aside until all questions have been read; it is compiled after the
    // loop.
    struct Asked {
        Quantity* q;
        const toml::node* reference;
        int question;
    };
    std::vector<Asked> asked;
    Reader::RowPlace row;
    // Questions beyond the limit have been reported already. The count is cut so that the loop
    // stays within the set's array of questions.
    const int count = questions && questions->is_array_of_tables()
                          ? std::min<int>(static_cast<int>(questions->size()), MAX_QUESTIONS)
                          : 0;
    for (int i = 0; i < count; ++i) {
        const toml::node& node = *questions->get(static_cast<size_t>(i));
        const toml::table& t = *node.as_table();
        const auto at = node.source().begin;
        r.only_keys(t,
                    {"text", "asks", "reference", "available_from", "result", "result_x", "slot"},
                    " в [[question]]");
        Question& shown = s.questions[static_cast<size_t>(i)];
        const std::string number = std::to_string(i + 1);
        if (const toml::node* n =
                r.required(t, "text", at, say("текста вопроса ", "text of question ") + number)) {
            if (auto text = r.text_of(*n, say("текст вопроса", "question text"))) {
                r.fits(*n, *text, SCREEN_MAX_X + 1 - 2 * BOX_MARGIN - 2,
                       say("текст вопроса ", "text of question ") + number);
                shown.text = r.hold(std::move(*text));
            }
        }
        const toml::node* asks =
            r.required(t, "asks", at,
                       say("искомой величины вопроса ", "quantity asked by question ") + number);
        const toml::node* reference = t.get("reference");
        Quantity* q = nullptr;
        const auto* asked_name = asks ? asks->as_string() : nullptr;
        // Without a formula of its own the question must ask for a derived quantity, and then
        // shares its slot. A given or value-less name does not qualify and goes on to declare,
        // which reports it as declared twice.
        if (Quantity* known = asked_name ? r.find(in_markup(asked_name->get()).text) : nullptr;
            known && !reference && !known->given && !known->unset) {
            q = known; // a derived quantity asked as it is
        } else {
            if (!reference)
                r.error(at, say("нет формулы ответа вопроса ", "no answer formula of question ") +
                                number + " (" + in_quotes("reference") + ")");
            q = asks ? r.declare(*asks, false, t) : nullptr;
            if (q)
                if (auto a = availability(r, t.get("available_from"), i + 2))
                    q->available_from = *a;
        }
        if (q) {
            shown.reference_slot = static_cast<int8_t>(q->slot);
            if (reference) asked.push_back({q, reference, i});
        }
        if (const toml::node* n = r.required(
                t, "result", at,
                say("строки результата вопроса ", "result line of question ") + number)) {
            if (auto text = r.text_of(*n, say("строка результата", "result line"))) {
                // A missing or wrong result_x is reported by integer_of, and the left edge is used
                // in its place so that the width of the text can still be checked.
                const int x =
                    static_cast<int>(r.integer_of(t, "result_x", STRIP_LEFT, STRIP_RIGHT, at, true)
                                         .value_or(STRIP_LEFT));
                r.place_result(*n, i, x, *text, row,
                               say("строка результата вопроса ", "the result line of question "));
                shown.result = r.hold(std::move(*text));
                shown.result_x = static_cast<int16_t>(x);
            }
        }
    }
    // Has to be set before read_english, which checks the number of English entries against it.
    s.question_count = static_cast<int8_t>(count);
    r.read_english(root);
    // The references, compiled once every name and its availability is known.
    for (const Asked& a : asked) {
        // The steps of the answers come after those of all derived quantities, in question order.
        // An answer may therefore build on an earlier answer, provided that one is open to the
        // student at that question.
        r.compile_formula(*a.reference, *a.q, a.question);
        formulas.push_back({a.q, a.reference});
    }

    // The slots the set uses and the names it shows.
    int top = 0;
    for (const Quantity& q : r.quantities) {
        if (q.slot >= MAX_SET_SLOTS) continue; // held apart
        // Counted before the hidden ones are skipped: a hidden quantity with an explicit slot
        // shows no name, but the table still has to be long enough to hold it.
        top = std::max(top, q.slot);
        // A name never available has no value to guard.
        if (q.unset && q.available_from < HIDDEN_ALWAYS) s.unset_slots |= 1u << q.slot;
        if (q.hidden) continue;
        s.names[static_cast<size_t>(q.slot)] = r.hold(q.name);
        s.hidden_until[static_cast<size_t>(q.slot)] = static_cast<int8_t>(q.available_from);
    }
    // Rounds the highest slot used up to one of three table sizes: a top of 15 gives 16, 18 gives
    // 20 and 20 or more gives 28.
    s.variable_count = static_cast<int8_t>(top < 16 ? 16 : top < 20 ? 20 : 28);
    // The draws run only for a file without errors so far, because after an error steps or ranges
    // may be missing and their slots would hold meaningless values.
    if (r.errors.empty()) r.check_draws(formulas);

    if (!r.errors.empty() || !problem->figure_texts || !r.draft.figure) {
        // Errors were found stage by stage, with the answer formulas last, so they are sorted into
        // file order here. The stable sort keeps errors at the same position in the order they
        // were found.
        std::stable_sort(r.errors.begin(), r.errors.end(),
                         [](const FileError& a, const FileError& b) {
                             return a.line != b.line ? a.line < b.line : a.column < b.column;
                         });
        out.errors = std::move(r.errors);
        return out;
    }
    // The records.
    FileProblem& fp = *problem;
    const FigureRecord& base = *r.draft.figure;
    fp.base_figure = r.draft.figure;
    // The file's figure borrows the layout, drawing and tables of the built-in record and differs
    // from it only in its texts.
    fp.figure.emplace(FigureRecord{base.layout, *fp.figure_texts, base.drawing, base.tables});
    const Reader::Draft& d = r.draft;
    // Filled before the next line takes its c_str(); changing record_set afterwards could leave
    // the record with a dangling name.
    fp.record_set = d.record_set.empty() ? fp.name : d.record_set;
    fp.set_record = {fp.record_set.c_str(), nullptr, d.versioned};
    // Registers the texts by address, both of the figure and of the English texts. The problem
    // lives on the heap, so handing over the unique_ptr below moves neither, and the destructor
    // withdraws them.
    if (fp.figure_texts_en) set_english_texts(&*fp.figure, d.variant, &*fp.figure_texts_en);
    fp.entry.emplace(ProblemEntry{&*fp.figure, d.variant, d.frames, d.y_layout, d.key_box_y,
                                  d.delay_ms, d.pause_ms, d.notice, &fp.set_record, d.type,
                                  d.version});
    fp.steps.temporaries = r.temporaries;
    out.problem = std::move(problem);
    return out;
}

} // namespace problems
