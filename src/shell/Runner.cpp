#include "shell/Runner.h"

#include "common/Messages.h"
#include "data/Extension.h"
#include "graphics/GameGraphics.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/LoadingWindow.h"
#include "platform/Platform.h"
#include "runtime/GameRuntime.h"
#include "runtime/InputEvents.h"
#include "script/BuiltinUnits.h"
#include "script/ScriptEngine.h"
#include "shell/CodePage.h"
#include "shell/CommandLine.h"
#include "shell/ErrorOutput.h"
#include "shell/FileFunctions.h"
#include "shell/GamePath.h"
#include "shell/GameInfo.h"
#include "shell/Loader.h"
#include "shell/RegistryStore.h"
#include "shell/RunCode.h"
#include "shell/RunSequence.h"
#include "shell/RuntimeError.h"
#include "shell/SecureMode.h"
#include "shell/ShellCodeEnvironment.h"
#include "shell/ShellServices.h"
#include "shell/ShellUnits.h"
#include "shell/TempDirectory.h"
#include "shell/windows/Function_Highscore.h"
#include "shell/windows/WindowSystemHost.h"
#include "sound/SoundSystem.h"

#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace velto {
namespace {

// The runner's own executable, as a path to show and to find "tempdir.txt" beside.
std::string OwnExecutable() {
    std::vector<char> buf(PATH_MAX + 1, '\0');
    const ssize_t n = readlink("/proc/self/exe", buf.data(), PATH_MAX);
    if (n <= 0) return "/proc/self/exe";
    return std::string(buf.data(), static_cast<std::size_t>(n));
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The game's errors: the error window (its text also on standard error; without a window
// answered Ignore for a non-fatal error), the log file, and a fatal error ending the game.
class GameErrorPresenter final : public ErrorPresenter {
public:
    explicit GameErrorPresenter(GameRuntime& rt) : m_rt(rt) {}

    Choice ShowErrorWindow(std::string_view message, bool canIgnore) override {
        if (windows) return windows->ShowErrorWindow(message, canIgnore);
        return m_output.ShowErrorWindow(message, canIgnore);
    }
    void ClearInput() override { m_rt.input.ClearAll(); }
    void AppendToLog(std::string_view message, bool truncate) override {
        m_output.AppendToLog(message, truncate);
    }
    void EndGame() override {
        m_output.EndGame();
        m_rt.pendingChange = kChangeEndAfterError;
    }

    bool FatalErrorHappened() const { return m_output.FatalErrorHappened(); }

    WindowSystemHost* windows = nullptr;

private:
    GameRuntime& m_rt;
    ErrorOutput m_output;
};

// Prepares and plays the loaded game in the working directory; the exit status.
int PlayGame(const CommandLine& cl, Platform& platform, ScriptEngine& engine, CGameData& game,
             const std::string& title, const std::string& gamePath, const std::string& programDirectory,
             TempDirectory& temp, LoadingWindow& loading) {
    ShellServices services(platform, cl.codepage);
    services.gameId = game.gameId;
    services.secureMode = SecureMode();
    services.includedFiles = &game.includedFiles;
    services.parameters.push_back(gamePath);
    services.parameters.insert(services.parameters.end(), cl.args.begin(), cl.args.end());
    services.debugMode = game.debugMode;
    services.programDirectory = programDirectory;
    services.tempDirectory = temp.Path();
    BuiltinServices* const savedServices = engine.services;
    engine.services = &services;
    engine.settings.treatUninitializedAsZero = game.settings.treatUninitializedAsZero;
    engine.errors.settings = {game.settings.displayErrors, game.settings.writeErrorLog,
                              game.settings.abortOnError};
    // The runner's own messages carry the application title, which the game may change.
    ShellCodeEnvironment code(title, cl.codepage);
    SetCodeEnvironment(&code);
    const auto showMessage = [&](std::string_view text) { platform.ShowMessage(code.Title(), text); };

    GameRuntime rt(game, engine);
    rt.platform = &platform;
    rt.options.fast = cl.fast;
    rt.options.stepLimit = cl.steps;
    rt.options.seed = cl.seed;
    rt.scriptHost.showMessage = showMessage;
    GameErrorPresenter presenter(rt);
    engine.errors.presenter = &presenter;
    SetRuntimeErrorHandler([&engine](std::string_view message, bool fatal) {
        engine.errors.ReportRuntimeError(message, fatal);
    });

    RRunSetup setup;
    setup.tempDir = temp.Path();
    setup.showMessage = showMessage;
    const bool debugMode = game.debugMode;
    setup.progress = [&loading, debugMode](int percent, std::string_view text) {
        loading.SetProgress(percent, text);
        if (debugMode)
            std::fprintf(stderr, "[%3d%%] %.*s\n", percent, static_cast<int>(text.size()), text.data());
    };
    setup.hideLoading = [&loading] { loading.Hide(); };
    // Headless runs have no sound device; without one the game runs silently.
    SoundSystem sound(cl.headless ? AudioOutput::None : AudioOutput::Device,
                      SoundHost{showMessage,
                                [&](std::string_view suffix) { return temp.NewTempFileName(suffix); },
                                [codepage = cl.codepage](std::string_view name) {
                                    return ResolveGamePath(name, codepage);
                                }});
    setup.prepareSounds = [&] {
        sound.Start();
        sound.SetMasterVolume(1.0);
        engine.subsystems.sound = &sound;
        return sound.PrepareSounds(game.sounds);
    };
    setup.shutdownSound = [&] {
        sound.Shutdown();
        engine.subsystems.sound = nullptr;
    };
    GraphicsSystem graphics(game);
    graphics.text.codePage = CodePageCharacters(cl.codepage);
    graphics.window.toUtf8 = [codepage = cl.codepage](std::string_view text) {
        return CodePageToUtf8(text, codepage);
    };
    // Message boxes, dialogs and the error window draw over the game's last frame.
    WindowSystemHost windows(platform, &graphics, rt, {cl.headless, cl.codepage});
    presenter.windows = &windows;
    rt.showInfo = [&windows](GameRuntime& r) { ShowGameInformation(windows.Windows(), r.game); };
    GameGraphics drawing(graphics, rt);
    drawing.writePath = [&services, codepage = cl.codepage](std::string_view name) {
        if (services.secureMode && !IsPlainFileName(name)) return std::string();
        return ResolveGamePath(name, codepage);
    };
    setup.prepareGraphics = [&] {
        GraphicsStartOptions options;
        options.headless = cl.headless;
        std::string error;
        if (!graphics.Start(game.settings, options, error)) {
            // Without an off-screen display a headless game still plays, only without pictures.
            if (cl.headless) {
                if (!cl.screenshots.empty())
                    std::fprintf(stderr, "velto-run: no screenshots: %s\n", error.c_str());
                return true;
            }
            showMessage(error);
            return false;
        }
        graphics.window.SetCaption(code.Title());
        drawing.Connect();
        return true;
    };
    setup.shutdownGraphics = [&] {
        drawing.Disconnect();
        graphics.Shutdown();
    };
    rt.stepDone = [&](GameRuntime& r) {
        for (const RScreenshotRequest& shot : cl.screenshots)
            if (shot.step == r.stepsRun && graphics.Running() && !graphics.SaveScreenshot(shot.file))
                std::fprintf(stderr, "velto-run: cannot write the screenshot %s\n", shot.file.c_str());
        if (cl.loseDevice == r.stepsRun) graphics.SimulateDeviceLoss();
    };
    // From here on the window's keys, mouse and focus reach the game; typed characters arrive
    // in the game's code page.
    setup.installInput = [&] {
        rt.input.toGameText = [cp = cl.codepage](std::string_view utf8) { return Utf8ToCodePage(utf8, cp); };
        InstallInput(rt);
    };
    const bool ran = RunAll(rt, setup);
    // Also after a failed start, so that the display and the exported files are restored.
    ShutdownGame(rt, setup);

    SetRuntimeErrorHandler({});
    SetCodeEnvironment(nullptr);
    rt.showInfo = nullptr;
    presenter.windows = nullptr;
    engine.errors.presenter = nullptr;
    engine.services = savedServices;
    if (!ran) return 1;
    return presenter.FatalErrorHappened() ? 3 : 0;
}

} // namespace

int RunnerMain(int argc, char** argv) {
    std::string error;
    const auto cl = ParseCommandLine(argc, argv, error);
    if (!cl) {
        std::fprintf(stderr, "velto-run: %s\n%s", error.c_str(), UsageText().c_str());
        return 2;
    }
    if (cl->help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    if (cl->version) {
        std::puts("velto-run " VELTO_VERSION);
        return 0;
    }
    SetFileNameCodePage(cl->codepage);
    // Secure mode is decided once, at start, by the preferences in the registry store.
    SetSecureMode(SecureModeFromRegistry(RegistryStore()));
    const std::unique_ptr<Platform> platform =
        cl->headless || cl->info ? CreateNullPlatform() : CreateSdlPlatform();
    if (cl->runCode) {
        // The positional arguments are the program's script files.
        std::vector<std::string> scripts;
        if (!cl->game.empty()) scripts.push_back(cl->game);
        scripts.insert(scripts.end(), cl->args.begin(), cl->args.end());
        return RunCodeFile(*platform, cl->codepage, *cl->runCode, scripts, cl->workdir);
    }

    // Without a game file the data is appended to this executable; the kernel's link reads
    // the very file that runs even when it has been moved meanwhile.
    const bool ownData = cl->game.empty();
    const std::string gamePath = ownData ? OwnExecutable() : cl->game;
    const std::string readPath = ownData ? "/proc/self/exe" : cl->game;
    const std::string title = ApplicationTitle(gamePath);

    // The directory is deleted when this object goes, on every way out of this function.
    TempDirectory temp;
    if (!temp.Create(FolderOf(gamePath))) platform->ShowMessage(title, msg::kTempDirFailed);

    // Action function names resolve against the built-in functions, so they are registered
    // before the game data is read.
    ScriptEngine engine;
    RegisterBuiltinUnits(engine, ShellHostUnits());

    CGameData game;
    RLoadSetup setup;
    setup.platform = platform.get();
    setup.title = title;
    setup.tempDir = temp.Path();
    setup.builtInFunction = [&engine](const std::string& name) -> std::optional<int> {
        return engine.functions.Find(name);
    };
    // The loading window shows from the moment the settings are known until the game is ready;
    // headless runs and the information dump show none.
    LoadingWindow loading;
    if (!cl->headless && !cl->info) {
        setup.showLoading = [&] { loading.Show(game.settings, game.debugMode); };
        setup.loadProgress = [&](int percent, std::string_view text) { loading.SetProgress(percent, text); };
    }
    if (!LoadGameData(readPath, game, setup)) return 1;

    if (cl->info) {
        const std::string json = GameInfoJson(game, cl->codepage);
        std::fwrite(json.data(), 1, json.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
        return 0;
    }

    // The game runs in its working directory: the one given, else the game file's folder.
    std::error_code ec;
    const std::string programDirectory = std::filesystem::absolute(FolderOf(gamePath), ec).string();
    const std::string workdir = cl->workdir ? *cl->workdir : FolderOf(gamePath);
    if (chdir(workdir.c_str()) != 0) {
        std::fprintf(stderr, "velto-run: cannot enter the working directory %s\n", workdir.c_str());
        return 1;
    }
    return PlayGame(*cl, *platform, engine, game, title, gamePath, programDirectory, temp, loading);
}

} // namespace velto
