#include "runtime/Function_Event.h"

#include "data/GameData.h"
#include "runtime/RuntimeAccess.h"
#include "script/ScriptEngine.h"

#include <limits>

namespace velto {
namespace {

// The events run on self with self and other unchanged.

void event_inherited(ScriptEngine& engine, ScriptInstance& self, ScriptInstance& other, const FunctionArgs&,
                     Value&) {
    GameRuntime* rt = RuntimeOf(engine);
    if (!rt) return;
    // A time line moment has no parent event (its event object is a time line index).
    const EventContext& context = rt->context;
    if (context.eventType == kTimeLineEventType) return;
    const CObject* owner = rt->game.objects.Get(context.eventObject);
    if (!owner || !rt->game.objects.Exists(owner->parentIndex)) return;
    rt->PerformEvent(AsInstance(self), AsInstance(other), owner->parentIndex, context.eventType,
                     context.eventNumber);
}

void event_perform(ScriptEngine& engine, ScriptInstance& self, ScriptInstance& other,
                   const FunctionArgs& args, Value&) {
    if (GameRuntime* rt = RuntimeOf(engine))
        rt->PerformInstanceEvent(&AsInstance(self), AsInstance(other), args.argInt(0), args.argInt(1));
}

// User event n is the other event ev_user0 + n.
void event_user(ScriptEngine& engine, ScriptInstance& self, ScriptInstance& other, const FunctionArgs& args,
                Value&) {
    const std::int64_t number = std::int64_t{args.argInt(0)} + ev_user0;
    if (number > std::numeric_limits<std::int32_t>::max()) return;
    if (GameRuntime* rt = RuntimeOf(engine))
        rt->PerformInstanceEvent(&AsInstance(self), AsInstance(other), ev_other,
                                 static_cast<std::int32_t>(number));
}

// The event of another object, run on self.
void event_perform_object(ScriptEngine& engine, ScriptInstance& self, ScriptInstance& other,
                          const FunctionArgs& args, Value&) {
    if (GameRuntime* rt = RuntimeOf(engine))
        rt->PerformEvent(AsInstance(self), AsInstance(other), args.argInt(0), args.argInt(1), args.argInt(2));
}

constexpr FunctionRow kEventFunctions[] = {
    {"event_inherited", event_inherited, 0},
    {"event_perform", event_perform, 2},
    {"event_user", event_user, 1},
    {"event_perform_object", event_perform_object, 3},
};

} // namespace

std::span<const FunctionRow> EventFunctionRows() {
    return kEventFunctions;
}

} // namespace velto
