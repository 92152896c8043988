#pragma once
// Where the game's errors go on this system: the error window's text to standard error, the
// error log file in the working directory, and the note that a fatal error ended the game
// (the runner then exits with status 3).

#include "script/ErrorReporter.h"

#include <string>
#include <string_view>

namespace velto {

class ErrorOutput final : public ErrorPresenter {
public:
    static constexpr std::string_view kLogName = "game_errors.log";

    // logPath is the log file, relative to the working directory unless absolute.
    explicit ErrorOutput(std::string logPath = std::string(kLogName)) : m_logPath(std::move(logPath)) {}

    // Writes the message to standard error, one line per line of the window. With no window
    // to ask, a non-fatal error is ignored (the game goes on) and a fatal one aborts.
    Choice ShowErrorWindow(std::string_view message, bool canIgnore) override;
    // Appends the message, a line end and two empty lines (Windows line ends). The file is
    // never followed through a symbolic link, is created only when it does not exist, and
    // is written only when it is a regular file.
    void AppendToLog(std::string_view message, bool truncate) override;
    void EndGame() override { m_fatal = true; }

    // A fatal error has ended the game.
    bool FatalErrorHappened() const { return m_fatal; }

    // The lines the error window shows for a message: split at carriage returns, line feeds
    // dropped, each ended by a line feed.
    static std::string WindowLines(std::string_view message);

private:
    std::string m_logPath;
    bool m_fatal = false;
};

} // namespace velto
