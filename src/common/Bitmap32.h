#pragma once
// An uncompressed 32-bit picture: rows from top to bottom, each pixel blue, green, red, alpha.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velto {

struct TBitmap32 {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // width * height * 4 bytes

    bool Empty() const { return width <= 0 || height <= 0; }
    void Clear() {
        width = height = 0;
        pixels.clear();
    }
    // Allocates zeroed pixels; the caller guarantees sizes within the image limits.
    void Resize(int w, int h) {
        width = w;
        height = h;
        pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u, 0);
    }
    std::uint8_t Alpha(int x, int y) const {
        return pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4u + 3u];
    }
    bool operator==(const TBitmap32&) const = default;
};

} // namespace velto
