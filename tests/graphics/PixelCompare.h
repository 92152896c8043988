#pragma once
// Comparing a drawn frame with an expected picture in tests/graphics/expected/.
//
// The pictures were made by the tests and checked by eye. To make them again after a
// deliberate change, run the tests with VELTO_UPDATE_EXPECTED=1 and look at them.

#include "common/Bitmap32.h"
#include "graphics/ImageFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace velto::test {

// Channels may differ by a little and a few pixels a bit more, so that another rasteriser
// with other rounding on edges still passes.
inline void ExpectClose(const TBitmap32& got, const TBitmap32& want, const std::string& name) {
    ASSERT_EQ(got.width, want.width) << name;
    ASSERT_EQ(got.height, want.height) << name;
    int off = 0;
    for (std::size_t i = 0; i < got.pixels.size(); i += 4)
        for (int c = 0; c < 3; ++c)
            if (std::abs(got.pixels[i + c] - want.pixels[i + c]) > 6) {
                ++off;
                break;
            }
    EXPECT_LE(off, got.width * got.height / 100) << name << ": " << off << " pixels differ";
}

// Compares frame with expected/NAME.png, or writes it there when VELTO_UPDATE_EXPECTED is set.
inline void ExpectPicture(const TBitmap32& frame, const std::string& name) {
    const std::string path = std::string(VELTO_SOURCE_DIR) + "/tests/graphics/expected/" + name + ".png";
    if (std::getenv("VELTO_UPDATE_EXPECTED") != nullptr) {
        ASSERT_TRUE(SavePngFile(frame, path)) << path;
    }
    TBitmap32 expected;
    ASSERT_TRUE(LoadImageFile(path, expected)) << "missing " << path;
    ExpectClose(frame, expected, name);
}

} // namespace velto::test
