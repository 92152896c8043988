#pragma once
// Time lines, alarms and triggers at run time: what makes instances act at chosen moments.

#include <cstdint>

namespace velto {

class CEvent;
class CInstance;
class GameRuntime;

// Counts the alarms down (only for instances whose object, or an ancestor, has that alarm
// event) and performs the alarm events of the alarms that reach 0.
void RunAlarms(GameRuntime& rt);

// Moves every running time line by its speed and runs the moments passed: forwards those
// with old position <= step < new position in ascending order, backwards those with
// new position < step <= old position in descending order. Each next moment is looked up by
// its step after the previous one ran, so moments added or removed meanwhile are seen.
void RunTimeLines(GameRuntime& rt);

// Evaluates the conditions of the triggers checked at this moment (kTriggerNormalStep,
// kTriggerBeginStep, kTriggerEndStep) for the instances that listen to them and performs the
// trigger event where the condition gives a real of 0.5 or more.
void RunTriggers(GameRuntime& rt, int moment);

// Runs one moment's action list for self and other with the time line's event context.
void RunMoment(GameRuntime& rt, CInstance& self, CInstance& other, std::int32_t timeLine, std::int32_t step,
               const CEvent& actions);

} // namespace velto
