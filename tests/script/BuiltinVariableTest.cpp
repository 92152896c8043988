#include "BuiltinFixture.h"

#include "script/Function_Date.h"

#include <unistd.h>

namespace velto::test {
namespace {

std::string TraceOf(BuiltinFixture& f, const char* code) {
    return TraceOrMessage(f.Run(code));
}

TEST(BuiltinVariables, ScoreLivesAndHealth) {
    BuiltinFixture f;
    EXPECT_EQ(TraceOf(f, "trace(score, lives, health)"), "0,-1,100");
    // Integer state rounds to nearest, ties to even; the index of a variable that is no array
    // is ignored.
    EXPECT_EQ(
        TraceOf(f,
                "score = 10.5; trace(score); score = 11.5; trace(score[3]); score[2] = \"x\"; trace(score)"),
        "10 12 0");
    EXPECT_EQ(f.engine.game.score, 0);

    // The no-more-lives event comes once, when lives drop from 1 or more to below 1.
    EXPECT_EQ(TraceOf(f, "lives = 3; lives = 0; trace(lives); lives = -1"), "0");
    EXPECT_EQ(f.services.noMoreLives, 1);
    f.Run("lives = 1; lives = 0.5"); // 0.5 rounds to 0
    EXPECT_EQ(f.services.noMoreLives, 2);

    // Health is a real; its event comes when it drops from above 0 to 0 or below.
    EXPECT_EQ(TraceOf(f, "health = 0.25; trace(health); health = 0; health = -5"), "0.25");
    EXPECT_EQ(f.services.noMoreHealth, 1);
    f.Run("health = 0.001; health = -0.001");
    EXPECT_EQ(f.services.noMoreHealth, 2);
}

TEST(BuiltinVariables, GameFactsClockAndModes) {
    BuiltinFixture f;
    f.services.now = MakeDate(DayNumberOf(2024, 5, 17), ((8 * 60 + 9) * 60 + 10) * 1000 + 900);
    EXPECT_EQ(TraceOf(f, "trace(game_id, working_directory, temp_directory, program_directory)"),
              "4711,\"/games/work\",\"/tmp/vl_ttt_42\",\"/games\"");
    EXPECT_EQ(TraceOf(f, "trace(secure_mode, debug_mode, velto_version, current_time)"), "1,0,800,123456");
    // 17 May 2024 was a Friday (1 is Sunday).
    EXPECT_EQ(TraceOf(f, "trace(current_year, current_month, current_day, current_weekday, current_hour, "
                         "current_minute, current_second)"),
              "2024,5,17,6,8,9,10");
    for (const char* code : {"game_id = 1", "working_directory = \"/\"", "current_time = 0",
                             "velto_version = 1", "secure_mode = 0", "current_year = 2000"}) {
        const Outcome o = f.Run(code);
        EXPECT_EQ(MessageOf(o.error), "Cannot assign to the variable") << code;
    }
}

TEST(BuiltinVariables, ErrorState) {
    BuiltinFixture f;
    EXPECT_EQ(TraceOf(f, "trace(error_occurred, error_last)"), "0,\"\"");
    EXPECT_EQ(TraceOf(f, "sqrt(-1); trace(error_occurred, error_last)"),
              "1,\"Cannot apply sqrt to negative number.\"");
    // error_occurred is true from 0.5 on, like every truth value.
    EXPECT_EQ(
        TraceOf(f,
                "error_occurred = 0.49; trace(error_occurred); error_occurred = 0.5; trace(error_occurred)"),
        "0 1");
    EXPECT_EQ(TraceOf(f, "error_last = \"mine\"; trace(error_last); error_last = 5; trace(error_last)"),
              "\"mine\" \"\"");
}

TEST(BuiltinVariables, DefaultServicesDescribeAGameThatRunsNowhere) {
    Fixture f;
    RegisterBuiltinUnits(f.engine);
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_EQ(
        TraceOrMessage(f.Run("trace(game_id, temp_directory, program_directory, secure_mode, debug_mode)")),
        "0,\"\",\"\",0,0");
    EXPECT_EQ(TraceOrMessage(f.Run("trace(working_directory)")), "\"" + std::string(cwd) + "\"");
    EXPECT_EQ(TraceOrMessage(f.Run("trace(current_year > 2000, clipboard_has_text())")), "1,0");
}

} // namespace
} // namespace velto::test
