#pragma once
// What drawing the room does for the game's logic: views that follow an instance move, the
// instances are put in depth order and their draw events run. The graphics add the pictures
// around this.

namespace velto {

class CRunRoom;
class GameRuntime;

// Moves every visible view that follows an instance (views enabled only): the view keeps the
// instance inside its borders, stays inside the room and moves at most its speed per step.
void FollowViews(CRunRoom& room);

// A room drawing without pictures: views follow, the instances are sorted by depth, and the
// visible instances perform their draw events, higher depths first, once for each visible
// view (once when views are off).
void DrawRoomEvents(GameRuntime& rt);

} // namespace velto
