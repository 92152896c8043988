#pragma once
// velto-run --run-code FILE [SCRIPT...]: the quickest way to try the language. The file is
// compiled as a program and run once for the one instance in the one room of a game that has
// nothing but the given scripts; the runtime's variables and functions work on that room.

#include <optional>
#include <string>
#include <vector>

namespace velto {

class Platform;

// Runs the program in the file, in workdir when one is given (the files are read first). Each
// of the script files becomes a script of the game, named after the file without folder and
// extension and numbered in the order given, so the program can call it. Exit status: 0 when
// it ran (errors of the running code are reported and the run goes on), 1 when a file cannot
// be read or the directory entered, 3 when something does not compile or a fatal error ended
// the run.
int RunCodeFile(Platform& platform, int codepage, const std::string& path,
                const std::vector<std::string>& scriptFiles,
                const std::optional<std::string>& workdir);

} // namespace velto
