#pragma once
// The one path by which errors reach the player.
//
// Three layers: Record() keeps the first error of a compilation or execution as a message that
// points at the line and column of the code; ReportRuntimeError() prefixes the event or time
// line that was running; ShowAndLog() shows the error window, appends to the log, remembers the
// message for `error_last` and ends the game for fatal errors.

#include <cstdint>
#include <string>
#include <string_view>

namespace velto {

class CCode;

// What the error window, log file and game loop do with a message; the shell implements it.
class ErrorPresenter {
public:
    enum class Choice { Ignore, Abort };

    virtual ~ErrorPresenter() = default;
    // Shows the error window (with the Ignore button only when canIgnore).
    virtual Choice ShowErrorWindow(std::string_view message, bool canIgnore) = 0;
    // Forgets keyboard, mouse and joystick state, so input given to the window stays there.
    virtual void ClearInput() {}
    // Writes the message, a line end and two empty lines to the error log, first emptying the
    // file when truncate is set. Failures are ignored.
    virtual void AppendToLog(std::string_view message, bool truncate) = 0;
    // Asks the main loop to end the game and the program to terminate.
    virtual void EndGame() {}
};

// The event or time line moment whose actions are running, kept current by their runners.
struct ErrorContext {
    enum class Kind { None, EventAction, TimeLineMoment };
    Kind kind = Kind::None;
    std::int32_t actionIndex = 0; // 0-based
    std::string eventName;        // for an event action, e.g. "Step Event"
    std::string objectName;
    std::int32_t timeStep = 0; // for a time line moment
    std::string timeLineName;
};

// Describes the running event or moment only when an error needs it; the game runtime is one,
// so that performing an event costs no text building.
class ErrorContextSource {
public:
    virtual ~ErrorContextSource() = default;
    virtual ErrorContext CurrentContext() const = 0;
};

struct ErrorSettings {
    bool displayErrors = true;
    bool writeErrorLog = false;
    bool abortOnError = false;
};

class ErrorReporter {
public:
    // ---- recording (compiler and interpreter) ----

    // Keeps the first error since the last ClearRecorded(), composed from the code's text.
    void Record(const CCode& code, std::int32_t position, std::string_view message);
    void ClearRecorded() {
        m_recorded = false;
        m_recordedMessage.clear();
    }
    bool Recorded() const { return m_recorded; }
    const std::string& RecordedMessage() const { return m_recordedMessage; }
    // Replaces the recorded message (a failed script call stacks its name in front).
    void SetRecordedMessage(std::string message) {
        m_recorded = true;
        m_recordedMessage = std::move(message);
    }

    // The recorded form of an error at a 1-based position of a text:
    // a program gives "Error in code at line L:" CR "   " line CR spaces "^" CR
    // "at position C: " message; an expression "Error in expression:" text CR " position C: "
    // message.
    static std::string Compose(std::string_view text, bool isExpression, std::int32_t position,
                               std::string_view message);

    // ---- reporting (built-in functions and the owners of code) ----

    // Prefixes the running event action or time line moment and passes it to ShowAndLog.
    void ReportRuntimeError(std::string_view message, bool fatal);
    // Shows and logs one message; does nothing once a fatal error has ended the game.
    void ShowAndLog(const std::string& message, bool fatal);

    // ---- state ----

    ErrorSettings settings;
    ErrorContext context;
    // When set, asked for the context instead of `context`.
    const ErrorContextSource* contextSource = nullptr;
    ErrorPresenter* presenter = nullptr;

    bool Aborting() const { return m_aborting; }
    const std::string& LastError() const { return m_lastError; }
    bool ErrorOccurred() const { return m_errorOccurred; }
    void SetErrorOccurred(bool b) { m_errorOccurred = b; }
    void SetLastError(std::string s) { m_lastError = std::move(s); }

private:
    bool m_recorded = false;
    std::string m_recordedMessage;
    bool m_aborting = false;
    bool m_logNotYetWritten = true;
    std::string m_lastError;
    bool m_errorOccurred = false;
};

} // namespace velto
