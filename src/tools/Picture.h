#pragma once
// Pictures of a project: PNG files read into 32-bit images, and images turned into the BMP
// files that the settings record stores for the loading window.

#include "common/Bitmap32.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace velto {

// Decodes a PNG file into blue, green, red, alpha pixels (alpha not premultiplied). False,
// with the decoder's message in error, when the bytes are no PNG or the picture is larger
// than the largest stored picture.
bool DecodePng(std::span<const std::uint8_t> bytes, TBitmap32& image, std::string& error);

// A PNG file of the picture (8-bit blue, green, red, alpha); empty for an empty picture.
std::vector<std::uint8_t> EncodePng(const TBitmap32& image);

// A 24-bit bottom-up Windows BMP file of the picture; alpha is dropped, as the loading window
// shows its pictures opaque.
std::vector<std::uint8_t> EncodeBmp(const TBitmap32& image);

} // namespace velto
