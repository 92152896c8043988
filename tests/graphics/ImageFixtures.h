/*
 * In-memory encoders that turn a TBitmap32 or raw palette indices into complete file bytes in a
 * Bytes vector. The JPEG and RGB PNG writers read the bitmap as four bytes per pixel in blue,
 * green, red, alpha order. EncodeGif takes a list of GifFrame values and has giflib write through
 * WriteToBytes, which appends to the vector given as user data. EncodeBmpBits lays out the
 * headers, grey palette, rows and row padding by hand.
 */
#pragma once
// Picture files made in memory for the reader tests: JPEG through libjpeg, GIF through
// giflib, PNG without alpha through libpng, and small BMPs written byte by byte.

#include "common/Bitmap32.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

#include <cstdint>
#include <vector>

namespace velto::test {

using Bytes = std::vector<std::uint8_t>;

inline Bytes EncodeJpeg(const TBitmap32& image, int quality = 95) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the buffer and sets size once compression finishes; the bytes are copied
    // into out and the buffer released with std::free.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(image.width);
    info.image_height = static_cast<JDIMENSION>(image.height);
    info.input_components = 4;
    // JCS_EXT_BGRA matches the bitmap's byte order, so rows go in unconverted and the fourth byte
    // is ignored.
    info.in_color_space = JCS_EXT_BGRA;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // Row y starts at y * width * 4; the const_cast is only for libjpeg's row type, since
        // compression only reads the row.
        JSAMPROW row = const_cast<JSAMPROW>(&image.pixels[static_cast<std::size_t>(info.next_scanline) *
                                                          static_cast<std::size_t>(image.width) * 4u]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

inline Bytes EncodePngRgb(const TBitmap32& image) {
    std::vector<std::uint8_t> bgr;
    // Copies the first three bytes of each pixel, dropping alpha, to match PNG_FORMAT_BGR.
    for (std::size_t i = 0; i < image.pixels.size(); i += 4)
        bgr.insert(bgr.end(), &image.pixels[i], &image.pixels[i] + 3);
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_BGR;
    png_alloc_size_t size = 0;
    // With a null buffer libpng only reports the needed size; the second call writes, and resize
    // trims to the bytes actually written.
    png_image_write_to_memory(&png, nullptr, &size, 0, bgr.data(), 0, nullptr);
    Bytes out(size);
    png_image_write_to_memory(&png, out.data(), &size, 0, bgr.data(), 0, nullptr);
    out.resize(size);
    return out;
}

// One GIF frame: its place on the canvas, palette indices, transparency and disposal.
struct GifFrame {
    int left = 0, top = 0, width = 0, height = 0;
    // Row-major palette indices; at least width * height entries are read.
    std::vector<std::uint8_t> indices;
    // -1 means no transparent index.
    int transparent = -1;
    int disposal = 0;
};

// Returns n so giflib counts every byte as written.
inline int WriteToBytes(GifFileType* gif, const GifByteType* data, int n) {
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), data, data + n);
    return n;
}

// A GIF of the screen size with the palette black, red, green, blue.
inline Bytes EncodeGif(int width, int height, const std::vector<GifFrame>& frames) {
    Bytes out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, WriteToBytes, &error);
    GifColorType colors[4] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    ColorMapObject* map = GifMakeMapObject(4, colors);
    // GIF89 is needed for the graphics control extensions written per frame.
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, width, height, 2, 0, map);
    for (const GifFrame& f : frames) {
        // Disposal mode, no user input, zero delay, transparent index.
        GraphicsControlBlock gcb{f.disposal, false, 0, f.transparent};
        GifByteType ext[4];
        const size_t len = EGifGCBToExtension(&gcb, ext);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(len), ext);
        EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, false, nullptr);
        std::vector<GifPixelType> line(static_cast<std::size_t>(f.width));
        for (int y = 0; y < f.height; ++y) {
            std::memcpy(line.data(), &f.indices[static_cast<std::size_t>(y * f.width)], line.size());
            EGifPutLine(gif, line.data(), f.width);
        }
    }
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return out;
}

// An uncompressed BMP: 24 bits, or 8 bits with a grey palette of 256 entries (index = grey).
inline Bytes EncodeBmpBits(int width, int height, int bits, bool topDown,
                           const std::vector<std::uint8_t>& pixelBytes) {
    // Rows are padded to a multiple of 4 bytes: 3 pixels at 8 bits give 3 bytes, stride 4; 2
    // pixels at 24 bits give 6 bytes, stride 8.
    const std::size_t stride = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
    const std::uint32_t palette = bits == 8 ? 1024 : 0;
    // 54 is the 14-byte file header plus the 40-byte info header.
    const std::uint32_t offset = 54 + palette;
    Bytes b;
    auto u16 = [&](std::uint32_t v) { b.push_back(v & 0xFF), b.push_back((v >> 8) & 0xFF); };
    auto u32 = [&](std::uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
    b.push_back('B'), b.push_back('M');
    u32(offset + static_cast<std::uint32_t>(stride * height)), u32(0), u32(offset);
    u32(40), u32(static_cast<std::uint32_t>(width)),
        u32(static_cast<std::uint32_t>(topDown ? -height : height));
    // One plane, the bit count, then no compression and zero for size, resolutions and colour
    // counts.
    u16(1), u16(static_cast<std::uint32_t>(bits)), u32(0), u32(0), u32(0), u32(0), u32(0), u32(0);
    for (std::uint32_t i = 0; i < palette / 4; ++i)
        b.push_back(i), b.push_back(i), b.push_back(i), b.push_back(0);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * bits / 8;
    for (int y = 0; y < height; ++y) {
        const auto* row = &pixelBytes[static_cast<std::size_t>(y) * rowBytes];
        b.insert(b.end(), row, row + rowBytes);
        b.insert(b.end(), stride - rowBytes, 0);
    }
    return b;
}

} // namespace velto::test
