// The highscore table, the game information window and an image splash drawn through the
// off-screen display over a red game frame.

#include "shell/windows/GameInfoWindow.h"
#include "shell/windows/HighscoreWindow.h"
#include "shell/windows/SplashWindow.h"

#include "PixelChecks.h"

#include <gtest/gtest.h>

namespace velto {
namespace {

using test::HasDarkPixel;
using test::HasPixelNear;
using test::Near;
using test::Solid;
using test::WindowPixelTest;

TEST_F(WindowPixelTest, HighscoreTableShowsRanksInTheirColours) {
    VELTO_START_OR_SKIP(640, 480);
    HighscoreSettings s;
    HighscoreRanks ranks;
    ranks.fill({s.nobody, 0});
    ranks[0] = {"Ann", 90};
    const int rank = InsertHighscore(ranks, {"", 50});
    HighscoreWindow window(s, ranks, rank, nullptr,
                           [](std::int32_t c) { return std::string(1, static_cast<char>(c)); });
    for (char c : std::string("Bo")) window.Input({InputKind::Character, c});
    TBitmap32 out;
    ASSERT_TRUE(windows.Render(window, out));
    const WindowRect place = window.Placement(640, 480);
    // The frame's face colour inside, the game's frame outside.
    EXPECT_TRUE(Near(out, place.x + place.width / 2, place.y + place.height - 4, s.backColor));
    EXPECT_TRUE(Near(out, place.x - 3, place.y + 10, 0x0000FF));
    // Row 1 holds dark text; row 2, the new entry, red text (with its cursor); the scores
    // stand at the right.
    const int row = (12 * 96 + 71) / 72 + 6, top = place.y + 22 + 16;
    EXPECT_TRUE(HasDarkPixel(out, {place.x + 26, top, 60, row}));
    EXPECT_TRUE(HasPixelNear(out, {place.x + 26, top + row, 60, row}, s.newColor));
    EXPECT_FALSE(HasPixelNear(out, {place.x + 26, top, 60, row}, s.newColor));
    EXPECT_TRUE(HasPixelNear(out, {place.x + place.width - 70, top + row, 44, row}, s.newColor));
    EXPECT_TRUE(HasDarkPixel(out, {place.x + place.width - 70, top, 44, row}));
}

TEST_F(WindowPixelTest, GameInformationShowsItsRichTextOnItsBackground) {
    VELTO_START_OR_SKIP(640, 480);
    GameHelp help;
    help.backgroundColor = 0xC0FFC0; // light green
    help.width = 300;
    help.height = 200;
    GameInfoWindow window(
        help,
        "{\\rtf1{\\colortbl;\\red0\\green0\\blue255;}\\qc\\cf1\\fs40 WWWW\\par\\ql\\cf0\\fs20 "
        "black text}",
        1252);
    TBitmap32 out;
    ASSERT_TRUE(windows.Render(window, out));
    const WindowRect place = window.Placement(640, 480);
    EXPECT_EQ(place.x, 170);
    EXPECT_EQ(place.y, 140);
    const int ox = place.x + 2, oy = place.y + 22;
    EXPECT_TRUE(Near(out, place.x + place.width - 10, place.y + place.height - 10, help.backgroundColor));
    // The first paragraph is blue and centred: nothing blue at the left edge of its line.
    EXPECT_TRUE(HasPixelNear(out, {ox + 110, oy + 4, 80, 30}, 0xFF0000));
    EXPECT_FALSE(HasPixelNear(out, {ox + 4, oy + 4, 60, 30}, 0xFF0000));
    // The second is black at the left.
    EXPECT_TRUE(HasDarkPixel(out, {ox + 4, oy + 34, 60, 24}));
}

TEST_F(WindowPixelTest, ImageSplashIsScaledAndCentred) {
    VELTO_START_OR_SKIP(320, 240);
    SplashSettings s;
    s.color = 0x00FF00;
    s.closeButton = false;
    SplashWindow window(s, Solid(40, 40, 255, 0, 0), 0);
    TBitmap32 out;
    ASSERT_TRUE(windows.Render(window, out));
    // Fitted to the height: 240 x 240 in the middle, the background colour at the sides.
    EXPECT_TRUE(Near(out, 160, 120, 0xFF0000));
    EXPECT_TRUE(Near(out, 42, 120, 0xFF0000));
    EXPECT_TRUE(Near(out, 36, 120, 0x00FF00));
    EXPECT_TRUE(Near(out, 284, 120, 0x00FF00));
}

} // namespace
} // namespace velto
