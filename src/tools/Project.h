#pragma once
// A project: a folder with the manifest "project.json" and the files it names (pictures,
// sounds, code, rich text). LoadProject turns it into the game data that WriteGameData
// stores.

#include "data/GameData.h"

#include <filesystem>
#include <string>

namespace velto {

inline constexpr const char* kManifestName = "project.json";

// Reads the project in folder into game. False, with "manifest path: problem" in error
// (for example `rooms[0].instances[3].object: no object named "wall"`), when the project
// has a fault; game is then incomplete.
bool LoadProject(const std::filesystem::path& folder, CGameData& game, std::string& error);

} // namespace velto
