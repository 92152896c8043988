/*
 * Drives the runner from a loaded game to its end. PrepareGame runs the preparation steps in a
 * fixed order, RunAll wraps preparation and the main loop, and ShutdownGame releases what
 * preparation set up. The host's part comes through the optional callbacks of RRunSetup, and each
 * one is skipped when empty.
 */
#include "shell/RunSequence.h"

#include "common/Messages.h"
#include "data/GameData.h"
#include "runtime/GameRuntime.h"
#include "runtime/MainLoop.h"
#include "runtime/Preparation.h"
#include "shell/IncludedFiles.h"

#include <exception>

namespace velto {
namespace {

// One preparation stage: the percentage and text reported before it, the message shown when it
// fails, and the work, which returns false on failure.
struct RPrepareStep {
    int percent;
    std::string_view text;
    std::string_view failure;
    std::function<bool()> run;
};

} // namespace

bool PrepareGame(GameRuntime& rt, const RRunSetup& setup) {
    // Empty callbacks are skipped, so a setup without a loading window still prepares the game.
    const auto show = [&](std::string_view text) {
        if (setup.showMessage) setup.showMessage(text);
    };
    const auto progress = [&](int percent, std::string_view text) {
        if (setup.progress) setup.progress(percent, text);
    };
    // The process priority setting has no effect on this system.
    AddGameScripts(rt);
    // The array fixes the order: the scripts added just above are compiled at 62%, before
    // time-line and object actions. Without prepareSounds, the sound step counts as done.
    const RPrepareStep steps[] = {
        {50, msg::kStepExtract, msg::kFailedExtract,
         [&] { return ExportAllIncludedFiles(rt.game.includedFiles, setup.tempDir); }},
        {55, msg::kStepPackages, msg::kFailedPackages, [&] { return PrepareExtensionPackages(rt); }},
        {60, msg::kStepConstants, msg::kFailedConstants, [&] { return DefineConstants(rt); }},
        {61, msg::kStepTriggers, msg::kFailedTriggers, [&] { return PrepareTriggers(rt); }},
        {62, msg::kStepScripts, msg::kFailedScripts, [&] { return CompileScripts(rt); }},
        {70, msg::kStepTimeLines, msg::kFailedTimeLines, [&] { return CompileTimeLineActions(rt); }},
        {72, msg::kStepObjects, msg::kFailedObjects, [&] { return CompileObjectActions(rt); }},
        {80, msg::kStepSounds, msg::kFailedSounds,
         [&] { return !setup.prepareSounds || setup.prepareSounds(); }},
    };
    for (const RPrepareStep& step : steps) {
        progress(step.percent, step.text);
        // The first failing step shows its message and stops the run; no later step runs, and
        // nothing done so far is undone here.
        if (!step.run()) {
            show(step.failure);
            return false;
        }
    }
    progress(90, msg::kStepGraphics);
    // A graphics failure shows no message here and shuts sound down, because the sound step has
    // already run.
    if (setup.prepareGraphics && !setup.prepareGraphics()) {
        if (setup.shutdownSound) setup.shutdownSound();
        return false;
    }
    if (setup.installInput) setup.installInput();
    progress(100, msg::kStepReady);
    // The loading window is hidden only after input is installed and 100% has been reported.
    if (setup.hideLoading) setup.hideLoading();
    return true;
}

bool RunAll(GameRuntime& rt, const RRunSetup& setup) {
    // Nothing in the runner throws on purpose; what the standard library may throw (running
    // out of memory) ends the run with the message players know.
    try {
        // A failed preparation returns false without entering the main loop; true means RunGame
        // returned.
        if (!PrepareGame(rt, setup)) return false;
        RunGame(rt);
        return true;
    } catch (const std::exception&) {
        // Only std::exception is caught, and the fixed message is shown instead of the exception's
        // own text.
        if (setup.showMessage) setup.showMessage(msg::kUnexpected);
        return false;
    }
}

void ShutdownGame(GameRuntime& rt, const RRunSetup& setup) {
    // Released in reverse order of preparation: graphics before sound, then the included files in
    // the temporary directory.
    if (setup.shutdownGraphics) setup.shutdownGraphics();
    // The graphics helper library is never loaded on this system: nothing to release.
    if (setup.shutdownSound) setup.shutdownSound();
    RemoveIncludedFiles(rt.game.includedFiles, setup.tempDir);
}

} // namespace velto
