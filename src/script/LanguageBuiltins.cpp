/*
 * Builds the argument variable rows at compile time and puts the language's named constants into a
 * constant table. Each row pairs a name with a getter and an optional setter, and these read or
 * write the engine's argument slots. The indexed `argument` row takes its slot from the index at
 * run time. Each argumentN row fixes its slot through a template parameter and ignores the index.
 */
#include "script/LanguageBuiltins.h"

#include "script/ScriptEngine.h"

#include <array>
#include <utility>

namespace velto {

namespace {

// `argument[i]` is the same slot as argumentI; an index outside 0 .. 15 means slot 0.
std::size_t ArgumentSlot(std::int32_t index) {
    // For example, index 3 gives slot 3, while -1 or 16 both read or write slot 0.
    return index >= 0 && index < kMaxCallArguments ? static_cast<std::size_t>(index) : 0;
}

void argument_relative_get(ScriptEngine& engine, ScriptInstance&, std::int32_t, Value& out) {
    // Read-only: its row has a null setter. The engine flag is reported as 1.0 or 0.0.
    out.SetReal(engine.argumentRelative ? 1.0 : 0.0);
}

void argument_get(ScriptEngine& engine, ScriptInstance&, std::int32_t index, Value& out) {
    out = engine.Argument(ArgumentSlot(index));
}

bool argument_set(ScriptEngine& engine, ScriptInstance&, std::int32_t index, const Value& value) {
    engine.SetArgument(ArgumentSlot(index), value);
    return true;
}

// N is fixed when the row is built, so the index the engine passes is ignored.
template <std::size_t N> void argumentN_get(ScriptEngine& engine, ScriptInstance&, std::int32_t, Value& out) {
    out = engine.Argument(N);
}

template <std::size_t N>
bool argumentN_set(ScriptEngine& engine, ScriptInstance&, std::int32_t, const Value& value) {
    engine.SetArgument(N, value);
    return true;
}

template <std::size_t... N> constexpr auto MakeArgumentRows(std::index_sequence<N...>) {
    constexpr std::string_view names[] = {"argument0",  "argument1",  "argument2",  "argument3",
                                          "argument4",  "argument5",  "argument6",  "argument7",
                                          "argument8",  "argument9",  "argument10", "argument11",
                                          "argument12", "argument13", "argument14", "argument15"};
    // The two fixed rows come first, so argumentN lands at position 2 + N. This must match
    // kArgument0Variable. names[N] needs kMaxCallArguments to be at most 16.
    return std::array<BuiltinVariableRow, 2 + sizeof...(N)>{
        BuiltinVariableRow{"argument_relative", argument_relative_get, nullptr, false},
        BuiltinVariableRow{"argument", argument_get, argument_set, true},
        BuiltinVariableRow{names[N], argumentN_get<N>, argumentN_set<N>, false}...,
    };
}

// The table is built entirely at compile time and lives for the whole program, so the span
// returned below never dangles.
constexpr auto kArgumentRows = MakeArgumentRows(std::make_index_sequence<kMaxCallArguments>{});

} // namespace

std::span<const BuiltinVariableRow> ArgumentVariableRows() {
    return kArgumentRows;
}

void RegisterLanguageConstants(ConstantTable& table) {
    static constexpr std::pair<std::string_view, double> kConstants[] = {
        {"self", kSelf},           {"other", kOther}, {"all", kAll},    {"noone", kNoone},
        {"global", kGlobal},       {"local", kLocal}, {"true", 1},      {"false", 0},
        {"pi", 3.141592653589793}, {"ty_real", 0},    {"ty_string", 1},
    };
    // Every constant is stored as a real Value. Note that ty_real shares 0 with false, and
    // ty_string shares 1 with true.
    for (const auto& [name, value] : kConstants) table.Add(name, Value(value));
}

} // namespace velto
