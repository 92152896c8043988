#pragma once
// Operations on TBitmap32 pictures: filling, copying, resizing, and the preparations a sprite
// or background frame gets before it becomes a texture.

#include "common/Bitmap32.h"

#include <cstdint>

namespace velto {

// Pixel access; the caller keeps (x, y) inside the picture.
inline std::uint8_t* PixelAt(TBitmap32& image, int x, int y) {
    return &image.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                          static_cast<std::size_t>(x)) *
                         4u];
}
inline const std::uint8_t* PixelAt(const TBitmap32& image, int x, int y) {
    return &image.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                          static_cast<std::size_t>(x)) *
                         4u];
}

// Every pixel becomes blue, green, red, alpha.
void FillImage(TBitmap32& image, std::uint8_t b, std::uint8_t g, std::uint8_t r, std::uint8_t a);

// Copies the w x h block at (sx, sy) of source to (dx, dy) of dest, clipped on both sides.
void CopyRect(TBitmap32& dest, int dx, int dy, const TBitmap32& source, int sx, int sy, int w, int h);

// The picture resized to w x h (both >= 1): each pixel averages n x n samples of the old one
// (n >= 1; 1 is nearest neighbour), counting only samples with alpha, each sum divided by
// n * n and rounded. An empty source gives a fully transparent w x h picture.
TBitmap32 ResizeImage(const TBitmap32& image, int w, int h, int n);

// Frame preparations, in the order a loader applies them.
// Pixels whose colour equals the bottom-left pixel's get alpha 0 (their colour stays).
void MakeBottomLeftTransparent(TBitmap32& image);
// Every neighbour (3 x 3, the pixel itself included) of a transparent pixel with alpha of at
// least 32 loses 32 of alpha; the losses add up.
void SmoothEdges(TBitmap32& image);
// Transparent pixels take the colour of the nearest opaque neighbour (left, right, above,
// below, in that order of preference) so that filtered edges keep their colour.
void FixColorBleed(TBitmap32& image);

} // namespace velto
