#include "shell/RunCode.h"

#include "data/GameData.h"
#include "data/Stream.h"
#include "runtime/GameRuntime.h"
#include "script/BuiltinUnits.h"
#include "script/Function_Code.h"
#include "script/ScriptEngine.h"
#include "script/ScriptMessages.h"
#include "shell/ErrorOutput.h"
#include "shell/RuntimeError.h"
#include "shell/ShellServices.h"
#include "shell/ShellUnits.h"
#include "shell/windows/WindowSystemHost.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <unistd.h>

namespace velto {
namespace {

// A code file read like execute_file reads: lines end in carriage returns, whatever the file
// used, so error messages show single lines.
std::optional<std::string> ReadCodeFile(const std::string& path) {
    CStream file;
    if (!file.LoadFromFile(path)) {
        std::fprintf(stderr, "velto-run: cannot read %s\n", path.c_str());
        return std::nullopt;
    }
    return LinesWithCarriageReturns(
        std::string_view(reinterpret_cast<const char*>(file.Bytes().data()), file.Bytes().size()));
}

} // namespace

int RunCodeFile(Platform& platform, int codepage, const std::string& path,
                const std::vector<std::string>& scriptFiles, const std::optional<std::string>& workdir) {
    const std::optional<std::string> text = ReadCodeFile(path);
    if (!text) return 1;
    std::vector<std::pair<std::string, std::string>> scripts;
    for (const std::string& scriptPath : scriptFiles) {
        const std::optional<std::string> script = ReadCodeFile(scriptPath);
        if (!script) return 1;
        scripts.emplace_back(std::filesystem::path(scriptPath).stem().string(), *script);
    }
    if (workdir && chdir(workdir->c_str()) != 0) {
        std::fprintf(stderr, "velto-run: cannot enter the working directory %s\n", workdir->c_str());
        return 1;
    }

    ScriptEngine engine;
    ShellServices services(platform, codepage);
    services.subsystems = &engine.subsystems;
    engine.services = &services;
    RegisterBuiltinUnits(engine, ShellHostUnits());

    // An empty game: one room with default settings, and in it one instance of object 0 (the
    // game has no objects, so the instance has no sprite and no events) at (0, 0).
    CGameData game;
    game.rooms.Append("room0", std::make_unique<CRoom>());
    game.roomOrder = {0};
    GameRuntime runtime(game, engine);
    runtime.runtimeRooms.push_back(std::make_unique<CRunRoom>(game, *game.rooms.Get(0)));
    runtime.currentRoomIndex = 0;
    runtime.currentRoom = runtime.runtimeRooms.front().get();
    InstanceWorld* const noWorld = engine.world;
    engine.world = runtime.currentRoom;
    CInstance& instance = *runtime.AddInstance(0, 0, 0);

    // Without a game window message boxes only print their text and answer as Enter would.
    WindowSystemHost windows(platform, nullptr, runtime, {true, codepage});

    ErrorOutput output;
    engine.errors.presenter = &output;
    SetRuntimeErrorHandler([&engine](std::string_view message, bool fatal) {
        engine.errors.ReportRuntimeError(message, fatal);
    });

    for (const auto& [name, script] : scripts) engine.AddScript(name, script);
    // The program stands in for a code action: failing to compile it is fatal, as is a
    // script that does not compile.
    CCode code(*text, false);
    if (!engine.CompileScripts()) {
        // Reported by the engine.
    } else if (code.Compile(engine)) {
        Value result;
        engine.ExecuteAndReport(code, &instance, &instance, result);
    } else {
        engine.errors.ReportRuntimeError(
            std::string(msg::kCompilationErrorAction) + "\r" + engine.errors.RecordedMessage(), true);
    }
    SetRuntimeErrorHandler({});
    engine.world = noWorld;
    return output.FatalErrorHappened() ? 3 : 0;
}

} // namespace velto
