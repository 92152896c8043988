#pragma once
// The runtime's own messages, exactly as players see them.

#include <string_view>

namespace velto::msg {

inline constexpr std::string_view kCompilationErrorArgument = "COMPILATION ERROR in argument "; // + number
inline constexpr std::string_view kCompilationErrorLibraryInit = "COMPILATION ERROR in library initialization code";
inline constexpr std::string_view kCreatingNonExistingObject = "Creating instance for non-existing object: ";
inline constexpr std::string_view kChangingToNonExistingObject = "Asking to change into non-existing object: ";
inline constexpr std::string_view kInstanceIdsUsedUp = "No more instance ids: the game has created too many instances.";

} // namespace velto::msg
