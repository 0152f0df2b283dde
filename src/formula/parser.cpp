#include "formula/parser.hpp"

#include "formula/editor.hpp"
#include "platform/language.hpp"
#include "text/heap_text.hpp"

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

// The English names of two of them, known besides those when the screens are English.
constexpr std::array<FunctionName, 2> ENGLISH_FUNCTIONS = {{
    {"arctan", OP_ARCTG},
    {"tan", OP_TG},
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

// The working state of one compilation, handed to every step of it.
struct Parser {
    const char* text = nullptr;
    size_t pos = 0;
    size_t token_start = 0; // where the token now read begins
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

bool is_latin(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

[[noreturn]] void fail(int code) {
    throw ParseError{code};
}

[[noreturn]] void fail_with_name(Parser& p, int code, std::string name) {
    p.error_name = std::move(name);
    throw ParseError{code};
}

void skip_blanks(Parser& p) {
    while (p.text[p.pos] == ' ' || p.text[p.pos] == '\t') ++p.pos;
}

// The name of a variable whose base (one letter, a Greek letter or "^o") starts at
// `start` and ends before p.pos, with its index when one follows.
std::string read_variable_name(Parser& p, size_t start, bool may_have_index) {
    std::string name(p.text + start, p.text + p.pos);
    const char* t = p.text;
    if (!may_have_index || t[p.pos] != '#' || t[p.pos + 1] != '<') return name;
    name += "#<";
    p.pos += 2;
    size_t end = p.pos;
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
        while (body_end > p.pos && t[body_end - 1] == ' ') --body_end; // trailing blanks
    name.append(t + p.pos, t + body_end);
    name += "#=";
    // "#=" is part of the name; "#>" is left for the next token.
    p.pos = (closed && t[end + 1] == '=') ? end + 2 : end;
    return name;
}

int lookup(Parser& p, const std::string& name) {
    for (int i = 0; i <= p.top_variable; ++i)
        if (p.variables[i].name == name) return i;
    fail_with_name(p, PARSE_UNKNOWN_NAME, name);
}

void next_token(Parser& p) {
    skip_blanks(p);
    p.token_start = p.pos;
    const char* t = p.text;
    const char c = t[p.pos];
    Token tok;
    if (c == '\0') {
        tok.kind = Tok::End;
    } else if (is_digit(c)) {
        size_t end = p.pos;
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
            const std::string digits(t + p.pos, t + end);
            tok.kind = Tok::Number;
            tok.number = std::strtod(digits.c_str(), nullptr);
            p.pos = end;
        } else {
            tok.kind = Tok::Invalid;
        }
    } else if (std::strchr("+-*/()=", c)) {
        tok.kind = Tok::Op;
        tok.op = c;
        ++p.pos;
    } else if (is_latin(c)) {
        const std::string_view rest(t + p.pos);
        auto find_function = [&](const auto& names) {
            for (const FunctionName& f : names) {
                if (f.name[0] == c && rest.substr(0, f.name.size()) == f.name) {
                    tok.kind = Tok::Function;
                    tok.function = f.op;
                    p.pos += f.name.size();
                    return;
                }
            }
        };
        if (platform::english()) find_function(ENGLISH_FUNCTIONS);
        if (tok.kind != Tok::Function) find_function(FUNCTIONS);
        if (tok.kind != Tok::Function) {
            const size_t start = p.pos++;
            tok.kind = Tok::Variable;
            tok.slot = lookup(p, read_variable_name(p, start, true));
        }
    } else if (c == '#' && is_latin(t[p.pos + 1]) && t[p.pos + 1] != 'V') { // "#V" is the root
        const size_t start = p.pos;
        p.pos += 2;
        tok.kind = Tok::Variable;
        tok.slot = lookup(p, read_variable_name(p, start, true));
    } else if (c == '^' && t[p.pos + 1] == 'o') {
        const size_t start = p.pos;
        p.pos += 2;
        tok.kind = Tok::Variable;
        tok.slot = lookup(p, read_variable_name(p, start, false));
    } else {
        tok.kind = Tok::Invalid; // "#=" included: no rule accepts a level code here
    }
    p.tok = tok;
}

void emit(Parser& p, int word) {
    if (p.length >= MAX_CODE_WORDS) fail(PARSE_TOO_LONG);
    p.program[static_cast<size_t>(p.length++)] = static_cast<int16_t>(word);
}

bool is_op(const Parser& p, char op) {
    return p.tok.kind == Tok::Op && p.tok.op == op;
}

bool starts_factor(const Parser& p) {
    return is_op(p, '(') || p.tok.kind == Tok::Variable || p.tok.kind == Tok::Function ||
           p.tok.kind == Tok::Number;
}

void emit_variable_read(Parser& p) {
    const VariableEntry& v = p.variables[p.tok.slot];
    if (!(v.flags & VARIABLE_DEFINED)) fail_with_name(p, PARSE_UNDEFINED, v.name);
    emit(p, p.tok.slot);
    next_token(p);
}

void emit_number(Parser& p) {
    if (p.next_constant >= p.constant_limit) fail(PARSE_TOO_MANY_CONSTANTS);
    p.values[p.next_constant] = p.tok.number;
    emit(p, p.next_constant++);
    next_token(p);
}

// The grammar, one rule a function; two-operand operations associate to the left:
//   statement -> variable '=' sum | sum        (a formula when a variable is followed by '=')
//   sum       -> [ '+' | '-' ] term { ( '+' | '-' ) term }  (the sign takes the first term)
//   term      -> product { ( '*' | '/' ) product }
//   product   -> factor { factor }             (implicit: binds tighter than '*' and '/')
//   factor    -> '(' sum ')' | variable | number | function ( number [ variable ] | factor )
void sum(Parser& p);

// factor -> '(' sum ')' | variable | number | function ( number [ variable ] | factor )
void factor(Parser& p) {
    if (is_op(p, '(')) {
        next_token(p);
        sum(p);
        if (!is_op(p, ')')) fail(PARSE_NO_CLOSING);
        next_token(p);
    } else if (p.tok.kind == Tok::Variable) {
        emit_variable_read(p);
    } else if (p.tok.kind == Tok::Number) {
        emit_number(p);
    } else if (p.tok.kind == Tok::Function) {
        const int16_t op = p.tok.function;
        next_token(p);
        if (p.tok.kind == Tok::Number) {
            emit_number(p);
            if (p.tok.kind == Tok::Variable) { // sin 2x is sin(2x)
                emit_variable_read(p);
                emit(p, OP_MUL);
            }
        } else {
            factor(p);
        }
        emit(p, op);
    } else {
        fail(PARSE_SYNTAX);
    }
}

// product -> factor { factor }: implicit multiplication binds tighter than '*' and '/'.
void product(Parser& p) {
    factor(p);
    while (starts_factor(p)) {
        factor(p);
        emit(p, OP_MUL);
    }
}

// term -> product { ( '*' | '/' ) product }
void term(Parser& p) {
    product(p);
    while (is_op(p, '*') || is_op(p, '/')) {
        const int op = is_op(p, '*') ? OP_MUL : OP_DIV;
        next_token(p);
        product(p);
        emit(p, op);
    }
}

// sum -> [ '+' | '-' ] term { ( '+' | '-' ) term }
void sum(Parser& p) {
    bool negate = false;
    if (is_op(p, '+') || is_op(p, '-')) {
        negate = is_op(p, '-');
        next_token(p);
    }
    term(p);
    if (negate) emit(p, OP_NEG); // the sign applies to the whole first term
    while (is_op(p, '+') || is_op(p, '-')) {
        const int op = is_op(p, '+') ? OP_ADD : OP_SUB;
        next_token(p);
        term(p);
        emit(p, op);
    }
}

// statement -> variable '=' sum | sum
// Returns the target's slot for a formula, -1 for an expression.
int statement(Parser& p) {
    next_token(p);
    int target = -1;
    if (p.tok.kind == Tok::Variable) {
        size_t after = p.pos;
        while (p.text[after] == ' ' || p.text[after] == '\t') ++after;
        if (p.text[after] == '=') {
            target = p.tok.slot;
            const VariableEntry& v = p.variables[target];
            if (v.flags & VARIABLE_DEFINED) fail_with_name(p, PARSE_ALREADY_DEFINED, v.name);
            emit(p, target);
            next_token(p); // the '='
            next_token(p);
            sum(p);
            emit(p, OP_STORE);
        }
    }
    if (target < 0) sum(p);
    if (p.tok.kind != Tok::End) fail(PARSE_SYNTAX);
    return target;
}

} // namespace

CompileResult compile(const char* text, VariableEntry variables[], int top_variable,
                      double values[], int first_free_slot, int constant_limit) {
    CompileResult r;
    r.first_free_slot = first_free_slot;
    Parser p;
    p.text = text ? text : "";
    p.variables = variables;
    p.top_variable = top_variable;
    p.values = values;
    p.next_constant = first_free_slot;
    p.constant_limit = constant_limit;
    int target = -1;
    try {
        target = statement(p);
    } catch (const ParseError& e) {
        r.status = e.code;
        r.error_name = p.error_name;
        r.error_position = p.token_start;
        return r;
    }
    if (target >= 0) variables[target].flags |= VARIABLE_DEFINED;
    r.code = std::make_unique<int16_t[]>(static_cast<size_t>(p.length));
    std::memcpy(r.code.get(), p.program.data(), sizeof(int16_t) * static_cast<size_t>(p.length));
    r.code_length = p.length;
    r.first_free_slot = p.next_constant;
    return r;
}

int parse_expression(const video::Rect& field, const char* text, text::HeapText* edited_text,
                     VariableEntry variables[], int top_variable, text::HeapText& error_name,
                     double values[], int& first_free_slot, int constant_limit, CompiledCode& code,
                     int& code_length) {
    code.reset();
    code_length = 0;
    error_name.reset();
    const char* source = text ? text : "";
    if (edited_text) {
        const int outcome = edit_formula(field, source, *edited_text);
        if (outcome == EDIT_ESC) return PARSE_ESC;
        if (outcome == EDIT_HELP) return PARSE_HELP;
        source = edited_text->get();
    }
    CompileResult r =
        compile(source, variables, top_variable, values, first_free_slot, constant_limit);
    if (r.status != PARSE_OK) {
        if (!r.error_name.empty()) error_name = text::dup_text(r.error_name.c_str());
        return r.status;
    }
    code = std::move(r.code);
    code_length = r.code_length;
    first_free_slot = r.first_free_slot;
    return PARSE_OK;
}

} // namespace formula
