#pragma once
// Functions that run code and reach variables by name: script_execute and the other script
// functions, execute_string, execute_file, the variable_global_* and variable_local_*
// functions, show_debug_message and set_application_title.

#include "script/Functions.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace velto {

class Value;

// What these functions need from outside the language. The shell installs its own; the
// default writes debug messages to standard output and reads files by the name given.
class CodeEnvironment {
public:
    virtual ~CodeEnvironment() = default;
    // One show_debug_message line (without line end). The default writes it and a line feed
    // to standard output and flushes, so a watching program sees each line at once.
    virtual void DebugMessage(std::string_view line);
    // set_application_title with a string.
    virtual void SetApplicationTitle(std::string_view) {}
    // The bytes of a file the game names (execute_file); none when it does not exist or may
    // not be read. The default turns backslashes into slashes and reads that path.
    virtual std::optional<std::string> ReadGameFile(std::string_view name);
};

// Installs the environment of the running game; null restores the default.
void SetCodeEnvironment(CodeEnvironment* environment);

// A value as show_debug_message writes it: a string as it is, a real without fraction as an
// integer, any other real with two decimals.
std::string DebugMessageText(const Value& v);

// execute_file's text: each line of the file followed by a carriage return, whether the file
// ends its lines with CR LF, LF or CR.
std::string LinesWithCarriageReturns(std::string_view file);

// script_name, script_exists, script_get_name, script_get_text and script_execute, in the
// order the resource functions list them.
std::span<const FunctionRow> ScriptFunctionRows();
// execute_string .. variable_local_array2_set, in registration order.
std::span<const FunctionRow> CodeFunctionRows();

} // namespace velto
