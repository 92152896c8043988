#pragma once
// What the built-in variables and functions learn from the runner's shell: the game, the
// folders, the modes and the clipboard of the platform.

#include "script/BuiltinServices.h"
#include "shell/IncludedFiles.h"

#include <string>
#include <vector>

namespace velto {

struct GameSubsystems;
class Platform;

class ShellServices final : public BuiltinServices {
public:
    ShellServices(Platform& platform, int codepage) : m_platform(platform), m_codepage(codepage) {}

    std::int32_t gameId = 0;
    bool secureMode = false;
    bool debugMode = false;
    std::string programDirectory;
    std::string tempDirectory;
    // The game's included files (none outside a game).
    CIncludedFileList* includedFiles = nullptr;
    // The game's command-line parameters as given (UTF-8): [0] is the game file's path.
    std::vector<std::string> parameters;

    std::int32_t GameId() const override { return gameId; }
    bool SecureMode() const override { return secureMode; }
    bool DebugMode() const override { return debugMode; }
    std::string ProgramDirectory() const override { return programDirectory; }
    std::string TempDirectory() const override { return tempDirectory; }

    // The running game's subsystems; the lives and health events go to its runtime.
    const GameSubsystems* subsystems = nullptr;

    // The clipboard holds UTF-8; games see their code page.
    bool ClipboardHasText() override;
    std::string ClipboardText() override;
    void SetClipboardText(std::string_view text) override;

    int Codepage() const { return m_codepage; }

    std::uint64_t WindowHandle() const override;
    void SetProgramPriority(int priority) override;

    void NoMoreLives() override;
    void NoMoreHealth() override;

private:
    Platform& m_platform;
    int m_codepage;
};

} // namespace velto
