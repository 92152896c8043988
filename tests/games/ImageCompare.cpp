// Compares a picture a game test saved with its expected picture: the sizes must agree, and
// at most one pixel in a hundred may have a colour channel more than 6 away (the room drawing
// goes through the GPU driver, whose rounding at edges may differ by a little).
//
//     velto-image-compare GOT EXPECTED
//
// Exit status 0 when they are close, 1 when they differ (the reason on standard error), 2 when
// a picture cannot be read.

#include "graphics/ImageFile.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kChannelTolerance = 6;
constexpr long kPixelsPerAllowedDifference = 100;

int Compare(const char* gotPath, const char* wantPath) {
    velto::TBitmap32 got, want;
    if (!velto::LoadImageFile(gotPath, got)) {
        std::fprintf(stderr, "cannot read %s\n", gotPath);
        return 2;
    }
    if (!velto::LoadImageFile(wantPath, want)) {
        std::fprintf(stderr, "cannot read %s\n", wantPath);
        return 2;
    }
    if (got.width != want.width || got.height != want.height) {
        std::fprintf(stderr, "%s is %d x %d, expected %d x %d\n", gotPath, got.width, got.height, want.width,
                     want.height);
        return 1;
    }
    long off = 0;
    for (std::size_t i = 0; i + 3 < got.pixels.size(); i += 4)
        for (std::size_t c = 0; c < 3; ++c)
            if (std::abs(got.pixels[i + c] - want.pixels[i + c]) > kChannelTolerance) {
                ++off;
                break;
            }
    const long allowed = static_cast<long>(got.width) * got.height / kPixelsPerAllowedDifference;
    if (off > allowed) {
        std::fprintf(stderr, "%s: %ld pixels differ from %s (at most %ld may)\n", gotPath, off, wantPath, allowed);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: velto-image-compare GOT EXPECTED\n");
        return 2;
    }
    return Compare(argv[1], argv[2]);
}
