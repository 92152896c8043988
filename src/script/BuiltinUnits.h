#pragma once
// The one list that registers every unit's built-in variables, constants and functions, in
// the order that gives each its index.

namespace velto {

class FunctionRegistry;
class ScriptEngine;

// Units that live outside the language (the runtime, sound, the host system) are handed in
// here so that they take their places in the order. A missing unit leaves its names out.
struct HostUnits {
    using Unit = void (*)(ScriptEngine& engine);
    // Variables: room, room_first, room_last, transition_kind, transition_steps.
    Unit roomVariables = nullptr;
    // Variables: instance_count, instance_id, room_width .. fps.
    Unit roomStateVariables = nullptr;
    // Variables: event_type, event_number, event_object, event_action.
    Unit eventVariables = nullptr;
    // Variables: x, y .. timeline_loop.
    Unit instanceVariables = nullptr;
    // Functions: the action library.
    Unit actionFunctions = nullptr;
    // Functions: display, window, drawing and colours, textures, sprite and background drawing.
    Unit displayFunctions = nullptr;
    // Functions: the font resources (font_name .. font_delete).
    Unit fontFunctions = nullptr;
    // Functions: motion, collisions, instances, rooms and game control.
    Unit gameFunctions = nullptr;
    // Functions: files, registry and INI.
    Unit fileFunctions = nullptr;
    // Functions: splash screens, messages and dialogs, game information, highscores.
    Unit windowFunctions = nullptr;
    // Functions: keyboard, mouse and joystick (after the splash screens and messages).
    Unit inputFunctions = nullptr;
    // Functions: event_inherited, event_perform, event_user, event_perform_object.
    Unit eventFunctions = nullptr;
    // Functions: sprites, backgrounds, sounds and fonts as resources (so far the sprites and
    // backgrounds made from the screen or a surface).
    Unit resourceFunctions = nullptr;
    // Functions: sounds as resources (after the sprites and backgrounds, before the fonts).
    Unit soundResourceFunctions = nullptr;
    // Functions: sound, music and CD.
    Unit soundFunctions = nullptr;
};

// Registers every built-in unit with the engine; call once, right after constructing it.
void RegisterBuiltinUnits(ScriptEngine& engine, const HostUnits& host = {});

} // namespace velto
