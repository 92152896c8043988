#pragma once
// Sizes beyond which outside data is treated as damaged. They are far above anything a real
// game uses and keep hostile files from making the runner allocate without bound.

#include <cstddef>

namespace velto::limits {

// Largest width or height of a stored picture, mask or font sheet.
inline constexpr int kMaxImageSide = 16384;
// Largest inflated size of one compressed block.
inline constexpr std::size_t kMaxInflatedBlock = std::size_t{1} << 30;
// Deepest subdivision of a smooth path.
inline constexpr int kMaxPathPrecision = 8;
// An action has at most this many arguments.
inline constexpr int kMaxActionArguments = 8;
// Event kinds 0..11 exist.
inline constexpr int kEventKinds = 12;
// A room has exactly this many background layers and views.
inline constexpr int kRoomLayers = 8;
inline constexpr int kRoomViews = 8;

} // namespace velto::limits
