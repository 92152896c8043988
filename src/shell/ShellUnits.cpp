/*
 * Gathers the built-in function units that depend on the host. The runtime and graphics units are
 * added by their own helpers. The file, window and sound units are stored as functions that take
 * the engine, so they register only when called.
 */
#include "shell/ShellUnits.h"

#include "shell/FileFunctions.h"
#include "shell/IniFunctions.h"
#include "shell/ProgramFunctions.h"
#include "shell/RegistryFunctions.h"
#include "shell/windows/WindowFunctions.h"

#include "graphics/GraphicsUnits.h"
#include "runtime/RuntimeUnits.h"
#include "script/Functions.h"
#include "sound/Function_Sound.h"
#include "sound/Function_SoundResource.h"
#include "script/ScriptEngine.h"

namespace velto {

// The tables go into the one function registry in this order: file, program, registry, INI, then
// disk functions.
void RegisterFileUnit(ScriptEngine& engine) {
    FunctionRegistry& functions = engine.functions;
    functions.Register(FileFunctionRows());
    functions.Register(ProgramFunctionRows());
    functions.Register(RegistryFunctionRows());
    functions.Register(IniFunctionRows());
    functions.Register(DiskFunctionRows());
}

HostUnits ShellHostUnits() {
    HostUnits units;
    AddRuntimeUnits(units);
    AddGraphicsUnits(units);
    units.fileFunctions = RegisterFileUnit;
    units.windowFunctions = RegisterWindowFunctions;
    units.soundResourceFunctions = RegisterSoundResourceUnit;
    units.soundFunctions = RegisterSoundUnit;
    return units;
}

} // namespace velto
