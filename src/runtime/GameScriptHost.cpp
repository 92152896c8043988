/*
 * Connects the game's extension packages and resource names to the script engine. The constructor
 * indexes every extension function by id in m_byId. CompileFunctions then attaches compiled code
 * to those entries for code files. CallExtensionFunction looks up an entry by id and runs its code
 * in CallCode. RunFileFunctions calls each file's init or final function through the same path,
 * using a temporary instance. FindResourceConstant and ShowMessageBox answer the engine's name
 * lookups and messages.
 */
#include "runtime/GameScriptHost.h"

#include "data/GameData.h"
#include "runtime/RuntimeMessages.h"
#include "runtime/TemporaryInstance.h"

#include <cstdio>
#include <limits>

namespace velto {
namespace {

// The largest id whose function index (500000 + id) is still a 32-bit integer.
constexpr std::int32_t kMaxExtensionId = std::numeric_limits<std::int32_t>::max() - kFirstExtensionFunction;

// A name that is not found yields nullopt, so callers can try the next resource list.
template <class T> std::optional<double> IndexOf(const CResourceList<T>& list, std::string_view name) {
    const int i = list.Find(name);
    if (i < 0) return std::nullopt;
    return static_cast<double>(i);
}

} // namespace

// An id that appears twice keeps the function seen last, because later entries overwrite earlier
// ones.
GameScriptHost::GameScriptHost(CGameData& game, ScriptEngine& engine) : m_game(game), m_engine(engine) {
    for (const CExtensionPackage& package : game.packages)
        for (const CExtensionFile& file : package.files)
            for (const CExtensionFunction& f : file.functions) m_byId[f.id].function = &f;
}

GameScriptHost::~GameScriptHost() = default;

// Lists are tried in a fixed order, from objects through rooms. A name shared by two resources
// resolves to the first list containing it, and trigger constant names are checked only after all
// of these.
std::optional<double> GameScriptHost::FindResourceConstant(std::string_view name) {
    const CGameData& g = m_game;
    for (auto found : {IndexOf(g.objects, name), IndexOf(g.sprites, name), IndexOf(g.sounds, name),
                       IndexOf(g.backgrounds, name), IndexOf(g.paths, name), IndexOf(g.fonts, name),
                       IndexOf(g.timelines, name), IndexOf(g.scripts, name), IndexOf(g.rooms, name)})
        if (found) return found;
    for (int t = 0; t < g.triggers.Count(); ++t) {
        const CTrigger* trigger = g.triggers.Get(t);
        // Triggers with an empty constant name are skipped. Missing trigger slots (null) are
        // skipped too.
        if (trigger && !trigger->constantName.empty() && trigger->constantName == name) return t;
    }
    return std::nullopt;
}

std::optional<std::int32_t> GameScriptHost::FindExtensionFunction(std::string_view name) {
    const CExtensionFunction* f = velto::FindExtensionFunction(m_game.packages, name);
    // Ids above kMaxExtensionId are reported as not found, since their function index would
    // overflow.
    if (!f || f->id > kMaxExtensionId) return std::nullopt;
    return f->id;
}

int GameScriptHost::ExtensionArgumentCount(std::int32_t id) {
    const auto it = m_byId.find(id);
    // Ids that were never indexed report kNoSuchFunction instead of a count.
    return it == m_byId.end() ? kNoSuchFunction : it->second.function->argumentCount;
}

void GameScriptHost::ShowMessageBox(std::string_view text) {
    if (showMessage) {
        showMessage(text);
    } else {
        // Without a showMessage callback, the text goes to stderr, printed with its explicit
        // length because the string_view need not be null-terminated.
        std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    }
}

bool GameScriptHost::CompileFunctions() {
    for (const CExtensionPackage& package : m_game.packages) {
        for (const CExtensionFile& file : package.files) {
            // Native libraries are not loaded yet: their functions keep no native function.
            if (file.kind != kExtCodeFile) continue;
            for (const CExtensionFunction& f : file.functions) {
                if (f.code.empty()) continue;
                auto code = std::make_unique<CCode>(f.code, false);
                // Recorded errors are cleared before each compile, so the report contains only
                // this function's compile errors.
                m_engine.errors.ClearRecorded();
                if (!code->Compile(m_engine)) {
                    m_engine.errors.ReportRuntimeError(std::string(msg::kCompilationErrorPackage) +
                                                           package.name + "\r" +
                                                           m_engine.errors.RecordedMessage(),
                                                       true);
                    // Compilation stops at the first failure. Functions compiled before it keep
                    // their code in m_byId.
                    return false;
                }
                m_byId[f.id].code = std::move(code);
            }
        }
    }
    return true;
}

bool GameScriptHost::CallExtensionFunction(std::int32_t id, ScriptInstance& self, ScriptInstance& other,
                                           const FunctionArgs& args, Value& result) {
    const auto it = m_byId.find(id);
    if (it == m_byId.end()) return false;
    // In secure mode the call is refused with a recorded message; the caller decides how to report
    // it.
    if (m_engine.services->SecureMode()) {
        m_engine.errors.SetRecordedMessage(std::string(msg::kSecureExtensions));
        return false;
    }
    const Entry& entry = it->second;
    // The result is reset before running, so a function without code returns a default Value.
    result = Value();
    // A function without code of its own (of a native library, a file without data or a code
    // file that has no section for it) does nothing and gives the real 0.
    if (!entry.code) return true;
    return CallCode(entry, self, other, args, result);
}

bool GameScriptHost::CallCode(const Entry& entry, ScriptInstance& self, ScriptInstance& other,
                              const FunctionArgs& args, Value& result) {
    // The window exists for the length of Execute, making args the arguments that the extension
    // code reads.
    const ScriptEngine::ArgumentWindow window(m_engine, args.values());
    const bool ok = m_engine.Execute(*entry.code, &self, &other, result);
    // The function name is added in front of ordinary errors. An abort keeps its message
    // unchanged.
    if (!ok && !m_engine.errors.Aborting()) {
        m_engine.errors.SetRecordedMessage(std::string(msg::kInExtensionFunction) + entry.function->name +
                                           ":\r" + m_engine.errors.RecordedMessage());
    }
    return ok;
}

bool GameScriptHost::RunFileFunctions(bool init) {
    for (const CExtensionPackage& package : m_game.packages) {
        for (const CExtensionFile& file : package.files) {
            const std::string& name = init ? file.initFunction : file.finalFunction;
            if (name.empty()) continue;
            // Secure mode fails only when some file actually names an init or final function.
            if (m_engine.services->SecureMode()) {
                m_engine.errors.ReportRuntimeError(msg::kSecureExtensions, true);
                return false;
            }
            // The function of this file with that name, else with that external name.
            const CExtensionFunction* found = nullptr;
            // An exact name match takes priority. The external name is checked only in a second
            // pass.
            for (const CExtensionFunction& f : file.functions)
                if (!found && f.name == name) found = &f;
            for (const CExtensionFunction& f : file.functions)
                if (!found && f.ExternalName() == name) found = &f;
            if (!found) {
                m_engine.errors.ReportRuntimeError(
                    std::string(init ? msg::kNoInitFunction : msg::kNoFinalFunction) + name, true);
                return false;
            }
            // Init and final functions run with a fresh temporary instance as both self and other,
            // and get no arguments.
            CInstance temp = TemporaryInstance(m_game);
            Value result;
            m_engine.errors.ClearRecorded();
            if (!CallExtensionFunction(found->id, temp, temp, FunctionArgs({}), result)) {
                // Any failure, including secure mode or a runtime error, becomes a fatal error,
                // and the remaining files are not run.
                m_engine.errors.ReportRuntimeError(m_engine.errors.RecordedMessage(), true);
                return false;
            }
        }
    }
    return true;
}

} // namespace velto
