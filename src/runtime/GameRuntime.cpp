/*
 * Holds one game run and attaches it to the script engine. The constructor installs itself as the
 * engine's runtime, error-context source and script host, saving the previous host and world. The
 * destructor restores each of these only if it still points at this runtime. SetCurrentRoom swaps
 * the engine's world between the room and the saved world. Instances get ids from a counter that
 * stops at the 32-bit limit. Events run through PerformEvent, which skips work once a change is
 * pending or the game is aborting, limits nesting and saves the event context around each action
 * list.
 */
#include "runtime/GameRuntime.h"

#include "data/GameData.h"
#include "platform/Platform.h"
#include "runtime/RoomDraw.h"
#include "runtime/RuntimeMessages.h"
#include "script/ScriptEngine.h"
#include "script/ScriptMessages.h"

#include <limits>

namespace velto {

GameRuntime::GameRuntime(CGameData& g, ScriptEngine& e)
    : game(g), engine(e), scriptHost(g, e), drawRoom(DrawRoomEvents), m_actions(*this), m_savedHost(e.host),
      m_savedWorld(e.world) {
    // Continues counting from the last id in the game data, so run-time ids never reuse those ids.
    lastInstanceId = game.lastInstanceId;
    engine.subsystems.runtime = this;
    engine.errors.contextSource = this;
    engine.host = &scriptHost;
}

GameRuntime::~GameRuntime() {
    // The platform may outlive the runtime; its input must not reach a state that is gone.
    if (input.feedingPlatform) input.feedingPlatform->SetInputSink({});
    if (engine.subsystems.runtime == this) engine.subsystems.runtime = nullptr;
    if (engine.errors.contextSource == this) engine.errors.contextSource = nullptr;
    if (engine.host == &scriptHost) engine.host = m_savedHost;
    engine.world = m_savedWorld;
}

void GameRuntime::SetCurrentRoom(std::int32_t index, CRunRoom* room) {
    currentRoomIndex = index;
    currentRoom = room;
    engine.world = room ? static_cast<InstanceWorld*>(room) : m_savedWorld;
}

std::int32_t GameRuntime::NextInstanceId() {
    // Past the largest id the counter would overflow. Instead a fatal error is reported and
    // kInvalidInt32 marks the failure for AddInstance.
    if (lastInstanceId == std::numeric_limits<std::int32_t>::max()) {
        engine.errors.ReportRuntimeError(msg::kInstanceIdsUsedUp, true);
        return kInvalidInt32;
    }
    return ++lastInstanceId;
}

CInstance* GameRuntime::AddInstance(std::int32_t objectIndex, double x, double y) {
    if (!currentRoom) return nullptr;
    const std::int32_t id = NextInstanceId();
    // Creation aborts before touching the room if no id could be issued.
    if (id == kInvalidInt32) return nullptr;
    return &currentRoom->AddInstance(id, objectIndex, x, y);
}

CInstance* GameRuntime::CreateInstance(std::int32_t objectIndex, double x, double y) {
    if (!game.objects.Exists(objectIndex)) {
        engine.errors.ReportRuntimeError(std::string(msg::kCreatingNonExistingObject) + std::to_string(objectIndex),
                                         false);
        return nullptr;
    }
    CInstance* inst = AddInstance(objectIndex, x, y);
    // The new instance is both self and other in its own create event.
    if (inst) PerformInstanceEvent(inst, *inst, ev_create, 0);
    return inst;
}

void GameRuntime::DestroyInstance(CInstance& inst) {
    // The destroy event runs before the flag is set, so the event's code still runs on a live
    // instance.
    PerformInstanceEvent(&inst, inst, ev_destroy, 0);
    inst.destroyed = true;
}

void GameRuntime::ChangeInstance(CInstance& inst, std::int32_t objectIndex, bool performEvents) {
    if (!game.objects.Exists(objectIndex)) {
        engine.errors.ReportRuntimeError(
            std::string(msg::kChangingToNonExistingObject) + std::to_string(objectIndex), false);
        return;
    }
    // The old instance's destroy event runs before the new instance is added. The create event
    // runs on the new instance only after it has taken over inst's state through Assign.
    if (performEvents) PerformInstanceEvent(&inst, inst, ev_destroy, 0);
    CInstance* n = AddInstance(objectIndex, inst.x, inst.y);
    if (!n) return;
    n->Assign(inst);
    n->SetObject(objectIndex);
    inst.destroyed = true;
    if (performEvents) PerformInstanceEvent(n, *n, ev_create, 0);
}

FoundEvent GameRuntime::FindEvent(std::int32_t object, std::int32_t kind, std::int32_t number) const {
    return FindObjectEvent(game, object, kind, number);
}

void GameRuntime::PerformEvent(CInstance& self, CInstance& other, std::int32_t object, std::int32_t kind,
                               std::int32_t number) {
    // A fatal error ends the game at once: no event runs after it, not even the end events.
    if (ChangePending() || engine.errors.Aborting()) return;
    const FoundEvent found = FindEvent(object, kind, number);
    if (!found) return;
    // Events that perform events (event_perform, instance_create in a create event) can nest
    // without running any code; they end the game at the limit of nested code.
    if (m_eventDepth >= kMaxExecutionDepth || engine.Stack().Low()) {
        engine.errors.ReportRuntimeError(msg::kTooManyNestedCalls, true);
        return;
    }
    ++m_eventDepth;
    const EventContext saved = context;
    // Nested events overwrite the context for error messages. Restoring the saved copy afterwards
    // gives the outer event back its own object, kind and number.
    context = EventContext{found.owner, kind, number, 0};
    m_actions.ExecuteList(self, other, *found.event);
    context = saved;
    --m_eventDepth;
}

void GameRuntime::PerformInstanceEvent(CInstance* self, CInstance& other, std::int32_t kind, std::int32_t number) {
    // A null self does nothing, so callers can pass the result of CreateInstance or AddInstance
    // directly.
    if (!self || ChangePending()) return;
    PerformEvent(*self, other, self->object_index, kind, number);
}

void GameRuntime::PerformEventForAll(std::int32_t kind, std::int32_t number) {
    if (ChangePending() || !currentRoom) return;
    // The count is taken once, so instances created by these events are not visited in this pass.
    // The loop stops as soon as a room change or game end is pending.
    const std::size_t count = currentRoom->instances.size();
    for (std::size_t i = 0; i < count && !ChangePending(); ++i) {
        CInstance* inst = currentRoom->At(i);
        if (!inst || inst->destroyed) continue;
        PerformEvent(*inst, *inst, inst->object_index, kind, number);
    }
}

void GameRuntime::DispatchEvent(std::int32_t kind, std::int32_t number) {
    ForEachListed(kind, number,
                  [&](CInstance& inst) { PerformEvent(inst, inst, inst.object_index, kind, number); });
}

ErrorContext GameRuntime::CurrentContext() const {
    ErrorContext ctx;
    // A negative eventType means no event is running, and the context is left empty.
    if (context.eventType < 0) return ctx;
    ctx.actionIndex = context.eventAction;
    // A time line moment reports the time line and step, and ignores the object fields.
    if (context.eventType == kTimeLineEventType) {
        ctx.kind = ErrorContext::Kind::TimeLineMoment;
        ctx.timeStep = context.eventNumber;
        ctx.timeLineName = game.timelines.Name(context.eventObject);
        return ctx;
    }
    ctx.kind = ErrorContext::Kind::EventAction;
    ctx.objectName = game.objects.Name(context.eventObject);
    ctx.eventName = EventName(
        context.eventType, context.eventNumber, [this](int o) { return game.objects.Name(o); },
        [this](int t) { return game.triggers.Name(t); });
    return ctx;
}

} // namespace velto
