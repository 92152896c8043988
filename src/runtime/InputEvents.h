#pragma once
// Input at run time: connecting the platform's input to the game's input state, the close
// button, waiting for the player, and the joystick and mouse events of a step.

namespace velto {

class GameRuntime;
struct RInputState;

// Zeroes the input state, resets the key map and makes the platform hand the window's input
// to it (until the runtime goes). Done once while the game is prepared.
void InstallInput(GameRuntime& rt);

// The user asked to close the window: with the setting that makes the close button Escape,
// Escape is held (and the main loop treats it so); otherwise every instance gets the close
// button event. The window itself stays open.
void HandleCloseRequest(GameRuntime& rt);

// Lets the platform hand on the input that waits (nothing without a platform).
void ProcessInput(GameRuntime& rt);
// Processes input, then again every 50 ms until done(state) holds; returns early when no
// more input can arrive (no window, or a null platform whose queued input is used up), so
// that a game without a player never hangs.
void WaitForInput(GameRuntime& rt, bool (*done)(const RInputState& state));

// The joystick events of both joysticks (left, right, up, down, buttons 1..8).
void RaiseJoystickEvents(GameRuntime& rt);
// Button, no button, press, release, enter and leave, and wheel events, with the mouse in
// room coordinates; instances are under the mouse when their precise shape holds its point.
void RaiseMouseEvents(GameRuntime& rt);

} // namespace velto
