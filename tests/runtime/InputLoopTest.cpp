// Input in the main loop: what the platform hands on between steps reaches the next step's
// events, and input is dropped while the window lacks the focus.

#include "GameLoopFixture.h"
#include "runtime/InputEvents.h"

#include <gtest/gtest.h>

namespace velto {
namespace {

using test::GameLoop;
using test::Log;

// tfocus(on): the window gains or loses the focus (arriving with the next messages).
void tfocus(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value&) {
    InputEvent e;
    e.kind = args.argBool(0) ? InputKind::FocusGained : InputKind::FocusLost;
    Runtime(engine).platform->PostInput(e);
}

TEST(InputLoop, SynthesisedKeysArriveInTheNextStepAndFocusLossClearsInput) {
    struct Case {
        bool loseFocus, freeze;
        const char* expected;
    };
    const Case cases[] = {
        {false, false, "s right press s right s right s"},
        // The focus goes in step 2: from step 3 on the held key is forgotten ...
        {true, false, "s right press s s s"},
        // ... or, when the game freezes, nothing happens at all.
        {true, true, "s right press s"},
    };
    for (const Case& c : cases) {
        const auto platform = CreateNullPlatform(NullClock::Manual);
        GameLoop g;
        g.engine.functions.Register(FunctionRow{"tfocus", tfocus, 1});
        g.game.settings.freezeOnLoseFocus = c.freeze;
        const int a = g.Object("obj_a");
        std::string begin =
            "if (tclock() == 0) { keyboard_set_map(vk_left, vk_right); keyboard_key_press(vk_left); }";
        if (c.loseFocus) begin += "if (keyboard_check_pressed(vk_right)) tfocus(0);";
        g.Event(a, ev_step, ev_step_begin, begin);
        g.Event(a, ev_step, ev_step_normal, Log("s"));
        g.Event(a, ev_keyboard, 39, Log("right"));
        g.Event(a, ev_keypress, 39, Log("press"));
        g.Room("rm", {a});
        ASSERT_TRUE(g.Prepare());
        g.rt->platform = platform.get();
        g.rt->options.fast = true;
        InstallInput(*g.rt);
        EXPECT_EQ(g.Play(4), c.expected) << c.loseFocus << c.freeze;
    }
}

} // namespace
} // namespace velto
