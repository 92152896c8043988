#pragma once
// Drawing one frame of the current room: the views that follow an instance move, the view
// table for mouse mapping is published, and every visible view (or the whole room when views
// are off) shows the background colour, the background layers, tiles and instances by depth,
// the foreground layers and the cursor sprite. The window caption is rebuilt every frame.

#include "data/Room.h"

#include <string>
#include <vector>

namespace velto {

class CRunRoom;
class GameRuntime;
class GraphicsSystem;

// The whole frame into the back buffer.
void DrawRoom(GraphicsSystem& g, GameRuntime& rt);

// Everything of the current room that may show in the room rectangle (left, top, right,
// bottom), with the viewport and projection already set.
void DrawRoomContents(GraphicsSystem& g, GameRuntime& rt, double left, double top, double right,
                      double bottom);

// The room caption with the score, lives and health the game asks to show.
std::string RoomCaption(const GameRuntime& rt);

// Higher depths first, equal depths keeping their order; nothing when already in order.
void SortTilesByDepth(std::vector<RTile>& tiles);

} // namespace velto
