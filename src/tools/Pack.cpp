/*
 * Implements the velto-pack command. PackMain reads the command line into RPackOptions and loads
 * the project folder into game data. It then serialises that data and writes either a plain game
 * file or a bundle built from a runner program. Command-line mistakes return 2 through
 * BadCommandLine, which also prints the usage. Failures to load, read or write return 1 through
 * Failure. Options may appear in any order around the single project path.
 */
#include "tools/Pack.h"

#include "data/GameData.h"
#include "tools/GameFile.h"
#include "tools/Project.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace velto {
namespace {

constexpr std::string_view kUsage = "usage: velto-pack PROJECT -o GAME [--bundle [--runner PATH]]";

struct RPackOptions {
    std::string project;
    std::string output;
    bool bundle = false;
    std::string runner;
};

int BadCommandLine(std::string_view message) {
    std::cerr << "velto-pack: " << message << "\n" << kUsage << "\n";
    return 2;
}

int Failure(std::string_view message) {
    std::cerr << "velto-pack: " << message << "\n";
    return 1;
}

// The runner beside this program (both live in the same bin/ folder).
std::string DefaultRunner() {
    // Finds this program through the /proc/self/exe link. When that fails, the bare name
    // "velto-run" is returned, which ReadWholeFile then resolves against the current folder.
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "velto-run";
    return (self.parent_path() / "velto-run").string();
}

bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    std::error_code ec;
    CStream stream;
    // A folder or any other non-regular path is refused before the stream tries to load it.
    if (!std::filesystem::is_regular_file(path, ec) || !stream.LoadFromFile(path)) return false;
    bytes = stream.TakeBytes();
    return true;
}

bool WriteWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered bytes, so testing fail after close also catches a failed final
    // write.
    out.close();
    return !out.fail();
}

} // namespace

int PackMain(int argc, char** argv) {
    RPackOptions options;
    bool runnerGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage << "\n"
                      << "Builds the game in folder PROJECT (see docs/project-format.md) into GAME.\n"
                      << "  --bundle       make GAME a standalone program: velto-run with the game appended\n"
                      << "  --runner PATH  the velto-run to bundle (default: the one beside velto-pack)\n";
            return 0;
        }
        // -o and --runner share one path: each takes the next argument and may be given once.
        if (arg == "-o" || arg == "--runner") {
            if (i + 1 >= argc) return BadCommandLine(std::string(arg) + " needs a value");
            std::string& target = arg == "-o" ? options.output : options.runner;
            if (!target.empty()) return BadCommandLine(std::string(arg) + " given twice");
            target = argv[++i];
            // An empty value is refused after it is stored; the command ends there, so the stored
            // value is never used.
            if (target.empty()) return BadCommandLine(std::string(arg) + " needs a value");
            if (arg == "--runner") runnerGiven = true;
        } else if (arg == "--bundle") {
            options.bundle = true;
        } else if (arg.starts_with("-") && arg.size() > 1) {
            return BadCommandLine("unknown option " + std::string(arg));
        } else {
            if (!options.project.empty()) return BadCommandLine("more than one project given");
            options.project = arg;
        }
    }
    if (options.project.empty()) return BadCommandLine("no project given");
    if (options.output.empty()) return BadCommandLine("no output given (-o GAME)");
    // Checked after the loop, so --runner may come before --bundle on the command line.
    if (runnerGiven && !options.bundle) return BadCommandLine("--runner needs --bundle");

    CGameData game;
    std::string error;
    if (!LoadProject(options.project, game, error)) return Failure(error);
    CStream data;
    WriteGameData(data, game);

    std::vector<std::uint8_t> file;
    if (options.bundle) {
        const std::string runnerPath = runnerGiven ? options.runner : DefaultRunner();
        std::vector<std::uint8_t> runner;
        if (!ReadWholeFile(runnerPath, runner)) return Failure("cannot read the runner " + runnerPath);
        if (!MakeBundle(runner, data.View(), file, error)) return Failure(error);
    } else {
        file = MakeGameFile(data.View());
    }
    if (!WriteWholeFile(options.output, file)) return Failure("cannot write " + options.output);
    if (options.bundle) {
        std::error_code ec;
        // Adds execute permission for owner, group and others to the file's existing permissions,
        // so the bundle can be run directly.
        std::filesystem::permissions(options.output,
                                     std::filesystem::perms::owner_exec | std::filesystem::perms::group_exec |
                                         std::filesystem::perms::others_exec,
                                     std::filesystem::perm_options::add, ec);
        if (ec) return Failure("cannot make " + options.output + " executable");
    }
    return 0;
}

} // namespace velto
