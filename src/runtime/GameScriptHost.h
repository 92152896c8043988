#pragma once
// GameScriptHost: the game as the compiler and interpreter see it — the names of its
// resources and trigger constants, and its extension functions: finding them, compiling the
// ones written in the scripting language, calling them, and the initialisation and
// finalisation functions of the package files.

#include "script/ScriptEngine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace velto {

class CGameData;
class CExtensionFunction;

class GameScriptHost final : public ScriptHost {
public:
    GameScriptHost(CGameData& game, ScriptEngine& engine);
    ~GameScriptHost() override;

    // Shows plain message boxes (constant and start-up errors); standard error when unset.
    std::function<void(std::string_view text)> showMessage;

    // ScriptHost.
    std::optional<double> FindResourceConstant(std::string_view name) override;
    std::optional<std::int32_t> FindExtensionFunction(std::string_view name) override;
    int ExtensionArgumentCount(std::int32_t id) override;
    bool CallExtensionFunction(std::int32_t id, ScriptInstance& self, ScriptInstance& other,
                               const FunctionArgs& args, Value& result) override;
    void ShowMessageBox(std::string_view text) override;

    // Compiles the functions of the packages' code files. The first failure is reported as a
    // fatal error ("COMPILATION ERROR in extension package " name CR message) and gives false.
    // Functions of native libraries stay without a native function: calling them does nothing.
    bool CompileFunctions();

    // Calls the initialisation (finalisation) function of every package file that names one,
    // with no arguments and a temporary instance. Secure mode, a function the file does not
    // have and a failing call are fatal errors and give false.
    bool InitExtensions() { return RunFileFunctions(true); }
    bool FinalExtensions() { return RunFileFunctions(false); }

private:
    struct Entry {
        const CExtensionFunction* function = nullptr;
        // The compiled code of a code function that has code; null otherwise.
        std::unique_ptr<CCode> code;
        // The external function table's id of a native function; -1 for none.
        std::int32_t nativeId = -1;
    };

    bool RunFileFunctions(bool init);
    bool CallCode(const Entry& entry, ScriptInstance& self, ScriptInstance& other, const FunctionArgs& args,
                  Value& result);

    CGameData& m_game;
    ScriptEngine& m_engine;
    std::unordered_map<std::int32_t, Entry> m_byId;
};

} // namespace velto
