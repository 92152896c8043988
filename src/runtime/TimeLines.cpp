/*
 * Drives the timed parts of a step: alarms count down for the instances that listen to them, time
 * lines advance and run the moments they pass, and trigger conditions run as code. AdvanceTimeLine
 * looks up each next moment through NextMoment after the previous one ran, and RunMoment sets the
 * time line's event context around the action list. Each loop checks rt.ChangePending and stops
 * once a room change or game end is pending.
 */
#include "runtime/TimeLines.h"

#include "data/GameData.h"
#include "runtime/GameRuntime.h"
#include "runtime/RuntimeMessages.h"
#include "script/ScriptEngine.h"

#include <memory>
#include <string>

namespace velto {
namespace {

// The next moment to run, found by its step: forwards the first moment with a step in
// [from, to) (from excluded once a moment ran), backwards the last one in (to, from].
const RMoment* NextMoment(const CTimeLine& tl, double from, bool fromIncluded, double to, bool forwards) {
    // The early break expects moments in ascending step order. From old 2 to new 5 with moments at
    // 2, 4 and 5, the first call returns 2, the next (2 now excluded) returns 4, and 5 stops the
    // scan.
    if (forwards) {
        for (const RMoment& m : tl.moments) {
            if (m.step >= to) break;
            if (m.step > from || (fromIncluded && m.step == from)) return &m;
        }
        return nullptr;
    }
    for (auto it = tl.moments.rbegin(); it != tl.moments.rend(); ++it) {
        if (it->step <= to) break;
        if (it->step < from || (fromIncluded && it->step == from)) return &*it;
    }
    return nullptr;
}

void AdvanceTimeLine(GameRuntime& rt, CInstance& inst) {
    const std::int32_t index = inst.timeline_index;
    const CTimeLine* tl = rt.game.timelines.Get(index);
    // A missing time line, one without moments, a stopped one or a zero speed leaves the position
    // untouched.
    if (!tl || tl->moments.empty() || !inst.timeline_running || inst.timeline_speed == 0) return;
    const bool forwards = inst.timeline_speed > 0;
    const double oldPosition = inst.timeline_position;
    const double newPosition = oldPosition + inst.timeline_speed;
    inst.timeline_position = newPosition;

    double from = oldPosition;
    bool fromIncluded = true;
    while (!rt.ChangePending()) {
        tl = rt.game.timelines.Get(index); // a moment may have deleted or changed its time line
        const RMoment* m = tl ? NextMoment(*tl, from, fromIncluded, newPosition, forwards) : nullptr;
        if (!m) break;
        // The moment's actions stay alive while they run, even if the moment is removed.
        const std::shared_ptr<CEvent> actions = m->event;
        // The step is copied before the actions run, as m is not read again once they may have
        // changed the list.
        const std::int32_t step = m->step;
        if (actions) RunMoment(rt, inst, inst, index, step, *actions);
        from = step;
        fromIncluded = false;
    }

    tl = rt.game.timelines.Get(index);
    if (!tl || tl->moments.empty() || !inst.timeline_loop) return;
    const int lastStep = tl->moments.back().step;
    // With a last step of 10, position 9 and speed 2, the moment at 10 runs this step and the
    // position then wraps from 11 to 0; backwards, a position below 0 restarts at the last step.
    if (forwards && newPosition > lastStep) inst.timeline_position = 0;
    if (!forwards && newPosition < 0) inst.timeline_position = lastStep;
}

} // namespace

void RunAlarms(GameRuntime& rt) {
    for (int a = 0; a < kAlarmCount && !rt.ChangePending(); ++a) {
        rt.ForEachListed(ev_alarm, a, [&](CInstance& inst) {
            const auto i = static_cast<std::size_t>(a);
            // An alarm at 1 reaches 0 and fires; one already at 0 drops to -1 and does not fire,
            // and -1 stays as it is.
            if (inst.alarm[i] >= 0) --inst.alarm[i];
            if (inst.alarm[i] == 0) rt.PerformInstanceEvent(&inst, inst, ev_alarm, a);
        });
    }
}

void RunTimeLines(GameRuntime& rt) {
    rt.ForEachInstance([&](CInstance& inst) {
        if (!inst.destroyed && !rt.ChangePending()) AdvanceTimeLine(rt, inst);
    });
}

void RunTriggers(GameRuntime& rt, int moment) {
    ScriptEngine& engine = rt.engine;
    const std::int32_t triggers = rt.game.triggers.Count();
    for (std::int32_t t = 0; t < triggers && !rt.ChangePending(); ++t) {
        if (rt.lists.Objects(ev_trigger, t).empty()) continue;
        const CTrigger* trigger = rt.game.triggers.Get(t);
        const auto slot = static_cast<std::size_t>(t);
        if (!trigger || trigger->moment != moment || slot >= rt.triggerConditions.size()) continue;
        const CCode* condition = rt.triggerConditions[slot].get();
        if (!condition) continue;
        rt.ForEachListed(ev_trigger, t, [&](CInstance& inst) {
            Value result;
            if (!engine.Execute(*condition, &inst, &inst, result)) {
                engine.errors.ReportRuntimeError(std::string(msg::kErrorInTrigger) + trigger->name + "\r\n" +
                                                     engine.errors.RecordedMessage(),
                                                 false);
                engine.errors.ClearRecorded();
                // This return ends only the callback for this instance.
                return;
            }
            // A condition giving 1 fires the event; 0.4 or a non-real value does not.
            if (result.IsReal() && result.RealPart() >= 0.5)
                rt.PerformInstanceEvent(&inst, inst, ev_trigger, t);
        });
    }
}

void RunMoment(GameRuntime& rt, CInstance& self, CInstance& other, std::int32_t timeLine, std::int32_t step,
               const CEvent& actions) {
    if (rt.ChangePending()) return;
    // The previous context is restored afterwards, so code that runs a moment from inside an event
    // sees its own event again.
    const EventContext saved = rt.context;
    rt.context = EventContext{timeLine, kTimeLineEventType, step, 0};
    rt.ExecuteList(self, other, actions);
    rt.context = saved;
}

} // namespace velto
