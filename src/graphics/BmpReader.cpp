/*
 * Decodes uncompressed Windows BMP files into a 32-bit image, reading either the 12-byte core
 * header or an info header of 40 to 124 bytes. The little-endian helpers give 0 for reads past the
 * buffer, so a short header fails a check instead of overrunning. The header fields decide the
 * bits per pixel, the palette or channel masks, and the row order. The palette and the whole pixel
 * array are checked against the buffer before any pixel is read. Pixels are written in blue,
 * green, red, alpha byte order, opaque unless a 32-bit alpha mask is present.
 */
#include "graphics/ImageDecoders.h"
#include "graphics/ImageFile.h"
#include "graphics/ImageOps.h"

#include <bit>

namespace velto {
namespace {

// Little-endian 16-bit read; 0 when both bytes do not lie inside the buffer.
std::uint32_t U16(std::span<const std::uint8_t> b, std::size_t at) {
    return at + 2 <= b.size() ? static_cast<std::uint32_t>(b[at] | (b[at + 1] << 8)) : 0;
}
std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) {
    return at + 4 <= b.size() ? U16(b, at) | (U16(b, at + 2) << 16) : 0;
}

// One channel described by a bit mask, scaled to 0..255.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint32_t max = 0;

    // shift is the position of the mask's lowest set bit and max is the mask shifted down; mask
    // 0x03E0 gives shift 5 and max 31.
    explicit Channel(std::uint32_t m = 0) : mask(m) {
        if (!m) return;
        shift = std::countr_zero(m);
        max = m >> shift;
    }
    std::uint8_t Get(std::uint32_t v) const {
        if (!mask) return 0;
        // Scales the field to 0..255: with max 31, a field of 16 gives 16 * 255 / 31 = 131. The
        // 64-bit product keeps a full 32-bit field times 255 from overflowing.
        return static_cast<std::uint8_t>(std::uint64_t{(v & mask) >> shift} * 255u / max);
    }
};

enum : std::uint32_t { kRgb = 0, kBitfields = 3, kAlphaBitfields = 6 };

} // namespace

// Uncompressed Windows bitmaps: 1, 4 and 8 bits with a palette, 16 and 32 bits with masks,
// 24 bits; rows from the bottom unless the height is negative.
bool DecodeBmp(std::span<const std::uint8_t> b, RDecodedImage& out) {
    // 26 bytes hold the 14-byte file header plus a 12-byte core header.
    if (b.size() < 26 || b[0] != 'B' || b[1] != 'M') return false;
    const std::uint32_t dataOffset = U32(b, 10);
    const std::uint32_t headerSize = U32(b, 14);
    std::int64_t width = 0, height = 0;
    std::uint32_t bits = 0, compression = kRgb, colorsUsed = 0;
    std::size_t paletteEntry = 4;
    // Core header: 16-bit width, signed 16-bit height, 3-byte palette entries, and never
    // compressed.
    if (headerSize == 12) {
        width = U16(b, 18);
        height = static_cast<std::int16_t>(U16(b, 20));
        bits = U16(b, 24);
        paletteEntry = 3;
    } else if (headerSize >= 40 && headerSize <= 124 && b.size() >= 14 + 40) {
        width = static_cast<std::int32_t>(U32(b, 18));
        height = static_cast<std::int32_t>(U32(b, 22));
        bits = U16(b, 28);
        compression = U32(b, 30);
        colorsUsed = U32(b, 46);
    } else {
        return false;
    }
    // A negative height means the rows are stored top first; the 64-bit height keeps the negation
    // in range.
    const bool topDown = height < 0;
    if (topDown) height = -height;
    if (!ImageSizeAllowed(width, height)) return false;
    if (compression != kRgb && compression != kBitfields && compression != kAlphaBitfields) return false;

    // Masks follow a 40-byte header or sit inside a larger one.
    std::uint32_t masks[4] = {0x7C00, 0x03E0, 0x001F, 0}; // 16 bits: 5-5-5
    // With plain RGB, 32-bit pixels take their fourth byte as alpha, so hasAlpha is set for them.
    if (bits == 32) masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF, masks[3] = 0xFF000000u;
    std::size_t paletteAt = 14 + headerSize;
    // Bitfield masks are always read from offset 54. After a bare 40-byte header they sit outside
    // it, so the palette start moves past them: 16 bytes with an alpha mask, 12 without, and then
    // the fourth value read is not a mask and is zeroed.
    if (compression != kRgb) {
        if (bits != 16 && bits != 32) return false;
        for (std::size_t i = 0; i < 4; ++i) masks[i] = U32(b, 14 + 40 + 4 * i);
        if (headerSize == 40) {
            if (compression == kAlphaBitfields)
                paletteAt += 16;
            else
                masks[3] = 0, paletteAt += 12;
        }
    }
    // Only 32-bit images with a non-zero alpha mask carry alpha; 16-bit pixels stay opaque.
    out.hasAlpha = bits == 32 && masks[3] != 0;

    std::uint32_t paletteSize = 0;
    if (bits == 1 || bits == 4 || bits == 8) {
        // A colorsUsed of 0 means a full 2^bits palette, for example 16 entries at 4 bits. More
        // than 256 entries, or a palette running past the buffer, is refused.
        paletteSize = colorsUsed ? colorsUsed : (1u << bits);
        if (paletteSize > 256 || paletteAt + paletteSize * paletteEntry > b.size()) return false;
    } else if (bits != 16 && bits != 24 && bits != 32) {
        return false;
    }

    // Rows are padded to 4 bytes: width 5 at 24 bits is 120 bits, rounded up to 128, so the stride
    // is 16.
    const std::size_t stride = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
    // Written as a subtraction so that dataOffset plus the array size cannot wrap.
    if (dataOffset > b.size() || stride * static_cast<std::size_t>(height) > b.size() - dataOffset)
        return false;

    const Channel channels[4] = {Channel(masks[0]), Channel(masks[1]), Channel(masks[2]), Channel(masks[3])};
    out.image.Resize(static_cast<int>(width), static_cast<int>(height));
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row =
            b.data() + dataOffset + stride * static_cast<std::size_t>(topDown ? y : height - 1 - y);
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = PixelAt(out.image, x, y);
            if (paletteSize) {
                const std::size_t bitPos = static_cast<std::size_t>(x) * bits;
                const unsigned byte = row[bitPos / 8];
                // Pixels are packed from the high bits. At 4 bits, x = 3 starts at bit 12, in byte
                // 1, shifted by 8 - 4 - 4 = 0, so it takes the low nibble.
                const unsigned index = (byte >> (8 - bits - bitPos % 8)) & ((1u << bits) - 1);
                p[3] = 255;
                if (index >= paletteSize) continue; // black, as the palette gives nothing
                const std::uint8_t* entry = b.data() + paletteAt + index * paletteEntry;
                p[0] = entry[0], p[1] = entry[1], p[2] = entry[2];
            } else if (bits == 24) {
                const std::uint8_t* s = row + 3 * x;
                p[0] = s[0], p[1] = s[1], p[2] = s[2], p[3] = 255;
            } else {
                const std::uint8_t* s = row + (bits / 8) * static_cast<std::size_t>(x);
                // Pixel values are little-endian; the top byte is shifted as unsigned so bit 31
                // can be set.
                const std::uint32_t v = bits == 16
                                            ? static_cast<std::uint32_t>(s[0] | (s[1] << 8))
                                            : static_cast<std::uint32_t>(s[0] | (s[1] << 8) | (s[2] << 16)) |
                                                  (static_cast<std::uint32_t>(s[3]) << 24);
                // The output starts with blue, so the blue mask at index 2 is applied first.
                p[0] = channels[2].Get(v), p[1] = channels[1].Get(v), p[2] = channels[0].Get(v);
                p[3] = out.hasAlpha ? channels[3].Get(v) : 255;
            }
        }
    }
    return true;
}

} // namespace velto
