#include "graphics/ImageDecoders.h"
#include "graphics/ImageFile.h"

#include <png.h>

#include <algorithm>
#include <array>

namespace velto {
namespace {

// The reader stops after the picture data, so a file cut short inside its last chunk would
// pass; a whole file ends with the IEND chunk (trailing bytes after it are tolerated).
bool HasEnd(std::span<const std::uint8_t> bytes) {
    static constexpr std::array<std::uint8_t, 12> kEnd = {0,   0,   0,    0,    'I',  'E',
                                                          'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    return std::search(bytes.begin(), bytes.end(), kEnd.begin(), kEnd.end()) != bytes.end();
}

} // namespace

bool DecodePng(std::span<const std::uint8_t> bytes, RDecodedImage& out) {
    if (!HasEnd(bytes)) return false;
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) return false;
    // Deflate expands at most about 1032 times, and a 1-bit row holds 8 pixels a byte.
    if (!ImageSizeAllowed(png.width, png.height) ||
        !PlausibleSize(std::int64_t{png.width} * png.height, bytes.size(), 8 * 1040)) {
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
