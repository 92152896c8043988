#pragma once
// A running game built in C++: sprites drawn from text, objects whose events call a hook the
// test supplies, one run-time room, and the script engine with every built-in unit (the
// runtime's included), so tests can call built-in functions on instances.

#include "data/GameData.h"
#include "runtime/GameRuntime.h"
#include "runtime/RuntimeUnits.h"
#include "script/BuiltinUnits.h"
#include "script/ScriptEngine.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velto::test {

// One subimage drawn by rows of text: 'x' is an opaque pixel, anything else transparent.
using Picture = std::vector<std::string>;
inline const Picture kBlock4 = {"xxxx", "xxxx", "xxxx", "xxxx"};

class MotionWorld {
public:
    MotionWorld();
    ~MotionWorld();
    MotionWorld(const MotionWorld&) = delete;
    MotionWorld& operator=(const MotionWorld&) = delete;

    // ---- the game, before Start ----
    // A sprite with precise masks (one per subimage when separate, else one merged mask).
    std::int32_t Sprite(const std::vector<Picture>& frames, int xOrigin = 0, int yOrigin = 0,
                        bool separate = false);
    std::int32_t Sprite(const Picture& picture, int xOrigin = 0, int yOrigin = 0) {
        return Sprite(std::vector<Picture>{picture}, xOrigin, yOrigin);
    }
    std::int32_t Object(std::int32_t sprite, bool solid = false, std::int32_t parent = -1);
    std::int32_t Path(const std::vector<RPathPoint>& points, bool closed = false);
    // An event of obj that runs code (by default the test's hook).
    void On(std::int32_t obj, int kind, int number, const std::string& code = "hook()");

    // Makes the runtime and an empty room of that size, prepares the events.
    void Start(int width = 640, int height = 480);

    // ---- while running ----
    CInstance& Add(std::int32_t obj, double x, double y);
    // Evaluates an expression for self (and other, self when not given); the result's real
    // part, or NaN when it failed.
    double Call(CInstance& self, std::string_view expression, CInstance* other = nullptr);

    CGameData game;
    ScriptEngine engine;
    std::unique_ptr<GameRuntime> rt;
    CRunRoom* room = nullptr;
    // What hook() does; it gets self and other of the running event.
    std::function<void(CInstance& self, CInstance& other)> hook;
    // Lines added by note(text): "text self other" with the instances' ids.
    std::vector<std::string> notes;
    // Messages of reported errors.
    std::vector<std::string> errors;

private:
    class Presenter;
    std::unique_ptr<Presenter> m_presenter;
};

} // namespace velto::test
