#pragma once
// The description that `velto-run --info` prints: one JSON object with the header, the
// settings and every resource list.

#include "data/GameData.h"

#include <string>

namespace velto {

// The JSON text (UTF-8; game strings converted from the code page).
std::string GameInfoJson(const CGameData& game, int codepage = 1252);

} // namespace velto
