#pragma once
// The game information window: the rich text of the game data's help section (or of the file
// load_info read) in a window over the game, scrolled with the keys and the mouse wheel and
// closed with Escape. It also holds what the game information, splash and highscore functions
// keep for the run.

#include "data/GameData.h"
#include "shell/windows/HighscoreTable.h"
#include "shell/windows/ModalWindow.h"
#include "shell/windows/RichText.h"
#include "shell/windows/SplashSettings.h"

#include <optional>
#include <string>
#include <string_view>

namespace velto {

class WindowSystem;

// Shows a window and waits until it has finished. Without windows (windows null, or
// --headless) the text (what it would show) goes to standard error instead, and the game's
// input is cleared all the same.
void ShowWindowOrPrint(WindowSystem* windows, ModalWindow& window, std::string_view text);

// The settings and texts of the game information, splash and highscore functions.
struct InfoWindowsState {
    // The text load_info read; none while the game data's own text applies.
    std::optional<std::string> infoText;
    SplashSettings splash;
    HighscoreSettings highscore;
};

// Fills a window of width x height with the background colour, draws the frame and title bar
// of the runner's windows around it when border is set, and gives the area inside them.
WindowRect PaintWindowFrame(WindowPainter& painter, int width, int height, std::string_view caption,
                            bool border, std::int32_t background);
// The width and height the frame and title bar take.
int FrameWidth(bool border);
int FrameHeight(bool border);

// Where a window of the wanted size lies in a client area: at most the area's size, at
// (x, y) kept inside the area, or centred where x or y is negative.
WindowRect PlaceWindow(int x, int y, int width, int height, int clientWidth, int clientHeight);

// Scrolls a laid-out text by whole lines: the arrow keys by one, Page Up and Page Down by
// the lines that show, Home and End, and the wheel by three.
class TextScroller {
public:
    // Handles the event when it scrolls; false for any other.
    bool Input(const InputEvent& event);
    // Keeps the first line within the text once the lines and the visible height are known.
    void Fit(const RichTextLayout& layout, int visibleHeight);
    int FirstLine() const { return m_first; }

private:
    int m_first = 0;
    int m_page = 1;
    int m_last = 0; // the highest first line that still fills the view
};

class GameInfoWindow final : public ModalWindow {
public:
    GameInfoWindow(const GameHelp& settings, std::string_view text, int codepage);

    WindowRect Placement(int clientWidth, int clientHeight) override;
    void Paint(WindowPainter& painter) override;
    void Input(const InputEvent& event) override;
    void CloseRequested() override { m_finished = true; }
    bool Finished() const override { return m_finished; }

    int FirstLine() const { return m_scroll.FirstLine(); }

private:
    GameHelp m_settings; // without its text
    RtfDocument m_doc;
    RichTextLayout m_layout;
    int m_layoutWidth = -1;
    WindowRect m_rect;
    TextScroller m_scroll;
    bool m_finished = false;
};

} // namespace velto
