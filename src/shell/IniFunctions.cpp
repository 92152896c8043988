/*
 * Implements the INI script functions over a single IniFile kept in a function-local optional and
 * shared by every caller. ini_open replaces it, and ini_close or CloseIniFile clears it. Each
 * handler first asks Need for the open file, which reports a run-time error when there is none.
 * The writers also check section and key names with NamesFit before calling IniFile. The table at
 * the end lists the handlers.
 */
#include "shell/IniFunctions.h"

#include "shell/FileFunctions.h"
#include "shell/FileMessages.h"
#include "shell/GamePath.h"
#include "shell/IniFile.h"

#include "script/ScriptEngine.h"

#include <optional>

namespace velto {
namespace {

std::optional<IniFile>& Open() {
    static std::optional<IniFile> ini;
    return ini;
}

void Report(ScriptEngine& engine, std::string_view message) {
    engine.errors.ReportRuntimeError(message, false);
}

// The open file, or none after reporting the message.
IniFile* Need(ScriptEngine& engine, std::string_view message) {
    if (!Open()) Report(engine, message);
    return Open() ? &*Open() : nullptr;
}

// Section and key names go into the file only when they cannot add lines or sections.
bool NamesFit(ScriptEngine& engine, const FunctionArgs& args, int count) {
    for (int i = 0; i < count; ++i) {
        // This checks arguments 0 to count-1, the section and the key. The value itself is not
        // checked, because Write turns its line breaks into spaces.
        if (!IsIniName(args.argString(i))) {
            Report(engine, msg::kIniBadName);
            return false;
        }
    }
    return true;
}

void IniOpen(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value&) {
    const std::string_view name = args.argString(0);
    // Only a single plain file name is accepted. It is placed in the working directory, converted
    // from the file name code page and matched to existing names without regard to ASCII case.
    if (!IsPlainFileName(name)) return Report(engine, msg::kIniNotInProgramDirectory);
    Open().reset();
    Open().emplace(
        ResolveHostPath(engine.services->WorkingDirectory() + "/" + HostSpelling(name, FileNameCodePage())));
}

void IniClose(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs&, Value&) {
    Open().reset();
}

void IniReadString(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                   Value& result) {
    // The result is set before the check, so a missing file gives the empty string. Otherwise the
    // default argument is returned as it is.
    result = Value::EmptyString();
    IniFile* ini = Need(engine, msg::kIniReadUndefined);
    if (!ini) return;
    const auto value = ini->Read(args.argString(0), args.argString(1));
    result = value ? Value::String(*value) : args.arg(2);
}

void IniReadReal(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                 Value& result) {
    // Without an open file the result is left untouched.
    IniFile* ini = Need(engine, msg::kIniReadUndefined);
    if (!ini) return;
    const auto value = ini->Read(args.argString(0), args.argString(1));
    const Value& fallback = args.arg(2);
    const std::string text = value                 ? *value
                             : fallback.IsString() ? std::string(fallback.StringPart())
                                                   : WriteIniNumber(fallback.RealPart());
    // The default goes through the same parser as stored text: a string is read directly, while a
    // real is written and read back, so 0.5 becomes "0.5" and then 0.5 again.
    result = ReadIniNumber(text);
}

void IniWriteString(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                    Value&) {
    IniFile* ini = Need(engine, msg::kIniWriteUndefined);
    // The save result of Write is not passed back to the game.
    if (ini && NamesFit(engine, args, 2)) ini->Write(args.argString(0), args.argString(1), args.argString(2));
}

void IniWriteReal(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value&) {
    IniFile* ini = Need(engine, msg::kIniWriteUndefined);
    if (ini && NamesFit(engine, args, 2))
        ini->Write(args.argString(0), args.argString(1), WriteIniNumber(args.argReal(2)));
}

void IniKeyExists(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                  Value& result) {
    // A key with an empty value still exists, since Read then gives an empty string rather than
    // none.
    if (IniFile* ini = Need(engine, msg::kIniReadUndefined))
        result = ini->Read(args.argString(0), args.argString(1)) ? 1.0 : 0.0;
}

void IniSectionExists(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                      Value& result) {
    if (IniFile* ini = Need(engine, msg::kIniReadUndefined))
        result = ini->SectionExists(args.argString(0)) ? 1.0 : 0.0;
}

void IniKeyDelete(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value&) {
    if (IniFile* ini = Need(engine, msg::kIniChangeUndefined))
        ini->DeleteKey(args.argString(0), args.argString(1));
}

void IniSectionDelete(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                      Value&) {
    if (IniFile* ini = Need(engine, msg::kIniChangeUndefined)) ini->DeleteSection(args.argString(0));
}

// The numbers match how many arguments each handler reads.
constexpr FunctionRow kIniRows[] = {
    {"ini_open", IniOpen, 1},
    {"ini_close", IniClose, 0},
    {"ini_read_string", IniReadString, 3},
    {"ini_read_real", IniReadReal, 3},
    {"ini_write_string", IniWriteString, 3},
    {"ini_write_real", IniWriteReal, 3},
    {"ini_key_exists", IniKeyExists, 2},
    {"ini_section_exists", IniSectionExists, 1},
    {"ini_key_delete", IniKeyDelete, 2},
    {"ini_section_delete", IniSectionDelete, 1},
};

} // namespace

std::span<const FunctionRow> IniFunctionRows() {
    return kIniRows;
}

void CloseIniFile() {
    Open().reset();
}

} // namespace velto
