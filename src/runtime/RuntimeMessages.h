#pragma once
// The runtime's own messages, exactly as players see them.

#include <string_view>

namespace velto::msg {

inline constexpr std::string_view kCompilationErrorArgument = "COMPILATION ERROR in argument "; // + number
inline constexpr std::string_view kCompilationErrorLibraryInit = "COMPILATION ERROR in library initialization code";
inline constexpr std::string_view kCreatingNonExistingObject = "Creating instance for non-existing object: ";
inline constexpr std::string_view kChangingToNonExistingObject = "Asking to change into non-existing object: ";
inline constexpr std::string_view kInstanceIdsUsedUp = "No more instance ids: the game has created too many instances.";
inline constexpr std::string_view kSettingNonExistingSprite = "Setting instance to non-existing sprite: ";
inline constexpr std::string_view kUnexistingRoom = "Unexisting room number: "; // + number
inline constexpr std::string_view kRoomSpeedTooLow = "Trying to set the room speed to a value <= 0.";

} // namespace velto::msg
