/*
 * Converts pictures between PNG bytes and TBitmap32 through libpng's simplified png_image
 * interface, and writes BMP files by hand. DecodePng checks the size in the header before
 * allocating, then decodes straight into a new bitmap in blue, green, red, alpha order. EncodePng
 * runs the writer twice: once to learn the size and once to fill a buffer of that size. EncodeBmp
 * writes both headers with PutLe16 and PutLe32 and copies the pixels bottom row first.
 */
#include "tools/Picture.h"

#include "common/Limits.h"

#include <png.h>

#include <cstring>

namespace velto {
namespace {

// Writes v as two little-endian bytes starting at at. out must already be large enough; the
// callers size it first.
void PutLe16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    out[at] = static_cast<std::uint8_t>(v);
    out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void PutLe32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    PutLe16(out, at, v & 0xFFFF);
    PutLe16(out, at + 2, v >> 16);
}

} // namespace

bool DecodePng(std::span<const std::uint8_t> bytes, TBitmap32& image, std::string& error) {
    png_image png;
    // The simplified interface needs a zeroed png_image with its version set before any call.
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        error = png.message;
        png_image_free(&png);
        return false;
    }
    // Checking the size from the header alone avoids allocating a bitmap for an empty or oversized
    // picture.
    if (png.width == 0 || png.height == 0 || png.width > static_cast<png_uint_32>(limits::kMaxImageSide) ||
        png.height > static_cast<png_uint_32>(limits::kMaxImageSide)) {
        error = "picture size " + std::to_string(png.width) + "x" + std::to_string(png.height) +
                " is outside 1.." + std::to_string(limits::kMaxImageSide);
        png_image_free(&png);
        return false;
    }
    // 8-bit sRGB output keeps colours as stored, with straight (not premultiplied) alpha.
    png.format = PNG_FORMAT_BGRA;
    // Decoding into a fresh bitmap leaves image unchanged when the read fails.
    TBitmap32 decoded;
    decoded.Resize(static_cast<int>(png.width), static_cast<int>(png.height));
    // A row stride of 0 tells libpng that rows are packed at width times four bytes.
    if (!png_image_finish_read(&png, nullptr, decoded.pixels.data(), 0, nullptr)) {
        error = png.message;
        png_image_free(&png);
        return false;
    }
    image = std::move(decoded);
    return true;
}

std::vector<std::uint8_t> EncodePng(const TBitmap32& image) {
    if (image.Empty()) return {};
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_BGRA;
    png_alloc_size_t size = 0;
    // The first call, with no buffer, only reports the size needed. The second writes into a
    // buffer of that size and sets size to the bytes used.
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, image.pixels.data(), 0, nullptr)) return {};
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&png, out.data(), &size, 0, image.pixels.data(), 0, nullptr)) return {};
    out.resize(size);
    return out;
}

std::vector<std::uint8_t> EncodeBmp(const TBitmap32& image) {
    // A zero or negative side gives a 54-byte file holding only the headers.
    const std::size_t w = static_cast<std::size_t>(image.width > 0 ? image.width : 0);
    const std::size_t h = static_cast<std::size_t>(image.height > 0 ? image.height : 0);
    // Each row is padded to a multiple of four bytes: a width of 5 needs 15 bytes, rounded up to
    // 16.
    const std::size_t rowSize = (w * 3 + 3) & ~std::size_t{3};
    const std::size_t headerSize = 14 + 40;
    std::vector<std::uint8_t> out(headerSize + rowSize * h, 0);
    out[0] = 'B';
    out[1] = 'M';
    PutLe32(out, 2, static_cast<std::uint32_t>(out.size()));
    PutLe32(out, 10, static_cast<std::uint32_t>(headerSize));
    PutLe32(out, 14, 40);
    PutLe32(out, 18, static_cast<std::uint32_t>(w));
    PutLe32(out, 22, static_cast<std::uint32_t>(h)); // positive height: rows from the bottom
    PutLe16(out, 26, 1);                             // planes
    PutLe16(out, 28, 24);                            // bits per pixel
    PutLe32(out, 34, static_cast<std::uint32_t>(rowSize * h));
    PutLe32(out, 38, 3780); // 96 pixels per inch
    PutLe32(out, 42, 3780);
    for (std::size_t y = 0; y < h; ++y) {
        // Source row y lands at file row h - 1 - y, so with h = 3 row 0 is stored last, as file
        // row 2.
        std::uint8_t* dst = out.data() + headerSize + (h - 1 - y) * rowSize;
        const std::uint8_t* src = image.pixels.data() + y * w * 4;
        for (std::size_t x = 0; x < w; ++x) {
            // The first three source bytes are already blue, green, red, the order BMP stores, so
            // they copy straight across and the fourth is skipped.
            dst[x * 3] = src[x * 4];
            dst[x * 3 + 1] = src[x * 4 + 1];
            dst[x * 3 + 2] = src[x * 4 + 2];
        }
    }
    return out;
}

} // namespace velto
