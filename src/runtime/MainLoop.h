#pragma once
// The main loop: one step per tick of the room speed, the room changes, restarts and the end
// of the game carried out between steps.

#include <cstdint>

namespace velto {

class GameRuntime;

// Starts the game when it is not running yet, loops until it ends and then ends it.
void RunGame(GameRuntime& rt);
// Steps at the room speed while the game runs: a step, the wait for the next tick, the frame
// rate, the frame shown, the pending change handled, the window messages processed.
void MainLoop(GameRuntime& rt);
// One step of the game, in its fixed order.
void Step(GameRuntime& rt);
// Carries out the pending change: the end of the game, a restart or another room.
void HandlePending(GameRuntime& rt);

// The loop's clock in microseconds: the platform's, or in fast mode (and without a platform)
// one that moves only by the waits, so that a fast run keeps the game's own sense of time.
std::int64_t LoopClock(GameRuntime& rt);
// Waits n microseconds: a blocking sleep for all but the last millisecond, then window
// messages and the clock until the time has passed (or the clock went backwards). Fast mode
// only moves the loop's clock.
void WaitMicroseconds(GameRuntime& rt, std::int64_t n);

} // namespace velto
