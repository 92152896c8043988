#include "script/Function_Code.h"

#include "data/Stream.h"
#include "script/ScriptEngine.h"
#include "script/ScriptMessages.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace velto {

// ---- environment --------------------------------------------------------------------------------

void CodeEnvironment::DebugMessage(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

std::optional<std::string> CodeEnvironment::ReadGameFile(std::string_view name) {
    std::string path(name);
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    std::error_code ec;
    CStream file;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec) || !file.LoadFromFile(path))
        return std::nullopt;
    return std::string(file.Bytes().begin(), file.Bytes().end());
}

namespace {

CodeEnvironment g_defaultEnvironment;
CodeEnvironment* g_environment = &g_defaultEnvironment;

} // namespace

void SetCodeEnvironment(CodeEnvironment* environment) {
    g_environment = environment ? environment : &g_defaultEnvironment;
}

std::string DebugMessageText(const Value& v) {
    if (v.IsString()) return std::string(v.StringPart());
    const double x = v.RealPart();
    if (x == 0) return "0"; // also -0
    char buffer[400];
    const bool whole = std::isfinite(x) && std::floor(x) == x;
    const int n = std::snprintf(buffer, sizeof buffer, whole ? "%.0f" : "%.2f", x);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

std::string LinesWithCarriageReturns(std::string_view file) {
    std::string text;
    text.reserve(file.size() + 1);
    std::size_t i = 0;
    while (i < file.size()) {
        const std::size_t end = file.find_first_of("\r\n", i);
        if (end == std::string_view::npos) {
            text.append(file.substr(i)).push_back('\r');
            break;
        }
        text.append(file.substr(i, end - i)).push_back('\r');
        i = end + (file[end] == '\r' && end + 1 < file.size() && file[end + 1] == '\n' ? 2 : 1);
    }
    return text;
}

namespace {

// ---- scripts ------------------------------------------------------------------------------------

void script_exists(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                   Value& result) {
    result.SetReal(engine.ScriptExists(args.argInt(0)) ? 1 : 0);
}

void script_get_name(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                     Value& result) {
    result = Value::String(engine.ScriptName(args.argInt(0)));
}

void script_get_text(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                     Value& result) {
    const CCode* code = engine.ScriptCode(args.argInt(0));
    result = code ? Value::String(code->Text()) : Value::EmptyString();
}

// A failure inside the script is reported here and the caller goes on with the result "ERROR".
void script_execute(ScriptEngine& engine, ScriptInstance& self, ScriptInstance& other,
                    const FunctionArgs& args, Value& result) {
    // Once a fatal error is ending the game no more code starts, so a call pattern that
    // doubles at every level cannot keep the game from ending.
    if (engine.errors.Aborting()) return;
    const std::int32_t number = args.argInt(0);
    if (!engine.ScriptExists(number)) {
        engine.errors.ReportRuntimeError(msg::kNonExistingScript, false);
        return;
    }
    const std::span<const Value> rest = args.count() > 0 ? args.values().subspan(1) : args.values();
    if (!engine.CallScript(number, self, other, result, rest)) {
        engine.errors.ReportRuntimeError(engine.errors.RecordedMessage(), false);
        engine.errors.ClearRecorded();
    }
}

// ---- code given as text -------------------------------------------------------------------------

// Stack kept for compiling a text given to execute_string or execute_file.
constexpr std::uintptr_t kCompileStackReserve = 1024 * 1024;

// Compiles text as a program and runs it for self and other with the remaining arguments in
// argument0 .. argument15; the caller's argument variables are restored afterwards. A compile
// failure is reported with the given heading and the call does nothing.
void ExecuteText(ScriptEngine& engine, ScriptInstance& self, ScriptInstance& other, std::string_view text,
                 std::span<const Value> arguments, std::string_view heading, Value& result) {
    if (engine.errors.Aborting()) return; // as for script_execute
    // Compiling needs stack of its own. When too little is left, it is the nesting of
    // executions that runs out, and that ends the game as deep script recursion does; were it
    // reported as a compile error instead, the caller would go on, and code that runs itself
    // twice per level would never finish.
    if (engine.ExecutionDepth() >= kMaxExecutionDepth || engine.Stack().Low(kCompileStackReserve)) {
        engine.errors.ReportRuntimeError(msg::kTooManyNestedCalls, true);
        return;
    }
    const ScriptEngine::ArgumentWindow window(engine, arguments);
    CCode code(text, false);
    if (code.Compile(engine)) {
        engine.ExecuteAndReport(code, &self, &other, result);
    } else {
        engine.errors.ReportRuntimeError(std::string(heading) + "\r" + engine.errors.RecordedMessage(),
                                         false);
        engine.errors.ClearRecorded();
    }
}

void execute_string(ScriptEngine& engine, ScriptInstance& self, ScriptInstance& other,
                    const FunctionArgs& args, Value& result) {
    if (args.count() == 0) return;
    ExecuteText(engine, self, other, args.argString(0), args.values().subspan(1),
                msg::kCompilationErrorString, result);
}

void execute_file(ScriptEngine& engine, ScriptInstance& self, ScriptInstance& other, const FunctionArgs& args,
                  Value& result) {
    if (args.count() == 0) return;
    const std::optional<std::string> file = g_environment->ReadGameFile(args.argString(0));
    if (!file) {
        engine.errors.ReportRuntimeError(msg::kNonExistingFile, false);
        return;
    }
    ExecuteText(engine, self, other, LinesWithCarriageReturns(*file), args.values().subspan(1),
                msg::kCompilationErrorFile, result);
}

// ---- the window, debug output, priority and title ------------------------------------------------

void window_handle(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs&, Value& result) {
    result.SetReal(static_cast<double>(engine.services->WindowHandle()));
}

void set_program_priority(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                          Value&) {
    engine.services->SetProgramPriority(args.argInt(0));
}

void show_debug_message(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value&) {
    g_environment->DebugMessage(DebugMessageText(args.arg(0)));
}

void set_application_title(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                           Value&) {
    if (args.arg(0).IsString()) g_environment->SetApplicationTitle(args.argString(0));
}

// ---- variables by name --------------------------------------------------------------------------

// The combined index of element i (or i, j) given from argument first on; none, with the
// error reported, when an index lies outside 0 .. 31999.
template <int Dimensions>
std::optional<std::int32_t> ElementIndex(ScriptEngine& engine, const FunctionArgs& args, int first) {
    std::int32_t combined = 0;
    for (int d = 0; d < Dimensions; ++d) {
        const std::int32_t i = args.argInt(first + d);
        if (i < 0 || i >= kArraySide) {
            engine.errors.ReportRuntimeError(msg::kArrayIndexTooLarge, false);
            return std::nullopt;
        }
        combined = combined * kArraySide + i;
    }
    return combined;
}

std::int32_t NameIndex(ScriptEngine& engine, const FunctionArgs& args) {
    return engine.variables.Resolve(args.argString(0));
}

// Global variables are one plain list: a built-in variable's name stands for an entry of its
// own there, independent of the built-in variable.
void variable_global_exists(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                            Value& result) {
    const bool readable = engine.settings.treatUninitializedAsZero ||
                          engine.globals.Variables().Contains(NameIndex(engine, args));
    result.SetReal(readable ? 1 : 0);
}

template <int Dimensions>
void variable_global_get(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                         Value& result) {
    const std::int32_t var = NameIndex(engine, args);
    const auto combined = ElementIndex<Dimensions>(engine, args, 1);
    if (!combined) return;
    if (const Value* v = engine.globals.Variables().Find(var, *combined)) result = *v;
}

template <int Dimensions>
void variable_global_set(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                         Value&) {
    const std::int32_t var = NameIndex(engine, args);
    const auto combined = ElementIndex<Dimensions>(engine, args, 1);
    if (combined) engine.globals.Variables().Set(var, *combined, args.arg(1 + Dimensions));
}

// The calling instance's variables; a built-in variable's name goes through its getter and
// setter.
void variable_local_exists(ScriptEngine& engine, ScriptInstance& self, ScriptInstance&,
                           const FunctionArgs& args, Value& result) {
    const std::int32_t var = NameIndex(engine, args);
    const bool readable = VariableTable::IsBuiltinIndex(var)
                              ? engine.variables.Builtin(var) != nullptr
                              : engine.settings.treatUninitializedAsZero || self.localVariables.Contains(var);
    result.SetReal(readable ? 1 : 0);
}

template <int Dimensions>
void variable_local_get(ScriptEngine& engine, ScriptInstance& self, ScriptInstance&, const FunctionArgs& args,
                        Value& result) {
    const std::int32_t var = NameIndex(engine, args);
    const auto combined = ElementIndex<Dimensions>(engine, args, 1);
    if (!combined) return;
    if (VariableTable::IsBuiltinIndex(var)) {
        if (const BuiltinVariable* builtin = engine.variables.Builtin(var))
            builtin->get(engine, self, *combined, result);
    } else if (const Value* v = self.localVariables.Find(var, *combined)) {
        result = *v;
    }
}

template <int Dimensions>
void variable_local_set(ScriptEngine& engine, ScriptInstance& self, ScriptInstance&, const FunctionArgs& args,
                        Value&) {
    const std::int32_t var = NameIndex(engine, args);
    const auto combined = ElementIndex<Dimensions>(engine, args, 1);
    if (!combined) return;
    const Value& value = args.arg(1 + Dimensions);
    if (VariableTable::IsBuiltinIndex(var)) {
        const BuiltinVariable* builtin = engine.variables.Builtin(var);
        if (builtin && builtin->CanAssign()) builtin->set(engine, self, *combined, value);
    } else {
        self.localVariables.Set(var, *combined, value);
    }
}

constexpr FunctionRow kScriptFunctions[] = {
    {"script_name", script_get_name, 1},
    {"script_exists", script_exists, 1},
    {"script_get_name", script_get_name, 1},
    {"script_get_text", script_get_text, 1},
    {"script_execute", script_execute, kAnyArgumentCount},
};

constexpr FunctionRow kCodeFunctions[] = {
    {"execute_string", execute_string, kAnyArgumentCount},
    {"execute_file", execute_file, kAnyArgumentCount},
    {"window_handle", window_handle, 0},
    {"show_debug_message", show_debug_message, 1},
    {"set_program_priority", set_program_priority, 1},
    {"set_application_title", set_application_title, 1},
    {"variable_global_exists", variable_global_exists, 1},
    {"variable_global_get", variable_global_get<0>, 1},
    {"variable_global_array_get", variable_global_get<1>, 2},
    {"variable_global_array2_get", variable_global_get<2>, 3},
    {"variable_global_set", variable_global_set<0>, 2},
    {"variable_global_array_set", variable_global_set<1>, 3},
    {"variable_global_array2_set", variable_global_set<2>, 4},
    {"variable_local_exists", variable_local_exists, 1},
    {"variable_local_get", variable_local_get<0>, 1},
    {"variable_local_array_get", variable_local_get<1>, 2},
    {"variable_local_array2_get", variable_local_get<2>, 3},
    {"variable_local_set", variable_local_set<0>, 2},
    {"variable_local_array_set", variable_local_set<1>, 3},
    {"variable_local_array2_set", variable_local_set<2>, 4},
};

} // namespace

std::span<const FunctionRow> ScriptFunctionRows() {
    return kScriptFunctions;
}

std::span<const FunctionRow> CodeFunctionRows() {
    return kCodeFunctions;
}

} // namespace velto
