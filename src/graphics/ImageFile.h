#pragma once
// Picture files: reading PNG, JPEG, GIF and BMP into TBitmap32, and writing PNG.
//
// Readers take the file's bytes and never trust them: a damaged or truncated file, a size
// beyond the picture limits or an unknown format makes them return false and leave the
// output as it was.

#include "common/Bitmap32.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace velto {

// Largest picture a file may hold: each side at most kMaxImageSide (common/Limits.h) and at
// most this many pixels in all, so a small hostile file cannot make the runner allocate
// gigabytes.
inline constexpr std::int64_t kMaxImagePixels = std::int64_t{1} << 26;
// Whether a picture of w x h may be made (both at least 1 and within the limits).
bool ImageSizeAllowed(std::int64_t w, std::int64_t h);

enum class ImageFormat { Unknown, Png, Jpeg, Gif, Bmp };
// The format named by the file's first bytes.
ImageFormat DetectImageFormat(std::span<const std::uint8_t> bytes);

// Reads a picture as the game's image loader does: the picture over an opaque near-white
// canvas (red 254, green 255, blue 255), its alpha kept only when the file has an alpha
// channel that is not 0 everywhere; otherwise every alpha becomes 255. A GIF gives its first
// frame over that canvas.
bool DecodeImage(std::span<const std::uint8_t> bytes, TBitmap32& out);
bool LoadImageFile(const std::string& path, TBitmap32& out);

// The frames of a GIF animation: each drawn with its own transparency onto one canvas of the
// animation's size (at least 1 x 1), first filled with red 64, green 128, blue 0 and filled
// again after every frame unless the frame's disposal is "leave in place" (1). Each frame is a
// copy of the canvas after drawing it, opaque.
bool DecodeGifAnimation(std::span<const std::uint8_t> bytes, std::vector<TBitmap32>& frames);

// The picture as a PNG file: 8-bit RGBA, no interlace, filter 0 on every row, one IDAT chunk
// compressed at zlib's default level. False (and nothing written) for an empty picture.
bool EncodePng(const TBitmap32& image, std::vector<std::uint8_t>& out);
bool SavePngFile(const TBitmap32& image, const std::string& path);
// The picture as a 32-bit Windows bitmap (rows from the bottom). False for an empty picture.
bool EncodeBmp(const TBitmap32& image, std::vector<std::uint8_t>& out);
// PNG when the name ends in ".png" (any case), otherwise BMP.
bool SaveImageFile(const TBitmap32& image, const std::string& path);

} // namespace velto
