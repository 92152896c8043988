#pragma once
// Every text the runner shows to a player while it loads a game. Tests compare against these.

#include <string_view>

namespace velto::msg {

inline constexpr std::string_view kCannotReadGameFile = "Error: Cannot read the game file.";
inline constexpr std::string_view kNotValidGameFile = "Error: Not a valid game file.";
inline constexpr std::string_view kWrongVersion = "Error: Wrong version number.";
inline constexpr std::string_view kResourceData = "Error: Error in resource data.";
inline constexpr std::string_view kD3dxInit = "Error: Failed to initialize D3DX.";
inline constexpr std::string_view kCorrupted = "Failed to load the game data. File seems corrupted.";
inline constexpr std::string_view kUnexpected = "Unexpected error occured when running the game.";
inline constexpr std::string_view kExtensionLoad = "Error in loading extension packages.";
inline constexpr std::string_view kTempDirFailed =
    "Failed to create temp dir. This can cause serious problems with sounds, etc.";
// Followed by the function name.
inline constexpr std::string_view kLocateActionFunction = "Failed to locate action function ";

// Splash screens, game information and the highscore table.
inline constexpr std::string_view kVideoNotFound = "Video file not found (or name too long).";
inline constexpr std::string_view kImageNotFound = "Image file not found.";
inline constexpr std::string_view kTextNotFound = "Text file not found.";
inline constexpr std::string_view kWebPageNotFound = "Web page not found.";
inline constexpr std::string_view kHighscoreQuestion =
    "You reached a place in the highscore table.\rPlease provide your name.";
inline constexpr std::string_view kHighscoreDefaultName = "player";

// Texts of the preparation steps (shown on the loading window before each step), spelled
// exactly as players know them.
inline constexpr std::string_view kStepExtract = "Extracting included files";
inline constexpr std::string_view kStepPackages = "Preparing extension pacakges";
inline constexpr std::string_view kStepConstants = "Preparing constants";
inline constexpr std::string_view kStepTriggers = "Preparing triggers";
inline constexpr std::string_view kStepScripts = "Compiling scripts";
inline constexpr std::string_view kStepTimeLines = "Compiling time line actions";
inline constexpr std::string_view kStepObjects = "Compiling object actions";
inline constexpr std::string_view kStepSounds = "Preparing sounds";
inline constexpr std::string_view kStepGraphics = "Preparing graphics";
inline constexpr std::string_view kStepReady = "Ready";

// Failure messages of the preparation steps.
inline constexpr std::string_view kFailedExtract = "Failed to extract the included files.";
inline constexpr std::string_view kFailedPackages = "Failed to prepare extension packages.";
inline constexpr std::string_view kFailedConstants = "Failed to define the constants.";
inline constexpr std::string_view kFailedTriggers = "Failed to prepare triggers.";
inline constexpr std::string_view kFailedScripts = "Failed to compile the scripts.";
inline constexpr std::string_view kFailedTimeLines = "Failed to compile the actions in the time lines.";
inline constexpr std::string_view kFailedObjects = "Failed to compile the actions in the objects.";
inline constexpr std::string_view kFailedSounds = "Failed to prepare the sounds.";

// Secure-mode refusals of included-file exports; the first is followed by the file name.
inline constexpr std::string_view kSecureExportTo = "In secure mode you cannot export a data file to ";
inline constexpr std::string_view kSecureExportDir =
    "In secure mode you cannot export a data file to an indicated directory.";

} // namespace velto::msg
