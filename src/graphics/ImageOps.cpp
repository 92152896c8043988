/*
 * Implements the picture operations on TBitmap32's flat pixel array, four bytes per pixel in blue,
 * green, red, alpha order, reached through PixelAt. FillImage and CopyRect build pictures in
 * place, and ResizeImage returns a new picture sampled box-wise. The three frame preparations run
 * one after another on the same picture. MakeBottomLeftTransparent sets alpha 0 on key-coloured
 * pixels, SmoothEdges fades alpha around those pixels, and FixColorBleed then gives them a
 * neighbour's colour.
 */
#include "graphics/ImageOps.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace velto {

void FillImage(TBitmap32& image, std::uint8_t b, std::uint8_t g, std::uint8_t r, std::uint8_t a) {
    // i + 3 < size stops before any trailing partial pixel, and an empty picture gets no writes.
    for (std::size_t i = 0; i + 3 < image.pixels.size(); i += 4) {
        image.pixels[i] = b;
        image.pixels[i + 1] = g;
        image.pixels[i + 2] = r;
        image.pixels[i + 3] = a;
    }
}

void CopyRect(TBitmap32& dest, int dx, int dy, const TBitmap32& source, int sx, int sy, int w, int h) {
    // Clip the source rectangle, moving the destination along, then the destination.
    if (sx < 0) w += sx, dx -= sx, sx = 0;
    if (sy < 0) h += sy, dy -= sy, sy = 0;
    // Destination clipping mirrors the source clipping. For example, dx = -3, sx = 0 and w = 10
    // become dx 0, sx 3 and w 7, so the columns that would land left of dest are skipped in the
    // source too.
    if (dx < 0) w += dx, sx -= dx, dx = 0;
    if (dy < 0) h += dy, sy -= dy, dy = 0;
    // After clipping, w or h can be zero or negative when the rectangle lies wholly outside either
    // picture. The check below returns before any copy in that case.
    w = std::min({w, source.width - sx, dest.width - dx});
    h = std::min({h, source.height - sy, dest.height - dy});
    if (w < 1 || h < 1) return;
    // Each clipped row is w * 4 contiguous bytes in both pictures, so one memcpy per row copies
    // it, alpha included and without blending.
    for (int row = 0; row < h; ++row)
        std::memcpy(PixelAt(dest, dx, dy + row), PixelAt(source, sx, sy + row),
                    static_cast<std::size_t>(w) * 4u);
}

TBitmap32 ResizeImage(const TBitmap32& image, int w, int h, int n) {
    TBitmap32 out;
    // The output is sized before the empty check, so an empty source still gives a picture of the
    // requested size.
    out.Resize(std::max(w, 1), std::max(h, 1));
    if (image.Empty()) return out;
    n = std::max(n, 1);
    // fx and fy are output pixels per source pixel. Sample i of output column dx reads source
    // column floor((dx + i/n) / fx). With a 4-wide source, a 2-wide output and n = 2, fx is 0.5,
    // so output column 1 reads source columns 2 and 3.
    const double fx = static_cast<double>(out.width) / image.width;
    const double fy = static_cast<double>(out.height) / image.height;
    // The divisor is always n * n, not the number of samples that had alpha. With n = 2 and one
    // opaque white sample among four, each channel becomes round(255 / 4) = 64.
    const double nn = static_cast<double>(n) * n;
    for (int dy = 0; dy < out.height; ++dy)
        for (int dx = 0; dx < out.width; ++dx) {
            double sum[4] = {0, 0, 0, 0};
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i) {
                    const int sx =
                        std::clamp(static_cast<int>(std::floor((dx + static_cast<double>(i) / n) / fx)), 0,
                                   image.width - 1);
                    const int sy =
                        std::clamp(static_cast<int>(std::floor((dy + static_cast<double>(j) / n) / fy)), 0,
                                   image.height - 1);
                    const std::uint8_t* p = PixelAt(image, sx, sy);
                    // Samples with alpha 0 add nothing to any channel. With n = 1 such a pixel
                    // therefore comes out as all zeros.
                    if (p[3] == 0) continue;
                    for (int c = 0; c < 4; ++c) sum[c] += p[c];
                }
            std::uint8_t* q = PixelAt(out, dx, dy);
            for (int c = 0; c < 4; ++c)
                q[c] = static_cast<std::uint8_t>(std::clamp(std::nearbyint(sum[c] / nn), 0.0, 255.0));
        }
    return out;
}

void MakeBottomLeftTransparent(TBitmap32& image) {
    if (image.Empty()) return;
    // Only blue, green and red are compared; alpha is ignored. The key pixel matches itself, so it
    // also becomes transparent.
    const std::uint8_t* key = PixelAt(image, 0, image.height - 1);
    const std::uint8_t kb = key[0], kg = key[1], kr = key[2];
    for (std::size_t i = 0; i + 3 < image.pixels.size(); i += 4)
        if (image.pixels[i] == kb && image.pixels[i + 1] == kg && image.pixels[i + 2] == kr)
            image.pixels[i + 3] = 0;
}

void SmoothEdges(TBitmap32& image) {
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            // The pass works in place. A neighbour whose alpha drops to exactly 0 counts as
            // transparent when the scan reaches it later, and then fades its own neighbours in
            // turn.
            if (PixelAt(image, x, y)[3] != 0) continue;
            for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, image.height - 1); ++ny)
                for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, image.width - 1); ++nx) {
                    std::uint8_t& a = PixelAt(image, nx, ny)[3];
                    // Alphas below 32 are left as they are rather than lowered to 0. A pixel of
                    // alpha 255 next to two transparent pixels ends at 191.
                    if (a >= 32) a = static_cast<std::uint8_t>(a - 32);
                }
        }
}

void FixColorBleed(TBitmap32& image) {
    // A neighbour counts only when it lies inside the picture and has nonzero alpha.
    auto opaque = [&](int x, int y) -> const std::uint8_t* {
        if (x < 0 || y < 0 || x >= image.width || y >= image.height) return nullptr;
        const std::uint8_t* p = PixelAt(image, x, y);
        return p[3] != 0 ? p : nullptr;
    };
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            std::uint8_t* p = PixelAt(image, x, y);
            if (p[3] != 0) continue;
            // Pixels filled earlier in this pass keep alpha 0, so they never serve as a source.
            // Colour spreads only one pixel out from the non-transparent pixels.
            const std::uint8_t* from = opaque(x - 1, y);
            if (!from) from = opaque(x + 1, y);
            if (!from) from = opaque(x, y - 1);
            if (!from) from = opaque(x, y + 1);
            if (from) std::memcpy(p, from, 3);
            // A transparent pixel with no non-transparent neighbour keeps its own colour, and
            // alpha stays 0 in every case.
            p[3] = 0;
        }
}

} // namespace velto
