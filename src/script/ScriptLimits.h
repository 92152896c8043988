#pragma once
// Fixed sizes of the scripting language.

#include <cstdint>

namespace velto {

// Variable indexes: built-in variables are 0 .. kMaxBuiltinVariables - 1 in registration
// order; user variable names are kFirstUserVariable + their position in the name table.
inline constexpr std::int32_t kMaxBuiltinVariables = 500;
inline constexpr std::int32_t kFirstUserVariable = 100000;

// Function indexes: built-in functions are their registry position, scripts
// kFirstScriptFunction + the script number, extension functions kFirstExtensionFunction + e.
inline constexpr std::int32_t kFirstScriptFunction = 100000;
inline constexpr std::int32_t kFirstExtensionFunction = 500000;
// The argument count of a function that takes any number of arguments (up to the maximum).
inline constexpr int kAnyArgumentCount = -1;
// The argument count reported for an index that names no function.
inline constexpr int kNoSuchFunction = -100;
inline constexpr int kMaxCallArguments = 16;

// Instance specifiers.
inline constexpr std::int32_t kSelf = -1;
inline constexpr std::int32_t kOther = -2;
inline constexpr std::int32_t kAll = -3;
inline constexpr std::int32_t kNoone = -4;
inline constexpr std::int32_t kGlobal = -5;
inline constexpr std::int32_t kNoSpecifier = -6; // no dot was written
inline constexpr std::int32_t kLocal = -7;
inline constexpr std::int32_t kFirstInstanceId = 100000; // below it, 0.. are object indexes

// Deepest nesting of statements and expressions the compiler accepts.
inline constexpr int kMaxNesting = 512;
// Deepest nesting of executions (script calls, code run from built-in functions, `with`
// bodies) before the game ends with a fatal error. The interpreter also stops earlier when
// the native stack runs low.
inline constexpr int kMaxExecutionDepth = 4096;

} // namespace velto
