#include "graphics/ImageDecoders.h"
#include "graphics/ImageFile.h"

#include <png.h>

namespace velto {

bool DecodePng(std::span<const std::uint8_t> bytes, RDecodedImage& out) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) return false;
    if (!ImageSizeAllowed(png.width, png.height)) {
        png_image_free(&png);
        return false;
    }
    out.hasAlpha = (png.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    png.format = PNG_FORMAT_BGRA;
    out.image.Resize(static_cast<int>(png.width), static_cast<int>(png.height));
    // The simplified reader frees its state itself when it fails.
    return png_image_finish_read(&png, nullptr, out.image.pixels.data(), 0, nullptr) != 0;
}

} // namespace velto
