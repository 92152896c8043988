#pragma once
// Reading pictures of windows drawn through the off-screen display: a pixel's colour compared
// with a game colour (allowing the driver a little rounding), and whether a rectangle holds
// text; and the fixture that draws windows over a game frame.

#include "WindowPixelFixture.h"

#include "common/Bitmap32.h"
#include "shell/windows/ModalWindow.h"
#include "shell/windows/WindowCanvas.h"
#include "shell/windows/WindowSystem.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

namespace velto::test {

struct Rgb {
    int r, g, b;
};

inline Rgb PixelAt(const TBitmap32& image, int x, int y) {
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) *
        4u;
    return {image.pixels[i + 2], image.pixels[i + 1], image.pixels[i]};
}

// A game colour (BGR) compared with a pixel.
inline ::testing::AssertionResult Near(const TBitmap32& image, int x, int y, std::int32_t color) {
    const Rgb p = PixelAt(image, x, y);
    const Rgb want{color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF};
    if (std::abs(p.r - want.r) <= 6 && std::abs(p.g - want.g) <= 6 && std::abs(p.b - want.b) <= 6)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << p.r << "," << p.g << ","
                                         << p.b << ", not " << want.r << "," << want.g << "," << want.b;
}

// Whether the rectangle holds a pixel darker than mid grey (text).
inline bool HasDarkPixel(const TBitmap32& image, const WindowRect& r) {
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x) {
            const Rgb p = PixelAt(image, x, y);
            if (p.r + p.g + p.b < 3 * 100) return true;
        }
    return false;
}

// Whether the rectangle holds a pixel close to the colour.
inline bool HasPixelNear(const TBitmap32& image, const WindowRect& r, std::int32_t color) {
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x)
            if (Near(image, x, y, color)) return true;
    return false;
}

// Solid pictures (blue, green, red).
inline TBitmap32 Solid(int w, int h, std::uint8_t b, std::uint8_t g, std::uint8_t r) {
    TBitmap32 image;
    image.Resize(w, h);
    for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
        image.pixels[i] = b;
        image.pixels[i + 1] = g;
        image.pixels[i + 2] = r;
        image.pixels[i + 3] = 255;
    }
    return image;
}

class WindowPixelTest : public ::testing::Test {
protected:
    // Opens the game window with its last frame all red.
    bool Start(int w, int h) {
        if (!game.Start(w, h, startError)) return false;
        game.Clear(0xFFFF0000u);
        windows.canvas = &game.Canvas();
        return true;
    }
    TBitmap32 Frame() { return game.Frame(); }

    WindowPixelGame game;
    WindowSystem windows;
    std::string startError;
};

#define VELTO_START_OR_SKIP(w, h)                                                                            \
    if (!Start(w, h))                                                                                        \
    GTEST_SKIP() << "no off-screen OpenGL 3.3 display (SDL offscreen driver with EGL and Mesa): "            \
                 << startError

} // namespace velto::test
