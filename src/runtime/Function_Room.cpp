#include "runtime/Function_Room.h"

#include "data/GameData.h"
#include "runtime/GameRuntime.h"
#include "runtime/MainLoop.h"
#include "runtime/Rooms.h"
#include "runtime/RuntimeMessages.h"

#include <cmath>

namespace velto {
namespace {

// The running game, or null before its first room (while constants are defined): there is
// no room to leave yet, so the functions that change rooms or end the game do nothing.
GameRuntime* Running(ScriptEngine& engine) {
    GameRuntime* rt = engine.subsystems.runtime;
    return rt && rt->currentRoom ? rt : nullptr;
}

// A neighbour in the room order of the current room, or the message and the end of the game.
void GotoNeighbour(ScriptEngine& engine, bool next) {
    GameRuntime* running = Running(engine);
    if (!running) return;
    GameRuntime& rt = *running;
    const int room = next ? rt.game.NextRoom(rt.currentRoomIndex) : rt.game.PreviousRoom(rt.currentRoomIndex);
    if (room < 0) {
        engine.errors.ReportRuntimeError(next ? msg::kAfterLastRoom : msg::kBeforeFirstRoom, false);
        rt.pendingChange = kChangeEndAfterError;
        return;
    }
    rt.pendingChange = room;
}

void room_goto(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value&) {
    if (GameRuntime* rt = Running(engine)) RequestRoom(*rt, args.argInt(0));
}

void room_goto_previous(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs&, Value&) {
    GotoNeighbour(engine, false);
}

void room_goto_next(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs&, Value&) {
    GotoNeighbour(engine, true);
}

void room_previous(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                   Value& result) {
    result.SetReal(Runtime(engine).game.PreviousRoom(args.argInt(0)));
}

void room_next(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
               Value& result) {
    result.SetReal(Runtime(engine).game.NextRoom(args.argInt(0)));
}

void room_restart(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs&, Value&) {
    if (GameRuntime* rt = Running(engine)) RequestRoom(*rt, rt->currentRoomIndex);
}

void game_end(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs&, Value&) {
    if (GameRuntime* rt = Running(engine)) rt->pendingChange = kChangeEndGame;
}

void game_restart(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs&, Value&) {
    if (GameRuntime* rt = Running(engine)) rt->pendingChange = kChangeRestart;
}

// Window messages keep being processed while the game sleeps.
void sleep(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value&) {
    const double us = std::nearbyint(args.argReal(0) * 1000);
    if (!(us > 0)) return;
    WaitMicroseconds(Runtime(engine),
                     us >= 9.0e18 ? std::int64_t{9000000000000000000} : static_cast<std::int64_t>(us));
}

constexpr FunctionRow kRoomFunctions[] = {
    {"room_goto", room_goto, 1},
    {"room_goto_previous", room_goto_previous, 0},
    {"room_goto_next", room_goto_next, 0},
    {"room_previous", room_previous, 1},
    {"room_next", room_next, 1},
    {"room_restart", room_restart, 0},
    {"game_end", game_end, 0},
    {"game_restart", game_restart, 0},
    //   game_load, game_save, transition_define, transition_exists
    {"sleep", sleep, 1},
};

} // namespace

std::span<const FunctionRow> RoomFunctionRows() {
    return kRoomFunctions;
}

} // namespace velto
