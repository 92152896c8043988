#include "runtime/MainLoop.h"

#include "data/GameData.h"
#include "platform/Platform.h"
#include "runtime/Collision.h"
#include "runtime/GameRuntime.h"
#include "runtime/InputEvents.h"
#include "runtime/Rooms.h"
#include "runtime/StepEvents.h"
#include "runtime/TimeLines.h"
#include "script/ScriptEngine.h"

#include <algorithm>

namespace velto {
namespace {

constexpr std::int64_t kSecond = 1000000;
constexpr std::int64_t kMillisecond = 1000;

bool VirtualClock(const GameRuntime& rt) {
    return rt.options.fast || !rt.platform;
}

void ProcessMessages(GameRuntime& rt) {
    if (rt.platform) rt.platform->ProcessMessages();
    if (rt.windowChanges && rt.windowChanges(rt)) HandleCloseRequest(rt);
}

// Asks the game to end after the step when it has run as many steps as it may.
void CountStep(GameRuntime& rt) {
    ++rt.stepsRun;
    if (rt.options.stepLimit && rt.stepsRun >= *rt.options.stepLimit) rt.pendingChange = kChangeEndGame;
}

} // namespace

std::int64_t LoopClock(GameRuntime& rt) {
    return VirtualClock(rt) ? rt.virtualClock : rt.platform->Microseconds();
}

void WaitMicroseconds(GameRuntime& rt, std::int64_t n) {
    if (n <= 0) return;
    if (VirtualClock(rt)) {
        rt.virtualClock += n;
        return;
    }
    Platform& platform = *rt.platform;
    const std::int64_t start = platform.Microseconds();
    // Block for all but the last millisecond, then spin on the clock so that steps stay
    // evenly spaced whatever the sleep's granularity.
    if (n >= 2 * kMillisecond) platform.Sleep((n - kMillisecond) / kMillisecond * kMillisecond);
    while (true) {
        ProcessMessages(rt);
        const std::int64_t now = platform.Microseconds();
        if (now < start || now - start >= n) return;
        platform.Sleep(0);
    }
}

void RunGame(GameRuntime& rt) {
    if (!rt.running) {
        rt.running = true;
        StartGame(rt);
        if (rt.options.stepLimit && *rt.options.stepLimit <= 0) rt.pendingChange = kChangeEndGame;
    }
    rt.running = true;
    rt.paused = false;
    MainLoop(rt);
    if (!rt.running) EndGame(rt);
}

void MainLoop(GameRuntime& rt) {
    HandlePending(rt);
    std::int64_t last = LoopClock(rt);
    std::int64_t countingSecond = last / kSecond;
    std::int32_t stepsThisSecond = 0;
    ProcessMessages(rt);
    while (rt.running && !rt.paused) {
        Step(rt);
        CountStep(rt);
        if (rt.stepDone) rt.stepDone(rt);
        std::int64_t now = LoopClock(rt);
        if (now < last) last = now;
        std::int32_t speed = 1;
        if (rt.currentRoom) {
            int& roomSpeed = rt.currentRoom->room.speed;
            if (roomSpeed <= 0) roomSpeed = 1;
            speed = roomSpeed;
        }
        const std::int64_t wait = std::clamp<std::int64_t>(kSecond / speed - (now - last), 0, kSecond);
        WaitMicroseconds(rt, wait);
        last = now + wait;
        if (last / kSecond > countingSecond) {
            rt.fps = stepsThisSecond;
            stepsThisSecond = 0;
            countingSecond = last / kSecond;
        }
        ++stepsThisSecond;
        if (!rt.ChangePending() && rt.automaticDraw && rt.showFrame) rt.showFrame(rt);
        HandlePending(rt);
        ProcessMessages(rt);
    }
}

void HandlePending(GameRuntime& rt) {
    // A fatal error ends the game even when a room start has cleared the request since.
    if (rt.engine.errors.Aborting()) rt.pendingChange = kChangeEndAfterError;
    const std::int32_t change = rt.pendingChange;
    switch (change) {
    case kNoChange:
        return;
    case kChangeEndGame:
    case kChangeEndAfterError:
        rt.running = false;
        return;
    case kChangeRestart:
        EndGame(rt);
        StartGame(rt);
        return;
    case kChangeLoad:
        // Loading saved games comes with the save files; until then the request is dropped.
        rt.pendingChange = kNoChange;
        return;
    default:
        if (!rt.game.rooms.Exists(change)) {
            RequestRoom(rt, change); // reports the room and ends the game
            rt.running = false;
            return;
        }
        GotoRoom(rt, change);
        return;
    }
}

void Step(GameRuntime& rt) {
    CRunRoom* room = rt.currentRoom;
    if (!room) {
        // Only a game that could not enter a room gets here; it cannot go on.
        rt.pendingChange = kChangeEndAfterError;
        return;
    }
    // A game that freezes while its window lacks the focus does nothing at all meanwhile.
    if (rt.game.settings.freezeOnLoseFocus && !rt.input.windowActive) return;
    HandleFunctionKeys(rt);
    // Input given to other windows is not the game's.
    if (!rt.input.windowActive) rt.input.ClearAll();
    rt.ForEachInstance([](CInstance& inst) {
        inst.xprevious = inst.x;
        inst.yprevious = inst.y;
        inst.path_positionprevious = inst.path_position;
    });
    RunTriggers(rt, kTriggerBeginStep);
    rt.DispatchEvent(ev_step, ev_step_begin);
    if (rt.ChangePending()) return;
    RunTimeLines(rt);
    if (rt.ChangePending()) return;
    RunAlarms(rt);
    if (rt.ChangePending()) return;
    RaiseKeyboardEvents(rt);
    if (rt.ChangePending()) return;
    RaiseJoystickEvents(rt);
    if (rt.ChangePending()) return;
    RaiseMouseEvents(rt);
    if (rt.ChangePending()) return;
    RunTriggers(rt, kTriggerNormalStep);
    rt.DispatchEvent(ev_step, ev_step_normal);
    if (rt.ChangePending()) return;
    MoveInstances(rt);
    RaiseBoundaryEvents(rt);
    if (rt.ChangePending()) return;
    RaiseCollisionEvents(rt);
    if (rt.ChangePending()) return;
    RunTriggers(rt, kTriggerEndStep);
    rt.DispatchEvent(ev_step, ev_step_end);
    if (rt.ChangePending()) return;
    // Particle systems advance here once they exist.
    room->RemoveDestroyed();
    if (rt.automaticDraw && rt.drawRoom) rt.drawRoom(rt);
    ScrollBackgrounds(rt);
    AnimateInstances(rt);
    ++rt.stepCount;
    ++rt.cursorCounter;
    rt.input.ClearStepFlags();
}

} // namespace velto
