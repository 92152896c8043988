#pragma once
// Loading the game data in the runner: reads the game file, shows the loading messages and
// writes what the header and the packages carry into the temporary directory.

#include "data/GameData.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace velto {

class Platform;

// The application title: the file name without folder and extension ("C:\games\space.exe"
// and "/games/space.exe" both give "space").
std::string ApplicationTitle(const std::string& path);

struct RLoadSetup {
    Platform* platform = nullptr; // message boxes, with the application title as caption
    std::string title;
    std::string tempDir; // the temporary directory ("" when there is none)
    // Resolves built-in action function names (none: only scripts and extension functions).
    std::function<std::optional<int>(const std::string&)> builtInFunction;
    // In debug mode, each loading step is also printed to standard error.
    bool printProgress = true;
    // The loading window: shown once the header (with the settings) is read, then told the
    // percentage and text before each section.
    std::function<void()> showLoading;
    std::function<void(int percent, std::string_view text)> loadProgress;
};

// Reads the game file at path into game. On failure the messages have been shown (through
// setup.platform) and the result is false; nothing of the partly read game may be used.
bool LoadGameData(const std::string& path, CGameData& game, const RLoadSetup& setup);

} // namespace velto
