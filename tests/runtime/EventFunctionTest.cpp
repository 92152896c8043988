// Performing events from code: event_perform, event_user, event_perform_object and
// event_inherited through parent chains, with self, other and the event context.

#include "RuntimeFixture.h"

#include "script/ScriptMessages.h"

namespace velto::test {
namespace {

TEST(EventFunctions, EventsRunOnSelfThroughTheParentChain) {
    RuntimeGame g;
    const std::int32_t grand = g.Object();
    const std::int32_t parent = g.Object(grand);
    const std::int32_t child = g.Object(parent);
    const std::int32_t loner = g.Object();
    g.Event(grand, ev_step, ev_step_normal, "trace('grand', id, other.id, event_object)");
    g.Event(grand, ev_other, ev_user0, "trace('grand user0')");
    g.Event(parent, ev_step, ev_step_normal, "trace('parent'); event_inherited(); trace(event_object)");
    g.Event(child, ev_step, ev_step_normal, "trace('child'); event_inherited()");
    g.Event(child, ev_other, ev_user0 + 1, "trace(event_type, event_number, event_object, other.id)");
    g.Event(loner, ev_step, ev_step_normal, "trace('loner'); event_inherited()");
    g.Start();
    CInstance& c = g.Add(child); // 100001
    CInstance& o = g.Add(loner); // 100002

    EXPECT_EQ(g.Run("event_perform(ev_step, ev_step_normal)", c, o), "child parent grand,100001,100002,0 1");
    EXPECT_EQ(g.Run("event_perform_object(1, ev_step, 0)", c, o), "parent grand,100001,100002,0 1");
    EXPECT_EQ(g.Run("event_user(0)", c), "grand user0");
    EXPECT_EQ(g.Run("event_user(1); trace(event_type)", c, o), "7,11,2,100002 -1");
    // No parent: event_inherited does nothing.
    EXPECT_EQ(g.Run("event_perform(ev_step, 0)", o), "loner");
    // Unknown events and objects perform nothing.
    EXPECT_EQ(g.Run("event_perform(12, 0); event_perform(ev_step, -1); event_perform_object(9, ev_step, 0);"
                    "event_user(-11); trace('done')",
                    c),
              "done");
}

// An event that performs itself through an action that calls a function (no code runs, so
// the interpreter's own limit never applies) ends the game instead of overflowing the stack.
TEST(EventFunctions, EndlessEventNestingEndsTheGame) {
    RuntimeGame g;
    const std::int32_t obj = g.Object();
    auto action = fixture::CallAction("event_perform", "ev_step");
    action->argumentCount = 2;
    action->argumentKind[1] = 0;
    action->argumentText[1] = "ev_step_normal";
    action->functionIndex = *g.engine.functions.Find("event_perform");
    g.game.objects.Get(obj)->GetOrCreateEvent(ev_step, ev_step_normal)->actions.push_back(std::move(action));
    g.Start();
    CInstance& s = g.Add(obj);
    g.Run("event_perform(ev_step, ev_step_normal)", s);
    EXPECT_EQ(g.presenter.fatalErrors, 1);
    ASSERT_FALSE(g.presenter.messages.empty());
    EXPECT_NE(g.presenter.messages.back().find(msg::kTooManyNestedCalls), std::string::npos);
}

} // namespace
} // namespace velto::test
