#pragma once
// The runner's command line: velto-run [options] [GAME] [ARGS...]

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velto {

struct RScreenshotRequest {
    long step = 0;
    std::string file;
};

struct CommandLine {
    bool info = false;
    bool headless = false;
    bool fast = false;
    std::optional<long> steps;
    std::optional<std::uint32_t> seed;
    std::vector<RScreenshotRequest> screenshots;
    // After this step the graphics device acts as lost (tests of the recovery).
    std::optional<long> loseDevice;
    std::optional<std::string> runCode;
    std::optional<std::string> workdir;
    int codepage = 1252;
    bool help = false;
    bool version = false;
    std::string game;              // empty: the runner's own executable
    std::vector<std::string> args; // the game's parameters
};

// Parses argv; on a bad command line returns none and sets error to the reason.
std::optional<CommandLine> ParseCommandLine(int argc, char** argv, std::string& error);
// The usage text of --help.
std::string UsageText();

} // namespace velto
