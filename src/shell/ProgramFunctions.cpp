/*
 * Implements the script built-ins that export or discard the game's included files, start programs
 * or open them with the desktop, and read the command-line parameters and environment variables.
 * Each function finds the runner's ShellServices through the engine and converts text between the
 * game's code page and UTF-8. Problems are reported as non-fatal runtime errors, so the script
 * goes on running. Secure mode blocks writing an included file to a chosen location, and it blocks
 * starting programs. kRows ties each script name to its function and argument count, and
 * ProgramFunctionRows hands that table out.
 */
#include "shell/ProgramFunctions.h"

#include "shell/CodePage.h"
#include "shell/CommandLineSplit.h"
#include "shell/FileMessages.h"
#include "shell/GamePath.h"
#include "shell/HostProcess.h"
#include "shell/ShellServices.h"

#include "script/ScriptEngine.h"

#include <cstdlib>
#include <string>

namespace velto {
namespace {

// The runner's services; null when code runs without the shell (every lookup then fails).
ShellServices* Shell(ScriptEngine& engine) {
    // dynamic_cast yields null when the engine's services are of another kind, so every caller
    // tests the result before reading shell fields.
    return dynamic_cast<ShellServices*>(engine.services);
}

int Codepage(ScriptEngine& engine) {
    const ShellServices* shell = Shell(engine);
    // Without the shell, text is converted as code page 1252.
    return shell ? shell->Codepage() : 1252;
}

void Report(ScriptEngine& engine, std::string message) {
    // The false flag keeps the error non-fatal, so the calling script continues after the function
    // returns.
    engine.errors.ReportRuntimeError(message, false);
}

// The included file of that name, or null after reporting missing.
CDataFile* IncludedFile(ScriptEngine& engine, std::string_view name, std::string_view missing) {
    ShellServices* shell = Shell(engine);
    CDataFile* file = nullptr;
    // Both the shell and its list of included files must exist; otherwise the lookup counts as
    // missing and the message is reported.
    if (shell && shell->includedFiles)
        file = GetIncludedFile(*shell->includedFiles, FindIncludedFile(*shell->includedFiles, name));
    if (!file) Report(engine, std::string(missing));
    return file;
}

void ExportIncludeFile(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value&) {
    CDataFile* file = IncludedFile(engine, args.argString(0), msg::kExportMissingFile);
    // The destination is always the runner's temporary directory, and this export is allowed in
    // secure mode.
    if (file) ExportIncludedFile(*file, engine.services->TempDirectory());
}

void ExportIncludeFileLocation(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                               Value&) {
    CDataFile* file = IncludedFile(engine, args.argString(0), msg::kExportMissingFile);
    if (!file) return;
    // The file lookup comes first, so a missing file reports the missing-file message even in
    // secure mode.
    if (engine.services->SecureMode()) {
        Report(engine, std::string(msg::kSecureExportLocation));
        return;
    }
    // The target is given in the game's code page and resolved like other game paths.
    WriteIncludedFile(*file, ResolveGamePath(args.argString(1), Codepage(engine)));
}

void DiscardIncludeFile(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value&) {
    CDataFile* file = IncludedFile(engine, args.argString(0), msg::kDiscardMissingFile);
    if (file) DiscardIncludedFile(*file);
}

// The program and its arguments as the host spells them; false (after the message) in secure
// mode.
bool ProgramCall(ScriptEngine& engine, const FunctionArgs& args, std::string& program,
                 std::vector<std::string>& arguments) {
    const std::string_view name = args.argString(0);
    // Secure mode is checked before any path is resolved; the report names the program as the
    // script spelled it.
    if (engine.services->SecureMode()) {
        Report(engine, std::string(msg::kSecureExecute) + std::string(name));
        return false;
    }
    const int codepage = Codepage(engine);
    program = ResolveGamePath(name, codepage);
    // The argument line is turned into UTF-8 first and then split by Windows command-line rules,
    // so the host gets separate arguments.
    arguments = SplitWindowsArguments(CodePageToUtf8(args.argString(1), codepage));
    return true;
}

void ExecuteProgram(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value&) {
    std::string program;
    std::vector<std::string> arguments;
    if (!ProgramCall(engine, args, program, arguments)) return;
    // The third script argument is passed on as a flag; a failed start is reported with the name
    // the script gave, not the resolved path.
    if (!StartProgram(program, arguments, args.argBool(2)))
        Report(engine, std::string(msg::kCannotExecute) + std::string(args.argString(0)));
}

void ExecuteShell(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value&) {
    std::string program;
    std::vector<std::string> arguments;
    if (!ProgramCall(engine, args, program, arguments)) return;
    // Hands the resolved path to the desktop's handler instead of starting it directly.
    if (!OpenWithDesktop(program, arguments))
        Report(engine, std::string(msg::kCannotExecute) + std::string(args.argString(0)));
}

void ParameterCount(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs&, Value& result) {
    const ShellServices* shell = Shell(engine);
    // The first parameter is not counted: parameters {"game", "-a", "b"} give 2, and an empty list
    // or no shell gives 0.
    result = shell && !shell->parameters.empty() ? static_cast<double>(shell->parameters.size() - 1) : 0.0;
}

void ParameterString(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                     Value& result) {
    const ShellServices* shell = Shell(engine);
    const std::int32_t n = args.argInt(0);
    // Index 0 is valid and returns the first parameter; a negative or too large index, such as 3
    // with three parameters, gives the empty string.
    if (!shell || n < 0 || static_cast<std::size_t>(n) >= shell->parameters.size()) {
        result = Value::EmptyString();
        return;
    }
    result = Value::String(Utf8ToCodePage(shell->parameters[static_cast<std::size_t>(n)], shell->Codepage()));
}

void EnvironmentGetVariable(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                            Value& result) {
    const int codepage = Codepage(engine);
    const std::string name = CodePageToUtf8(args.argString(0), codepage);
    // An empty name skips getenv; an unset variable and an empty one both give the empty string.
    const char* value = name.empty() ? nullptr : std::getenv(name.c_str());
    result = value ? Value::String(Utf8ToCodePage(value, codepage)) : Value::EmptyString();
}

// Each row holds the script name, the function and its argument count, in the order
// ProgramFunctionRows returns them.
constexpr FunctionRow kRows[] = {
    {"export_include_file", ExportIncludeFile, 1},
    {"export_include_file_location", ExportIncludeFileLocation, 2},
    {"discard_include_file", DiscardIncludeFile, 1},
    {"execute_program", ExecuteProgram, 3},
    {"execute_shell", ExecuteShell, 2},
    {"parameter_count", ParameterCount, 0},
    {"parameter_string", ParameterString, 1},
    {"environment_get_variable", EnvironmentGetVariable, 1},
};

} // namespace

std::span<const FunctionRow> ProgramFunctionRows() {
    // The span views this static table, so it stays valid for the whole program.
    return kRows;
}

} // namespace velto
