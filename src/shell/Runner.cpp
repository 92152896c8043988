#include "shell/Runner.h"

#include "shell/CommandLine.h"

#include <cstdio>
#include <string>

namespace velto {

int RunnerMain(int argc, char** argv) {
    std::string error;
    const auto cl = ParseCommandLine(argc, argv, error);
    if (!cl) {
        std::fprintf(stderr, "velto-run: %s\n%s", error.c_str(), UsageText().c_str());
        return 2;
    }
    if (cl->help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    if (cl->version) {
        std::puts("velto-run " VELTO_VERSION);
        return 0;
    }
    return 1;
}

} // namespace velto
