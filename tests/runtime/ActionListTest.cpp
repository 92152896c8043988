// Action lists: blocks, questions with NOT and else, repeat, exit, applies-to and relative,
// and the messages of actions that do not compile.

#include "data/GameData.h"
#include "runtime/GameRuntime.h"
#include "script/BuiltinUnits.h"
#include "script/ScriptEngine.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace velto::test {
namespace {

// Records every error message and answers Ignore, so a failed compile is reported without halting
// the test; log output is dropped.
class Presenter final : public ErrorPresenter {
public:
    std::vector<std::string> shown;
    Choice ShowErrorWindow(std::string_view message, bool) override {
        shown.emplace_back(message);
        return Choice::Ignore;
    }
    void AppendToLog(std::string_view, bool) override {}
};

// A game with objects 0 (no instances) and 1 (two instances), a runtime and a room.
struct ActionWorld {
    CGameData game;
    ScriptEngine engine;
    Presenter presenter;
    // Runtime and room are heap-held and built in the constructor, after the game data and engine
    // they are given.
    std::unique_ptr<GameRuntime> rt;
    std::unique_ptr<CRunRoom> room;
    // Both point at instances of object 1 (ids 100001 and 100002) and serve as self and other in
    // every run.
    CInstance* self = nullptr;
    CInstance* other = nullptr;

    ActionWorld() {
        RegisterBuiltinUnits(engine);
        // Installed before any compile so PrepareList's error messages reach the recorder.
        engine.errors.presenter = &presenter;
        // Two null entries make objects 0 and 1; only object 1 gets instances, so object 0 has
        // none.
        game.objects.Add(nullptr);
        game.objects.Add(nullptr);
        rt = std::make_unique<GameRuntime>(game, engine);
        room = std::make_unique<CRunRoom>(game, CRoom{});
        // The room must be current before its instances are added and before any list runs.
        rt->currentRoom = room.get();
        self = &room->AddInstance(100001, 1, 0, 0);
        other = &room->AddInstance(100002, 1, 0, 0);
    }

    // Compiles and runs an expression with the world's self and other; a failed compile is flagged
    // but execution still goes ahead.
    Value Eval(const std::string& expression) {
        CCode code(expression, true);
        EXPECT_TRUE(code.Compile(engine));
        Value v;
        code.Execute(engine, self, other, v);
        return v;
    }

    // Code action: kind 7, executeType 2, one argument of kind 1 holding the code, which
    // PrepareList compiles (the failing "x = " case reports it as a code action).
    static std::unique_ptr<CAction> Code(const std::string& text) {
        auto a = std::make_unique<CAction>();
        a->kind = 7;
        a->executeType = 2;
        a->argumentCount = 1;
        a->argumentKind[0] = 1;
        a->argumentText[0] = text;
        return a;
    }
    // Question that calls is_real on its single argument: "1" is real so it holds, the string "s"
    // is not so it fails.
    std::unique_ptr<CAction> Question(bool held, bool isNot = false) {
        auto a = std::make_unique<CAction>();
        a->isQuestion = true;
        a->isNot = isNot;
        a->executeType = 1;
        // Find's result is dereferenced unchecked, so is_real must be registered by
        // RegisterBuiltinUnits.
        a->functionIndex = *engine.functions.Find("is_real");
        a->argumentCount = 1;
        a->argumentText[0] = held ? "1" : "\"s\"";
        return a;
    }
    // Bare action of the given kind, with one argument only when text is given; List uses kinds 1
    // to 5 for {, }, else, exit and repeat.
    static std::unique_ptr<CAction> Kind(int kind, const std::string& argument = {}) {
        auto a = std::make_unique<CAction>();
        a->kind = kind;
        if (!argument.empty()) {
            a->argumentCount = 1;
            a->argumentText[0] = argument;
        }
        return a;
    }

    // Builds a list from words: a lowercase letter appends itself to global.log; ?1 / ?0 are
    // questions that hold / do not hold, !?1 a question with NOT; { } else exit; repeat:N.
    CEvent List(const std::string& words) {
        CEvent list;
        std::istringstream in(words);
        // Words are split on whitespace, so "repeat:2" must be written without spaces.
        for (std::string w; in >> w;) {
            if (w == "?1" || w == "?0") list.actions.push_back(Question(w == "?1"));
            else if (w == "!?1") list.actions.push_back(Question(true, true));
            else if (w == "{") list.actions.push_back(Kind(1));
            else if (w == "}") list.actions.push_back(Kind(2));
            else if (w == "else") list.actions.push_back(Kind(3));
            else if (w == "exit") list.actions.push_back(Kind(4));
            else if (w.rfind("repeat:", 0) == 0) list.actions.push_back(Kind(5, w.substr(7)));
            else list.actions.push_back(Code("global.log += \"" + w + "\""));
        }
        return list;
    }

    // Empties global.log, prepares and runs the list with self and other, then reads the log back.
    std::string Run(CEvent& list) {
        // The reset lets one world run several lists, as AppliesToAndRelative does with v.
        engine.globals.Variables().Set(engine.variables.Resolve("log"), 0, Value::String(""));
        EXPECT_TRUE(rt->Actions().PrepareList(list));
        rt->ExecuteList(*self, *other, list);
        return std::string(Eval("global.log").StringPart());
    }
};

// Worked cases: repeat counts of 0 and -1 skip the next action, 2.5 runs it twice, exit ends the
// whole list even inside a block or repeat, an unclosed { still runs its actions, and a lone
// question does nothing.
TEST(ActionList, ControlFlow) {
    const struct {
        const char* list;
        const char* log;
    } cases[] = {
        {"a b c", "abc"},
        {"?1 a else b c", "ac"},
        {"?0 a else b c", "bc"},
        {"!?1 a else b", "b"},
        // The else pairs with the first question, whose construct is the second question.
        {"?0 ?1 a else b", "b"},
        {"?1 ?0 a else b", "b"},
        {"?1 { a ?0 b else c } d", "acd"},
        {"?0 { a b } c", "c"},
        {"repeat:3 a b", "aaab"},
        {"repeat:2 { a b } c", "ababc"},
        {"repeat:0 { a b } c", "c"},
        {"repeat:-1 ?1 a b", "b"},
        {"repeat:2.5 a", "aa"},
        {"{ a exit b } c", "a"},
        {"repeat:3 { a exit }", "a"},
        {"a exit b", "a"},
        {"{ a b", "ab"},
        {"?1", ""},
    };
    for (const auto& c : cases) {
        // A fresh world per case, so no state carries between lists.
        ActionWorld w;
        CEvent list = w.List(c.list);
        EXPECT_EQ(w.Run(list), c.log) << c.list;
    }
}

TEST(ActionList, AppliesToAndRelative) {
    ActionWorld w;
    // Applied to other: self and other change roles.
    CEvent swap;
    // Different tag values reveal which instance the code runs as.
    w.self->localVariables.Set(w.engine.variables.Resolve("tag"), 0, Value::String("self"));
    w.other->localVariables.Set(w.engine.variables.Resolve("tag"), 0, Value::String("other"));
    swap.actions.push_back(ActionWorld::Code("global.log = tag + \" \" + other.tag"));
    swap.actions[0]->usesAppliesTo = true;
    // appliesTo -2 swaps the roles, so tag reads "other" and other.tag reads "self".
    swap.actions[0]->appliesTo = -2;
    ASSERT_TRUE(w.rt->Actions().PrepareList(swap));
    w.rt->ExecuteList(*w.self, *w.other, swap);
    EXPECT_EQ(w.Eval("global.log").StringPart(), "other self");

    // Applied to an object: once per instance; a question on an object without instances holds,
    // and with NOT it does not.
    ActionWorld v;
    CEvent perInstance = v.List("a");
    perInstance.actions[0]->usesAppliesTo = true;
    // appliesTo 1 runs the action once for each of object 1's two instances, giving "aa".
    perInstance.actions[0]->appliesTo = 1;
    EXPECT_EQ(v.Run(perInstance), "aa");
    CEvent none = v.List("?1 a else b !?1 c else d");
    none.actions[0]->usesAppliesTo = true;
    // Words count from 0, so index 0 is ?1 and index 3 is the code action b; "ad" is a from the
    // question on an object without instances and d from the else of the negated !?1.
    none.actions[0]->appliesTo = 0;
    none.actions[3]->usesAppliesTo = true;
    none.actions[3]->appliesTo = 0;
    EXPECT_EQ(v.Run(none), "ad");

    // A variable action with relative set adds.
    ActionWorld r;
    CEvent variable;
    // Kind 6 takes the variable in argument 0 and the value in argument 1.
    variable.actions.push_back(ActionWorld::Kind(6));
    variable.actions[0]->executeType = 2;
    variable.actions[0]->argumentText[0] = "global.v";
    variable.actions[0]->argumentText[1] = "5";
    variable.actions[0]->relative = true;
    variable.actions.push_back(ActionWorld::Kind(6));
    variable.actions[1]->executeType = 2;
    variable.actions[1]->argumentText[0] = "global.w";
    variable.actions[1]->argumentText[1] = "7";
    // v starts at 2, so relative 5 gives 7; w has no relative flag and is simply set to 7.
    r.engine.globals.Variables().Set(r.engine.variables.Resolve("v"), 0, Value(2.0));
    ASSERT_TRUE(r.rt->Actions().PrepareList(variable));
    r.rt->ExecuteList(*r.self, *r.other, variable);
    EXPECT_EQ(r.Eval("global.v").RealPart(), 7);
    EXPECT_EQ(r.Eval("global.w").RealPart(), 7);
}

TEST(ActionList, ArgumentsAndCodeThatDoNotCompile) {
    ActionWorld w;
    CEvent code = w.List("a");
    // An assignment with nothing after "=" cannot compile.
    code.actions[0]->argumentText[0] = "x = ";
    EXPECT_FALSE(w.rt->Actions().PrepareList(code));
    ASSERT_EQ(w.presenter.shown.size(), 1u);
    // rfind at 0 checks that the message starts with this heading and its carriage return.
    EXPECT_EQ(w.presenter.shown[0].rfind("COMPILATION ERROR in code action\r", 0), 0u) << w.presenter.shown[0];

    ActionWorld v;
    CEvent argument;
    argument.actions.push_back(v.Question(true));
    // The question's extra argument "1 +" is the one that fails, reported as argument 1.
    argument.actions[0]->argumentCount = 2;
    argument.actions[0]->argumentText[1] = "1 +";
    EXPECT_FALSE(v.rt->Actions().PrepareList(argument));
    ASSERT_EQ(v.presenter.shown.size(), 1u);
    EXPECT_NE(v.presenter.shown[0].find("COMPILATION ERROR in argument 1\r"), std::string::npos)
        << v.presenter.shown[0];

    // Kind 2 arguments are strings unless they start with a quote; kind 1 stays verbatim.
    ActionWorld k;
    CEvent kinds;
    auto call = std::make_unique<CAction>();
    call->executeType = 1;
    call->functionIndex = *k.engine.functions.Find("string_length");
    call->argumentCount = 1;
    // Kind 2: text not starting with a quote is kept as the string itself, so "1 + 2" is not
    // evaluated.
    call->argumentKind[0] = 2;
    call->argumentText[0] = "1 + 2";
    kinds.actions.push_back(std::move(call));
    ASSERT_TRUE(k.rt->Actions().PrepareList(kinds));
    EXPECT_EQ(kinds.actions[0]->prepared->argumentValue[0].StringPart(), "1 + 2");
    // Quoted text is compiled instead, and the constant 'a' + 'b' is folded at prepare time;
    // PrepareList is rerun on the same list after the edit.
    kinds.actions[0]->argumentText[0] = "'a' + 'b'";
    ASSERT_TRUE(k.rt->Actions().PrepareList(kinds));
    EXPECT_EQ(kinds.actions[0]->prepared->argumentValue[0].StringPart(), "ab"); // folded constant
}

// An action's arguments are the argument variables of its code; a script that code calls has
// its own, and the action's come back after it (also one the script wrote).
TEST(ActionList, ArgumentsOfAnActionSurviveTheScriptsItCalls) {
    ActionWorld v;
    // The script writes its own argument1 and argument5 and returns its argument0 doubled.
    v.engine.AddScript("twice", "argument1 = 9; argument5 = 1; return argument0 * 2");
    ASSERT_TRUE(v.engine.CompileScripts());
    CEvent list;
    auto a = std::make_unique<CAction>();
    a->executeType = 2;
    a->code = "global.log = string(twice(5)) + string(argument0) + string(argument1) + string(argument5)";
    a->argumentCount = 2;
    a->argumentText[0] = "3";
    // Arguments without a kind are evaluated, so argument1 becomes 4.
    a->argumentText[1] = "2 + 2";
    list.actions.push_back(std::move(a));
    ASSERT_TRUE(v.rt->Actions().PrepareList(list));
    v.rt->ExecuteList(*v.self, *v.other, list);
    // 10 from twice(5), then 3 and 4 from the action's arguments, untouched by the script's writes
    // of 9 and 1, and 0 for argument5.
    EXPECT_EQ(v.Eval("global.log").StringPart(), "10340");
}

} // namespace
} // namespace velto::test
