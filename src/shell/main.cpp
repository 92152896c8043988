/*
 * Passes the command line to the runner and returns its result.
 */
#include "shell/CommandLine.h"
#include "shell/Runner.h"

int main(int argc, char** argv) { return velto::RunnerMain(argc, argv); }
