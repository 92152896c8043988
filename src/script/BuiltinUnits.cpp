#include "script/BuiltinUnits.h"

#include "script/BuiltinVariables.h"
#include "script/Constants.h"
#include "script/Function_Code.h"
#include "script/Function_Data_Structures.h"
#include "script/Function_Date.h"
#include "script/Function_Math.h"
#include "script/ScriptEngine.h"

namespace velto {
namespace {

void Run(HostUnits::Unit unit, ScriptEngine& engine) {
    if (unit) unit(engine);
}

} // namespace

// A variable's index and a function's index are its position in registration order, so the
// calls below follow the order of the complete tables; the comments mark where the units
// that are still to come take their places.
void RegisterBuiltinUnits(ScriptEngine& engine, const HostUnits& host) {
    // Built-in variables, after the argument variables the engine registers itself.
    Run(host.roomVariables, engine);
    engine.RegisterBuiltinVariables(GameValueVariableRows());
    Run(host.roomStateVariables, engine);
    engine.RegisterBuiltinVariables(ClockVariableRows());
    Run(host.eventVariables, engine);
    engine.RegisterBuiltinVariables(RunnerStateVariableRows());
    Run(host.instanceVariables, engine);

    RegisterBuiltinConstants(engine.constants);

    // Function units.
    Run(host.actionFunctions, engine);
    engine.functions.Register(MathFunctionRows());
    Run(host.displayFunctions, engine); // display, window, drawing, text, surfaces
    Run(host.gameFunctions, engine);
    Run(host.fileFunctions, engine);
    Run(host.windowFunctions, engine); // splash screens, messages, highscores
    Run(host.inputFunctions, engine);
    //   multiplayer
    Run(host.eventFunctions, engine);
    //   native calls
    engine.functions.Register(CodeFunctionRows()); // code execution, debug output, variables
    engine.functions.Register(ClipboardAndDateFunctionRows());
    Run(host.resourceFunctions, engine); // resources: sprites, backgrounds, sounds, fonts
    Run(host.soundResourceFunctions, engine);
    Run(host.fontFunctions, engine);
    engine.functions.Register(ScriptFunctionRows());
    //   resources: paths, time lines, objects, rooms; particles and effects
    engine.functions.Register(DataStructureFunctionRows());
    Run(host.soundFunctions, engine);
    //   3D
}

} // namespace velto
