#include "shell/ShellUnits.h"

#include "shell/FileFunctions.h"
#include "shell/IniFunctions.h"

#include "script/Functions.h"

namespace velto {

void RegisterFileUnit(FunctionRegistry& functions) {
    functions.Register(FileFunctionRows());
    //   export_include_file .. environment_get_variable
    //   registry_write_string .. registry_set_root
    functions.Register(IniFunctionRows());
    functions.Register(DiskFunctionRows());
}

} // namespace velto
