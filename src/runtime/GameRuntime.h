#pragma once
// GameRuntime: the state of a running game that is not a resource — the run-time rooms and the
// room being played, the instance id counter, the pending room change, the step counter, the
// event context and the dispatch lists — together with the operations that events, actions,
// the main loop and the built-in functions share.
//
// One GameRuntime exists per run; built-in functions reach it through
// `engine.subsystems.runtime` (see Runtime()).

#include "runtime/Actions.h"
#include "runtime/Events.h"
#include "runtime/GameScriptHost.h"
#include "runtime/Input.h"
#include "runtime/Instance.h"
#include "runtime/RunRoom.h"
#include "script/ErrorReporter.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velto {

class CGameData;
class Platform;
class ScriptEngine;

// How the runner plays the game.
struct RRunOptions {
    // Never wait: steps follow each other at once and `sleep` returns at once.
    bool fast = false;
    // After this many steps the game ends as if game_end had been called in the last one.
    std::optional<std::int64_t> stepLimit;
    // The random seed at every game start; none: the clock's.
    std::optional<std::uint32_t> seed;
};

// Values of pendingChange besides a room index.
enum : std::int32_t {
    kNoChange = -1,
    kChangeEndGame = -100,
    kChangeRestart = -200,
    kChangeLoad = -300,
    kChangeEndAfterError = -400,
};

class GameRuntime final : public ErrorContextSource {
public:
    GameRuntime(CGameData& game, ScriptEngine& engine);
    ~GameRuntime() override;
    GameRuntime(const GameRuntime&) = delete;
    GameRuntime& operator=(const GameRuntime&) = delete;

    CGameData& game;
    ScriptEngine& engine;

    // ---- the machine and the runner ----
    // The clock, the waits and the window messages; without one nothing waits.
    Platform* platform = nullptr;
    RRunOptions options;
    // The game's resources and extension functions as code sees them (the engine's host).
    GameScriptHost scriptHost;
    // Draws the room (step 17 of a step and a room start); the default performs the draw
    // events of the visible instances in depth order after moving the views that follow one.
    std::function<void(GameRuntime&)> drawRoom;
    // Shows the drawn frame (after a step when nothing is pending); none by default.
    std::function<void(GameRuntime&)> showFrame;
    // Sizes the window's region to the room just entered (before any of its events run).
    std::function<void(GameRuntime&)> adaptToRoom;
    // Takes what happened to the game window since the last look (with the window messages);
    // true when the player asked to close it.
    std::function<bool(GameRuntime&)> windowChanges;
    // The function keys F1 (game information), F4 (switch between window and full screen)
    // and F9 (screen shot).
    std::function<void(GameRuntime&)> showInfo;
    std::function<void(GameRuntime&)> toggleFullscreen;
    std::function<void(GameRuntime&)> saveScreenshot;
    // Called after each step of the main loop, before its wait (stepsRun counts it already).
    std::function<void(GameRuntime&)> stepDone;
    // Room transitions: the screen is captured when a room ends, and the transition played
    // from it once the new room is drawn.
    std::function<void(GameRuntime&)> captureTransition;
    std::function<void(GameRuntime&, std::int32_t kind)> playTransition;

    // ---- run state ----
    std::int32_t pendingChange = kNoChange;
    std::string loadFileName;
    bool running = false;
    bool paused = false;
    std::int64_t stepCount = 0;
    std::int32_t fps = 0;
    bool automaticDraw = true;
    bool ChangePending() const { return pendingChange != kNoChange; }
    // Steps performed since the run began (restarts do not reset it), for options.stepLimit.
    std::int64_t stepsRun = 0;
    // The main loop's clock in fast mode (and without a platform): moved only by waits.
    std::int64_t virtualClock = 0;
    // Keys held, pressed and released, for the keyboard events.
    RInputState input;
    // The compiled condition of each trigger, by trigger index (null for an empty slot).
    std::vector<std::unique_ptr<CCode>> triggerConditions;

    // ---- instances and rooms ----
    std::int32_t lastInstanceId = 100000;
    std::vector<std::unique_ptr<CRunRoom>> runtimeRooms;
    std::int32_t currentRoomIndex = -1;
    CRunRoom* currentRoom = nullptr;
    std::vector<std::unique_ptr<CInstance>> carriedInstances;
    std::int32_t transitionKind = 0;
    // Steps a room transition takes; never below 1.
    std::int32_t transitionSteps = 80;

    // ---- what the room drawing shows besides the room ----
    std::int32_t cursorSprite = -1;
    // The cursor sprite's subimage: 0 at game start, one more every step.
    std::int64_t cursorCounter = 0;
    // The view being drawn; 0 outside drawing.
    std::int32_t viewCurrent = 0;
    // Score, lives and health in the window caption, each after its caption text.
    bool showScore = true;
    bool showLives = false;
    bool showHealth = false;
    std::string captionScore = "Score: ";
    std::string captionLives = "Lives: ";
    std::string captionHealth = "Health: ";
    // Set once the game assigns show_score: from then on the score shows even while it is 0.
    bool scoreDisplayAssigned = false;
    // A show_* flag changed; the caption is to be built again.
    bool captionChanged = false;

    // The next run-time instance id; at the largest id the game ends with a fatal error
    // instead of wrapping into the object range (kInvalidInt32 is returned then).
    std::int32_t NextInstanceId();

    // Adds an instance with a new id to the current room; no event. Null without a room.
    CInstance* AddInstance(std::int32_t objectIndex, double x, double y);
    // AddInstance, then the create event. Reports "Creating instance for non-existing object: "
    // and returns null for a missing object.
    CInstance* CreateInstance(std::int32_t objectIndex, double x, double y);
    // The destroy event, then the destroyed flag.
    void DestroyInstance(CInstance& inst);
    // Turns inst into an instance of another object that keeps its id and state.
    void ChangeInstance(CInstance& inst, std::int32_t objectIndex, bool performEvents);

    // ---- events ----
    EventContext context;
    DispatchLists lists;

    // Rebuilds the dispatch lists and the collision pair list from the objects.
    void BuildEventLists() { lists.Build(game); }
    // The event and its owner, walking the parent chain (and, for collisions, the ancestors
    // of the other object).
    FoundEvent FindEvent(std::int32_t object, std::int32_t kind, std::int32_t number) const;
    void PerformEvent(CInstance& self, CInstance& other, std::int32_t object, std::int32_t kind,
                      std::int32_t number);
    void PerformInstanceEvent(CInstance* self, CInstance& other, std::int32_t kind, std::int32_t number);
    void PerformEventForAll(std::int32_t kind, std::int32_t number);
    void DispatchEvent(std::int32_t kind, std::int32_t number);
    // Calls visit(inst) for each live instance of each object listed for (kind, number), in
    // list order, the lengths taken at the start; stops once a change is pending.
    template <class Visit> void ForEachListed(std::int32_t kind, std::int32_t number, Visit&& visit);
    // Calls visit(inst) for each instance of the current room, destroyed ones included, the
    // length taken at the start: instances added meanwhile wait for the next walk.
    template <class Visit> void ForEachInstance(Visit&& visit);

    // ---- actions ----
    // Runs an action list (an event's or a time line moment's) from its first action.
    void ExecuteList(CInstance& self, CInstance& other, const CEvent& list) { m_actions.ExecuteList(self, other, list); }
    ActionRunner& Actions() { return m_actions; }

    // The running event or time line moment, for error messages.
    ErrorContext CurrentContext() const override;

    // Makes the room the engine's world (null: no room, an empty world).
    void SetCurrentRoom(std::int32_t index, CRunRoom* room);

private:
    ActionRunner m_actions;
    ScriptHost* m_savedHost;
    InstanceWorld* m_savedWorld;
    // Events being performed inside one another.
    int m_eventDepth = 0;
};

// The running game of the engine; only valid while one runs (the runtime's built-in functions
// are only registered by the runner, which always connects one).
inline GameRuntime& Runtime(ScriptEngine& engine);

} // namespace velto

#include "script/ScriptEngine.h"

namespace velto {

inline GameRuntime& Runtime(ScriptEngine& engine) {
    return *engine.subsystems.runtime;
}

template <class Visit>
void GameRuntime::ForEachListed(std::int32_t kind, std::int32_t number, Visit&& visit) {
    CRunRoom* room = currentRoom;
    if (!room) return;
    const std::size_t objects = lists.Objects(kind, number).size();
    for (std::size_t k = 0; k < objects && !ChangePending(); ++k) {
        const auto& listed = lists.Objects(kind, number);
        if (k >= listed.size()) break;
        const std::int32_t o = listed[k];
        const std::size_t count = room->ObjectInstances(o).size();
        for (std::size_t i = 0; i < count && !ChangePending(); ++i) {
            // The table may be rebuilt by the events; look it up again each time.
            const auto& insts = room->ObjectInstances(o);
            if (i >= insts.size()) break;
            CInstance* inst = insts[i];
            if (!inst->destroyed) visit(*inst);
        }
    }
}

template <class Visit> void GameRuntime::ForEachInstance(Visit&& visit) {
    CRunRoom* room = currentRoom;
    if (!room) return;
    const std::size_t count = room->instances.size();
    for (std::size_t i = 0; i < count; ++i)
        if (CInstance* inst = room->At(i)) visit(*inst);
}

// The runtime's instances are CInstance; every instance code runs for in a game is one.
inline CInstance& AsInstance(ScriptInstance& inst) {
    return static_cast<CInstance&>(inst);
}

} // namespace velto
