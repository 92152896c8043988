/*
 * Script built-ins for the keyboard, the mouse, the joysticks, and clearing and waiting for input.
 * Each one gets the GameRuntime from the engine through RuntimeOf and returns at once when there
 * is none, most of them leaving the result unchanged. Key and button checks read the flag tables
 * in rt->input. Synthesised keys, Num Lock and joystick reads go through rt->platform, which may
 * also be absent. Several built-ins are one template body given a pointer to a member of
 * RInputState or JoystickCaps, so one body serves the down, pressed and released tables.
 * InputFunctionRows hands the whole table to the script layer.
 */
#include "runtime/Function_Input.h"

#include "platform/Platform.h"
#include "runtime/InputEvents.h"
#include "runtime/RuntimeAccess.h"
#include "script/ScriptEngine.h"

#include <algorithm>

namespace velto {
namespace {

// Special argument values for the checks: key 0 asks whether no key is set and key 1 whether any
// is; button 0 asks for no button and button -1 for any.
constexpr std::int32_t kNoKey = 0;
constexpr std::int32_t kAnyKey = 1;
constexpr std::int32_t kNoButton = 0;
constexpr std::int32_t kAnyButton = -1;
// joystick_name gives at most this many characters.
constexpr std::size_t kJoystickNameLength = 32;

// Guards every index into the key tables, which hold kKeyCodes entries; negative codes fail here.
bool IsKey(std::int32_t k) {
    return k >= 0 && k < kKeyCodes;
}
// Only used after a range check, so the cast never sees a negative number.
std::size_t At(std::int32_t k) {
    return static_cast<std::size_t>(k);
}

// A key query on one of the flag tables: no key, any key, or the key itself.
bool CheckKey(const std::array<bool, kKeyCodes>& flags, std::int32_t key) {
    // The whole table is scanned on every call, even for a single key. With all flags false, key 0
    // gives true and key 1 gives false.
    const bool any = std::find(flags.begin(), flags.end(), true) != flags.end();
    if (key == kNoKey) return !any;
    if (key == kAnyKey) return any;
    // A key outside the tables gives false instead of indexing out of range.
    return IsKey(key) && flags[At(key)];
}

bool CheckButton(const std::array<bool, kMouseButtons>& flags, std::int32_t button) {
    // Only buttons 1 to 3 count towards "any"; slot 0 is never read. This matches the 1..3 range
    // that mouse_clear accepts.
    const bool any = flags[1] || flags[2] || flags[3];
    if (button == kNoButton) return !any;
    if (button == kAnyButton) return any;
    // A button outside 1..kMouseButtons-1 gives false.
    return button >= 1 && button < kMouseButtons && flags[At(button)];
}

void Result(Value& result, bool b) {
    // Script booleans are reals: true is stored as 1 and false as 0.
    result.SetReal(b ? 1 : 0);
}

// ---- keyboard ---------------------------------------------------------------------------------

template <auto Flags>
void KeyCheck(ScriptEngine& e, ScriptInstance&, ScriptInstance&, const FunctionArgs& a, Value& r) {
    // rt->input.*Flags picks the table named by the template argument, such as keyDown or
    // keyPressed.
    if (const GameRuntime* rt = RuntimeOf(e)) Result(r, CheckKey(rt->input.*Flags, a.argInt(0)));
}

void keyboard_check_direct(ScriptEngine& e, ScriptInstance&, ScriptInstance&, const FunctionArgs& a,
                           Value& r) {
    if (GameRuntime* rt = RuntimeOf(e)) Result(r, rt->input.CheckDirect(a.argInt(0)));
}

// On while the toggle is on and the key itself is not held.
void keyboard_get_numlock(ScriptEngine& e, ScriptInstance&, ScriptInstance&, const FunctionArgs&, Value& r) {
    const GameRuntime* rt = RuntimeOf(e);
    // Reads the directDown table, not keyDown. With the toggle on and Num Lock held down, the
    // answer is 0. Without a platform the result stays unchanged.
    if (rt && rt->platform) Result(r, rt->platform->NumLock() && !rt->input.directDown[kVkNumLock]);
}

// A key of the game's choice arrives through the window's input at the next message
// processing, the map applied; it never reaches another program. Left and right Shift, Ctrl
// and Alt arrive under their common code, as the keyboard's do.
void PostKey(ScriptEngine& e, std::int32_t key, bool down) {
    GameRuntime* rt = RuntimeOf(e);
    // Codes outside the key tables, or a missing runtime or platform, post nothing.
    if (!rt || !rt->platform || !IsKey(key)) return;
    InputEvent ev;
    ev.kind = down ? InputKind::KeyDown : InputKind::KeyUp;
    ev.code = key;
    // Codes 160 to 165 come in pairs under one common code, and sideCode keeps the original. For
    // example, 163 gives (163-160)/2 = 1, so code kVkShift+1; 160 and 161 both give kVkShift.
    if (key >= 160 && key <= 165) {
        ev.sideCode = key;
        ev.code = kVkShift + (key - 160) / 2;
    }
    rt->platform->PostInput(ev);
}

void keyboard_set_numlock(ScriptEngine& e, ScriptInstance&, ScriptInstance&, const FunctionArgs& a, Value&) {
    GameRuntime* rt = RuntimeOf(e);
    if (!rt || !rt->platform) return;
    const bool on = a.argBool(0);
    // When the toggle already matches, nothing is set and no key events are posted.
    if (rt->platform->NumLock() == on) return;
    rt->platform->SetNumLock(on);
    // The change is followed by a posted press and release of the Num Lock key, which reach the
    // game's input like any other posted key.
    PostKey(e, kVkNumLock, true);
    PostKey(e, kVkNumLock, false);
}

void keyboard_key_press(ScriptEngine& e, ScriptInstance&, ScriptInstance&, const FunctionArgs& a, Value&) {
    PostKey(e, a.argInt(0), true);
}

void keyboard_key_release(ScriptEngine& e, ScriptInstance&, ScriptInstance&, const FunctionArgs& a, Value&) {
    PostKey(e, a.argInt(0), false);
}

void keyboard_set_map(ScriptEngine& e, ScriptInstance&, ScriptInstance&, const FunctionArgs& a, Value&) {
    GameRuntime* rt = RuntimeOf(e);
    const std::int32_t from = a.argInt(0);
    // Only the source code is range-checked. The target is stored as given and is only applied
    // later, when keys arrive.
    if (rt && IsKey(from)) rt->input.keyMap[At(from)] = a.argInt(1);
}

// A code outside the map is its own answer.
void keyboard_get_map(ScriptEngine& e, ScriptInstance&, ScriptInstance&, const FunctionArgs& a, Value& r) {
    const GameRuntime* rt = RuntimeOf(e);
    const std::int32_t key = a.argInt(0);
    // With no runtime, or a code outside the tables such as -5, the code itself is returned, so -5
    // gives -5.
    r.SetReal(rt && IsKey(key) ? rt->input.keyMap[At(key)] : key);
}

void keyboard_unset_map(ScriptEngine& e, ScriptInstance&, ScriptInstance&, const FunctionArgs&, Value&) {
    if (GameRuntime* rt = RuntimeOf(e)) rt->input.ResetKeyMap();
}

void keyboard_wait(ScriptEngine& e, ScriptInstance&, ScriptInstance&, const FunctionArgs&, Value&) {
    GameRuntime* rt = RuntimeOf(e);
    if (!rt) return;
    // lastKey is cleared before waiting so that a key seen before the call cannot satisfy the
    // predicate and end the wait at once.
    rt->input.lastKey = 0;
    WaitForInput(*rt, [](const RInputState& in) { return in.lastKey != 0; });
}

// ---- mouse ------------------------------------------------------------------------------------

template <auto Flags>
void ButtonCheck(ScriptEngine& e, ScriptInstance&, ScriptInstance&, const FunctionArgs& a, Value& r) {
    // Same pattern as KeyCheck, over the button tables with CheckButton.
    if (const GameRuntime* rt = RuntimeOf(e)) Result(r, CheckButton(rt->input.*Flags, a.argInt(0)));
}

template <auto Flag>
void Wheel(ScriptEngine& e, ScriptInstance&, ScriptInstance&, const FunctionArgs&, Value& r) {
    // Flag points to a single bool of RInputState, so the answer is 1 or 0.
    if (const GameRuntime* rt = RuntimeOf(e)) Result(r, rt->input.*Flag);
}

void mouse_wait(ScriptEngine& e, ScriptInstance&, ScriptInstance&, const FunctionArgs&, Value&) {
    GameRuntime* rt = RuntimeOf(e);
    if (!rt) return;
    // Cleared first for the same reason as lastKey in keyboard_wait.
    rt->input.mouseLastButton = 0;
    WaitForInput(*rt, [](const RInputState& in) { return in.mouseLastButton != 0; });
}

// ---- joysticks ----------------------------------------------------------------------------------

// The second joystick is named by 2, the first by any other number.
int JoystickIndex(const FunctionArgs& a) {
    // For example, argument 2 gives platform index 1, while 1, 0 or 5 all give index 0.
    return a.argInt(0) == 2 ? 1 : 0;
}

bool ReadState(ScriptEngine& e, const FunctionArgs& a, JoystickState& state) {
    GameRuntime* rt = RuntimeOf(e);
    // False when the runtime or platform is missing or the platform read fails. Callers treat that
    // as "no joystick".
    return rt && rt->platform && rt->platform->ReadJoystick(JoystickIndex(a), state);
}

bool ReadCaps(ScriptEngine& e, const FunctionArgs& a, JoystickCaps& caps) {
    GameRuntime* rt = RuntimeOf(e);
    return rt && rt->platform && rt->platform->ReadJoystickCaps(JoystickIndex(a), caps);
}

void joystick_exists(ScriptEngine& e, ScriptInstance&, ScriptInstance&, const FunctionArgs& a, Value& r) {
    JoystickState state;
    // Existence means only that the state could be read.
    Result(r, ReadState(e, a, state));
}

// The stick's direction as the keypad digit pointing that way (vk_numpad1..9); 100 when the
// joystick cannot be read.
void joystick_direction(ScriptEngine& e, ScriptInstance&, ScriptInstance&, const FunctionArgs& a, Value& r) {
    JoystickState state;
    if (!ReadState(e, a, state)) {
        r.SetReal(100);
        return;
    }
    // The raw axes run upward from 0 with the centre near 32767; the thresholds 20000 and 44000
    // mark a dead zone around it.
    const std::int32_t x = state.axes[0], y = state.axes[1];
    const int vertical = y < 20000 ? 6 : y > 44000 ? 0 : 3;
    const int horizontal = x < 20000 ? 1 : x > 44000 ? 3 : 2;
    // Each axis adds a row and a column offset. For example, x=10000 and y=10000 give 96+6+1 =
    // 103, keypad 7, up-left; a centred stick gives 96+3+2 = 101, keypad 5.
    r.SetReal(96 + vertical + horizontal);
}

void joystick_name(ScriptEngine& e, ScriptInstance&, ScriptInstance&, const FunctionArgs& a, Value& r) {
    JoystickCaps caps;
    if (!ReadCaps(e, a, caps)) {
        // An unreadable joystick gives the empty string rather than leaving the result unchanged.
        r = Value::EmptyString();
        return;
    }
    // RuntimeOf is non-null here because ReadCaps succeeded only with a runtime.
    const RInputState& in = RuntimeOf(e)->input;
    // toGameText is an optional converter; when it is empty, the platform's name is used as it is.
    std::string name = in.toGameText ? in.toGameText(caps.name) : caps.name;
    // The limit is on the size of the std::string after conversion, counted in bytes.
    if (name.size() > kJoystickNameLength) name.resize(kJoystickNameLength);
    r.SetString(name);
}

template <auto Field>
void JoystickCount(ScriptEngine& e, ScriptInstance&, ScriptInstance&, const FunctionArgs& a, Value& r) {
    JoystickCaps caps;
    // On a failed read the result is left unchanged.
    if (ReadCaps(e, a, caps)) r.SetReal(caps.*Field);
}

void joystick_has_pov(ScriptEngine& e, ScriptInstance&, ScriptInstance&, const FunctionArgs& a, Value& r) {
    JoystickCaps caps;
    Result(r, ReadCaps(e, a, caps) && caps.hasPov);
}

void joystick_check_button(ScriptEngine& e, ScriptInstance&, ScriptInstance&, const FunctionArgs& a,
                           Value& r) {
    JoystickState state;
    const std::int32_t b = a.argInt(1);
    // Buttons 1 to 32 map to bits 0 to 31; for example, b=3 tests mask 4. The range is checked
    // before the device is read, so a bad number never reads it.
    Result(r, b >= 1 && b <= 32 && ReadState(e, a, state) && (state.buttons & (1u << (b - 1))));
}

// An axis from -1 to 1; 0 when the joystick cannot be read.
template <int Axis>
void JoystickAxis(ScriptEngine& e, ScriptInstance&, ScriptInstance&, const FunctionArgs& a, Value& r) {
    JoystickState state;
    // Scales the raw axis so that 0 gives -1, 32767 gives 0 and 65534 gives 1. On a failed read
    // the result is left unchanged.
    if (ReadState(e, a, state)) r.SetReal(state.axes[Axis] / 32767.0 - 1);
}

// Degrees clockwise from up; -1 when the hat is centred or the joystick cannot be read.
void joystick_pov(ScriptEngine& e, ScriptInstance&, ScriptInstance&, const FunctionArgs& a, Value& r) {
    JoystickState state;
    // pov is in hundredths of a degree, so 9000 gives 90. Any raw value above 36000 comes out
    // above 360 and is reported as -1.
    const double angle = ReadState(e, a, state) ? state.pov / 100.0 : -1;
    r.SetReal(angle > 360 ? -1 : angle);
}

// ---- clearing and waiting ----------------------------------------------------------------------

// keyboard_clear and mouse_clear: the waiting input is processed first, then the three flags
// of the key or button (first..last only) are forgotten.
template <auto Down, auto Pressed, auto Released, std::int32_t First, std::int32_t Last>
void ClearOne(ScriptEngine& e, ScriptInstance&, ScriptInstance&, const FunctionArgs& a, Value&) {
    GameRuntime* rt = RuntimeOf(e);
    if (!rt) return;
    // Input is processed even when the argument then turns out to be out of range.
    ProcessInput(*rt);
    const std::int32_t k = a.argInt(0);
    // First and Last bound the codes the template accepts: 0..kKeyCodes-1 for keys, 1..3 for
    // buttons.
    if (k < First || k > Last) return;
    RInputState& in = rt->input;
    (in.*Down)[At(k)] = (in.*Pressed)[At(k)] = (in.*Released)[At(k)] = false;
}
// The two instantiations differ only in the three tables and the accepted range.
constexpr auto keyboard_clear =
    ClearOne<&RInputState::keyDown, &RInputState::keyPressed, &RInputState::keyReleased, 0, kKeyCodes - 1>;
constexpr auto mouse_clear =
    ClearOne<&RInputState::buttonDown, &RInputState::buttonPressed, &RInputState::buttonReleased, 1, 3>;

// ---- all input ----------------------------------------------------------------------------------

void io_clear(ScriptEngine& e, ScriptInstance&, ScriptInstance&, const FunctionArgs&, Value&) {
    GameRuntime* rt = RuntimeOf(e);
    if (!rt) return;
    // Pending input is handled before ClearAll, so flags it would set are cleared too.
    ProcessInput(*rt);
    rt->input.ClearAll();
}

void io_handle(ScriptEngine& e, ScriptInstance&, ScriptInstance&, const FunctionArgs&, Value&) {
    // Only runs the pending input; no flags are reset.
    if (GameRuntime* rt = RuntimeOf(e)) ProcessInput(*rt);
}

// Each row gives the script name, the body and the argument count; the count equals the number of
// arguments each body reads.
constexpr FunctionRow kInputFunctions[] = {
    {"keyboard_get_numlock", keyboard_get_numlock, 0},
    {"keyboard_set_numlock", keyboard_set_numlock, 1},
    {"keyboard_key_press", keyboard_key_press, 1},
    {"keyboard_key_release", keyboard_key_release, 1},
    {"keyboard_set_map", keyboard_set_map, 2},
    {"keyboard_get_map", keyboard_get_map, 1},
    {"keyboard_unset_map", keyboard_unset_map, 0},
    {"keyboard_check", KeyCheck<&RInputState::keyDown>, 1},
    {"keyboard_check_pressed", KeyCheck<&RInputState::keyPressed>, 1},
    {"keyboard_check_released", KeyCheck<&RInputState::keyReleased>, 1},
    {"keyboard_check_direct", keyboard_check_direct, 1},
    {"mouse_check_button", ButtonCheck<&RInputState::buttonDown>, 1},
    {"mouse_check_button_pressed", ButtonCheck<&RInputState::buttonPressed>, 1},
    {"mouse_check_button_released", ButtonCheck<&RInputState::buttonReleased>, 1},
    {"mouse_wheel_up", Wheel<&RInputState::wheelUp>, 0},
    {"mouse_wheel_down", Wheel<&RInputState::wheelDown>, 0},
    {"joystick_exists", joystick_exists, 1},
    {"joystick_direction", joystick_direction, 1},
    {"joystick_name", joystick_name, 1},
    {"joystick_axes", JoystickCount<&JoystickCaps::axes>, 1},
    {"joystick_buttons", JoystickCount<&JoystickCaps::buttons>, 1},
    {"joystick_has_pov", joystick_has_pov, 1},
    {"joystick_check_button", joystick_check_button, 2},
    {"joystick_xpos", JoystickAxis<0>, 1},
    {"joystick_ypos", JoystickAxis<1>, 1},
    {"joystick_zpos", JoystickAxis<2>, 1},
    {"joystick_rpos", JoystickAxis<3>, 1},
    {"joystick_upos", JoystickAxis<4>, 1},
    {"joystick_vpos", JoystickAxis<5>, 1},
    {"joystick_pov", joystick_pov, 1},
    {"keyboard_clear", keyboard_clear, 1},
    {"mouse_clear", mouse_clear, 1},
    {"io_clear", io_clear, 0},
    {"io_handle", io_handle, 0},
    {"keyboard_wait", keyboard_wait, 0},
    {"mouse_wait", mouse_wait, 0},
};

} // namespace

// The span views a static constexpr array, so it stays valid for the whole program.
std::span<const FunctionRow> InputFunctionRows() {
    return kInputFunctions;
}

} // namespace velto
