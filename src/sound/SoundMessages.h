#pragma once
// The texts the sound engine and the sound functions show.

#include <string_view>

namespace velto::msg {

inline constexpr std::string_view kNoSoundDevice = "No sound device detected. Sounds might not play.";
inline constexpr std::string_view kMusicNameTooLong = "Music file name too long for player.";
inline constexpr std::string_view kSoundDoesNotExist = "Sound does not exist.";
inline constexpr std::string_view kReplaceMissingSound = "Trying to replace non-existing sound.";
inline constexpr std::string_view kDeleteMissingSound = "Trying to delete non-existing sound.";

} // namespace velto::msg
