#include "formula/parser.hpp"

#include "formula/editor.hpp"

#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace formula {

namespace {

// The function names, tested in this order for the letters of a letter token.
struct FunctionName {
    std::string_view name;
    int16_t op;
};
constexpr std::array<FunctionName, 16> FUNCTIONS = {{
    {"abs", OP_ABS},
    {"arcsin", OP_ARCSIN},
    {"arccos", OP_ARCCOS},
    {"arctg", OP_ARCTG},
    {"cos", OP_COS},
    {"ch", OP_CH},
    {"exp", OP_EXP},
    {"ln", OP_LN},
    {"lg", OP_LG},
    {"log", OP_LN},
    {"sin", OP_SIN},
    {"sh", OP_SH},
    {"sqrt", OP_SQRT},
    {"tg", OP_TG},
    {"th", OP_TH},
    {"up", OP_UP},
}};

enum class Tok { End, Number, Op, Variable, Function, Invalid };

struct Token {
    Tok kind = Tok::End;
    char op = 0;       // Op: + - * / ( ) =
    double number = 0; // Number
    int slot = -1;     // Variable
    int16_t function = 0;
};

// The first error ends the compilation: the parser unwinds to parse_expression.
struct ParseError {
    int code;
};

// Working state of one compilation.
struct Parser {
    const char* text = nullptr;
    size_t pos = 0;
    Token tok;
    VariableEntry* variables = nullptr;
    int top_variable = -1;
    double* values = nullptr;
    int next_constant = 0;
    int constant_limit = 0;
    std::array<int16_t, MAX_CODE_WORDS> program{};
    int length = 0;
    std::string error_name;
};

Parser P;

bool is_latin(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

[[noreturn]] void fail(int code) {
    throw ParseError{code};
}

[[noreturn]] void fail_with_name(int code, std::string name) {
    P.error_name = std::move(name);
    throw ParseError{code};
}

void skip_blanks() {
    while (P.text[P.pos] == ' ' || P.text[P.pos] == '\t') ++P.pos;
}

// The name of a variable whose base (one letter, a Greek letter or "^o") starts at
// `start` and ends before P.pos, with its index when one follows.
std::string read_variable_name(size_t start, bool may_have_index) {
    std::string name(P.text + start, P.text + P.pos);
    const char* t = P.text;
    if (!may_have_index || t[P.pos] != '#' || t[P.pos + 1] != '<') return name;
    name += "#<";
    P.pos += 2;
    size_t end = P.pos;
    bool closed = false;
    while (t[end]) {
        if (t[end] == '#' && (t[end + 1] == '=' || t[end + 1] == '>')) {
            closed = true;
            break;
        }
        if (t[end] == '#' && t[end + 1]) { // a two-character code inside the index
            end += 2;
            continue;
        }
        ++end;
    }
    size_t body_end = end;
    if (!closed)
        while (body_end > P.pos && t[body_end - 1] == ' ') --body_end; // trailing blanks
    name.append(t + P.pos, t + body_end);
    name += "#=";
    // "#=" is part of the name; "#>" is left for the next token.
    P.pos = (closed && t[end + 1] == '=') ? end + 2 : end;
    return name;
}

int lookup(const std::string& name) {
    for (int i = 0; i <= P.top_variable; ++i)
        if (P.variables[i].name == name) return i;
    fail_with_name(PARSE_UNKNOWN_NAME, name);
}

void next_token() {
    skip_blanks();
    const char* t = P.text;
    const char c = t[P.pos];
    Token tok;
    if (c == '\0') {
        tok.kind = Tok::End;
    } else if (is_digit(c)) {
        size_t end = P.pos;
        while (is_digit(t[end])) ++end;
        bool valid = true;
        if (t[end] == '.') {
            if (is_digit(t[end + 1])) {
                ++end;
                while (is_digit(t[end])) ++end;
            } else {
                valid = false;
            }
        }
        if (valid) {
            // Only the digits and the point go to strtod: no exponent, no sign.
            const std::string digits(t + P.pos, t + end);
            tok.kind = Tok::Number;
            tok.number = std::strtod(digits.c_str(), nullptr);
            P.pos = end;
        } else {
            tok.kind = Tok::Invalid;
        }
    } else if (std::strchr("+-*/()=", c)) {
        tok.kind = Tok::Op;
        tok.op = c;
        ++P.pos;
    } else if (is_latin(c)) {
        const std::string_view rest(t + P.pos);
        for (const FunctionName& f : FUNCTIONS) {
            if (f.name[0] == c && rest.substr(0, f.name.size()) == f.name) {
                tok.kind = Tok::Function;
                tok.function = f.op;
                P.pos += f.name.size();
                break;
            }
        }
        if (tok.kind != Tok::Function) {
            const size_t start = P.pos++;
            tok.kind = Tok::Variable;
            tok.slot = lookup(read_variable_name(start, true));
        }
    } else if (c == '#' && is_latin(t[P.pos + 1]) && t[P.pos + 1] != 'V') { // "#V" is the root
        const size_t start = P.pos;
        P.pos += 2;
        tok.kind = Tok::Variable;
        tok.slot = lookup(read_variable_name(start, true));
    } else if (c == '^' && t[P.pos + 1] == 'o') {
        const size_t start = P.pos;
        P.pos += 2;
        tok.kind = Tok::Variable;
        tok.slot = lookup(read_variable_name(start, false));
    } else {
        tok.kind = Tok::Invalid; // "#=" included: no rule accepts a level code here
    }
    P.tok = tok;
}

void emit(int word) {
    if (P.length >= MAX_CODE_WORDS) fail(PARSE_TOO_LONG);
    P.program[static_cast<size_t>(P.length++)] = static_cast<int16_t>(word);
}

bool is_op(char op) {
    return P.tok.kind == Tok::Op && P.tok.op == op;
}

bool starts_factor() {
    return is_op('(') || P.tok.kind == Tok::Variable || P.tok.kind == Tok::Function ||
           P.tok.kind == Tok::Number;
}

void emit_variable_read() {
    const VariableEntry& v = P.variables[P.tok.slot];
    if (!(v.flags & VARIABLE_DEFINED)) fail_with_name(PARSE_UNDEFINED, v.name);
    emit(P.tok.slot);
    next_token();
}

void emit_number() {
    if (P.next_constant >= P.constant_limit) fail(PARSE_TOO_MANY_CONSTANTS);
    P.values[P.next_constant] = P.tok.number;
    emit(P.next_constant++);
    next_token();
}

void sum();

void factor() {
    if (is_op('(')) {
        next_token();
        sum();
        if (!is_op(')')) fail(PARSE_NO_CLOSING);
        next_token();
    } else if (P.tok.kind == Tok::Variable) {
        emit_variable_read();
    } else if (P.tok.kind == Tok::Number) {
        emit_number();
    } else if (P.tok.kind == Tok::Function) {
        const int16_t op = P.tok.function;
        next_token();
        if (P.tok.kind == Tok::Number) {
            emit_number();
            if (P.tok.kind == Tok::Variable) { // sin 2x is sin(2x)
                emit_variable_read();
                emit(OP_MUL);
            }
        } else {
            factor();
        }
        emit(op);
    } else {
        fail(PARSE_SYNTAX);
    }
}

// Implicit multiplication binds tighter than '*' and '/'.
void product() {
    factor();
    while (starts_factor()) {
        factor();
        emit(OP_MUL);
    }
}

void term() {
    product();
    while (is_op('*') || is_op('/')) {
        const int op = is_op('*') ? OP_MUL : OP_DIV;
        next_token();
        product();
        emit(op);
    }
}

void sum() {
    bool negate = false;
    if (is_op('+') || is_op('-')) {
        negate = is_op('-');
        next_token();
    }
    term();
    if (negate) emit(OP_NEG); // the sign applies to the whole first term
    while (is_op('+') || is_op('-')) {
        const int op = is_op('+') ? OP_ADD : OP_SUB;
        next_token();
        term();
        emit(op);
    }
}

// Returns the target's slot for a formula, -1 for an expression.
int statement() {
    next_token();
    int target = -1;
    if (P.tok.kind == Tok::Variable) {
        size_t after = P.pos;
        while (P.text[after] == ' ' || P.text[after] == '\t') ++after;
        if (P.text[after] == '=') {
            target = P.tok.slot;
            const VariableEntry& v = P.variables[target];
            if (v.flags & VARIABLE_DEFINED) fail_with_name(PARSE_ALREADY_DEFINED, v.name);
            emit(target);
            next_token(); // the '='
            next_token();
            sum();
            emit(OP_STORE);
        }
    }
    if (target < 0) sum();
    if (P.tok.kind != Tok::End) fail(PARSE_SYNTAX);
    return target;
}

} // namespace

int parse_expression(int x1, int y1, int x2, int y2, const char* text, ui::HeapText* edited_text,
                     VariableEntry variables[], int top_variable, ui::HeapText& error_name,
                     double values[], int& first_free_slot, int constant_limit, CompiledCode& code,
                     int& code_length) {
    code.reset();
    code_length = 0;
    error_name.reset();
    const char* source = text ? text : "";
    if (edited_text) {
        const int outcome = edit_formula(x1, y1, x2, y2, source, *edited_text);
        if (outcome == EDIT_ESC) return PARSE_ESC;
        if (outcome == EDIT_HELP) return PARSE_HELP;
        source = edited_text->get();
    }
    P = Parser{};
    P.text = source;
    P.variables = variables;
    P.top_variable = top_variable;
    P.values = values;
    P.next_constant = first_free_slot;
    P.constant_limit = constant_limit;
    int target = -1;
    try {
        target = statement();
    } catch (const ParseError& e) {
        if (!P.error_name.empty()) error_name = ui::dup_text(P.error_name.c_str());
        return e.code;
    }
    if (target >= 0) variables[target].flags |= VARIABLE_DEFINED;
    code = std::make_unique<int16_t[]>(static_cast<size_t>(P.length));
    std::memcpy(code.get(), P.program.data(), sizeof(int16_t) * static_cast<size_t>(P.length));
    code_length = P.length;
    first_free_slot = P.next_constant;
    return PARSE_OK;
}

} // namespace formula
