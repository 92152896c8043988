/*
 * Turns compile errors into a message that points at a line and column, and runtime errors into a
 * message headed by the running event action or time line moment. Record keeps only the first
 * error until ClearRecorded. ReportRuntimeError builds its header from the context and passes the
 * text to ShowAndLog. ShowAndLog applies the settings through the presenter and may end the game.
 */
#include "script/ErrorReporter.h"

#include "script/Code.h"
#include "script/ScriptMessages.h"

namespace velto {

namespace {
constexpr char kCR = '\r';
constexpr std::string_view kCRLF = "\r\n";
} // namespace

std::string ErrorReporter::Compose(std::string_view text, bool isExpression, std::int32_t position,
                                   std::string_view message) {
    // The position is clamped into the text; an empty text is line 1, column 0, empty line.
    const auto length = static_cast<std::int64_t>(text.size());
    std::int64_t d = position < 1 ? 1 : position;
    if (d > length) d = length;

    // A carriage return, or a line feed not right after one, starts a new line. A line feed
    // that follows a carriage return is thus the first character of its line.
    std::int64_t line = 1, column = 0;
    for (std::int64_t i = 0; i < d; ++i) {
        const char c = text[static_cast<std::size_t>(i)];
        if (c == kCR || (c == '\n' && (i == 0 || text[static_cast<std::size_t>(i - 1)] != kCR))) {
            ++line;
            column = 0;
        } else {
            ++column;
        }
    }

    std::string result;
    if (isExpression) {
        result.append(msg::kErrorInExpression).append(text);
        result.push_back(kCR);
        result.append(msg::kExpressionPosition).append(std::to_string(column)).append(": ").append(message);
        return result;
    }

    // The line text runs from just after the carriage return before d up to the next one.
    std::size_t start = 0;
    if (d > 1) {
        // Searching back from index d-2 skips the character at the error position itself, so only
        // a CR before it starts the shown line.
        const std::size_t cr = text.rfind(kCR, static_cast<std::size_t>(d - 2));
        if (cr != std::string_view::npos) start = cr + 1;
    }
    std::size_t end = text.find(kCR, start);
    if (end == std::string_view::npos) end = text.size();

    result.append(msg::kErrorInCodeAtLine).append(std::to_string(line)).append(":");
    result.push_back(kCR);
    result.append("   ").append(text.substr(start, end - start));
    result.push_back(kCR);
    result.append(static_cast<std::size_t>(column + 1), ' ').append("^");
    result.push_back(kCR);
    result.append(msg::kAtPosition).append(std::to_string(column)).append(": ").append(message);
    return result;
}

void ErrorReporter::Record(const CCode& code, std::int32_t position, std::string_view message) {
    // Later errors are dropped until ClearRecorded, so the message always describes the first
    // failure.
    if (m_recorded) return;
    m_recorded = true;
    m_recordedMessage = Compose(code.Text(), code.IsExpression(), position, message);
}

void ErrorReporter::ReportRuntimeError(std::string_view message, bool fatal) {
    // A context source, when set, overrides the stored context. With Kind::None the message goes
    // out with no header.
    const ErrorContext ctx = contextSource ? contextSource->CurrentContext() : context;
    std::string text;
    if (ctx.kind != ErrorContext::Kind::None) {
        if (fatal) text.append(msg::kFatalPrefix);
        text.append(msg::kErrorIn).append(kCRLF);
        // The 0-based index is shown 1-based. It is widened first, so the +1 cannot overflow
        // int32.
        text.append(msg::kActionNumber)
            .append(std::to_string(std::int64_t{ctx.actionIndex} + 1))
            .append(kCRLF);
        if (ctx.kind == ErrorContext::Kind::EventAction) {
            text.append(msg::kOfEvent).append(ctx.eventName).append(kCRLF);
            text.append(msg::kForObject).append(ctx.objectName).append(":").append(kCRLF);
        } else {
            text.append(msg::kAtTimeStep).append(std::to_string(ctx.timeStep)).append(kCRLF);
            text.append(msg::kOfTimeLine).append(ctx.timeLineName).append(":").append(kCRLF);
        }
        text.append(kCRLF);
    }
    text.append(message);
    ShowAndLog(text, fatal);
}

void ErrorReporter::ShowAndLog(const std::string& message, bool fatal) {
    // Once a fatal error has started ending the game, later messages are neither shown, logged nor
    // remembered.
    if (m_aborting) return;
    // With abortOnError every error is fatal, so the window is offered without Ignore.
    if (settings.abortOnError) fatal = true;
    if (settings.displayErrors && presenter) {
        if (presenter->ShowErrorWindow(message, !fatal) != ErrorPresenter::Choice::Ignore) fatal = true;
    }
    if (presenter) presenter->ClearInput();
    if (settings.writeErrorLog) {
        // Only the first write truncates the log. The flag clears even without a presenter, so
        // later writes append.
        if (presenter) presenter->AppendToLog(message, m_logNotYetWritten);
        m_logNotYetWritten = false;
    }
    m_lastError = message;
    m_errorOccurred = true;
    if (fatal) {
        // Set before EndGame, so any report raised while the game ends returns early.
        m_aborting = true;
        if (presenter) presenter->EndGame();
    }
}

} // namespace velto
