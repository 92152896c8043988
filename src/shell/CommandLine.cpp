/*
 * Turns the runner's argv into a CommandLine. Options come first and each starts with "--". The
 * first argument that does not start with "--", or the one after a bare "--", is the game file,
 * and everything after it goes to the game untouched. An option that takes a value reads it from
 * the next argv entry. Parsing stops at the first bad option and puts the reason in error.
 */
#include "shell/CommandLine.h"

#include <charconv>
#include <cstdint>
#include <string_view>

namespace velto {
namespace {

template <class T>
bool ParseNumber(std::string_view s, T& out) {
    // Rejects empty text, text from_chars cannot read (such as "+5", or "-1" for an unsigned
    // type), values outside the type's range, and trailing characters: "12x" reads 12, but end
    // stops before "x", so the result is false.
    if (s.empty()) return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc{} && end == s.data() + s.size();
}

} // namespace

std::string UsageText() {
    return "usage: velto-run [options] [GAME] [ARGS...]\n"
           "Plays a game file. Without GAME it plays the game appended to this executable.\n"
           "\n"
           "  --info               print a JSON description of the game and exit\n"
           "  --headless           no visible window and no sound device\n"
           "  --steps N            end the game after step N\n"
           "  --fast               do not wait between steps\n"
           "  --seed N             fixed random seed\n"
           "  --screenshot STEP:FILE  save the frame of step STEP as PNG (may repeat)\n"
           "  --lose-device STEP   after step STEP, act as if the graphics driver was reset\n"
           "  --run-code FILE      run FILE as a program once and exit; the files\n"
           "                       given instead of GAME are its scripts\n"
           "  --workdir DIR        the game's working directory\n"
           "  --codepage N         code page of the game's 8-bit text (default 1252)\n"
           "  --help               show this text\n"
           "  --version            show the version\n";
}

std::optional<CommandLine> ParseCommandLine(int argc, char** argv, std::string& error) {
    CommandLine cl;
    int i = 1;
    // Advances the loop index past the value it returns, so the loop's own ++i moves on to the
    // next option. An option in the last place has no value and fails.
    auto value = [&](std::string_view option) -> std::optional<std::string_view> {
        if (i + 1 >= argc) {
            error = std::string(option) + " needs a value";
            return std::nullopt;
        }
        return std::string_view(argv[++i]);
    };
    for (; i < argc; ++i) {
        const std::string_view a = argv[i];
        // A single "-", or any argument not starting with "--", ends the options and becomes the
        // game file.
        if (a.size() < 2 || a.substr(0, 2) != "--") break; // the game file
        // A bare "--" is skipped, so the next argument is the game even when it starts with "--".
        if (a == "--") {
            ++i;
            break;
        }
        if (a == "--info") cl.info = true;
        else if (a == "--headless") cl.headless = true;
        else if (a == "--fast") cl.fast = true;
        else if (a == "--help") cl.help = true;
        else if (a == "--version") cl.version = true;
        else if (a == "--steps" || a == "--seed" || a == "--codepage" || a == "--lose-device") {
            const auto v = value(a);
            if (!v) return std::nullopt;
            if (a == "--steps" || a == "--lose-device") {
                long n = 0;
                // Zero is accepted and negatives are not. On failure the comma expression sets
                // error and returns none.
                if (!ParseNumber(*v, n) || n < 0)
                    return error = std::string(a) + " needs a whole number", std::nullopt;
                (a == "--steps" ? cl.steps : cl.loseDevice) = n;
            } else if (a == "--seed") {
                std::uint32_t n = 0;
                if (!ParseNumber(*v, n)) return error = "--seed needs a whole number", std::nullopt;
                cl.seed = n;
            } else {
                int n = 0;
                if (!ParseNumber(*v, n) || n <= 0) return error = "--codepage needs a code page number", std::nullopt;
                cl.codepage = n;
            }
        } else if (a == "--screenshot") {
            const auto v = value(a);
            if (!v) return std::nullopt;
            // The first colon splits, so "10:C:/shots/a.png" is step 10 with file
            // "C:/shots/a.png". A missing colon, an empty file or a step that is not a number
            // fails.
            const auto colon = v->find(':');
            RScreenshotRequest r;
            if (colon == std::string_view::npos || colon + 1 >= v->size() || !ParseNumber(v->substr(0, colon), r.step))
                return error = "--screenshot needs STEP:FILE", std::nullopt;
            r.file = std::string(v->substr(colon + 1));
            cl.screenshots.push_back(std::move(r));
        } else if (a == "--run-code" || a == "--workdir") {
            const auto v = value(a);
            if (!v) return std::nullopt;
            (a == "--run-code" ? cl.runCode : cl.workdir) = std::string(*v);
        } else {
            error = "unknown option " + std::string(a);
            return std::nullopt;
        }
    }
    // When the options use up argv, game stays empty.
    if (i < argc) cl.game = argv[i++];
    // Arguments after the game are passed on even when they look like options.
    for (; i < argc; ++i) cl.args.emplace_back(argv[i]);
    return cl;
}

} // namespace velto
