#pragma once
// Messages of the drawing functions, shown to the player as run-time errors.

#include <string_view>

namespace velto::msg {

inline constexpr std::string_view kDrawMissingSprite = "Trying to draw non-existing sprite.";
inline constexpr std::string_view kDrawMissingBackground = "Trying to draw non-existing background.";
inline constexpr std::string_view kTextureMissingSprite = "Trying to get texture from non-existing sprite.";
inline constexpr std::string_view kTextureMissingBackground =
    "Trying to get texture from non-existing background.";
inline constexpr std::string_view kTileMissing = "Tile does not exist.";
inline constexpr std::string_view kTileMissingBackground = "Background does not exist.";
inline constexpr std::string_view kScreenSaveEmptyName = "Trying to save screen to empty image file name.";

} // namespace velto::msg
