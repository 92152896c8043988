// Constants, extension package functions written in the language, and the packages'
// initialisation and finalisation functions.

#include "GameLoopFixture.h"

#include <gtest/gtest.h>

namespace velto {
namespace {

using test::GameLoop;

class SecureServices final : public BuiltinServices {
public:
    // Reports secure mode, under which the runtime refuses to run extension package functions.
    bool SecureMode() const override { return true; }
};

// Builds an extension function; an empty code string leaves the function with no section in its
// file.
CExtensionFunction Function(const std::string& name, int id, int arguments, const std::string& code = "") {
    CExtensionFunction f;
    f.name = name;
    f.id = id;
    f.argumentCount = arguments;
    f.code = code;
    return f;
}

// One package "tools" with a code file and a native library file.
CExtensionPackage Tools() {
    CExtensionPackage package;
    package.name = "tools";
    CExtensionFile code;
    code.fileName = "tools.vlc";
    code.kind = kExtCodeFile;
    // ext_add is called with two arguments in the tests but reads argument2 as well; ext_add(2, 3)
    // gives 5, so the missing one counts as 0. ext_any fails on purpose by reading an unknown
    // variable.
    code.functions = {Function("ext_add", 3, 2, "return argument0 + argument1 + argument2"),
                      Function("ext_any", 4, -1, "return argument_count_is_not_a_thing + 0"),
                      Function("ext_empty", 5, 0), // no section in its file
                      Function("ext_log", 6, 1, "show_debug_message(argument0)")};
    // The init and final lookup also accepts this inside name, as the ext_log_inside case shows.
    code.functions[3].externalName = "ext_log_inside";
    // 4 * 2 is evaluated to 8. The name starting with a digit is rejected in a message box, but
    // preparation still goes on.
    code.constants = {{"TOOL_LIMIT", "4 * 2"}, {"9bad", "1"}};
    CExtensionFile native;
    native.fileName = "tools.dll";
    native.kind = kExtNativeLibrary;
    // Functions of a native library file are not counted as the code file's own, so naming
    // ext_native as the init function fails.
    native.functions = {Function("ext_native", 7, 1)};
    package.files = {code, native};
    return package;
}

TEST(Constants, AreDefinedInOrderAndCheckedByNameAndValue) {
    struct Case {
        const char* name;
        const char* value;
        const char* message; // "" when defined
    };
    const Case cases[] = {
        {"  LIVES ", "2 * 3 + 1", ""},
        {"c_red", "7", ""}, // replaces the built-in constant for code compiled afterwards
        {"GREETING", "'hi' + string(1)", ""},
        {"9lives", "1", "Constant name 9lives  is not valid."},
        {"lives-left", "1", "Constant name lives-left  is not valid."},
        {"BROKEN", "1 +", "Value for constant BROKEN  is not valid."},
        {"UNKNOWN", "no_such_variable", "Value for constant UNKNOWN  is not valid."},
        // Before the first room there is no room to leave: the room functions do nothing.
        {"CHANGES", "room_goto_next() + room_goto(5) + room_restart() + game_end() + 1", ""},
    };
    for (const Case& c : cases) {
        GameLoop g;
        // Each case gets a fresh game with a single constant, so no case sees another's
        // definitions.
        g.game.constants = {{c.name, c.value}};
        g.Room("rm");
        EXPECT_EQ(g.Prepare(), std::string(c.message).empty()) << c.name;
        // Even the room and game calls inside a constant's value leave no pending change behind.
        EXPECT_EQ(g.rt->pendingChange, kNoChange) << c.name;
        EXPECT_EQ(g.boxes, std::string(c.message).empty() ? std::vector<std::string>{}
                                                          : std::vector<std::string>{c.message});
        EXPECT_TRUE(g.presenter.shown.empty()) << g.presenter.shown.front();
    }
    GameLoop g;
    // Constants are defined in order. LIVES is computed when c_red is still 7, giving 14, and the
    // later 8 replaces c_red for the event code. The name " LIVES" has its spaces trimmed, and
    // game_restart() here changes nothing.
    g.game.constants = {
        {"c_red", "7"}, {" LIVES", "c_red * 2"}, {"c_red", "8"}, {"CHANGE", "game_restart()"}};
    const int a = g.Object("obj_a");
    g.Event(a, ev_create, 0, "show_debug_message(string(c_red) + ' ' + string(LIVES));");
    g.Room("rm", {a});
    EXPECT_EQ(g.Play(0), "8 14");
}

TEST(ExtensionFunctions, RunTheirCodeWithTheirArguments) {
    GameLoop g;
    g.game.packages = {Tools()};
    const int a = g.Object("obj_a");
    g.Event(a, ev_create, 0,
            "show_debug_message(ext_add(2, 3)); show_debug_message(ext_empty()); "
            "show_debug_message(ext_native(1)); ext_log('logged'); show_debug_message(TOOL_LIMIT);"
            "argument0 = 'kept'; ext_add(1, 2); show_debug_message(argument0);"
            // A failing function makes the calling code fail with the function named.
            "x = ext_any(1); show_debug_message('not reached');");
    g.Room("rm", {a});
    // A bad package constant is shown and the preparation goes on.
    EXPECT_EQ(g.Play(0), "5 0 0 logged 8 kept");
    EXPECT_EQ(g.boxes, std::vector<std::string>{"Constant name 9bad  is not valid."});
    ASSERT_EQ(g.presenter.shown.size(), 1u);
    const std::string& error = g.presenter.shown[0];
    EXPECT_NE(error.find(":\r\n\r\nIn extension function ext_any:\rError in code at line 1:\r"),
              std::string::npos)
        << error;
    EXPECT_TRUE(error.ends_with("Unknown variable argument_count_is_not_a_thing")) << error;
}

TEST(ExtensionFunctions, SecureModeRefusesThem) {
    GameLoop g;
    SecureServices secure;
    // The secure services object is a local that is destroyed before g. The runtime must therefore
    // be reset and the old pointer put back before this scope ends.
    BuiltinServices* const usual = g.engine.services;
    g.engine.services = &secure;
    g.game.packages = {Tools()};
    const int a = g.Object("obj_a");
    g.Event(a, ev_create, 0, "show_debug_message('before'); show_debug_message(ext_add(2, 3));");
    g.Room("rm", {a});
    // The refusal stops the create code right after its first line.
    EXPECT_EQ(g.Play(0), "before");
    ASSERT_EQ(g.presenter.shown.size(), 1u);
    EXPECT_TRUE(g.presenter.shown[0].ends_with("\r\n\r\nIn secure mode you cannot use extension packages."));
    g.rt.reset();
    g.engine.services = usual;
}

TEST(ExtensionFunctions, ACodeFileThatDoesNotCompileStopsThePreparation) {
    GameLoop g;
    CExtensionPackage package = Tools();
    package.files[0].functions[0].code = "return (";
    g.game.packages = {package};
    g.Room("rm");
    EXPECT_FALSE(g.Prepare());
    ASSERT_EQ(g.presenter.shown.size(), 1u);
    EXPECT_TRUE(
        g.presenter.shown[0].starts_with("COMPILATION ERROR in extension package tools\rError in code"));
    EXPECT_TRUE(g.presenter.fatal);
}

TEST(ExtensionFunctions, InitialisationAndFinalisation) {
    struct Case {
        const char* init;
        const char* final;
        bool secure;
        const char* expected;
        const char* error; // "" for none
    };
    const Case cases[] = {
        {"ext_log", "ext_log", false, "end create end", ""},
        // Found by its name inside the file too.
        {"ext_log_inside", "", false, "end create", ""},
        {"", "", true, "create", ""}, // secure mode matters only when a file names a function
        // A package that does not start ends the game before its first room.
        {"nothere", "ext_log", false, "end", "Could not locate initialization function nothere"},
        {"ext_log", "nothere", false, "end create", "Could not locate finalization function nothere"},
        // Only the functions of the file itself count.
        {"ext_native", "", false, "", "Could not locate initialization function ext_native"},
        {"ext_log", "", true, "", "In secure mode you cannot use extension packages."},
    };
    for (const Case& c : cases) {
        GameLoop g;
        SecureServices secure;
        BuiltinServices* const usual = g.engine.services;
        // Secure mode is switched on only for the cases that ask for it.
        if (c.secure) g.engine.services = &secure;
        CExtensionPackage package = Tools();
        package.files[0].initFunction = c.init;
        package.files[0].finalFunction = c.final;
        // The functions are called with no arguments: argument0 is the real 0.
        package.files[0].functions[3].code = "show_debug_message(string(argument0) + 'end')";
        g.game.packages = {package};
        const int a = g.Object("obj_a");
        g.Event(a, ev_create, 0, "show_debug_message('create');");
        g.Room("rm", {a});
        // One step runs the init function, the room's create event, and the finalization when the
        // game ends.
        std::string out = g.Play(1);
        // Turns every "0end" into "end" so that the expected strings do not depend on how 0 is
        // written.
        for (std::size_t at; (at = out.find("0end")) != std::string::npos;) out.replace(at, 4, "end");
        EXPECT_EQ(out, c.expected) << c.init << "/" << c.final;
        if (std::string(c.error).empty()) {
            EXPECT_TRUE(g.presenter.shown.empty()) << c.init << "/" << c.final;
        } else {
            ASSERT_EQ(g.presenter.shown.size(), 1u) << c.init << "/" << c.final;
            EXPECT_EQ(g.presenter.shown[0], c.error);
            EXPECT_TRUE(g.presenter.fatal);
        }
        // Ends the runtime while the local secure services still exist, then restores the usual
        // pointer.
        g.rt.reset();
        g.engine.services = usual;
    }
}

} // namespace
} // namespace velto
