/*
 * Loads a game file by reading it into a stream and connecting progress, messages and D3DX
 * installation to a LoadObserver for ReadGameData. Each failing status is turned into messages for
 * the user. The package files are written only when loading succeeds.
 */
#include "shell/Loader.h"

#include "common/Messages.h"
#include "platform/Platform.h"
#include "shell/TempFiles.h"

#include <cstdio>

namespace velto {

std::string ApplicationTitle(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto dot = name.rfind('.');
    // The name is cut at the last dot: "C:\games\My.Game.exe" gives "My.Game", and a name with no
    // dot stays whole.
    if (dot != std::string::npos) name.erase(dot);
    return name;
}

bool LoadGameData(const std::string& path, CGameData& game, const RLoadSetup& setup) {
    auto show = [&setup](std::string_view text) {
        if (setup.platform) setup.platform->ShowMessage(setup.title, text);
    };

    CStream file;
    if (!file.LoadFromFile(path)) {
        show(msg::kCannotReadGameFile);
        return false;
    }

    bool printing = false;
    LoadObserver observer;
    // These lambdas capture locals by reference, so they are valid only during ReadGameData below.
    // Printing is decided once the header is read, and it needs both printProgress and the game's
    // debug mode.
    observer.headerRead = [&](const CGameData& g) {
        printing = setup.printProgress && g.debugMode;
        if (setup.showLoading) setup.showLoading();
    };
    observer.progress = [&](int percent, std::string_view text) {
        if (setup.loadProgress) setup.loadProgress(percent, text);
        if (!printing) return;
        // Example output line: "[ 42%] text".
        std::fprintf(stderr, "[%3d%%] %.*s\n", percent, static_cast<int>(text.size()), text.data());
    };
    observer.d3dx = [&](const std::string& name, const std::vector<std::uint8_t>& bytes) {
        return InstallD3dx(name, bytes, setup.tempDir);
    };
    observer.context.resolveFunction = setup.builtInFunction;
    observer.context.showMessage = [&](const std::string& text) { show(text); };

    const LoadResult result = ReadGameData(file, game, observer);
    switch (result.status) {
    case LoadStatus::Ok:
        break;
    case LoadStatus::NotValid:
        show(msg::kNotValidGameFile);
        return false;
    case LoadStatus::WrongVersion:
        show(msg::kWrongVersion);
        return false;
    case LoadStatus::PackageError:
        show(msg::kExtensionLoad);
        show(msg::kResourceData);
        return false;
    case LoadStatus::ResourceData:
        show(result.d3dxFailed ? msg::kD3dxInit : msg::kResourceData);
        return false;
    case LoadStatus::Corrupted:
        show(msg::kCorrupted);
        return false;
    }
    // This runs only on LoadStatus::Ok, because every other status has already returned.
    WritePackageFiles(game.packages, setup.tempDir);
    return true;
}

} // namespace velto
