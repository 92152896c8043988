#pragma once
// Built-in functions: one handler signature, the argument readers every handler uses, and
// the registry in which a function's position is its function index.

#include "script/Rounding.h"
#include "script/ScriptLimits.h"
#include "script/Value.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velto {

class ScriptEngine;
struct ScriptInstance;

// The arguments of one call. Positions beyond the given count read as the real 0, so a
// handler may read all sixteen slots.
class FunctionArgs {
public:
    explicit FunctionArgs(std::span<const Value> values) : m_values(values) {}

    int count() const { return static_cast<int>(m_values.size()); }
    const Value& arg(int i) const {
        static const Value zero;
        return i >= 0 && i < count() ? m_values[static_cast<std::size_t>(i)] : zero;
    }
    // The real part (0 for a string).
    double argReal(int i) const { return arg(i).RealPart(); }
    // The real part rounded to nearest, ties to even, saturated to 32 bits; a real without an
    // integer (NaN, infinite) gives the smallest 32-bit integer, which names nothing.
    std::int32_t argInt(int i) const { return RoundToInt32(argReal(i)); }
    // True at 0.5 or more.
    bool argBool(int i) const { return argReal(i) >= 0.5; }
    // The string part (empty for a real).
    std::string_view argString(int i) const { return arg(i).StringPart(); }
    std::span<const Value> values() const { return m_values; }

private:
    std::span<const Value> m_values;
};

// Every built-in function has this signature. result starts as the real 0. Handlers report
// their errors through the engine's error reporter and return; they cannot make the calling
// code fail.
using BuiltinFunction = void (*)(ScriptEngine& engine, ScriptInstance& self, ScriptInstance& other,
                                 const FunctionArgs& args, Value& result);

// One row of a unit's function table. argumentCount is the exact count, or kAnyArgumentCount
// for 0 to 16 arguments.
struct FunctionRow {
    std::string_view name;
    BuiltinFunction handler;
    int argumentCount;
};

// Rows come from the units' static tables, so their names live for the whole run.
class FunctionRegistry {
public:
    void Register(const FunctionRow& row);
    void Register(std::span<const FunctionRow> rows) {
        for (const FunctionRow& row : rows) Register(row);
    }

    // First registered function of that exact name.
    std::optional<std::int32_t> Find(std::string_view name) const;
    std::size_t Count() const { return m_rows.size(); }
    const FunctionRow& At(std::int32_t index) const { return m_rows[static_cast<std::size_t>(index)]; }
    bool Contains(std::int32_t index) const {
        return index >= 0 && static_cast<std::size_t>(index) < m_rows.size();
    }

private:
    std::vector<FunctionRow> m_rows;
    std::unordered_map<std::string, std::int32_t> m_byName;
};

} // namespace velto
