// Compiles an expression, or a formula "variable = expression", typed in the system's
// marked-up form, into a postfix program.
#pragma once

#include "formula/tables.hpp"
#include "text/heap_text.hpp"
#include "video/rect.hpp"

#include <string>

namespace formula {

enum ParseResult : int {
    PARSE_OK = 0,
    PARSE_SYNTAX = 1,
    PARSE_NO_CLOSING = 2,
    PARSE_ESC = 4,
    PARSE_UNDEFINED = 5, // a variable without a value is read (its name is reported)
    PARSE_HELP = 6,
    PARSE_NOT_FORMULA = 8, // used by callers: an expression where a formula was required
    PARSE_TOO_LONG = 9,
    PARSE_TOO_MANY_CONSTANTS = 10,
    PARSE_UNKNOWN_NAME = 11,    // the name is reported
    PARSE_ALREADY_DEFINED = 12, // a formula assigns a variable that has a value
};

// A text compiled as it stands: the program, or the error with the place in the text (a
// byte offset) of the token the parser stopped at.
struct CompileResult {
    int status = PARSE_OK;
    CompiledCode code;
    int code_length = 0;
    int first_free_slot = 0; // past the program's constants
    std::string error_name;  // the name of PARSE_UNDEFINED, PARSE_UNKNOWN_NAME and the like
    size_t error_position = 0;
};

// Variables 0..top_variable are looked up by name; constants go to values from
// first_free_slot on, below constant_limit. A formula marks its variable defined.
CompileResult compile(const char* text, VariableEntry variables[], int top_variable,
                      double values[], int first_free_slot, int constant_limit);

// When edited_text is given, text is first edited in the field (x1, y1)-(x2, y2) and
// edited_text receives the editor's copy in every outcome; otherwise text is compiled as
// it stands. Variables 0..top_variable are looked up by name; constants go to values from
// first_free_slot on, below constant_limit. On success code and code_length receive the
// program and first_free_slot is advanced past its constants.
int parse_expression(const video::Rect& field, const char* text, text::HeapText* edited_text,
                     VariableEntry variables[], int top_variable, text::HeapText& error_name,
                     double values[], int& first_free_slot, int constant_limit, CompiledCode& code,
                     int& code_length);

} // namespace formula
