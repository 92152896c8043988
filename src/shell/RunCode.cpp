#include "shell/RunCode.h"

#include "data/Stream.h"
#include "script/Function_Code.h"
#include "script/Function_Data_Structures.h"
#include "script/ScriptEngine.h"
#include "script/ScriptMessages.h"
#include "shell/ErrorOutput.h"
#include "shell/RuntimeError.h"

#include <cstdio>
#include <unistd.h>

namespace velto {
namespace {

// The function units that work without a room, in registration order.
void RegisterFunctions(FunctionRegistry& registry) {
    registry.Register(ScriptFunctionRows());
    registry.Register(CodeFunctionRows());
    registry.Register(DataStructureFunctionRows());
}

} // namespace

int RunCodeFile(const std::string& path, const std::optional<std::string>& workdir) {
    CStream file;
    if (!file.LoadFromFile(path)) {
        std::fprintf(stderr, "velto-run: cannot read %s\n", path.c_str());
        return 1;
    }
    // Read like execute_file reads: lines end in carriage returns, whatever the file used, so
    // error messages show single lines.
    const std::string text = LinesWithCarriageReturns(
        std::string_view(reinterpret_cast<const char*>(file.Bytes().data()), file.Bytes().size()));
    if (workdir && chdir(workdir->c_str()) != 0) {
        std::fprintf(stderr, "velto-run: cannot enter the working directory %s\n", workdir->c_str());
        return 1;
    }

    ScriptEngine engine;
    RegisterFunctions(engine.functions);
    ListWorld world;
    engine.world = &world;
    ScriptInstance& instance = world.Add(0);
    ErrorOutput output;
    engine.errors.presenter = &output;
    SetRuntimeErrorHandler([&engine](std::string_view message, bool fatal) {
        engine.errors.ReportRuntimeError(message, fatal);
    });

    // The program stands in for a code action: failing to compile it is fatal.
    CCode code(text, false);
    if (code.Compile(engine)) {
        Value result;
        engine.ExecuteAndReport(code, &instance, &instance, result);
    } else {
        engine.errors.ReportRuntimeError(std::string(msg::kCompilationErrorAction) + "\r" +
                                             engine.errors.RecordedMessage(),
                                         true);
    }
    SetRuntimeErrorHandler({});
    return output.FatalErrorHappened() ? 3 : 0;
}

} // namespace velto
