#pragma once
// The format readers behind DecodeImage. Each fills a picture of the file's size with the
// file's colours and tells whether the file carries an alpha channel; transparent GIF pixels
// get the colour given as background.

#include "common/Bitmap32.h"

#include <cstdint>
#include <span>
#include <vector>

namespace velto {

struct RDecodedImage {
    TBitmap32 image;
    bool hasAlpha = false;
};

// Whether a compressed file of that many bytes can hold that many pixels at all: a format
// packs at most pixelsPerByte pixels into a byte (plus a little slack), so a small file that
// claims a huge picture is refused before the picture is allocated.
inline bool PlausibleSize(std::int64_t pixels, std::size_t bytes, std::int64_t pixelsPerByte) {
    return pixels <= pixelsPerByte * static_cast<std::int64_t>(bytes) + 65536;
}

bool DecodePng(std::span<const std::uint8_t> bytes, RDecodedImage& out);
bool DecodeJpeg(std::span<const std::uint8_t> bytes, RDecodedImage& out);
bool DecodeBmp(std::span<const std::uint8_t> bytes, RDecodedImage& out);

// GIF frames composed as in DecodeGifAnimation, onto a canvas of colour background (bytes
// blue, green, red); with firstOnly only the first frame is kept (the rest is still read).
bool DecodeGifFrames(std::span<const std::uint8_t> bytes, const std::uint8_t background[3], bool firstOnly,
                     std::vector<TBitmap32>& frames);

} // namespace velto
