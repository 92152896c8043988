#pragma once
// Small pictures and masks drawn as text, so a test shows the shape it expects.

#include "data/Sprite.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace velto::test {

// One string per row: '.' is alpha 0, '#' alpha 255, a digit d alpha d * 25. Colour bytes
// carry the position so that pictures of the same shape still differ.
inline TBitmap32 ImageFromRows(std::initializer_list<std::string_view> rows) {
    TBitmap32 image;
    const int h = static_cast<int>(rows.size());
    const int w = h == 0 ? 0 : static_cast<int>(rows.begin()->size());
    image.Resize(w, h);
    int y = 0;
    for (std::string_view row : rows) {
        for (int x = 0; x < w; ++x) {
            const char c = row[static_cast<std::size_t>(x)];
            std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                             static_cast<std::size_t>(x)) *
                                            4u];
            p[0] = static_cast<std::uint8_t>(x);
            p[1] = static_cast<std::uint8_t>(y);
            p[2] = 7;
            p[3] = c == '#' ? 255 : c == '.' ? 0 : static_cast<std::uint8_t>((c - '0') * 25);
        }
        ++y;
    }
    return image;
}

inline TBitmap32 SolidImage(int w, int h, std::uint8_t alpha) {
    TBitmap32 image;
    image.Resize(w, h);
    for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = alpha;
    return image;
}

// The mask's bits as rows: '#' set, '.' not.
inline std::vector<std::string> MaskRows(const TMask& m) {
    std::vector<std::string> rows(static_cast<std::size_t>(m.height),
                                  std::string(static_cast<std::size_t>(m.width), '.'));
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x)
            if (m.Bit(x, y)) rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = '#';
    return rows;
}

} // namespace velto::test
