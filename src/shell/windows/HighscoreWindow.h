#pragma once
// The highscore table window: the ten ranks with their names and scores, the footer, and,
// when a score was just entered, that rank in the new-entry colour with a '|' cursor behind
// the name the player types. Enter, Escape or the close request close it.

#include "shell/windows/HighscoreTable.h"
#include "shell/windows/ModalWindow.h"

#include <functional>
#include <string>

namespace velto {

class HighscoreWindow final : public ModalWindow {
public:
    // newRank 1..10 is the rank whose name is typed, 0 for none. background may be null; it
    // must live as long as the window. gameText turns a typed character into the game's text.
    HighscoreWindow(const HighscoreSettings& settings, const HighscoreRanks& ranks, int newRank,
                    const TBitmap32* background, std::function<std::string(std::int32_t)> gameText);

    WindowRect Placement(int clientWidth, int clientHeight) override;
    void Paint(WindowPainter& painter) override;
    void Input(const InputEvent& event) override;
    void CloseRequested() override { m_finished = true; }
    bool Finished() const override { return m_finished; }

    // The name typed for the new rank.
    const std::string& Name() const { return m_name; }

private:
    WindowFont Font(std::int32_t color) const;
    int RowHeight() const;

    HighscoreSettings m_settings;
    HighscoreRanks m_ranks;
    int m_newRank;
    const TBitmap32* m_background;
    std::function<std::string(std::int32_t)> m_gameText;
    std::string m_name;
    WindowRect m_rect;
    bool m_finished = false;
};

} // namespace velto
