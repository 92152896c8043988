#include "graphics/ImageDecoders.h"
#include "graphics/ImageFile.h"

// jpeglib.h needs size_t and FILE declared first.
#include <cstddef>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>

namespace velto {
namespace {

struct JpegErrors {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    bool truncated;
};

[[noreturn]] void OnError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

// Warnings are not shown; a file that ends early counts as damaged.
void OnMessage(j_common_ptr info, int level) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    if (level < 0 && errors->base.msg_code == JWRN_JPEG_EOF) errors->truncated = true;
}

// CMYK as Adobe stores it (inverted) to blue, green, red, alpha, in place: the row holds
// four bytes per pixel either way.
void CmykToBgra(std::uint8_t* row, int width) {
    for (int x = 0; x < width; ++x) {
        std::uint8_t* p = row + 4 * x;
        const unsigned c = p[0], m = p[1], y = p[2], k = p[3];
        p[0] = static_cast<std::uint8_t>(y * k / 255);
        p[1] = static_cast<std::uint8_t>(m * k / 255);
        p[2] = static_cast<std::uint8_t>(c * k / 255);
        p[3] = 255;
    }
}

// libjpeg reports errors by jumping back here. Only plain data lives in this frame; the
// pixels belong to the caller, who drops them on failure.
bool Decode(std::span<const std::uint8_t> bytes, TBitmap32& image) {
    jpeg_decompress_struct info;
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = OnError;
    errors.base.emit_message = OnMessage;
    errors.truncated = false;
    jpeg_create_decompress(&info);
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK ||
        !ImageSizeAllowed(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    jpeg_start_decompress(&info);
    image.Resize(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = &image.pixels[static_cast<std::size_t>(info.output_scanline) * info.output_width * 4u];
        jpeg_read_scanlines(&info, &row, 1);
        if (cmyk) CmykToBgra(row, static_cast<int>(info.output_width));
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return !errors.truncated;
}

} // namespace

bool DecodeJpeg(std::span<const std::uint8_t> bytes, RDecodedImage& out) {
    out.hasAlpha = false;
    return Decode(bytes, out.image);
}

} // namespace velto
