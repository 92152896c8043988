#pragma once
// A small borderless window that shows one picture, centred on the desktop (the loading
// window). It is never the game window and has no GPU context.

#include "common/Bitmap32.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace velto {

class PictureWindow {
public:
    virtual ~PictureWindow() = default;
    // Sizes the window to the picture, centres it and shows the picture (opaque).
    virtual void Show(const TBitmap32& picture) = 0;
    virtual void Hide() = 0;
};

struct PictureWindowOptions {
    // Pixels of this colour (0xRRGGBB) are left out of the window's shape.
    std::optional<std::uint32_t> transparentColor;
    // 0 (invisible) .. 1 (opaque).
    double opacity = 1;
};

// Null, with the reason in error, when no display can be opened.
std::unique_ptr<PictureWindow> CreatePictureWindow(const PictureWindowOptions& options, std::string& error);

} // namespace velto
