// The runner's error output: window text on standard error, the error log and its safe
// opening, and the fatal-error note behind exit status 3.

#include "shell/ErrorOutput.h"
#include "script/ErrorReporter.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace velto {
namespace {

namespace fs = std::filesystem;

TEST(ErrorOutput, WindowLinesSplitAtCarriageReturns) {
    EXPECT_EQ(ErrorOutput::WindowLines("ERROR in\r\naction number 1\r\rmessage"),
              "ERROR in\naction number 1\n\nmessage\n");
    EXPECT_EQ(ErrorOutput::WindowLines(""), "\n");
}

TEST(ErrorOutput, WithoutAWindowNonFatalErrorsAreIgnored) {
    ErrorOutput out("/nonexistent/log");
    EXPECT_EQ(out.ShowErrorWindow("x", true), ErrorPresenter::Choice::Ignore);
    EXPECT_EQ(out.ShowErrorWindow("x", false), ErrorPresenter::Choice::Abort);
    EXPECT_FALSE(out.FatalErrorHappened());
    out.EndGame();
    EXPECT_TRUE(out.FatalErrorHappened());
}

// Through the reporter: the first write of a run replaces the old log, later ones append.
TEST(ErrorOutput, LogIsReplacedOnceThenAppended) {
    testing::TempFolder folder;
    const std::string log = folder / "game_errors.log";
    testing::WriteFile(log, std::string("old content of an earlier run"));
    ErrorOutput out(log);
    ErrorReporter reporter;
    reporter.presenter = &out;
    reporter.settings.displayErrors = false;
    reporter.settings.writeErrorLog = true;
    reporter.ShowAndLog("first\r\nerror", false);
    reporter.ShowAndLog("second", false);
    EXPECT_EQ(testing::ReadFile(log), "first\r\nerror\r\n\r\n\r\nsecond\r\n\r\n\r\n");
    EXPECT_FALSE(out.FatalErrorHappened());
    reporter.ShowAndLog("last", true);
    EXPECT_TRUE(out.FatalErrorHappened());
    reporter.ShowAndLog("dropped after the end", false);
    EXPECT_EQ(testing::ReadFile(log), "first\r\nerror\r\n\r\n\r\nsecond\r\n\r\n\r\nlast\r\n\r\n\r\n");
}

// A link or something else planted under the log's name is never written through.
TEST(ErrorOutput, LogIsNeverWrittenThroughALink) {
    testing::TempFolder folder;
    const std::string victim = folder / "victim.txt";
    testing::WriteFile(victim, std::string("precious"));
    const std::string link = folder / "game_errors.log";
    ASSERT_EQ(symlink(victim.c_str(), link.c_str()), 0);
    ErrorOutput out(link);
    out.AppendToLog("message", true);
    out.AppendToLog("message", false);
    EXPECT_EQ(testing::ReadFile(victim), "precious");

    // A dangling link would otherwise create its target.
    const std::string dangling = folder / "dangling.log";
    ASSERT_EQ(symlink((folder / "created.txt").c_str(), dangling.c_str()), 0);
    ErrorOutput(dangling).AppendToLog("message", true);
    EXPECT_FALSE(fs::exists(folder / "created.txt"));

    const std::string fifo = folder / "fifo.log";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ErrorOutput(fifo).AppendToLog("message", false); // must not block
    fs::create_directory(folder / "dir.log");
    ErrorOutput(folder / "dir.log").AppendToLog("message", false);

    // A missing log is created.
    ErrorOutput(folder / "new.log").AppendToLog("new", false);
    EXPECT_EQ(testing::ReadFile(folder / "new.log"), "new\r\n\r\n\r\n");
}

} // namespace
} // namespace velto
