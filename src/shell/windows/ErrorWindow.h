#pragma once
// The error window: a growing log of the run's error messages with the buttons Abort,
// Ignore (only for errors the game may go on after), Copy and Clear.

#include "shell/windows/DialogParts.h"
#include "shell/windows/ModalWindow.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velto {

// The window's text, kept for the whole run.
class ErrorMemo {
public:
    // The memo keeps at most this many lines, dropping the oldest, so that a game that errs
    // every step cannot fill the memory.
    static constexpr std::size_t kMaxLines = 10000;

    // An empty line and a line of 43 underscores, then the message split into lines at
    // carriage returns (line feeds are dropped).
    void Append(std::string_view message);
    void Clear() { m_lines.clear(); }
    const std::vector<std::string>& Lines() const { return m_lines; }
    // The lines, each ended by CR LF except the last.
    std::string Text() const;

private:
    std::vector<std::string> m_lines;
};

class ErrorWindow final : public ModalWindow {
public:
    static constexpr int kWidth = 499;
    static constexpr int kHeight = 361;

    // copy receives the memo's text for the clipboard.
    ErrorWindow(ErrorMemo& memo, bool canIgnore, std::function<void(const std::string&)> copy);

    void Prepare(WindowPainter& painter) override;
    WindowRect Placement(int clientWidth, int clientHeight) override;
    void Paint(WindowPainter& painter) override;
    void Input(const InputEvent& event) override;
    void CloseRequested() override { Close(false); }
    bool Finished() const override { return m_finished; }

    // Only pressing Ignore ignores; closing the window any other way aborts.
    bool Ignored() const { return m_ignored; }
    // The first line the memo shows.
    int TopLine() const { return m_top; }

private:
    enum Button { kAbort, kIgnore, kCopy, kClear, kButtons };
    void Press(int button);
    void Close(bool ignored);
    int ButtonAt(int x, int y) const;
    int Rows() const;
    void ScrollBy(int lines);

    ErrorMemo& m_memo;
    bool m_canIgnore;
    std::function<void(const std::string&)> m_copy;
    WindowFont m_memoFont;
    int m_rowHeight = 12;
    int m_top = 0;
    int m_hot = -1, m_pressed = -1;
    int m_mouseX = 0, m_mouseY = 0;
    bool m_alt = false;
    bool m_ignored = false;
    bool m_finished = false;
};

} // namespace velto
