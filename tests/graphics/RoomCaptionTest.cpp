// The window caption a frame gets: the room caption, then the score, lives and health the game
// asks to show.

#include "graphics/RoomDrawing.h"

#include "data/GameData.h"
#include "runtime/GameRuntime.h"
#include "script/ScriptEngine.h"

#include <gtest/gtest.h>

namespace velto {
namespace {

TEST(RoomCaption, ShowsScoreLivesAndHealthAsAsked) {
    struct Case {
        std::int32_t score;
        bool showScore, assigned, showLives, showHealth;
        double health;
        const char* expected;
    };
    const Case cases[] = {
        {0, true, false, false, false, 100, "Room"},
        {5, true, false, false, false, 100, "Room Score: 5"},
        // Once the game has set show_score the score shows even at 0.
        {0, true, true, false, false, 100, "Room Score: 0"},
        {5, false, true, false, false, 100, "Room"},
        {-2, true, false, true, true, 50.5, "Room Lives: 3 Health: 50"},
        {7, true, false, true, true, 51.5, "Room Score: 7 Lives: 3 Health: 52"},
    };
    CGameData game;
    auto templ = std::make_unique<CRoom>();
    templ->caption = "Room";
    game.rooms.Append("rm", std::move(templ));
    ScriptEngine engine;
    GameRuntime rt(game, engine);
    CRunRoom room(game, *game.rooms.Get(0));
    rt.SetCurrentRoom(0, &room);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        engine.game.score = c.score;
        engine.game.lives = 3;
        engine.game.health = c.health;
        rt.showScore = c.showScore;
        rt.scoreDisplayAssigned = c.assigned;
        rt.showLives = c.showLives;
        rt.showHealth = c.showHealth;
        EXPECT_EQ(RoomCaption(rt), c.expected);
    }
    rt.SetCurrentRoom(-1, nullptr);
}

} // namespace
} // namespace velto
