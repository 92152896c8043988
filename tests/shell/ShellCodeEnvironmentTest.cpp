// The code functions inside the runner: set_application_title changes the caption of the
// runner's messages (strings only), and execute_file finds its file as the file functions do.

#include "FileFunctionFixture.h"

#include "shell/ShellCodeEnvironment.h"

#include <fstream>

namespace velto::test {
namespace {

class ShellCodeEnvironmentTest : public FileFunctionFixture {
protected:
    ShellCodeEnvironmentTest() { SetCodeEnvironment(&code); }
    ~ShellCodeEnvironmentTest() override { SetCodeEnvironment(nullptr); }

    ShellCodeEnvironment code{"space", 1252};
};

TEST_F(ShellCodeEnvironmentTest, ApplicationTitleTakesOnlyStrings) {
    EXPECT_EQ(code.Title(), "space");
    Call("set_application_title", {Value(3.0)});
    EXPECT_EQ(code.Title(), "space");
    Call("set_application_title", {S("Night Drive")});
    EXPECT_EQ(code.Title(), "Night Drive");
}

TEST_F(ShellCodeEnvironmentTest, ExecuteFileFindsNamesWithoutRegardToCase) {
    std::filesystem::create_directory("Levels");
    std::ofstream("Levels/Start.TXT") << "global.loaded = 7\n";
    Call("execute_file", {S("levels\\start.txt")});
    EXPECT_TRUE(Errors().empty());
    const auto loaded = engine.variables.Resolve("loaded");
    const Value* v = engine.globals.Variables().Find(loaded, 0);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->RealPart(), 7.0);
}

} // namespace
} // namespace velto::test
