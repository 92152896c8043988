/*
 * Fills each slot of HostUnits with a lambda that registers one group of the runtime's built-in
 * variable rows or function tables with the engine it is given. Nothing is registered until one of
 * these lambdas is called.
 */
#include "runtime/RuntimeUnits.h"

#include "runtime/Function_Collision.h"
#include "runtime/Function_Event.h"
#include "runtime/Function_Input.h"
#include "runtime/Function_Instance.h"
#include "runtime/Function_Motion.h"
#include "runtime/Function_Room.h"
#include "runtime/InputVariables.h"
#include "runtime/RuntimeVariables.h"
#include "script/ScriptEngine.h"

namespace velto {

void AddRuntimeUnits(HostUnits& units) {
    // Each group is a separate lambda, so one group's rows can be registered without the others.
    units.roomVariables = [](ScriptEngine& engine) { engine.RegisterBuiltinVariables(RoomVariableRows()); };
    units.roomStateVariables = [](ScriptEngine& engine) {
        engine.RegisterBuiltinVariables(RoomStateVariableRows());
        // The room state group also carries the input and display variables, so one call registers
        // all three tables.
        engine.RegisterBuiltinVariables(InputVariableRows());
        engine.RegisterBuiltinVariables(DisplayVariableRows());
    };
    units.eventVariables = [](ScriptEngine& engine) { engine.RegisterBuiltinVariables(EventVariableRows()); };
    units.instanceVariables = [](ScriptEngine& engine) {
        engine.RegisterBuiltinVariables(InstanceVariableRows());
    };
    // Motion, collisions, instances, rooms and game control, in that order.
    units.gameFunctions = [](ScriptEngine& engine) {
        engine.functions.Register(MotionFunctionRows());
        //   motion planning
        engine.functions.Register(CollisionFunctionRows());
        engine.functions.Register(InstanceFunctionRows());
        engine.functions.Register(RoomFunctionRows());
    };
    units.inputFunctions = [](ScriptEngine& engine) { engine.functions.Register(InputFunctionRows()); };
    units.eventFunctions = [](ScriptEngine& engine) { engine.functions.Register(EventFunctionRows()); };
}

} // namespace velto
