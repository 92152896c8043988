#pragma once

namespace velto {

// The builder's entry: velto-pack PROJECT -o GAME [--bundle]. Exit status 0 on success,
// 1 on a project error, 2 on a bad command line.
int PackMain(int argc, char** argv);

} // namespace velto
