#include "shell/ShellUnits.h"

#include "shell/FileFunctions.h"
#include "shell/IniFunctions.h"
#include "shell/RegistryFunctions.h"

#include "script/Functions.h"

namespace velto {

void RegisterFileUnit(FunctionRegistry& functions) {
    functions.Register(FileFunctionRows());
    //   export_include_file .. environment_get_variable
    functions.Register(RegistryFunctionRows());
    functions.Register(IniFunctionRows());
    functions.Register(DiskFunctionRows());
}

} // namespace velto
