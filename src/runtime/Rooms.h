#pragma once
// Rooms at run time: starting and ending the game and its rooms, persistent rooms and
// instances, creation codes, and the requests that change the room between steps.

#include <cstdint>

namespace velto {

class GameRuntime;

// Builds the event lists, resets the game-wide values, seeds the random generator, runs the
// library initialisation code and the packages' initialisation functions (a failure ends the
// game), then starts the first room of the room order.
void StartGame(GameRuntime& rt);
// Ends the current room with the game end events, frees every run-time room and runs the
// packages' finalisation functions.
void EndGame(GameRuntime& rt);

// Enters room: a fresh copy of its template (or the kept copy of a persistent room), the
// carried persistent instances, creation codes and create events of a fresh room, then the
// game start (gameStart), room creation code and room start events.
void StartRoom(GameRuntime& rt, std::int32_t room, bool gameStart);
// Leaves the current room: room end (and game end) events, persistent instances carried, the
// run-time room freed unless it is persistent. Requests made by these events are dropped.
void EndRoom(GameRuntime& rt, bool gameEnd);
void GotoRoom(GameRuntime& rt, std::int32_t room);

// Asks for a change to room after the step. A room that does not exist is reported
// ("Unexisting room number: " n) and ends the game instead.
void RequestRoom(GameRuntime& rt, std::int32_t room);

} // namespace velto
