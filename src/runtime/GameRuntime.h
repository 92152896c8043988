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
#include "runtime/Instance.h"
#include "runtime/RunRoom.h"
#include "script/ErrorReporter.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velto {

class CGameData;
class ScriptEngine;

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

    // ---- run state ----
    std::int32_t pendingChange = kNoChange;
    std::string loadFileName;
    bool running = false;
    bool paused = false;
    std::int64_t stepCount = 0;
    std::int32_t fps = 0;
    bool automaticDraw = true;
    bool ChangePending() const { return pendingChange != kNoChange; }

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

    // ---- actions ----
    // Runs an action list (an event's or a time line moment's) from its first action.
    void ExecuteList(CInstance& self, CInstance& other, const CEvent& list) { m_actions.ExecuteList(self, other, list); }
    ActionRunner& Actions() { return m_actions; }

    // The running event or time line moment, for error messages.
    ErrorContext CurrentContext() const override;

private:
    ActionRunner m_actions;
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

// The runtime's instances are CInstance; every instance code runs for in a game is one.
inline CInstance& AsInstance(ScriptInstance& inst) {
    return static_cast<CInstance&>(inst);
}

} // namespace velto
