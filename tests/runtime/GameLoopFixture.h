#pragma once
// A game built in C++ and played by the runtime's own loop, with test-only built-in functions
// that reach into instances and the input state:
//   tset(name, value) / tget(name)  an instance field of self (alarm0..alarm11, timeline_index,
//                                   timeline_position, timeline_speed, timeline_running,
//                                   timeline_loop, image_speed, image_index, x, y, hspeed,
//                                   vspeed, persistent, visible, depth; tget also id and
//                                   room)
//   tkey(code, down)                a key goes down (1) or up (0)
//   tclock()                        the main loop's clock
//   tclear_moment(timeline, step)   removes a moment of a time line
// show_debug_message lines are collected in `debug`, errors in `presenter` and message boxes in
// `boxes`.

#include "data/GameData.h"
#include "platform/Platform.h"
#include "runtime/GameRuntime.h"
#include "runtime/MainLoop.h"
#include "runtime/Preparation.h"
#include "runtime/RuntimeUnits.h"
#include "script/Function_Code.h"
#include "script/ScriptEngine.h"
#include "support/GameFixture.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace velto::test {

// Code that writes text, and text followed by the id of self.
inline std::string Log(const std::string& text) {
    return "show_debug_message(\"" + text + "\");";
}
inline std::string LogId(const std::string& text) {
    return "show_debug_message(\"" + text + " \" + string(tget('id')));";
}

class LoopPresenter final : public ErrorPresenter {
public:
    std::vector<std::string> shown;
    bool fatal = false;
    GameRuntime* rt = nullptr;

    Choice ShowErrorWindow(std::string_view message, bool canIgnore) override {
        shown.emplace_back(message);
        return canIgnore ? Choice::Ignore : Choice::Abort;
    }
    void AppendToLog(std::string_view, bool) override {}
    void EndGame() override {
        fatal = true;
        if (rt) rt->pendingChange = kChangeEndAfterError;
    }
};

class DebugLines final : public CodeEnvironment {
public:
    std::vector<std::string> lines;
    void DebugMessage(std::string_view line) override { lines.emplace_back(line); }
};

// The field of self that tset and tget name.
inline double* InstanceField(CInstance& inst, std::string_view name) {
    static const std::map<std::string_view, double CInstance::*> reals = {
        {"timeline_position", &CInstance::timeline_position},
        {"timeline_speed", &CInstance::timeline_speed},
        {"image_speed", &CInstance::image_speed},
        {"image_index", &CInstance::image_index},
        {"x", &CInstance::x},
        {"y", &CInstance::y},
        {"hspeed", &CInstance::hspeed},
        {"vspeed", &CInstance::vspeed},
        {"depth", &CInstance::depth},
    };
    const auto it = reals.find(name);
    return it == reals.end() ? nullptr : &(inst.*(it->second));
}

inline void tset(ScriptEngine&, ScriptInstance& self, ScriptInstance&, const FunctionArgs& args, Value&) {
    CInstance& inst = AsInstance(self);
    const std::string name(args.argString(0));
    const double v = args.argReal(1);
    if (double* field = InstanceField(inst, name)) {
        *field = v;
        inst.UpdateBoundingBox();
    } else if (name.starts_with("alarm")) {
        inst.SetAlarm(std::stoi(name.substr(5)), args.argInt(1));
    } else if (name == "timeline_index") {
        inst.timeline_index = args.argInt(1);
    } else if (name == "timeline_running") {
        inst.timeline_running = v >= 0.5;
    } else if (name == "timeline_loop") {
        inst.timeline_loop = v >= 0.5;
    } else if (name == "persistent") {
        inst.persistent = v >= 0.5;
    } else if (name == "visible") {
        inst.visible = v >= 0.5;
    }
}

inline void tget(ScriptEngine& engine, ScriptInstance& self, ScriptInstance&, const FunctionArgs& args,
                 Value& result) {
    CInstance& inst = AsInstance(self);
    const std::string name(args.argString(0));
    if (double* field = InstanceField(inst, name))
        result.SetReal(*field);
    else if (name.starts_with("alarm"))
        result.SetReal(inst.GetAlarm(std::stoi(name.substr(5))));
    else if (name == "id")
        result.SetReal(inst.id);
    else if (name == "room")
        result.SetReal(Runtime(engine).currentRoomIndex);
}

inline void tkey(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value&) {
    RInputState& in = Runtime(engine).input;
    if (args.argBool(1))
        in.KeyDown(args.argInt(0));
    else
        in.KeyUp(args.argInt(0));
}

inline void tclock(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs&,
                   Value& result) {
    result.SetReal(static_cast<double>(LoopClock(Runtime(engine))));
}

inline void tclear_moment(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                          Value&) {
    if (CTimeLine* tl = Runtime(engine).game.timelines.Get(args.argInt(0))) tl->ClearMoment(args.argInt(1));
}

inline constexpr FunctionRow kTestFunctions[] = {
    {"tset", tset, 2},
    {"tget", tget, 1},
    {"tkey", tkey, 2},
    {"tclock", tclock, 0},
    {"tclear_moment", tclear_moment, 2},
};

class GameLoop {
public:
    CGameData game;
    ScriptEngine engine;
    LoopPresenter presenter;
    DebugLines debug;
    // Texts of plain message boxes.
    std::vector<std::string> boxes;
    std::unique_ptr<GameRuntime> rt;

    GameLoop() {
        HostUnits units;
        AddRuntimeUnits(units);
        RegisterBuiltinUnits(engine, units);
        engine.functions.Register(kTestFunctions);
        engine.errors.presenter = &presenter;
        SetCodeEnvironment(&debug);
    }
    ~GameLoop() {
        rt.reset();
        SetCodeEnvironment(nullptr);
    }
    GameLoop(const GameLoop&) = delete;
    GameLoop& operator=(const GameLoop&) = delete;

    int Object(const std::string& name, int parent = -1) {
        auto obj = std::make_unique<CObject>();
        obj->parentIndex = parent;
        return game.objects.Append(name, std::move(obj));
    }
    void Event(int object, int kind, int number, const std::string& code) {
        game.objects.Get(object)
            ->GetOrCreateEvent(kind, number)
            ->actions.push_back(fixture::CodeAction(code));
    }
    // A room (640 x 480) in the room order, with instances of the given objects at (0, 0).
    int Room(const std::string& name, const std::vector<int>& objects = {}, const std::string& code = "") {
        auto room = std::make_unique<CRoom>();
        room->creationCode = code;
        for (int o : objects) room->instances.push_back({0, 0, o, ++game.lastInstanceId, ""});
        m_rooms.push_back(room.get());
        const int index = game.rooms.Append(name, std::move(room));
        game.roomOrder.push_back(index);
        return index;
    }
    // The template of a room made by Room(), in the order made.
    CRoom& RoomAt(int made) { return *m_rooms.at(static_cast<std::size_t>(made)); }

    int TimeLine(const std::string& name, const std::vector<std::pair<int, std::string>>& moments) {
        auto tl = std::make_unique<CTimeLine>();
        for (const auto& [step, code] : moments)
            tl->MomentAt(step).actions.push_back(fixture::CodeAction(code));
        return game.timelines.Append(name, std::move(tl));
    }

    // Creates the runtime (unless made already) and prepares the game; false when a step
    // failed.
    bool Prepare() {
        if (!rt) rt = std::make_unique<GameRuntime>(game, engine);
        presenter.rt = rt.get();
        rt->options.fast = true;
        rt->scriptHost.showMessage = [this](std::string_view text) { boxes.emplace_back(text); };
        m_prepared = true;
        AddGameScripts(*rt);
        return PrepareExtensionPackages(*rt) && DefineConstants(*rt) && PrepareTriggers(*rt) &&
               CompileScripts(*rt) && CompileTimeLineActions(*rt) && CompileObjectActions(*rt);
    }

    // Prepares and plays the game for at most `steps` steps; the debug lines, space separated.
    std::string Play(std::int64_t steps) {
        if (!m_prepared && !Prepare()) return "<not prepared>";
        rt->options.stepLimit = steps;
        RunGame(*rt);
        return Out();
    }

    std::string Out() const {
        std::string text;
        for (const std::string& line : debug.lines) text += (text.empty() ? "" : " ") + line;
        return text;
    }

private:
    std::vector<CRoom*> m_rooms;
    bool m_prepared = false;
};

} // namespace velto::test
