#pragma once
// A running game for the runtime's tests: objects with code events and sprites built in C++,
// one room being played, the runtime's variables and functions registered as the runner
// registers them, errors collected, and the test function trace(...) that lets code show what
// it sees:
//   trace(a, b, ...)  appends its arguments (reals in shortest form, strings as they are,
//                     separated by commas) and a space to RuntimeGame::trace.

#include "data/GameData.h"
#include "runtime/GameRuntime.h"
#include "runtime/RuntimeUnits.h"
#include "script/ScriptEngine.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velto::test {

class CollectingPresenter final : public ErrorPresenter {
public:
    std::vector<std::string> messages;
    int fatalErrors = 0;

    Choice ShowErrorWindow(std::string_view message, bool canIgnore) override {
        messages.emplace_back(message);
        if (!canIgnore) ++fatalErrors;
        return canIgnore ? Choice::Ignore : Choice::Abort;
    }
    void AppendToLog(std::string_view, bool) override {}
};

class RuntimeGame {
public:
    RuntimeGame();
    ~RuntimeGame();

    // ---- building the game (before Start) ----

    // An object; its sprite, parent and depth as given.
    std::int32_t Object(std::int32_t parent = -1, std::int32_t sprite = -1);
    // Appends a code action to the object's event (kind, number).
    void Event(std::int32_t object, std::int32_t kind, std::int32_t number, const std::string& code);
    // A sprite of opaque w x h frames whose box is the whole frame, origin (ox, oy).
    std::int32_t Sprite(int w, int h, int frames = 1, int ox = 0, int oy = 0);

    // Prepares every event and enters a fresh copy of room 0 (no instances are created).
    void Start();

    // ---- playing ----

    // An instance added without events / created with its create event.
    CInstance& Add(std::int32_t object, double x = 0, double y = 0);
    CInstance* Create(std::int32_t object, double x = 0, double y = 0);
    // Runs a program for self (and other); returns the trace it made followed by " ! " and every
    // error message shown meanwhile (an interpreter error without the place it points at).
    std::string Run(const std::string& program, CInstance& self);
    std::string Run(const std::string& program, CInstance& self, CInstance& other);
    // The value of an expression for self, as trace shows it; errors as in Run.
    std::string Eval(const std::string& expression, CInstance& self);

    CRunRoom& Room() { return *rt->currentRoom; }

    CGameData game;
    ScriptEngine engine;
    CollectingPresenter presenter;
    std::unique_ptr<GameRuntime> rt;
    std::string trace;
};

} // namespace velto::test
