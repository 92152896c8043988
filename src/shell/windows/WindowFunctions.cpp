/*
 * Adds the window unit's four groups of script functions to the engine's registry in a fixed
 * order: splash, message, highscore, then dialog.
 */
#include "shell/windows/WindowFunctions.h"

#include "shell/windows/Function_Dialog.h"
#include "shell/windows/Function_Highscore.h"
#include "shell/windows/Function_Message.h"
#include "shell/windows/Function_Splash.h"

#include "script/ScriptEngine.h"

namespace velto {

void RegisterWindowFunctions(ScriptEngine& engine) {
    FunctionRegistry& functions = engine.functions;
    functions.Register(SplashFunctionRows());
    functions.Register(MessageFunctionRows());
    functions.Register(HighscoreFunctionRows());
    functions.Register(DialogFunctionRows());
}

} // namespace velto
