#pragma once
// The stand-in instance that code outside any room runs for: constant values, library
// initialisation code, room creation code and the extension packages' initialisation and
// finalisation functions. It belongs to no room, so no search or event finds it.

#include "runtime/Instance.h"

namespace velto {

// Id 0, object 0, at (0, 0).
inline CInstance TemporaryInstance(const CGameData& game) {
    CInstance inst;
    inst.Create(game, 0, 0, 0, 0);
    return inst;
}

} // namespace velto
