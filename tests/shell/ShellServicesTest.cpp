// The runner's services perform the no-more-lives and no-more-health events of the running game
// and set the process's priority.

#include "shell/ShellServices.h"

#include "data/GameData.h"
#include "platform/Platform.h"
#include "runtime/GameRuntime.h"
#include "shell/ShellUnits.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sys/resource.h>

namespace velto {
namespace {

// Links the services and the engine both ways and registers the shell's units, so the script's
// lives and health assignments run with ShellServices behind them.
TEST(ShellServicesTest, LivesAndHealthRunningOutPerformTheirEventsForEveryInstance) {
    const std::unique_ptr<Platform> platform = CreateNullPlatform();
    ScriptEngine engine;
    ShellServices services(*platform, 1252);
    services.subsystems = &engine.subsystems;
    engine.services = &services;
    RegisterBuiltinUnits(engine, ShellHostUnits());

    CGameData game = fixture::MinimalGame();
    auto obj = std::make_unique<CObject>();
    obj->GetOrCreateEvent(ev_other, ev_no_more_lives)
        ->actions.push_back(fixture::CodeAction("global.out += 'L'"));
    obj->GetOrCreateEvent(ev_other, ev_no_more_health)
        ->actions.push_back(fixture::CodeAction("global.out += 'H'"));
    game.objects.Append("obj", std::move(obj));
    GameRuntime runtime(game, engine);
    for (auto& byNumber : game.objects.Get(0)->events)
        for (auto& [number, event] : byNumber) ASSERT_TRUE(runtime.Actions().PrepareList(*event));
    runtime.runtimeRooms.push_back(std::make_unique<CRunRoom>(game, *game.rooms.Get(0)));
    runtime.currentRoom = runtime.runtimeRooms.front().get();
    // Two instances of object 0, so each firing adds two letters.
    CInstance& self = *runtime.AddInstance(0, 0, 0);
    runtime.AddInstance(0, 0, 0);

    // Each event once per instance, and only when the value crosses the line.
    CCode code("global.out = ''; lives = 3; lives = 0; lives = -1; lives = 1; lives = 0.4;"
               "health = 0; health = 5; health = -2; health = -3",
               false);
    // Two crossings per variable times two instances give LLLL and HHHH: lives reaches 0 and later
    // drops from 1 to 0.4, health reaches 0 and later drops from 5 to -2, while -1 after 0 and -3
    // after -2 add nothing.
    ASSERT_TRUE(code.Compile(engine));
    Value result;
    ASSERT_TRUE(engine.Execute(code, &self, &self, result));
    Value out;
    ASSERT_TRUE(engine.ReadVariable(self, self, nullptr, kGlobal, engine.variables.Resolve("out"), 0, out));
    EXPECT_EQ(out.StringPart(), "LLLLHHHH");
}

// Lowering the priority cannot be undone without privileges, so each case runs in a child.
TEST(ShellServicesTest, ProgramPriorityBecomesANiceValue) {
    const std::unique_ptr<Platform> platform = CreateNullPlatform();
    ShellServices services(*platform, 1252);
    // The starting nice value is the floor a child can reach, because without privileges the
    // priority can only be lowered. That is why the comparison uses std::max.
    const int start = getpriority(PRIO_PROCESS, 0);
    const struct {
        int priority;
        int nice;
    } cases[] = {{-3, 19}, {-2, 10}, {-1, 5}, {7, start}};
    for (const auto& c : cases) {
        // EXPECT_EXIT runs the block in a child process, so each lowered priority ends with it,
        // and the exit code carries the comparison back.
        EXPECT_EXIT(
            {
                services.SetProgramPriority(c.priority);
                std::exit(getpriority(PRIO_PROCESS, 0) == std::max(c.nice, start) ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << c.priority;
    }
    // No window, no handle.
    EXPECT_EQ(services.WindowHandle(), 0u);
}

} // namespace
} // namespace velto
