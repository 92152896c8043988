// The runtime's built-in functions in registration order with their argument counts, against
// the list checked in beside this test: a function's index is its position, which compiled
// code depends on, and the order is the one of the language's function list.

#include "runtime/RuntimeUnits.h"
#include "script/ScriptEngine.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

namespace velto {
namespace {

TEST(RuntimeFunctions, RegistrationOrder) {
    ScriptEngine language;
    RegisterBuiltinUnits(language);
    HostUnits units;
    AddRuntimeUnits(units);
    ScriptEngine game;
    RegisterBuiltinUnits(game, units);
    std::string names;
    for (std::size_t i = 0; i < game.functions.Count(); ++i) {
        const FunctionRow& row = game.functions.At(static_cast<std::int32_t>(i));
        if (!language.functions.Find(row.name))
            names += std::string(row.name) + " " + std::to_string(row.argumentCount) + "\n";
    }
    EXPECT_EQ(names, testing::ReadFile(VELTO_SOURCE_DIR "/tests/runtime/data/functions.txt"));
}

} // namespace
} // namespace velto
