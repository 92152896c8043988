#include "BuiltinFixture.h"

#include "script/Constants.h"

#include <fstream>
#include <sstream>

namespace velto::test {
namespace {

// The lines of a checked-in list.
std::vector<std::string> ReadList(const char* name) {
    std::ifstream in(std::string(VELTO_SOURCE_DIR) + "/tests/script/data/" + name);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string ShowNumber(double v) {
    return Show(Value(v));
}

// Registration order gives variables and functions their indexes and decides which constant
// of a name wins, so each table is compared, in order, with its checked-in list.
TEST(BuiltinTables, ConstantsInRegistrationOrder) {
    std::vector<std::string> rows;
    for (const ConstantRow& row : BuiltinConstantRows())
        rows.push_back(std::string(row.name) + " " + ShowNumber(row.value));
    EXPECT_EQ(rows, ReadList("constants.txt"));

    // Every constant reaches compiled code with its value.
    BuiltinFixture f;
    for (const ConstantRow& row : BuiltinConstantRows()) {
        EXPECT_EQ(f.Try(row.name), ShowNumber(row.value)) << row.name;
    }
    EXPECT_EQ(f.Try("c_red"), "255");
    EXPECT_EQ(f.Try("cr_arrrow == cr_arrow"), "1");
}

TEST(BuiltinTables, FunctionsAndVariablesInRegistrationOrder) {
    ScriptEngine engine;
    RegisterBuiltinUnits(engine);
    std::vector<std::string> functions;
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(engine.functions.Count()); ++i) {
        const FunctionRow& row = engine.functions.At(i);
        functions.push_back(std::string(row.name) + " " + std::to_string(row.argumentCount));
        EXPECT_EQ(engine.functions.Find(row.name), i) << row.name; // no name twice
    }
    EXPECT_EQ(functions, ReadList("functions.txt"));

    std::vector<std::string> variables;
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(engine.variables.BuiltinCount()); ++i) {
        const BuiltinVariable* v = engine.variables.Builtin(i);
        ASSERT_NE(v, nullptr);
        variables.push_back(v->name + (v->CanAssign() ? " W" : ""));
    }
    EXPECT_EQ(variables, ReadList("variables.txt"));
}

} // namespace
} // namespace velto::test
