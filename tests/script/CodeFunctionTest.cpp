// Functions that run code or reach variables by name: script_execute and the script
// functions, execute_string and execute_file with their argument handling, the variable
// functions, show_debug_message and set_application_title.

#include "ScriptTestSupport.h"

#include "script/Function_Code.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

namespace velto::test {
namespace {

// Records each debug line and each application title in call order, so tests can compare what
// show_debug_message and set_application_title passed on without any real console or window.
class RecordingEnvironment final : public CodeEnvironment {
public:
    std::vector<std::string> lines;
    std::vector<std::string> titles;
    void DebugMessage(std::string_view line) override { lines.emplace_back(line); }
    void SetApplicationTitle(std::string_view title) override { titles.emplace_back(title); }
};

// Each test gets a fresh Fixture whose engine has the script and code function tables registered,
// and this object's RecordingEnvironment installed for the test's lifetime.
class CodeFunctions : public ::testing::Test {
protected:
    CodeFunctions() {
        fx.engine.functions.Register(ScriptFunctionRows());
        fx.engine.functions.Register(CodeFunctionRows());
        SetCodeEnvironment(&environment);
    }
    // Installing nullptr before the members are destroyed means no pointer to this fixture's
    // environment stays installed for a later test.
    ~CodeFunctions() override { SetCodeEnvironment(nullptr); }

    std::string Trace(std::string_view program) { return TraceOrMessage(fx.Run(program)); }
    // Messages shown by the error window, separated by " | ".
    std::string Shown() const {
        std::string all;
        // The separator goes only between messages: "A" and "B" give "A | B", and no messages give
        // "", which tests use to show nothing was reported.
        for (const auto& s : fx.presenter.shown) all += (all.empty() ? "" : " | ") + s.message;
        return all;
    }

    Fixture fx;
    RecordingEnvironment environment;
};

TEST_F(CodeFunctions, ScriptExecutePassesArgumentsAndRestoresTheCallers) {
    // Scripts take indexes in the order they are added, so scr_args is 0 and scr_fib is 1;
    // script_name(0) and script_get_name(1) below confirm this.
    fx.Script("scr_args", "trace(argument0, argument1, argument2, argument15); return argument0 + argument1");
    // scr_fib calls itself by index 1, so script_execute(1, 15) yields the Fibonacci number 610.
    fx.Script("scr_fib", "if (argument0 < 2) return argument0; "
                         "return script_execute(1, argument0 - 1) + script_execute(1, argument0 - 2)");
    // The scripts must compile before any program calls them by index.
    ASSERT_TRUE(fx.engine.CompileScripts());
    // The caller sets argument0 = 9 and argument2 = 7; inside the script, arguments 1 and 2 are
    // passed and the unpassed argument2 and argument15 read 0, giving "1,2,0,0". The return 1 + 2
    // traces 3, and afterwards the caller sees 9,7 again.
    EXPECT_EQ(
        Trace("argument0 = 9; argument2 = 7; trace(script_execute(0, 1, 2)); trace(argument0, argument2)"),
        "1,2,0,0 3 9,7");
    // Each level of a recursion sees its own arguments.
    EXPECT_EQ(Trace("trace(script_execute(1, 15))"), "610");
    // Only indexes 0 and 1 exist. An unknown index gives "<undefined>" for its name and "" for its
    // text, while scr_fib's text is not empty.
    EXPECT_EQ(Trace(R"(trace(script_exists(1), script_exists(2), script_exists(-1), script_get_name(1),
                             script_name(0), script_get_name(5), script_get_text(1) == "", script_get_text(7)))"),
              R"(1,0,0,"scr_fib","scr_args","<undefined>",0,"")");
    EXPECT_EQ(Shown(), "");
}

TEST_F(CodeFunctions, ScriptExecuteReportsFailuresAndGoesOn) {
    fx.Script("scr_bad", "x = 1\ry = missing_variable");
    fx.Script("scr_outer", "return script_execute(0)");
    ASSERT_TRUE(fx.engine.CompileScripts());
    // A failing script yields the string "ERROR" and a missing index yields 0. Both are reported,
    // and the program still reaches trace("on").
    EXPECT_EQ(Trace(R"(trace(script_execute(0), script_execute(42)); trace("on"))"), R"("ERROR",0 "on")");
    ASSERT_EQ(fx.presenter.shown.size(), 2u);
    EXPECT_EQ(fx.presenter.shown[0].message, "In script scr_bad:\rError in code at line 2:\r"
                                             "   y = missing_variable\r      ^\r"
                                             "at position 5: Unknown variable missing_variable");
    EXPECT_EQ(fx.presenter.shown[1].message, "Trying to execute non-existing script.");
    // Called from another script, the failure is still reported where script_execute runs.
    fx.presenter.shown.clear();
    // rfind with start 0 checks that the message starts with the inner script's name, even though
    // scr_outer was the script called.
    EXPECT_EQ(Trace(R"(trace(script_execute(1)))"), R"("ERROR")");
    ASSERT_EQ(fx.presenter.shown.size(), 1u);
    EXPECT_EQ(fx.presenter.shown[0].message.rfind("In script scr_bad:\r", 0), 0u);
}

TEST_F(CodeFunctions, ExecuteString) {
    // Extra arguments to execute_string become the executed code's arguments: argument0 is 5, so a
    // = 6, and unpassed argument1 and argument15 read 0. The caller's argument0 "mine" is back
    // afterwards.
    EXPECT_EQ(
        Trace(R"~(argument0 = "mine"; execute_string("a = argument0 + 1; trace(argument1, argument15)", 5);
                       trace(a, argument0))~"),
        R"(0,0 6,"mine")");
    // A return gives execute_string its value (42), and no return gives 0. A call without
    // arguments reports nothing. self.a reads the 6 left by the earlier string, so executed code
    // works on the same instance.
    EXPECT_EQ(Trace(R"~(trace(execute_string("return 7 * 6"), execute_string("x = 1")); execute_string();
                       execute_string("trace(self.a)"))~"),
              "42,0 6");
    EXPECT_EQ(Shown(), "");
    // A compile error is reported and the caller goes on; so is a run-time error.
    EXPECT_EQ(Trace(R"(execute_string("a = "); execute_string("b = nothing"); trace("on"))"), R"("on")");
    ASSERT_EQ(fx.presenter.shown.size(), 2u);
    EXPECT_EQ(fx.presenter.shown[0].message,
              "COMPILATION ERROR in string to be executed\rError in code at line 1:\r"
              "   a = \r     ^\rat position 4: Unexpected symbol in expression.");
    // A compile error in executed text may be ignored by the user, unlike the fatal error below.
    EXPECT_TRUE(fx.presenter.shown[0].canIgnore);
    EXPECT_EQ(MessageOf(fx.presenter.shown[1].message), "Unknown variable nothing");
}

// A call pattern that doubles at every level ends once the depth limit has ended the game.
TEST_F(CodeFunctions, DoublingRecursionEndsAfterTheFatalError) {
    // a holds code that runs a twice, so every level doubles the calls. The depth limit raises one
    // fatal, non-ignorable error, the engine is left aborting, and the trace still shows "end".
    EXPECT_EQ(Trace(R"~(a = "execute_string(a); execute_string(a)"; execute_string(a); trace("end"))~"),
              R"("end")");
    ASSERT_FALSE(fx.presenter.shown.empty());
    EXPECT_EQ(fx.presenter.shown[0].message, "Too many nested calls; the stack would overflow.");
    EXPECT_FALSE(fx.presenter.shown[0].canIgnore);
    EXPECT_TRUE(fx.engine.errors.Aborting());
    // scr_twice is script 0 and calls itself twice, the same doubling pattern through scripts.
    // With the engine already aborting, it also ends and "end" is traced.
    fx.Script("scr_twice", "script_execute(0); script_execute(0)");
    ASSERT_TRUE(fx.engine.CompileScripts());
    EXPECT_EQ(Trace(R"(script_execute(0); trace("end"))"), R"("end")");
}

TEST_F(CodeFunctions, ExecuteFile) {
    testing::TempFolder folder;
    // CRLF endings and a last line without an ending must both work. The extra argument 4 becomes
    // argument0, so a = 4 and b = 2.
    testing::WriteFile(folder / "crlf.txt",
                       std::string("a = argument0\r\nb = 2 // last line without an end"));
    testing::WriteFile(folder / "bad.txt", std::string("x = 1\n\nx = = 2\n"));
    // The bad.txt path uses a backslash, and the file is still read, since its compile error is
    // the first message. none.txt does not exist, and the folder itself is not a file; both give
    // the non-existing-file message.
    const std::string program = "execute_file(\"" + folder.Path() +
                                "/crlf.txt\", 4); trace(a, b); execute_file(\"" + folder.Path() +
                                "\\bad.txt\"); execute_file(\"" + folder.Path() +
                                "/none.txt\", 1);"
                                "execute_file(\"" +
                                folder.Path() + "\"); trace(\"on\")";
    EXPECT_EQ(Trace(program), R"(4,2 "on")");
    ASSERT_EQ(fx.presenter.shown.size(), 3u);
    EXPECT_EQ(fx.presenter.shown[0].message,
              "COMPILATION ERROR in file to be executed\rError in code at line 3:\r"
              "   x = = 2\r      ^\rat position 5: Unexpected symbol in expression.");
    EXPECT_EQ(fx.presenter.shown[1].message, "Trying to execute non-existing file.");
    EXPECT_EQ(fx.presenter.shown[2].message, "Trying to execute non-existing file.");
}

TEST_F(CodeFunctions, FileLinesEndInCarriageReturns) {
    // Each ending (\r\n, \n or \r) becomes one \r, and a last line without one gets one. "\n\r"
    // counts as two endings: "a\n\rb" gives "a\r\rb\r". Empty text stays empty.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"a", "a\r"},
        {"a\r\nb", "a\rb\r"},
        {"a\nb\n", "a\rb\r"},
        {"a\rb\r", "a\rb\r"},
        {"\n\n", "\r\r"},
        {"a\n\rb", "a\r\rb\r"},
    };
    for (const auto& [file, text] : cases) EXPECT_EQ(LinesWithCarriageReturns(file), text) << file;
}

TEST_F(CodeFunctions, DebugMessagesAndTitle) {
    // Strings pass unchanged. Whole reals print without decimals (-0 as "0", 1e20 in full). Other
    // reals get two decimals, so 0.004 gives "0.00" and -1/3 gives "-0.33".
    const std::pair<Value, const char*> texts[] = {
        {Value::String("text 1.5"), "text 1.5"},
        {Value(5), "5"},
        {Value(-3), "-3"},
        {Value(-0.0), "0"},
        {Value(2.5), "2.50"},
        {Value(-1.0 / 3), "-0.33"},
        {Value(1e20), "100000000000000000000"},
        {Value(0.004), "0.00"},
    };
    for (const auto& [v, text] : texts) EXPECT_EQ(DebugMessageText(v), text) << text;

    // 10 / 4 is 2.5 and is logged as "2.50". set_application_title(3) with a real records no
    // title, so only "My game" appears. The program traces nothing.
    EXPECT_EQ(Trace(R"(show_debug_message("a"); show_debug_message(10 / 4); set_application_title("My game");
                       set_application_title(3))"),
              "");
    EXPECT_EQ(environment.lines, (std::vector<std::string>{"a", "2.50"}));
    EXPECT_EQ(environment.titles, (std::vector<std::string>{"My game"}));
}

TEST_F(CodeFunctions, GlobalVariablesByName) {
    // An unset global reads 0 and does not exist. After variable_global_set, global.score2 and the
    // by-name reads agree. Elements set by name or by global.arr syntax share storage, 31999 is
    // accepted as an index, and the unset element 7 reads 0.
    EXPECT_EQ(Trace(R"(trace(variable_global_exists("score2"), variable_global_get("score2"));
                       variable_global_set("score2", 5); global.arr[3] = "x";
                       trace(variable_global_exists("score2"), global.score2, variable_global_get("score2"));
                       variable_global_array_set("arr", 31999, 1); variable_global_array2_set("grid", 2, 3, "g");
                       trace(variable_global_array_get("arr", 3), variable_global_array_get("arr", 31999),
                             variable_global_array_get("arr", 7), global.grid[2, 3],
                             variable_global_array2_get("grid", 2, 3)))"),
              R"(0,0 1,5,5 "x",1,0,"g","g")");
    // A built-in variable's name is an entry of its own in the global list.
    EXPECT_EQ(Trace(R"(variable_global_set("argument0", 5); trace(argument0, variable_global_get("argument0"),
                       variable_global_exists("argument1")))"),
              "0,5,0");
    EXPECT_EQ(Shown(), "");
    // With this setting, variable_global_exists reports 1 even for a name that was never set.
    fx.engine.settings.treatUninitializedAsZero = true;
    EXPECT_EQ(Trace(R"(trace(variable_global_exists("never")))"), "1");
}

TEST_F(CodeFunctions, LocalVariablesByName) {
    // list[2] = 4 leaves element 1 at 0. variable_local_array_set("list", 0, 8) writes element 0,
    // which the plain name list reads, giving 8.
    EXPECT_EQ(Trace(R"(trace(variable_local_exists("hp")); variable_local_set("hp", 3); list[2] = 4;
                       trace(hp, variable_local_get("hp"), variable_local_exists("hp"),
                             variable_local_array_get("list", 2), variable_local_array_get("list", 1));
                       variable_local_array2_set("m", 1, 1, "d"); variable_local_array_set("list", 0, 8);
                       trace(m[1, 1], list, variable_local_array2_get("m", 1, 1)))"),
              R"(0 3,3,1,4,0 "d",8,"d")");
    // Built-in variables go through their getter and setter.
    EXPECT_EQ(Trace(R"(variable_local_set("argument1", 4); variable_local_array_set("argument", 2, "two");
                       trace(argument1, argument2, variable_local_get("argument1"), variable_local_exists("argument1"),
                             variable_local_array_get("argument", 1), variable_local_get("argument_relative"));
                       variable_local_set("argument_relative", 1); trace(argument_relative))"),
              R"(4,"two",4,1,4,0 0)");
    EXPECT_EQ(Shown(), "");
}

TEST_F(CodeFunctions, ElementIndexesOutsideTheArrayAreReported) {
    // Each call uses an index below 0 or at or above 32000; -0.6 is rejected as well. Every one
    // expects the same message.
    const char* calls[] = {
        R"(variable_global_array_get("a", -1))",           R"(variable_global_array_get("a", 32000))",
        R"(variable_global_array2_get("a", 0, 32000))",    R"(variable_global_array_set("a", -0.6, 1))",
        R"(variable_global_array2_set("a", 32000, 0, 1))", R"(variable_local_array_get("a", 40000))",
        R"(variable_local_array2_get("a", -1, 0))",        R"(variable_local_array_set("a", 32000, 1))",
        R"(variable_local_array2_set("a", 0, -5, 1))",
    };
    // Clearing per call makes Shown() hold exactly that call's message. Each call yields 0 and
    // creates no global or local a.
    for (const char* call : calls) {
        fx.presenter.shown.clear();
        EXPECT_EQ(Trace(std::string("trace(") + call +
                        ", variable_global_exists(\"a\"), variable_local_exists(\"a\"))"),
                  "0,0,0")
            << call;
        EXPECT_EQ(Shown(), "Array index >= 32000") << call;
    }
}

} // namespace
} // namespace velto::test
