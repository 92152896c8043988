/*
 * Checks how ErrorReporter turns errors into text and sends them on. Compose builds the recorded
 * message, with a line window and a caret for code and a single line for expressions. Record keeps
 * only the first error until ClearRecorded. ReportRuntimeError puts the running event action or
 * time-line moment in front of the message. ShowAndLog passes messages to a presenter according to
 * the display, log and abort settings.
 */
#include "ScriptTestSupport.h"

namespace velto::test {
namespace {

TEST(ErrorReporter, RecordedMessageFormat) {
    struct Case {
        const char* text;
        bool expression;
        std::int32_t position;
        const char* expected;
    };
    // For "abc" at 2, the caret line holds three spaces before the caret. Expression cases get no
    // window, only the text after "Error in expression:".
    const Case cases[] = {
        // The caret line has column + 1 spaces; a line feed after a carriage return is the
        // first character of its line (the window drops it when it shows the line).
        {"a = 1\r\nb = ", false, 11, "Error in code at line 2:\r   \nb = \r      ^\rat position 5: m"},
        {"abc", false, 2, "Error in code at line 1:\r   abc\r   ^\rat position 2: m"},
        {"x\ry\rz", false, 5, "Error in code at line 3:\r   z\r  ^\rat position 1: m"},
        {"ab\ncd", false, 5, "Error in code at line 2:\r   ab\ncd\r   ^\rat position 2: m"},
        {"abc", false, 0, "Error in code at line 1:\r   abc\r  ^\rat position 1: m"},    // clamped to 1
        {"abc", false, 99, "Error in code at line 1:\r   abc\r    ^\rat position 3: m"}, // clamped to the end
        {"", false, 5, "Error in code at line 1:\r   \r ^\rat position 0: m"},           // an empty text
        {"1 +\r2", true, 5, "Error in expression:1 +\r2\r position 1: m"},
        {"", true, 1, "Error in expression:\r position 0: m"},
    };
    for (const Case& c : cases) {
        // Streaming the text names the failing case in the test output.
        EXPECT_EQ(ErrorReporter::Compose(c.text, c.expression, c.position, "m"), c.expected) << c.text;
    }
}

TEST(ErrorReporter, OnlyTheFirstErrorIsRecorded) {
    ErrorReporter r;
    CCode code("abc", false);
    r.Record(code, 1, "first");
    // A second Record leaves the first message in place.
    r.Record(code, 2, "second");
    EXPECT_NE(r.RecordedMessage().find("first"), std::string::npos);
    EXPECT_EQ(r.RecordedMessage().find("second"), std::string::npos);
    r.ClearRecorded();
    EXPECT_FALSE(r.Recorded());
}

TEST(ErrorReporter, RuntimeErrorsNameTheRunningActionOrMoment) {
    RecordingPresenter p;
    ErrorReporter r;
    r.presenter = &p;
    r.ReportRuntimeError("plain", false);
    // actionIndex is zero-based and shown plus one, so 2 becomes "action number 3".
    r.context.kind = ErrorContext::Kind::EventAction;
    r.context.actionIndex = 2;
    r.context.eventName = "Step Event";
    r.context.objectName = "obj_ball";
    r.ReportRuntimeError("Trying to delete non-existing sprite.", false);
    // A time-line moment shows timeStep and timeLineName, and ignores the event and object fields
    // still set.
    r.context.kind = ErrorContext::Kind::TimeLineMoment;
    r.context.actionIndex = 0;
    r.context.timeStep = 30;
    r.context.timeLineName = "tl_intro";
    r.ReportRuntimeError("msg", false);
    ASSERT_EQ(p.shown.size(), 3u);
    // With the default context, the message is shown unchanged.
    EXPECT_EQ(p.shown[0].message, "plain");
    EXPECT_EQ(p.shown[1].message,
              "ERROR in\r\naction number 3\r\nof Step Event\r\nfor object obj_ball:\r\n\r\n"
              "Trying to delete non-existing sprite.");
    EXPECT_EQ(p.shown[2].message,
              "ERROR in\r\naction number 1\r\nat time step 30\r\nof time line tl_intro:\r\n\r\nmsg");
    // The fatal flag switches the heading to FATAL while the time-line context stays.
    r.ReportRuntimeError("end", true);
    // rfind from position 0 tests whether the message starts with the heading.
    EXPECT_EQ(p.shown[3].message.rfind("FATAL ERROR in\r\n", 0), 0u);
    EXPECT_FALSE(p.shown[3].canIgnore);
}

TEST(ErrorReporter, ShowAndLog) {
    {
        // Not shown, only logged: the first write of a run empties the log file.
        RecordingPresenter p;
        ErrorReporter r;
        r.presenter = &p;
        r.settings.displayErrors = false;
        r.settings.writeErrorLog = true;
        r.ShowAndLog("one", false);
        r.ShowAndLog("two", false);
        EXPECT_TRUE(p.shown.empty());
        ASSERT_EQ(p.logged.size(), 2u);
        EXPECT_EQ(p.logged[0], std::make_pair(std::string("one"), true));
        EXPECT_EQ(p.logged[1], std::make_pair(std::string("two"), false));
        // LastError follows the latest message even when nothing is shown.
        EXPECT_EQ(r.LastError(), "two");
        EXPECT_TRUE(r.ErrorOccurred());
        EXPECT_FALSE(r.Aborting());
    }
    {
        // Abort on error: the first error is fatal and shown without Ignore; later ones are dropped.
        RecordingPresenter p;
        ErrorReporter r;
        r.presenter = &p;
        r.settings.abortOnError = true;
        r.ShowAndLog("first", false);
        r.ShowAndLog("second", false);
        ASSERT_EQ(p.shown.size(), 1u);
        EXPECT_FALSE(p.shown[0].canIgnore);
        EXPECT_TRUE(r.Aborting());
        // The dropped second error does not end the game again.
        EXPECT_EQ(p.endGameCalls, 1);
        EXPECT_EQ(r.LastError(), "first");
    }
    {
        // Choosing Abort makes a non-fatal error fatal.
        RecordingPresenter p;
        p.answer = ErrorPresenter::Choice::Abort;
        ErrorReporter r;
        r.presenter = &p;
        r.ShowAndLog("x", false);
        // Ignore was offered because the error was not fatal, but the presenter's Abort answer
        // still sets Aborting.
        EXPECT_TRUE(p.shown[0].canIgnore);
        EXPECT_TRUE(r.Aborting());
    }
}

} // namespace
} // namespace velto::test
