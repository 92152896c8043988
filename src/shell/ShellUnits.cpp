#include "shell/ShellUnits.h"

#include "shell/FileFunctions.h"

#include "script/Functions.h"

namespace velto {

void RegisterFileUnit(FunctionRegistry& functions) {
    functions.Register(FileFunctionRows());
    //   export_include_file .. environment_get_variable
    //   registry_write_string .. registry_set_root
    //   ini_open .. ini_section_delete
    functions.Register(DiskFunctionRows());
}

} // namespace velto
