// libFuzzer target for the picture readers: one input is a picture file's bytes. Each reader
// the runner uses sees it (the format detected from the first bytes, and every reader
// directly, so damage to the signature does not hide the others). Any bytes must end with
// success or failure; a picture that reads must lie within the limits and write back as PNG.

#include "graphics/ImageDecoders.h"
#include "graphics/ImageFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velto;
    const std::span<const std::uint8_t> bytes(data, size);
    TBitmap32 image;
    if (DecodeImage(bytes, image)) {
        if (!ImageSizeAllowed(image.width, image.height)) std::abort();
        std::vector<std::uint8_t> png;
        if (!EncodePng(image, png)) std::abort();
    }
    std::vector<TBitmap32> frames;
    DecodeGifAnimation(bytes, frames);
    RDecodedImage decoded;
    DecodePng(bytes, decoded);
    DecodeJpeg(bytes, decoded);
    DecodeBmp(bytes, decoded);
    return 0;
}
