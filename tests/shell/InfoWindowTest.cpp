// The game information window and splash screens, drawn with a painter of fixed measures.

#include "RecordingPainter.h"

#include "shell/windows/GameInfoWindow.h"
#include "shell/windows/SplashWindow.h"

#include <gtest/gtest.h>

namespace velto::test {
namespace {

// Plain text of n lines "line1".."lineN" (12-point text: 24 pixels a line here).
std::string Lines(int n) {
    // Lines(12) gives twelve lines ending in "\n", "line1" to "line12".
    std::string s;
    for (int i = 1; i <= n; ++i) s += "line" + std::to_string(i) + "\n";
    return s;
}

// A left or top of -1 centres on that axis, so 600x400 on 640x480 gives (20, 40) and top -1 with
// height 100 gives (480-100)/2 = 190. A window larger than the client is cut to it at (0, 0). One
// that would run off is pushed back: 640-200 = 440 and 480-100 = 380. With embed set, the client
// area is filled and the set position is ignored.
TEST(GameInfoWindow, PlacementFollowsTheSettings) {
    struct Case {
        int left, top, width, height;
        bool embed;
        int clientW, clientH;
        WindowRect expected;
    };
    const Case cases[] = {
        {-1, -1, 600, 400, false, 640, 480, {20, 40, 600, 400}},
        {-1, -1, 600, 400, false, 320, 240, {0, 0, 320, 240}}, // clamped to the screen
        {10, -1, 200, 100, false, 640, 480, {10, 190, 200, 100}},
        {630, 470, 200, 100, false, 640, 480, {440, 380, 200, 100}}, // kept inside
        {5, 5, 200, 100, true, 640, 480, {0, 0, 640, 480}},
    };
    for (const Case& c : cases) {
        GameHelp help;
        help.left = c.left;
        help.top = c.top;
        help.width = c.width;
        help.height = c.height;
        help.embed = c.embed;
        // The text is empty, because placement depends only on the settings and the client size.
        GameInfoWindow window(help, "", 1252);
        const WindowRect r = window.Placement(c.clientW, c.clientH);
        EXPECT_EQ(std::tie(r.x, r.y, r.width, r.height),
                  std::tie(c.expected.x, c.expected.y, c.expected.width, c.expected.height))
            << c.left << "," << c.top;
    }
}

TEST(GameInfoWindow, ScrollsAndClosesWithEscape) {
    GameHelp help;
    help.width = 300;
    // 20 + 4 + 8 + 120 = 152 pixels, room for exactly five 24-pixel lines.
    help.height = 20 + 2 * 2 + 8 + 5 * 24; // title bar, frame, margins, five lines
    help.caption = "About";
    GameInfoWindow window(help, Lines(12), 1252);
    window.Placement(640, 480);
    RecordingPainter painter;
    window.Paint(painter);
    EXPECT_TRUE(painter.Find("About"));
    EXPECT_TRUE(painter.Find("line5"));
    EXPECT_FALSE(painter.Find("line6"));

    // Together, down arrow (40) and one wheel step move the first line from 0 to 4.
    window.Input({InputKind::KeyDown, 40}); // down
    window.Input({InputKind::WheelDown});
    EXPECT_EQ(window.FirstLine(), 4);
    // End shows the last lines: 12 lines less 5 that fit gives a first line of 7.
    window.Input({InputKind::KeyDown, 35}); // end: the last lines fill the view
    EXPECT_EQ(window.FirstLine(), 7);
    window.Input({InputKind::KeyDown, 34}); // page down stays at the end
    EXPECT_EQ(window.FirstLine(), 7);
    painter.texts.clear();
    window.Paint(painter);
    EXPECT_TRUE(painter.Find("line12"));
    EXPECT_FALSE(painter.Find("line7"));
    // Page up moves by five visible lines less one, so 7 - 4 = 3.
    window.Input({InputKind::KeyDown, 33}); // page up by the lines that show, less one
    EXPECT_EQ(window.FirstLine(), 3);
    window.Input({InputKind::KeyDown, 36}); // home
    // Wheel up at the top stays at 0.
    window.Input({InputKind::WheelUp});
    EXPECT_EQ(window.FirstLine(), 0);

    EXPECT_FALSE(window.Finished());
    window.Input({InputKind::KeyDown, kVkEscape});
    EXPECT_TRUE(window.Finished());
}

// The bitmap is left blank, because only its size matters to fitting and painting.
TBitmap32 Picture(int w, int h) {
    TBitmap32 p;
    p.Resize(w, h);
    return p;
}

// A scale of -1 or 0 fits the picture to the area, keeping its shape, and centres it. 320x120 is
// limited by width (640/320 = 2) and becomes 640x240 at y = (480-240)/2 = 120. 100x300 is limited
// by height (480/300 = 1.6) and becomes 160x480 at x = 240. Scale 2 doubles 100x50 to 200x100 at
// ((640-200)/2, (480-100)/2) = (220, 190).
TEST(SplashWindow, PicturesAreScaledAndCentred) {
    struct Case {
        int w, h;
        double scale;
        WindowRect expected;
    };
    const Case cases[] = {
        {320, 120, -1, {0, 120, 640, 240}}, // fitted: the width limits
        {100, 300, 0, {240, 0, 160, 480}},  // fitted: the height limits
        {100, 50, 2, {220, 190, 200, 100}},
    };
    for (const Case& c : cases) {
        const WindowRect r = SplashWindow::FitPicture(c.w, c.h, c.scale, {0, 0, 640, 480});
        EXPECT_EQ(std::tie(r.x, r.y, r.width, r.height),
                  std::tie(c.expected.x, c.expected.y, c.expected.width, c.expected.height))
            << c.w << "x" << c.h;
    }

    // A window of its own shrinks around the picture (frame and caption included).
    SplashSettings own;
    own.main = false;
    own.scale = 1;
    SplashWindow window(own, Picture(100, 50), 0);
    const WindowRect r = window.Placement(800, 600);
    // 100 + 4 across for the frame, and 50 + 20 caption + 4 frame down.
    EXPECT_EQ(std::tie(r.width, r.height), std::tuple(104, 50 + 20 + 4));
    RecordingPainter painter;
    window.Paint(painter);
    ASSERT_EQ(painter.pictures.size(), 1u);
    EXPECT_EQ(painter.pictures[0].width, 100);
    // The close button is painted as the text "x".
    EXPECT_TRUE(painter.Find("x")); // the close button
}

// With a 500 ms delay and ticks in microseconds, the splash ends when 500 ms have passed since the
// first tick. 499 ms later it is still open, and exactly 500 ms later it has finished.
TEST(SplashWindow, EndsOnTimerKeysClicksAndCloseRequest) {
    SplashSettings s;
    {
        SplashWindow w(s, Picture(4, 4), 500);
        w.Tick(1'000'000);
        w.Tick(1'499'000);
        EXPECT_FALSE(w.Finished());
        w.Tick(1'500'000);
        EXPECT_TRUE(w.Finished());
    }
    {
        // A delay of 0 sets no timer, so even 100 seconds of ticks leave it open.
        SplashWindow w(s, Picture(4, 4), 0);
        w.Tick(0);
        w.Tick(100'000'000);
        EXPECT_FALSE(w.Finished()); // no timer
        w.CloseRequested();
        EXPECT_TRUE(w.Finished());
    }
    SplashSettings quiet = s;
    quiet.stopKey = false;
    quiet.stopMouse = false;
    // With stopKey and stopMouse off, Escape and a click on the picture are ignored. A click near
    // the top right corner, on the close button, still ends the splash.
    SplashWindow w(quiet, Picture(4, 4), 0);
    w.Placement(640, 480);
    RecordingPainter painter;
    w.Paint(painter);
    w.Input({InputKind::KeyDown, kVkEscape});
    w.Input({InputKind::MouseDown, 1, 0, 10, 10});
    EXPECT_FALSE(w.Finished());
    w.Input({InputKind::MouseDown, 1, 0, 640 - 10, 10}); // the close button
    EXPECT_TRUE(w.Finished());

    // This splash shows rich text (code page 1252) instead of a picture, with no timer.
    SplashWindow keyed(s, "{\\rtf1 hello}", 1252, 0);
    keyed.Placement(640, 480);
    keyed.Paint(painter);
    EXPECT_TRUE(painter.Find("hello"));
    // s keeps stopKey on, so Escape ends the text splash.
    keyed.Input({InputKind::KeyDown, kVkEscape});
    EXPECT_TRUE(keyed.Finished());
}

} // namespace
} // namespace velto::test
