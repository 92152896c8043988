/*
 * Converts game colours to channels, HSV and merged colours and back, computing in doubles and
 * returning to integers. Rounded falls back to 0 when RoundToInt64 reports failure. Trunc maps
 * non-finite values to 0 and clamps to ±1e15. Compose packs three channels and saturates the sum
 * to 32 bits.
 */
#include "graphics/Color.h"

#include "script/Rounding.h"

#include <algorithm>
#include <cmath>

namespace velto {
namespace {

std::int64_t Rounded(double x) {
    std::int64_t v = 0;
    return RoundToInt64(x, v) ? v : 0;
}

// A channel value computed in reals, truncated towards zero (a non-finite one gives 0).
std::int64_t Trunc(double x) {
    if (!std::isfinite(x)) return 0;
    return static_cast<std::int64_t>(std::clamp(std::trunc(x), -1e15, 1e15));
}

std::int32_t Compose(std::int64_t r, std::int64_t g, std::int64_t b) {
    // Red goes in the low byte, then green, then blue; channels outside 0..255 spill into their
    // neighbours before saturation.
    return SaturateToInt32(r + 256 * g + 65536 * b);
}

} // namespace

std::uint8_t AlphaByte(double alpha) {
    const double a = alpha * 255.0;
    // The negated test sends NaN to 0 as well as negatives.
    if (!(a > 0)) return 0;
    if (a >= 255) return 255;
    return static_cast<std::uint8_t>(Rounded(a));
}

std::uint32_t DeviceColor(std::int32_t color, double alpha) {
    return DeviceColorWithAlphaByte(color, AlphaByte(alpha));
}

std::int64_t ColorRed(double col) {
    // Truncating % keeps the sign: colour -1 gives red -1, while green is -1 / 256 = 0.
    return Rounded(col) % 256;
}
std::int64_t ColorGreen(double col) {
    return (Rounded(col) / 256) % 256;
}
std::int64_t ColorBlue(double col) {
    return (Rounded(col) / 65536) % 256;
}

RHsv RgbToHsv(std::int32_t color) {
    const auto c = static_cast<std::uint32_t>(color);
    // Only the low 24 bits are used, each channel scaled to 0..1.
    const double r = static_cast<double>(c & 0xFF) / 255.0;
    const double g = static_cast<double>((c >> 8) & 0xFF) / 255.0;
    const double b = static_cast<double>((c >> 16) & 0xFF) / 255.0;
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    const double delta = max - min;
    // Black gets saturation 0, and then the hue stays 0.
    const double s = max == 0 ? 0 : delta / max;
    double hue = 0;
    if (s != 0) {
        // The hue sector follows the largest channel. Pure blue 0xFF0000 gives 240 degrees, stored
        // as 240 * 255 / 360 = 170.
        if (r == max)
            hue = 60 * (g - b) / delta;
        else if (g == max)
            hue = 120 + 60 * (b - r) / delta;
        else
            hue = 240 + 60 * (r - g) / delta;
        // Hues between magenta and red come out negative when red is largest, and are wrapped into
        // 0..360.
        if (hue < 0) hue += 360;
    }
    RHsv out;
    out.hue = static_cast<int>(Trunc(hue * 255 / 360));
    out.saturation = static_cast<int>(Trunc(s * 255));
    out.value = static_cast<int>(Trunc(max * 255));
    return out;
}

std::int32_t HsvToRgb(double h, double s, double v) {
    double hue = h * 360 / 255;
    // Hue 255 maps to 360 degrees, which is the same as 0.
    if (hue == 360) hue = 0;
    s /= 255;
    v /= 255;
    // Without saturation the colour is grey, with all channels equal to the value.
    if (s == 0) {
        const std::int64_t x = Trunc(v * 255);
        return Compose(x, x, x);
    }
    const double sector = hue / 60;
    // The sector index picks which of v, p, q, t goes to each channel. h 85 with s and v 255 gives
    // 120 degrees, sector 2, f 0, so r = p = 0, g = v = 1, b = t = 0, which is 0x00FF00.
    const std::int64_t i = Trunc(sector);
    const double f = sector - static_cast<double>(i);
    const double p = v * (1 - s);
    const double q = v * (1 - s * f);
    const double t = v * (1 - s * (1 - f));
    double r = v, g = p, b = q; // sector 5 and above
    switch (i) {
    case 0:
        r = v, g = t, b = p;
        break;
    case 1:
        r = q, g = v, b = p;
        break;
    case 2:
        r = p, g = v, b = t;
        break;
    case 3:
        r = p, g = q, b = v;
        break;
    case 4:
        r = t, g = p, b = v;
        break;
    default:
        break;
    }
    return Compose(Trunc(r * 255), Trunc(g * 255), Trunc(b * 255));
}

std::int32_t MergeColor(std::int32_t a, std::int32_t b, double amount) {
    const auto ua = static_cast<std::uint32_t>(a);
    const auto ub = static_cast<std::uint32_t>(b);
    std::int64_t channels[3];
    for (int i = 0; i < 3; ++i) {
        const double ca = static_cast<double>((ua >> (8 * i)) & 0xFF);
        const double cb = static_cast<double>((ub >> (8 * i)) & 0xFF);
        // amount is not clamped, so values outside 0..1 extrapolate. Channels 0 and 255 at 0.5
        // give 127.5, which rounds to 128.
        channels[i] = Rounded((1 - amount) * ca + amount * cb);
    }
    return Compose(channels[0], channels[1], channels[2]);
}

} // namespace velto
