// Windows drawn through the off-screen display: each part lies where the layout puts it, in
// the colours it is given, over the game's last frame.

#include "shell/windows/ErrorWindow.h"
#include "shell/windows/Menu.h"
#include "shell/windows/MessageBox.h"
#include "shell/windows/WindowCanvas.h"
#include "shell/windows/WindowSystem.h"

#include "PixelChecks.h"
#include "WindowPixelFixture.h"

#include "platform/Platform.h"

#include <gtest/gtest.h>

namespace velto {
namespace {

using test::HasDarkPixel;
using test::Near;
using test::Solid;
using test::WindowPixelTest;

TEST_F(WindowPixelTest, MessageBoxWithInputFieldIsDrawnAsLaidOut) {
    VELTO_START_OR_SKIP(320, 240);
    MessageSettings s;
    s.width = 240;
    s.inputColor = 0x00FF00;
    MessageBoxWindow box(s, "Your name?", {"OK", "", "Cancel"}, true, "player", nullptr);
    TBitmap32 out;
    ASSERT_TRUE(windows.Render(box, out));
    const WindowRect place = box.Placement(320, 240);
    const MessageLayout& l = box.Layout();
    ASSERT_EQ(place.width, 240);
    EXPECT_EQ(place.x, 40);
    const auto at = [&](const WindowRect& r) {
        return WindowRect{r.x + place.x, r.y + place.y, r.width, r.height};
    };

    // The game's frame around the box, the box's face inside.
    EXPECT_TRUE(Near(out, place.x - 2, place.y + 5, 0x0000FF));
    EXPECT_TRUE(Near(out, place.x + place.width + 1, place.y + place.height - 5, 0x0000FF));
    EXPECT_TRUE(Near(out, place.x + place.width - 10, place.y + 8, 0xF0F0F0));
    // The label's text, the input field in its colour with the default text.
    EXPECT_TRUE(HasDarkPixel(out, at(l.label)));
    const WindowRect input = at(l.input);
    EXPECT_TRUE(Near(out, input.x + input.width - 8, input.y + input.height / 2, 0x00FF00));
    EXPECT_TRUE(HasDarkPixel(out, {input.x, input.y, input.width / 2, input.height}));
    // Buttons 1 and 3 show; button 2 has no caption and leaves the face.
    const WindowRect b1 = at(l.buttons[0]), b2 = at(l.buttons[1]), b3 = at(l.buttons[2]);
    EXPECT_TRUE(Near(out, b1.x + 2, b1.y + 2, 0xE1E1E1));
    EXPECT_TRUE(Near(out, b1.x, b1.y + b1.height / 2, 0xADADAD));
    EXPECT_TRUE(HasDarkPixel(out, b1));
    EXPECT_TRUE(Near(out, b2.x + b2.width / 2, b2.y + b2.height / 2, 0xF0F0F0));
    EXPECT_TRUE(HasDarkPixel(out, b3));
    EXPECT_TRUE(Near(out, b3.x + b3.width - 1, b3.y + b3.height / 2, 0xADADAD));

    // Afterwards the buffer holds the game's frame again.
    const TBitmap32 after = Frame();
    EXPECT_TRUE(Near(after, place.x + place.width / 2, place.y + place.height / 2, 0x0000FF));
}

TEST_F(WindowPixelTest, ButtonPicturesAreMaskedAndTheBackgroundStretched) {
    VELTO_START_OR_SKIP(320, 240);
    MessageSettings s;
    // A blue background whose bottom-left pixel is white: white becomes transparent.
    TBitmap32 back = Solid(100, 40, 255, 0, 0);
    const std::size_t corner = static_cast<std::size_t>(39 * 100) * 4;
    back.pixels[corner] = back.pixels[corner + 1] = back.pixels[corner + 2] = 255;
    s.background = MaskedByCorner(back);
    // Green buttons with a black corner that drops out.
    TBitmap32 button = Solid(60, 20, 0, 255, 0);
    const std::size_t bcorner = static_cast<std::size_t>(19 * 60) * 4;
    button.pixels[bcorner] = button.pixels[bcorner + 1] = button.pixels[bcorner + 2] = 0;
    for (TBitmap32& b : s.buttons) b = MaskedByCorner(button);
    MessageBoxWindow box(s, "x", {"", "Go", ""}, false, "", nullptr);
    TBitmap32 out;
    ASSERT_TRUE(windows.Render(box, out));
    const WindowRect place = box.Placement(320, 240);
    // The box is as wide as the background, stretched to the box's height.
    ASSERT_EQ(place.width, 100);
    EXPECT_TRUE(Near(out, place.x + 2, place.y + 2, 0xFF0000));
    // Its transparent corner colour shows the game's frame.
    EXPECT_TRUE(Near(out, place.x, place.y + place.height - 1, 0x0000FF));
    const WindowRect b = box.Layout().buttons[1];
    EXPECT_EQ(b.width, 60);
    EXPECT_TRUE(Near(out, place.x + b.x + 2, place.y + b.y + 2, 0x00FF00));
    // The masked corner shows what lies beneath: the box's background there.
    EXPECT_TRUE(Near(out, place.x + b.x, place.y + b.y + b.height - 1, 0xFF0000));
}

TEST_F(WindowPixelTest, ErrorWindowShowsTheLatestMessageAndItsButtons) {
    VELTO_START_OR_SKIP(640, 480);
    ErrorMemo memo;
    memo.Append("first");
    memo.Append("ERROR in\r\naction number 1");
    ErrorWindow window(memo, false, nullptr);
    TBitmap32 out;
    ASSERT_TRUE(windows.Render(window, out));
    const WindowRect place = window.Placement(640, 480);
    EXPECT_EQ(place.width, ErrorWindow::kWidth + 4);
    const int ox = place.x + 2, oy = place.y + 22;
    // The memo is white with text in it; Abort shows, Ignore (not allowed) does not.
    EXPECT_TRUE(Near(out, ox + 8 + 470, oy + 8 + 290, 0xFFFFFF));
    EXPECT_TRUE(HasDarkPixel(out, {ox + 8, oy + 8, 481, 305}));
    EXPECT_TRUE(Near(out, ox + 8 + 2, oy + 328 + 2, 0xE1E1E1));
    EXPECT_TRUE(Near(out, ox + 96 + 37, oy + 328 + 12, 0xF0F0F0));
    EXPECT_TRUE(Near(out, ox + 328 + 2, oy + 328 + 2, 0xE1E1E1));
}

TEST_F(WindowPixelTest, MenuShowsItsItemsTheHighlightAndTheSeparator) {
    VELTO_START_OR_SKIP(320, 240);
    PopupMenu menu("Open|-|Close", -1, 20, 30);
    TBitmap32 out;
    ASSERT_TRUE(windows.Render(menu, out));
    // Highlight the first item, as the pointer over it does.
    menu.Input(InputEvent{InputKind::MouseMove, 0, 0, 5, 8});
    ASSERT_TRUE(windows.Render(menu, out));
    const WindowRect r = menu.Placement(320, 240);
    EXPECT_EQ(r.x, 20);
    EXPECT_EQ(r.y, 30);
    EXPECT_TRUE(Near(out, 20, 30, 0x808080));
    EXPECT_TRUE(Near(out, 19, 30, 0x0000FF));
    // The first row is highlighted, with its text in white over it.
    EXPECT_TRUE(Near(out, 20 + r.width - 4, 30 + 4, 0xD77800));
    // The separator's line in its middle, the last item's text below it.
    const std::vector<int>& tops = menu.ItemTops();
    ASSERT_EQ(tops.size(), 3u);
    EXPECT_TRUE(Near(out, 20 + r.width / 2, 30 + tops[1] + 4, 0x808080));
    EXPECT_TRUE(Near(out, 20 + r.width / 2, 30 + tops[1] + 2, 0xF0F0F0));
    EXPECT_TRUE(HasDarkPixel(out, {20 + 3, 30 + tops[2], r.width - 6, r.height - tops[2] - 2}));
}

// Posted input reaches the window with the pointer relative to it; when no more input can
// come, the window is closed rather than waited on for ever.
TEST_F(WindowPixelTest, TheModalLoopHandsTheWindowItsInputAndEnds) {
    VELTO_START_OR_SKIP(320, 240);
    const std::unique_ptr<Platform> platform = CreateNullPlatform(NullClock::Manual);
    windows.platform = platform.get();
    int restored = 0;
    windows.restoreInput = [&] { ++restored; };
    MessageSettings s;
    s.width = 240;
    MessageBoxWindow box(s, "Pick", {"One", "Two", ""}, false, "", nullptr);
    TBitmap32 out;
    ASSERT_TRUE(windows.Render(box, out));
    const WindowRect place = box.Placement(320, 240);
    const WindowRect b = box.Layout().buttons[1];
    const int x = place.x + b.x + b.width / 2, y = place.y + b.y + 5;
    platform->PostInput(InputEvent{InputKind::MouseMove, 0, 0, x, y});
    platform->PostInput(InputEvent{InputKind::MouseDown, 1, 0, 0, 0});
    platform->PostInput(InputEvent{InputKind::MouseUp, 1, 0, 0, 0});
    windows.RunModal(box);
    EXPECT_TRUE(box.Finished());
    EXPECT_EQ(box.Result(), 2);
    EXPECT_EQ(restored, 1);
    // The window is gone from the buffer.
    EXPECT_TRUE(Near(Frame(), place.x + place.width / 2, place.y + place.height / 2, 0x0000FF));

    MessageBoxWindow unanswered(s, "Pick", {"One", "Two", ""}, false, "", nullptr);
    platform->PostInput(InputEvent{InputKind::MouseMove, 0, 0, 1, 1});
    windows.RunModal(unanswered);
    EXPECT_TRUE(unanswered.Finished());
    EXPECT_EQ(unanswered.Result(), 0);
    EXPECT_EQ(restored, 2);
}

} // namespace
} // namespace velto
