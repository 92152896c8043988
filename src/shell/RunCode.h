#pragma once
// velto-run --run-code FILE: the quickest way to try the language. The file is compiled as a
// program and run once for the one instance of an empty game.

#include <optional>
#include <string>

namespace velto {

// Runs the program in the file, in workdir when one is given (the file is read first). Exit
// status: 0 when it ran (errors of the running code are reported and the run goes on), 1 when
// the file cannot be read or the directory entered, 3 when it does not compile or a fatal
// error ended the run.
int RunCodeFile(const std::string& path, const std::optional<std::string>& workdir);

} // namespace velto
