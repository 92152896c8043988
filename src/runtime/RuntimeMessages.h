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

// Room changes.
inline constexpr std::string_view kBeforeFirstRoom = "Moving to previous room before the first room.";
inline constexpr std::string_view kAfterLastRoom = "Moving to next room after the last room.";

// Extension packages and constants.
inline constexpr std::string_view kCompilationErrorPackage = "COMPILATION ERROR in extension package "; // + name
inline constexpr std::string_view kSecureExtensions = "In secure mode you cannot use extension packages.";
inline constexpr std::string_view kNoInitFunction = "Could not locate initialization function "; // + name
inline constexpr std::string_view kNoFinalFunction = "Could not locate finalization function ";  // + name
inline constexpr std::string_view kInExtensionFunction = "In extension function "; // + name + ":" CR message
// "Constant name " + name + "  is not valid." (two spaces), and the same for the value.
inline constexpr std::string_view kConstantName = "Constant name ";
inline constexpr std::string_view kConstantValue = "Value for constant ";
inline constexpr std::string_view kNotValid = "  is not valid.";

// Triggers.
inline constexpr std::string_view kCompilationErrorTrigger = "COMPILATION ERROR in condition of trigger "; // + name
inline constexpr std::string_view kErrorInTrigger = "ERROR in trigger "; // + name + CR LF + message

// Creation codes: "... for instance " + id + " in room " + room name, or "... of room " + name.
inline constexpr std::string_view kCompilationErrorInstanceCode = "COMPILATION ERROR in creation code for instance ";
inline constexpr std::string_view kExecutionErrorInstanceCode = "EXECUTION ERROR in creation code for instance ";
inline constexpr std::string_view kInRoom = " in room ";
inline constexpr std::string_view kCompilationErrorRoomCode = "COMPILATION ERROR in creation code of room ";
inline constexpr std::string_view kExecutionErrorRoomCode = "EXECUTION ERROR in creation code of room ";

} // namespace velto::msg
