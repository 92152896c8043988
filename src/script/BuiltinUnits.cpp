#include "script/BuiltinUnits.h"

#include "script/BuiltinVariables.h"
#include "script/Constants.h"
#include "script/Function_Code.h"
#include "script/Function_Data_Structures.h"
#include "script/Function_Date.h"
#include "script/Function_Math.h"
#include "script/ScriptEngine.h"

namespace velto {

// A variable's index and a function's index are its position in registration order, so the
// calls below follow the order of the complete tables; the comments mark where the units
// that are still to come take their places.
void RegisterBuiltinUnits(ScriptEngine& engine, const HostUnits& host) {
    // Built-in variables, after the argument variables the engine registers itself.
    //   room, room_first, room_last, transition_kind, transition_steps
    engine.RegisterBuiltinVariables(GameValueVariableRows());
    //   instance_count, instance_id, room_width .. fps
    engine.RegisterBuiltinVariables(ClockVariableRows());
    //   event_type, event_number, event_object, event_action
    engine.RegisterBuiltinVariables(RunnerStateVariableRows());
    //   x, y .. timeline_loop

    RegisterBuiltinConstants(engine.constants);

    // Function units.
    //   action library
    engine.functions.Register(MathFunctionRows());
    //   display, window, drawing and surfaces; motion, collisions, instances, rooms and game
    //   control
    if (host.registerFiles) host.registerFiles(engine.functions); // files, registry and INI
    //   splash screens, messages and input; multiplayer; events and native calls
    engine.functions.Register(CodeFunctionRows()); // code execution, debug output, variables
    engine.functions.Register(ClipboardAndDateFunctionRows());
    //   resources: sprites, backgrounds, sounds, fonts
    engine.functions.Register(ScriptFunctionRows());
    //   resources: paths, time lines, objects, rooms; particles and effects
    engine.functions.Register(DataStructureFunctionRows());
    if (host.registerSound) host.registerSound(engine.functions); // sound, music and CD
    //   3D
}

} // namespace velto
