#pragma once
// How the runtime's built-in variables and functions reach the running game. Code also runs
// when there is no room yet (the game's constants are defined before the first room starts)
// and, outside a game, without a runtime at all; then these give null, and the callers do
// nothing and read 0.

#include "runtime/GameRuntime.h"

namespace velto {

inline GameRuntime* RuntimeOf(ScriptEngine& engine) {
    return engine.subsystems.runtime;
}

inline CRunRoom* RoomOf(ScriptEngine& engine) {
    GameRuntime* rt = engine.subsystems.runtime;
    return rt ? rt->currentRoom : nullptr;
}

} // namespace velto
