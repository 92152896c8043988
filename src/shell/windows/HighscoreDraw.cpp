/*
 * Draws the ten ranks into the room with the current font and colour. It forces left and top
 * alignment while drawing and afterwards restores the alignment it found.
 */
#include "shell/windows/HighscoreDraw.h"

#include "graphics/GraphicsSystem.h"
#include "graphics/TextLayout.h"

#include <cmath>

namespace velto {

void DrawHighscoreTable(GraphicsSystem& g, const HighscoreRanks& ranks, double x1, double y1, double x2,
                        double y2) {
    // Row spacing in whole pixels: y1 = 100, y2 = 300 gives 20.
    const double d = std::nearbyint((y2 - y1) / kHighscoreRanks);
    const int halign = g.text.Halign(), valign = g.text.Valign();
    g.text.SetHalign(kAlignLeft);
    g.text.SetValign(kAlignTop);
    const CFont& font = g.text.CurrentFont();
    for (int i = 0; i < kHighscoreRanks; ++i) {
        const HighscoreEntry& entry = ranks[static_cast<std::size_t>(i)];
        const double y = y1 + i * d;
        const std::string score = std::to_string(entry.score);
        g.text.Draw(x1, y, entry.name, RTextBlock{}, nullptr);
        // The score's right edge lands on x2, measured with the current font.
        g.text.Draw(x2 - static_cast<double>(TextBlockWidth(font, score, -1)), y, score, RTextBlock{},
                    nullptr);
    }
    g.text.SetHalign(halign);
    g.text.SetValign(valign);
}

} // namespace velto
