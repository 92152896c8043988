/*
 * Holds the fixed error texts the graphics functions report when a sprite, background, font, tile,
 * surface or transition function they name does not exist, or when a screen or surface save gets
 * an empty file name. Each is an inline constexpr string_view, so every file that includes this
 * header shares one definition.
 */
#pragma once
// Messages of the drawing functions, shown to the player as run-time errors.

#include <string_view>

namespace velto::msg {

inline constexpr std::string_view kDrawMissingSprite = "Trying to draw non-existing sprite.";
inline constexpr std::string_view kDrawMissingBackground = "Trying to draw non-existing background.";
inline constexpr std::string_view kTextureMissingSprite = "Trying to get texture from non-existing sprite.";
inline constexpr std::string_view kTextureMissingBackground =
    "Trying to get texture from non-existing background.";
inline constexpr std::string_view kFontFromMissingSprite = "Trying to create font from non-existing sprite.";
inline constexpr std::string_view kReplaceMissingFont = "Trying to replace non-existing font.";
inline constexpr std::string_view kReplaceFontFromMissingSprite =
    "Trying to replace font from non-existing sprite.";
inline constexpr std::string_view kDeleteMissingFont = "Trying to delete non-existing font.";
inline constexpr std::string_view kTileMissing = "Tile does not exist.";
inline constexpr std::string_view kTileMissingBackground = "Background does not exist.";
inline constexpr std::string_view kScreenSaveEmptyName = "Trying to save screen to empty image file name.";
inline constexpr std::string_view kAddToMissingSprite = "Trying to add to non-existing sprite.";
inline constexpr std::string_view kSurfaceMissing = "Trying to use non-existing surface.";
inline constexpr std::string_view kSurfaceSaveEmptyName = "Trying to save surface to empty image file name.";
// Followed by the function's name, a line break and the error.
inline constexpr std::string_view kTransitionFunctionError = "ERROR in transition function ";
// Reported when a transition kind has no bound function, or when no instance is given to run it
// for.
inline constexpr std::string_view kNoTransitionFunction = "Transition Function does not exist.";

} // namespace velto::msg
