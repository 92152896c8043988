#pragma once
// Colours of the game (0xBBGGRR integers, red in the low byte) and the device colours made
// from them (0xAARRGGBB with the alpha byte from a 0..1 alpha).

#include <cstdint>

namespace velto {

// The alpha byte of an alpha 0..1: round(a * 255) clamped to 0..255 (ties to even).
std::uint8_t AlphaByte(double alpha);
// The device colour of a game colour and an alpha.
std::uint32_t DeviceColor(std::int32_t color, double alpha);
inline std::uint32_t DeviceColorWithAlphaByte(std::int32_t color, std::uint8_t alpha) {
    const auto c = static_cast<std::uint32_t>(color);
    return (static_cast<std::uint32_t>(alpha) << 24) | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
// The game colour of a device colour (its alpha dropped).
inline std::int32_t GameColor(std::uint32_t device) {
    return static_cast<std::int32_t>(((device >> 16) & 0xFF) | (device & 0xFF00) | ((device & 0xFF) << 16));
}

// Channels of a game colour: round(col) split with truncating division, so negative colours
// give negative channels as the arithmetic says.
std::int64_t ColorRed(double col);
std::int64_t ColorGreen(double col);
std::int64_t ColorBlue(double col);

struct RHsv {
    int hue = 0, saturation = 0, value = 0; // each 0..255
};
// RGB to HSV on the low 24 bits of a colour; results truncated to 0..255.
RHsv RgbToHsv(std::int32_t color);
// HSV (each 0..255) to a game colour.
std::int32_t HsvToRgb(double h, double s, double v);
// Per channel round((1 - amount) * a + amount * b), ties to even.
std::int32_t MergeColor(std::int32_t a, std::int32_t b, double amount);

} // namespace velto
