// Fuzzes the compiler and the interpreter. An input is a program text (its first byte also
// chooses whether missing variables read as 0). Every text must compile to a result or a
// message; a program that compiles is run for one instance with the data structure and code
// functions available, when it fits the budget below.
//
// The budget keeps every run short and small without changing the language: a program runs
// only when it has no loop (no backward jump), and across one input at most kHeavyBudget
// operations that can grow memory fast (string additions, grid creation, text forms, copies)
// run. A program that can see strings must not multiply, since n * "s" builds a string of n
// copies. Texts given to execute_string are checked the same way before they run.

#include "script/Function_Code.h"
#include "script/Function_Data_Structures.h"
#include "script/ScriptEngine.h"
#include "script/Support_Data_Structures.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velto {
namespace {

constexpr int kHeavyBudget = 3;

// Debug messages go nowhere; files are never read.
class QuietEnvironment final : public CodeEnvironment {
public:
    void DebugMessage(std::string_view) override {}
    std::optional<std::string> ReadGameFile(std::string_view) override { return std::nullopt; }
};

struct RunState {
    int heavyLeft = kHeavyBudget;
    bool stringsPossible = false;
};
RunState g_state;

bool IsHeavyFunction(std::string_view name) {
    return name.starts_with("ds_grid_create") || name.starts_with("ds_grid_resize") ||
           name.starts_with("ds_grid_add") || name.ends_with("_copy") || name.ends_with("_write") ||
           name.ends_with("_read") || name.ends_with("_shuffle");
}

// Whether the compiled code may run now; takes its heavy operations from the budget.
bool Affordable(const ScriptEngine& engine, const CCode& code) {
    if (code.kind() == CCode::kConstantExpression) return true;
    const CodeProgram& program = code.Program();
    bool strings = g_state.stringsPossible;
    for (const Value& v : program.constants) strings = strings || v.IsString();
    int adds = 0, muls = 0, heavyCalls = 0;
    for (std::size_t i = 0; i < program.code.size(); ++i) {
        const Instruction& in = program.code[i];
        switch (in.op) {
        case Op::Jump:
        case Op::JumpIfFalse:
            if (in.a <= static_cast<std::int32_t>(i)) return false; // a loop
            break;
        case Op::Add:
            ++adds;
            break;
        case Op::Mul:
            ++muls;
            break;
        case Op::SetTarget:
            if (in.c == static_cast<std::uint8_t>(AssignOp::Add)) ++adds;
            if (in.c == static_cast<std::uint8_t>(AssignOp::Mul)) ++muls;
            break;
        case Op::CallBuiltin: {
            const std::string_view name = engine.functions.At(in.a).name;
            if (IsHeavyFunction(name)) ++heavyCalls;
            if (name.ends_with("_write")) strings = true;
            break;
        }
        default:
            break;
        }
    }
    if (strings && muls > 0) return false;
    const int heavy = heavyCalls + (strings ? adds : 0);
    if (heavy > g_state.heavyLeft) return false;
    g_state.heavyLeft -= heavy;
    g_state.stringsPossible = strings;
    return true;
}

BuiltinFunction g_executeString = nullptr;

// execute_string, but only for texts that fit the budget.
void fuzz_execute_string(ScriptEngine& engine, ScriptInstance& self, ScriptInstance& other,
                         const FunctionArgs& args, Value& result) {
    CCode probe(args.argString(0), false);
    if (probe.Compile(engine) && !Affordable(engine, probe)) return;
    engine.errors.ClearRecorded();
    g_executeString(engine, self, other, args, result);
}

std::vector<FunctionRow> FuzzFunctions() {
    std::vector<FunctionRow> rows;
    for (const FunctionRow& row : CodeFunctionRows()) {
        if (row.name == "execute_file") continue;
        if (row.name == "execute_string") {
            g_executeString = row.handler;
            rows.push_back({row.name, fuzz_execute_string, row.argumentCount});
        } else {
            rows.push_back(row);
        }
    }
    for (const FunctionRow& row : DataStructureFunctionRows()) rows.push_back(row);
    return rows;
}

} // namespace
} // namespace velto

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velto;
    static QuietEnvironment environment;
    static const std::vector<FunctionRow> functions = FuzzFunctions();
    SetCodeEnvironment(&environment);
    DataStructures().Reset();
    g_state = RunState{};

    ScriptEngine engine;
    engine.functions.Register(functions);
    engine.settings.treatUninitializedAsZero = size > 0 && (data[0] & 1) != 0;
    ListWorld world;
    engine.world = &world;
    ScriptInstance& instance = world.Add(0);

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CCode code(text.substr(size > 0 ? 1 : 0), false);
    if (code.Compile(engine)) {
        if (Affordable(engine, code)) {
            Value result;
            engine.ExecuteAndReport(code, &instance, &instance, result);
        }
    } else if (engine.errors.RecordedMessage().empty()) {
        __builtin_trap(); // a failed compilation always says why
    }
    return 0;
}
