#pragma once

namespace velto {

// The runner's entry: parses the command line and loads, describes or plays the game.
// Exit status: 0 normal end, 1 could not be loaded or started, 2 bad command line,
// 3 ended on a fatal error.
int RunnerMain(int argc, char** argv);

} // namespace velto
