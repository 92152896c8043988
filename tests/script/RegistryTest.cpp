/*
 * Checks how the engine resolves names in code. A test host supplies one resource constant and one
 * extension function, and game constants are added to the engine. The tests then run code and
 * inspect traces, recorded errors, function lookups, argument counts and the built-in variable
 * table. Each test builds its own Fixture and, where a host is needed, points engine.host at a
 * GameHost that lives as long as the Fixture.
 */
#include "ScriptTestSupport.h"

namespace velto::test {
namespace {

// A game with one resource name and one extension function.
class GameHost final : public ScriptHost {
public:
    std::optional<double> FindResourceConstant(std::string_view name) override {
        if (name == "obj_player") return 3;
        return std::nullopt;
    }
    std::optional<std::int32_t> FindExtensionFunction(std::string_view name) override {
        if (name == "ext_add") return 4;
        return std::nullopt;
    }
    // Only function number 4 exists here, and it takes exactly 2 arguments, which is why
    // ext_add(1) below fails with a wrong-argument-count error.
    int ExtensionArgumentCount(std::int32_t e) override { return e == 4 ? 2 : kNoSuchFunction; }
    bool CallExtensionFunction(std::int32_t e, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                               Value& result) override {
        // Each call is logged before the argument check, so a failing call is still recorded.
        calls.push_back(e);
        if (args.argReal(1) < 0) return false; // fails without a message of its own
        result.SetReal(args.argReal(0) + args.argReal(1));
        return true;
    }
    void ShowMessageBox(std::string_view text) override { boxes.emplace_back(text); }

    std::vector<std::int32_t> calls;
    std::vector<std::string> boxes;
};

TEST(Registry, NamesResolveToResourcesConstantsFunctionsAndVariables) {
    Fixture f;
    GameHost host;
    f.engine.host = &host;
    f.engine.constants.Add("lives_max", Value(5));
    f.engine.constants.Add("self", Value(100)); // a game constant replaces a built-in one
    // The expected trace, item by item: obj_player gives 3 from the host, lives_max gives 5, self
    // gives 100 from the game constant, then pi, true as 1, ty_string as 1, and ext_add(1, 2) as
    // 3.
    const Outcome o = f.Run("trace(obj_player, lives_max, self, pi, true, ty_string, ext_add(1, 2))");
    EXPECT_EQ(o.trace, "3,5,100,3.141592653589793,1,1,3") << o.error;
    EXPECT_EQ(host.calls, std::vector<std::int32_t>{4});
    // Column 10 is the closing parenthesis of ext_add(1).
    EXPECT_EQ(Where(f.Run("ext_add(1)").error), "1:10: Wrong number of arguments to function or script.");
    // A name that denotes a constant cannot be assigned to.
    EXPECT_EQ(Where(f.Run("pi = 3").error), "1:4: Variable name expected.");
    // A failing extension function makes the calling code fail.
    EXPECT_FALSE(f.Run("x = ext_add(1, -1); trace(x)").ok);
    // The trace stays empty because the failing call stops the code before trace(x) runs.
    EXPECT_EQ(f.trace, "");
}

TEST(Registry, FunctionLookupAndArgumentCounts) {
    Fixture f;
    const std::int32_t trace = *f.engine.functions.Find("trace");
    EXPECT_EQ(f.engine.ArgumentCount(trace), kAnyArgumentCount);
    EXPECT_EQ(f.engine.ArgumentCount(*f.engine.functions.Find("ret")), 1);
    EXPECT_EQ(f.engine.ArgumentCount(9999), kNoSuchFunction);
    // No script has been added yet, so slots counted from kFirstScriptFunction hold no function.
    EXPECT_EQ(f.engine.ArgumentCount(kFirstScriptFunction + 3), kNoSuchFunction);
    f.Script("trace", "x = 1");
    EXPECT_EQ(f.engine.FindFunction("trace"), kFirstScriptFunction); // scripts hide built-ins
    EXPECT_EQ(f.engine.ArgumentCount(kFirstScriptFunction), kAnyArgumentCount);
    EXPECT_FALSE(f.engine.FindFunction("Trace")); // names are case-sensitive
}

void Nothing(ScriptEngine&, ScriptInstance&, std::int32_t, Value&) {}

TEST(Registry, BuiltinVariableTableHoldsFiveHundred) {
    Fixture f;
    GameHost host;
    f.engine.host = &host;
    // Static so the name strings outlive this test; cleared first so that a repeated run starts
    // from an empty list.
    static std::vector<std::string> names;
    names.clear();
    for (int i = 0; i < 600; ++i) names.push_back("v" + std::to_string(i));
    std::vector<BuiltinVariableRow> rows;
    for (const std::string& n : names) rows.push_back({n, Nothing, nullptr, false});
    // Index 499 holding v481 means v0 lands at index 18, after the entries already present. So 482
    // of the 600 rows fit, the last 118 are dropped, and exactly one message box is shown.
    f.engine.RegisterBuiltinVariables(rows);
    EXPECT_EQ(f.engine.variables.BuiltinCount(), static_cast<std::size_t>(kMaxBuiltinVariables));
    EXPECT_EQ(host.boxes, std::vector<std::string>{"INTERNAL ERROR: Adding too many variables"});
    EXPECT_EQ(f.engine.variables.NameOf(0), "argument_relative");
    EXPECT_EQ(f.engine.variables.NameOf(499), "v481");
    EXPECT_EQ(f.engine.variables.NameOf(-1), "<unknown built-in variable>");
    EXPECT_EQ(f.engine.variables.NameOf(kFirstUserVariable + 100000), "<unknown variable>");
    // Resolving a user name gives the same index every time.
    const std::int32_t a = f.engine.variables.Resolve("fresh_name");
    EXPECT_EQ(f.engine.variables.Resolve("fresh_name"), a);
    EXPECT_GE(a, kFirstUserVariable);
    EXPECT_EQ(f.engine.variables.NameOf(a), "fresh_name");
}

} // namespace
} // namespace velto::test
