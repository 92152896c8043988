#include "runtime/Rooms.h"

#include "data/GameData.h"
#include "runtime/GameRuntime.h"
#include "runtime/RuntimeMessages.h"
#include "runtime/TemporaryInstance.h"
#include "script/Random.h"
#include "script/ScriptEngine.h"

#include <string>

namespace velto {
namespace {

// carriedInstances starts with room for ten copies.
constexpr std::size_t kCarriedReserve = 10;

// Compiles and runs one piece of room-start code for self; errors are reported, not fatal,
// with the texts of the code's owner in front.
void RunStartCode(GameRuntime& rt, const std::string& text, CInstance& self, const std::string& compileError,
                  const std::string& runError) {
    ScriptEngine& engine = rt.engine;
    CCode code(text, false);
    engine.errors.ClearRecorded();
    if (!code.Compile(engine)) {
        engine.errors.ReportRuntimeError(compileError + "\r" + engine.errors.RecordedMessage(), false);
        return;
    }
    Value result;
    if (!engine.Execute(code, &self, &self, result))
        engine.errors.ReportRuntimeError(runError + "\r" + engine.errors.RecordedMessage(), false);
}

void RunLibraryInitCode(GameRuntime& rt) {
    ScriptEngine& engine = rt.engine;
    for (const std::string& text : rt.game.libraryInitCodes) {
        if (text.empty()) continue;
        CCode code(text, false);
        engine.errors.ClearRecorded();
        if (!code.Compile(engine)) {
            engine.errors.ReportRuntimeError(std::string(msg::kCompilationErrorLibraryInit) + "\r" +
                                                 engine.errors.RecordedMessage(),
                                             true);
            continue;
        }
        CInstance temp = TemporaryInstance(rt.game);
        Value result;
        engine.ExecuteAndReport(code, &temp, &temp, result);
    }
}

// A fresh run-time copy of the room's template: its placed instances keep their stored ids
// and creation codes; those of objects that do not exist are left out.
std::unique_ptr<CRunRoom> FreshRoom(const CGameData& game, const CRoom& templ) {
    auto room = std::make_unique<CRunRoom>(game, templ);
    for (const RRoomInstance& placed : templ.instances) {
        if (!game.objects.Exists(placed.objectIndex)) continue;
        CInstance& inst = room->AddInstance(placed.id, placed.objectIndex, placed.x, placed.y);
        inst.creationCode = placed.creationCode;
    }
    return room;
}

// The persistent instances that left the previous room take their places: an instance of
// this room with the same id gives way.
void InsertCarried(GameRuntime& rt) {
    CRunRoom& room = *rt.currentRoom;
    for (const auto& copy : rt.carriedInstances) {
        for (const auto& inst : room.instances)
            if (inst->id == copy->id) inst->destroyed = true;
        CInstance* inst = rt.AddInstance(copy->object_index, copy->x, copy->y);
        if (inst) inst->Assign(*copy);
    }
}

} // namespace

void StartGame(GameRuntime& rt) {
    ScriptEngine& engine = rt.engine;
    rt.BuildEventLists();
    engine.globals.Reset();
    engine.game.score = 0;
    engine.game.lives = -1;
    rt.cursorSprite = -1;
    rt.cursorCounter = 0;
    rt.stepCount = 0;
    rt.transitionKind = 0;
    GameRandom().SetSeed(rt.options.seed ? *rt.options.seed : engine.services->ClockSeed());
    RunLibraryInitCode(rt);
    // Library code that does not compile, or packages that do not start, end the game before
    // its first room.
    if (engine.errors.Aborting() || !rt.scriptHost.InitExtensions()) {
        rt.pendingChange = kChangeEndAfterError;
        return;
    }
    rt.runtimeRooms.clear();
    rt.runtimeRooms.resize(static_cast<std::size_t>(std::max(rt.game.rooms.Count(), 0)));
    rt.carriedInstances.clear();
    const int first = rt.game.FirstRoom();
    if (!rt.game.rooms.Exists(first)) {
        rt.pendingChange = kChangeEndAfterError;
        return;
    }
    StartRoom(rt, first, true);
}

void EndGame(GameRuntime& rt) {
    if (rt.currentRoom) EndRoom(rt, true);
    rt.runtimeRooms.clear();
    rt.SetCurrentRoom(rt.currentRoomIndex, nullptr);
    rt.scriptHost.FinalExtensions();
}

void StartRoom(GameRuntime& rt, std::int32_t index, bool gameStart) {
    const CRoom* templ = rt.game.rooms.Get(index);
    // Once a fatal error has ended the game nothing more runs.
    rt.pendingChange = rt.engine.errors.Aborting() ? kChangeEndAfterError : kNoChange;
    rt.input.ClearAll();
    if (!templ) return;
    const auto slot = static_cast<std::size_t>(index);
    if (rt.runtimeRooms.size() <= slot) rt.runtimeRooms.resize(slot + 1);
    auto& kept = rt.runtimeRooms[slot];
    const bool fresh = !kept;
    if (fresh) kept = FreshRoom(rt.game, *templ);
    CRunRoom& room = *kept;
    rt.SetCurrentRoom(index, &room);
    if (rt.adaptToRoom) rt.adaptToRoom(rt);
    const std::string roomName = rt.game.rooms.Name(index);

    // The room's own instances, before the carried ones join.
    std::vector<CInstance*> own;
    if (fresh)
        for (const auto& inst : room.instances) own.push_back(inst.get());
    InsertCarried(rt);

    // Creation code runs before the create event of the same instance; instances that the
    // events create on the way are not visited. Code runs even once a change is pending.
    for (CInstance* inst : own) {
        if (inst->destroyed || inst->deactivated) continue;
        if (!inst->creationCode.empty()) {
            const std::string where = std::to_string(inst->id) + std::string(msg::kInRoom) + roomName;
            RunStartCode(rt, inst->creationCode, *inst,
                         std::string(msg::kCompilationErrorInstanceCode) + where,
                         std::string(msg::kExecutionErrorInstanceCode) + where);
        }
        rt.PerformInstanceEvent(inst, *inst, ev_create, 0);
    }
    rt.carriedInstances.clear();
    if (gameStart) rt.PerformEventForAll(ev_other, ev_game_start);
    if (fresh && !room.room.creationCode.empty()) {
        CInstance temp = TemporaryInstance(rt.game);
        RunStartCode(rt, room.room.creationCode, temp, std::string(msg::kCompilationErrorRoomCode) + roomName,
                     std::string(msg::kExecutionErrorRoomCode) + roomName);
    }
    rt.PerformEventForAll(ev_other, ev_room_start);
    if (!rt.ChangePending() && rt.automaticDraw && rt.drawRoom) {
        rt.drawRoom(rt);
        if (rt.playTransition) rt.playTransition(rt, rt.transitionKind);
    }
    rt.transitionKind = 0;
}

void EndRoom(GameRuntime& rt, bool gameEnd) {
    CRunRoom* room = rt.currentRoom;
    if (!room) return;
    if (rt.captureTransition) rt.captureTransition(rt);
    room->RemoveDestroyed();
    // Requests made by the end events are dropped: the change under way stays.
    const std::int32_t saved = rt.pendingChange;
    rt.pendingChange = kNoChange;
    rt.PerformEventForAll(ev_other, ev_room_end);
    if (gameEnd) rt.PerformEventForAll(ev_other, ev_game_end);
    rt.pendingChange = saved;

    rt.carriedInstances.clear();
    rt.carriedInstances.reserve(kCarriedReserve);
    for (const auto& inst : room->instances) {
        if (inst->destroyed || !inst->persistent) continue;
        auto copy = std::make_unique<CInstance>();
        copy->Create(rt.game, inst->id, inst->x, inst->y, inst->object_index);
        copy->Assign(*inst);
        rt.carriedInstances.push_back(std::move(copy));
        inst->destroyed = true;
    }
    if (!room->room.persistent) {
        const auto slot = static_cast<std::size_t>(rt.currentRoomIndex);
        rt.SetCurrentRoom(rt.currentRoomIndex, nullptr);
        if (slot < rt.runtimeRooms.size()) rt.runtimeRooms[slot].reset();
    }
}

void GotoRoom(GameRuntime& rt, std::int32_t room) {
    EndRoom(rt, false);
    StartRoom(rt, room, false);
}

void RequestRoom(GameRuntime& rt, std::int32_t room) {
    if (!rt.game.rooms.Exists(room)) {
        rt.engine.errors.ReportRuntimeError(std::string(msg::kUnexistingRoom) + std::to_string(room), false);
        rt.pendingChange = kChangeEndAfterError;
        return;
    }
    rt.pendingChange = room;
}

} // namespace velto
