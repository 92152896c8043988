/*
 * Reads and writes image files as 32-bit pictures stored blue, green, red, alpha. DecodeImage
 * chooses a decoder by the file's leading bytes, keeps only the first frame of a GIF composed on a
 * near-white canvas, and makes the picture opaque unless some pixel uses alpha. Writing goes
 * through EncodePng, which runs libpng into a memory buffer through a write callback, or
 * EncodeBmp, which builds an uncompressed 32-bit file by hand. SaveImageFile writes PNG for names
 * ending in .png and BMP for every other name.
 */
#include "graphics/ImageFile.h"

#include "common/Limits.h"
#include "data/Stream.h"
#include "graphics/ImageDecoders.h"

#include <png.h>

#include <algorithm>
#include <cctype>
#include <csetjmp>
#include <cstring>
#include <zlib.h>

namespace velto {
namespace {

bool StartsWith(std::span<const std::uint8_t> bytes, std::initializer_list<std::uint8_t> sig) {
    return bytes.size() >= sig.size() && std::equal(sig.begin(), sig.end(), bytes.begin());
}

// The near-white canvas a picture is drawn onto, as blue, green, red.
constexpr std::uint8_t kCanvas[3] = {0xFF, 0xFF, 0xFE};
// The canvas of GIF animations: red 64, green 128, blue 0.
constexpr std::uint8_t kAnimationCanvas[3] = {0, 128, 64};

// Alpha is every fourth byte, starting at index 3. A picture flagged with alpha whose alpha bytes
// are all 0 is made fully opaque instead of invisible, and so is any picture without the flag.
void MakeOpaqueUnlessAlphaUsed(RDecodedImage& decoded) {
    TBitmap32& image = decoded.image;
    bool anyAlpha = false;
    if (decoded.hasAlpha)
        for (std::size_t i = 3; i < image.pixels.size() && !anyAlpha; i += 4) anyAlpha = image.pixels[i] != 0;
    if (anyAlpha) return;
    for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
}

struct PngSink {
    std::vector<std::uint8_t>* out;
};

// libpng calls this for each piece of encoded output; the bytes are appended to the vector the
// PngSink points to.
void WriteToSink(png_structp png, png_bytep data, png_size_t length) {
    auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    sink->out->insert(sink->out->end(), data, data + length);
}
// Nothing to flush: the output is already in memory.
void FlushSink(png_structp) {}

// libpng reports errors by jumping back here; nothing between setjmp and the jump owns
// memory, the rows and the output belong to the caller.
bool WritePng(const TBitmap32& image, png_bytepp rows, std::vector<std::uint8_t>& out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    PngSink sink{&out};
    // libpng jumps back here on any write error; both structs are destroyed and false is returned,
    // with only EncodePng's own buffer partly filled.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &sink, WriteToSink, FlushSink);
    // One IDAT chunk: the compression buffer holds the whole compressed picture.
    const uLong raw = static_cast<uLong>(image.height) * (static_cast<uLong>(image.width) * 4u + 1u);
    // The raw size counts one filter byte per row: a 100×50 picture gives 50 × (400 + 1) = 20050
    // bytes, whose zlib bound plus 64 sizes the buffer, capped at 0x7FFFFFFF.
    png_set_compression_buffer_size(png, std::min<std::size_t>(compressBound(raw) + 64, 0x7FFFFFFF));
    png_set_compression_level(png, Z_DEFAULT_COMPRESSION);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
                 PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    png_set_bgr(png); // the picture's bytes are blue, green, red, alpha
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool ImageSizeAllowed(std::int64_t w, std::int64_t h) {
    // Each side must lie in 1 .. kMaxImageSide and the product of the sides may not exceed
    // kMaxImagePixels.
    return w >= 1 && h >= 1 && w <= limits::kMaxImageSide && h <= limits::kMaxImageSide &&
           w * h <= kMaxImagePixels;
}

ImageFormat DetectImageFormat(std::span<const std::uint8_t> bytes) {
    // Input shorter than a signature matches nothing, so it ends as Unknown.
    if (StartsWith(bytes, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A})) return ImageFormat::Png;
    if (StartsWith(bytes, {0xFF, 0xD8, 0xFF})) return ImageFormat::Jpeg;
    if (StartsWith(bytes, {'G', 'I', 'F', '8'})) return ImageFormat::Gif;
    if (StartsWith(bytes, {'B', 'M'})) return ImageFormat::Bmp;
    return ImageFormat::Unknown;
}

bool DecodeImage(std::span<const std::uint8_t> bytes, TBitmap32& out) {
    RDecodedImage decoded;
    bool ok = false;
    switch (DetectImageFormat(bytes)) {
    case ImageFormat::Png:
        ok = DecodePng(bytes, decoded);
        break;
    case ImageFormat::Jpeg:
        ok = DecodeJpeg(bytes, decoded);
        break;
    case ImageFormat::Bmp:
        ok = DecodeBmp(bytes, decoded);
        break;
    case ImageFormat::Gif: {
        std::vector<TBitmap32> frames;
        // An empty frame list counts as failure, so frames[0] is read only when it exists.
        ok = DecodeGifFrames(bytes, kCanvas, true, frames) && !frames.empty();
        if (ok) decoded.image = std::move(frames[0]);
        break;
    }
    case ImageFormat::Unknown:
        break;
    }
    if (!ok) return false;
    // Applies after every successful decode, whatever the format.
    MakeOpaqueUnlessAlphaUsed(decoded);
    out = std::move(decoded.image);
    return true;
}

bool LoadImageFile(const std::string& path, TBitmap32& out) {
    CStream file;
    if (!file.LoadFromFile(path)) return false;
    return DecodeImage(file.View(), out);
}

bool DecodeGifAnimation(std::span<const std::uint8_t> bytes, std::vector<TBitmap32>& frames) {
    // Unlike DecodeImage, the frames use the animation canvas and keep their alpha as decoded;
    // frames is left as it was on failure.
    if (DetectImageFormat(bytes) != ImageFormat::Gif) return false;
    std::vector<TBitmap32> result;
    if (!DecodeGifFrames(bytes, kAnimationCanvas, false, result)) return false;
    frames = std::move(result);
    return true;
}

bool EncodePng(const TBitmap32& image, std::vector<std::uint8_t>& out) {
    // An empty picture, or one whose byte count is not width × height × 4, is refused before row
    // pointers are built into it.
    if (image.Empty() || image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4u)
        return false;
    std::vector<png_bytep> rows(static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y)
        rows[static_cast<std::size_t>(y)] = const_cast<png_bytep>(
            &image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) * 4u]);
    std::vector<std::uint8_t> bytes;
    // Encodes into a local buffer, so out changes only on success.
    if (!WritePng(image, rows.data(), bytes)) return false;
    out = std::move(bytes);
    return true;
}

bool SavePngFile(const TBitmap32& image, const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (!EncodePng(image, bytes)) return false;
    return CStream(std::move(bytes)).SaveToFile(path);
}

bool EncodeBmp(const TBitmap32& image, std::vector<std::uint8_t>& out) {
    if (image.Empty() || image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4u)
        return false;
    const std::uint32_t dataSize = static_cast<std::uint32_t>(image.pixels.size());
    std::vector<std::uint8_t> bytes;
    bytes.reserve(54 + dataSize);
    auto u16 = [&](std::uint32_t v) {
        bytes.push_back(static_cast<std::uint8_t>(v));
        bytes.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto u32 = [&](std::uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    bytes.push_back('B');
    bytes.push_back('M');
    // All header values are little-endian; the size field is the 54-byte header plus the pixel
    // data, so a 2×2 picture has 16 data bytes and a size of 70.
    u32(54 + dataSize), u32(0), u32(54);
    u32(40), u32(static_cast<std::uint32_t>(image.width)), u32(static_cast<std::uint32_t>(image.height));
    u16(1), u16(32), u32(0), u32(dataSize), u32(2835), u32(2835), u32(0), u32(0);
    const std::size_t row = static_cast<std::size_t>(image.width) * 4u;
    // Rows go from the bottom up, the order BMP uses for a positive height; each row's bytes are
    // copied unchanged.
    for (int y = image.height - 1; y >= 0; --y) {
        const auto* p = &image.pixels[static_cast<std::size_t>(y) * row];
        bytes.insert(bytes.end(), p, p + row);
    }
    out = std::move(bytes);
    return true;
}

bool SaveImageFile(const TBitmap32& image, const std::string& path) {
    // Only the last four characters are lowered and compared: "SHOT.PNG" saves as PNG, while
    // "shot.jpg" or a name shorter than four characters saves as BMP.
    std::string lower = path.size() >= 4 ? path.substr(path.size() - 4) : std::string();
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == ".png") return SavePngFile(image, path);
    std::vector<std::uint8_t> bytes;
    return EncodeBmp(image, bytes) && CStream(std::move(bytes)).SaveToFile(path);
}

} // namespace velto
