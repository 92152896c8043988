#pragma once
// The one list that registers every unit's built-in variables, constants and functions, in
// the order that gives each its index.

namespace velto {

class FunctionRegistry;
class ScriptEngine;

// Units that need the host system live in the shell, which hands them in here so that they
// take their places in the order. A missing unit leaves its functions out.
struct HostUnits {
    // Files, registry and INI.
    void (*registerFiles)(FunctionRegistry& functions) = nullptr;
    // Sound, music and CD.
    void (*registerSound)(FunctionRegistry& functions) = nullptr;
};

// Registers every built-in unit with the engine; call once, right after constructing it.
void RegisterBuiltinUnits(ScriptEngine& engine, const HostUnits& host = {});

} // namespace velto
