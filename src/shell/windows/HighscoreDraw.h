#pragma once
// Drawing the highscore table into the room (draw_highscore), apart from the table window,
// since the room's drawing and the windows name their rectangles alike.

#include "shell/windows/HighscoreTable.h"

namespace velto {

class GraphicsSystem;

// Names left-aligned at x1 and scores ending at x2, one rank every (y2 - y1) / 10 pixels
// (rounded), in the current font and colour; the text alignment is left and top meanwhile.
void DrawHighscoreTable(GraphicsSystem& g, const HighscoreRanks& ranks, double x1, double y1, double x2,
                        double y2);

} // namespace velto
