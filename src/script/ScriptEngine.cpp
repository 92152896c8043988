/*
 * Scripts are numbered by append order into m_scripts, where null slots stand for missing scripts,
 * and a name map keeps the first number given to each name. FindFunction and ArgumentCount share
 * one index space and tell scripts, extension functions and built-ins apart by the offsets
 * kFirstScriptFunction and kFirstExtensionFunction. CompileScripts skips missing and already
 * compiled scripts, so it can run again after more are added. It stops at the first failure, which
 * leaves later scripts uncompiled.
 */
#include "script/ScriptEngine.h"

#include "script/LanguageBuiltins.h"
#include "script/ScriptMessages.h"

namespace velto {

void ScriptEngine::RegisterBuiltinVariables(std::span<const BuiltinVariableRow> rows) {
    for (const BuiltinVariableRow& row : rows) {
        // Rows after the first refused one are not registered, and the whole batch shows only one
        // message box.
        if (!variables.RegisterBuiltin(row)) {
            host->ShowMessageBox(msg::kTooManyVariables);
            return;
        }
    }
}

std::int32_t ScriptEngine::AddScript(std::string_view name, std::string_view text) {
    const auto number = static_cast<std::int32_t>(m_scripts.size());
    m_scripts.push_back(std::make_unique<Script>(Script{std::string(name), CCode(text, false)}));
    m_scriptByName.emplace(std::string(name), number); // the first script of a name wins
    return number;
}

std::int32_t ScriptEngine::AddMissingScript() {
    m_scripts.push_back(nullptr);
    return static_cast<std::int32_t>(m_scripts.size() - 1);
}

bool ScriptEngine::ScriptExists(std::int32_t number) const {
    return ScriptCode(number) != nullptr;
}

std::string ScriptEngine::ScriptName(std::int32_t number) const {
    if (!ScriptExists(number)) return std::string(msg::kUndefinedName);
    return m_scripts[static_cast<std::size_t>(number)]->name;
}

bool ScriptEngine::CompileScripts() {
    for (const auto& script : m_scripts) {
        if (!script || script->code.Compiled()) continue;
        if (!script->code.Compile(*this)) {
            errors.ShowAndLog(std::string(msg::kCompilationErrorScript) + script->name + "\r" +
                                  errors.RecordedMessage(),
                              true);
            return false;
        }
    }
    return true;
}

std::optional<std::int32_t> ScriptEngine::FindFunction(std::string_view name) const {
    auto script = m_scriptByName.find(std::string(name));
    // Scripts shadow extension and built-in functions of the same name, and script number 3 gives
    // index 100003.
    if (script != m_scriptByName.end()) return kFirstScriptFunction + script->second;
    if (auto extension = host->FindExtensionFunction(name)) return kFirstExtensionFunction + *extension;
    return functions.Find(name);
}

int ScriptEngine::ArgumentCount(std::int32_t index) const {
    // The offsets are checked from the highest down, so an index such as 500002 is never taken for
    // script 400002.
    if (index >= kFirstExtensionFunction)
        return host->ExtensionArgumentCount(index - kFirstExtensionFunction);
    if (index >= kFirstScriptFunction) {
        return ScriptExists(index - kFirstScriptFunction) ? kAnyArgumentCount : kNoSuchFunction;
    }
    return functions.Contains(index) ? functions.At(index).argumentCount : kNoSuchFunction;
}

std::optional<Value> ScriptEngine::FindConstant(std::string_view name) const {
    // Resource names are looked up before language constants, so a resource shadows a constant of
    // the same name.
    if (auto resource = host->FindResourceConstant(name)) return Value(*resource);
    if (const Value* constant = constants.Find(name)) return *constant;
    return std::nullopt;
}

std::string ScriptEngine::UnknownVariableMessage(std::int32_t var, std::int32_t combined) const {
    std::string text = std::string(msg::kUnknownVariable) + variables.NameOf(var);
    if (combined != 0) text += msg::kOrIndexOutOfBounds;
    return text;
}

} // namespace velto
