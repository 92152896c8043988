/*
 * Supplies the getters and setters of the built-in input variables as a table of rows, returned by
 * InputVariableRows. Each function finds the running game with RuntimeOf and reads or writes
 * fields of its RInputState. The shared templates take a pointer to the field they serve, so one
 * getter or setter body covers several variables.
 */
#include "runtime/InputVariables.h"

#include "runtime/RuntimeAccess.h"
#include "script/Rounding.h"
#include "script/ScriptEngine.h"

namespace velto {
namespace {

// Without a running game the input variables read 0 (the text ones the empty string) and
// assignments do nothing.

template <int Coordinate> void mouse_get(ScriptEngine& e, ScriptInstance&, std::int32_t, Value& out) {
    const GameRuntime* rt = RuntimeOf(e);
    std::int32_t x = 0, y = 0;
    // Both coordinates come from MouseRoomPosition, so the runner's room mapping applies to them;
    // Coordinate 0 picks x and any other value picks y.
    if (rt) rt->input.MouseRoomPosition(x, y);
    out = Value(static_cast<double>(Coordinate == 0 ? x : y));
}

template <auto Field> void IntegerGet(ScriptEngine& e, ScriptInstance&, std::int32_t, Value& out) {
    const GameRuntime* rt = RuntimeOf(e);
    // Field is a pointer to an int32 member of RInputState, read as a real.
    out = Value(rt ? static_cast<double>(rt->input.*Field) : 0.0);
}

// Integer state that takes only the values first..last; others are ignored.
template <auto Field, std::int32_t First, std::int32_t Last>
bool RangeSet(ScriptEngine& e, ScriptInstance&, std::int32_t, const Value& v) {
    // The value is rounded with RoundToInt32, so setting mouse_button to 2.4 stores 2. Setting it
    // to 4 is outside 1..3 and is dropped, and the function still returns true.
    const std::int32_t n = RoundToInt32(v.RealPart());
    GameRuntime* rt = RuntimeOf(e);
    if (rt && n >= First && n <= Last) rt->input.*Field = n;
    return true;
}

void keyboard_lastchar_get(ScriptEngine& e, ScriptInstance&, std::int32_t, Value& out) {
    const GameRuntime* rt = RuntimeOf(e);
    // The string is always one byte long, so when lastChar is 0 it holds a single zero byte.
    out = rt ? Value::String(std::string_view(&rt->input.lastChar, 1)) : Value::EmptyString();
}

// The first character of the string; an empty string leaves it.
bool keyboard_lastchar_set(ScriptEngine& e, ScriptInstance&, std::int32_t, const Value& v) {
    const std::string_view text = v.StringPart();
    GameRuntime* rt = RuntimeOf(e);
    // Only the first byte is kept: assigning "abc" stores 'a'.
    if (rt && !text.empty()) rt->input.lastChar = text.front();
    return true;
}

void keyboard_string_get(ScriptEngine& e, ScriptInstance&, std::int32_t, Value& out) {
    const GameRuntime* rt = RuntimeOf(e);
    out = rt ? Value::String(rt->input.typedString) : Value::EmptyString();
}

bool keyboard_string_set(ScriptEngine& e, ScriptInstance&, std::int32_t, const Value& v) {
    // The whole text is replaced with no length limit. kTypedStringLimit is applied only when the
    // next character is typed.
    if (GameRuntime* rt = RuntimeOf(e)) rt->input.typedString = v.StringPart();
    return true;
}

// mouse_x and mouse_y have no setter. keyboard_key and keyboard_lastkey accept any key code
// 0..255, and the mouse variables accept only buttons 1..3.
constexpr BuiltinVariableRow kInputVariables[] = {
    {"mouse_x", mouse_get<0>, nullptr, false},
    {"mouse_y", mouse_get<1>, nullptr, false},
    {"mouse_button", IntegerGet<&RInputState::mouseButton>, RangeSet<&RInputState::mouseButton, 1, 3>, false},
    {"mouse_lastbutton", IntegerGet<&RInputState::mouseLastButton>,
     RangeSet<&RInputState::mouseLastButton, 1, 3>, false},
    {"keyboard_key", IntegerGet<&RInputState::currentKey>, RangeSet<&RInputState::currentKey, 0, 255>, false},
    {"keyboard_lastkey", IntegerGet<&RInputState::lastKey>, RangeSet<&RInputState::lastKey, 0, 255>, false},
    {"keyboard_lastchar", keyboard_lastchar_get, keyboard_lastchar_set, false},
    {"keyboard_string", keyboard_string_get, keyboard_string_set, false},
};

} // namespace

std::span<const BuiltinVariableRow> InputVariableRows() {
    return kInputVariables;
}

} // namespace velto
