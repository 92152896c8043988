#pragma once
// Volumes, pans and the master volume are kept in hundredths of a decibel, the unit games see
// through their conversions: a sound's volume v becomes round(v * 9600) - 9600 (1 is 0 dB, 0
// is -96 dB), a pan p becomes round(p * 10000) (the far side is attenuated by that much) and
// the master volume v becomes round(11000 * v - 10000) within -10000 .. 1000 (1 is +10 dB).

#include <algorithm>
#include <cmath>

namespace velto {

inline constexpr int kSilenceHundredths = -10000;
inline constexpr int kMaxMasterHundredths = 1000;

// Games pass volumes outside 0..1 and pans outside -1..1; they are held to those ranges
// first, so no sound is ever boosted above its recorded level.
inline int VolumeToHundredths(double volume) {
    if (!(volume >= 0)) volume = 0; // also NaN
    return static_cast<int>(std::nearbyint(std::min(volume, 1.0) * 9600)) - 9600;
}

inline int PanToHundredths(double pan) {
    if (std::isnan(pan)) pan = 0;
    return static_cast<int>(std::nearbyint(std::clamp(pan, -1.0, 1.0) * 10000));
}

inline int MasterToHundredths(double volume) {
    if (std::isnan(volume)) volume = 0;
    const double h = std::nearbyint(11000 * std::clamp(volume, -1.0, 2.0) - 10000);
    return static_cast<int>(std::clamp(h, double(kSilenceHundredths), double(kMaxMasterHundredths)));
}

// A level in hundredths of a decibel as a linear gain.
inline float HundredthsToGain(double hundredths) {
    return static_cast<float>(std::pow(10.0, hundredths / 2000.0));
}

// The gains of the left and right channel for a pan: the side away from the pan loses that
// many hundredths of a decibel, the other keeps its level.
struct RPanGains {
    float left = 1, right = 1;
};
inline RPanGains PanGains(int panHundredths) {
    RPanGains g;
    if (panHundredths > 0) g.left = HundredthsToGain(-panHundredths);
    if (panHundredths < 0) g.right = HundredthsToGain(panHundredths);
    return g;
}

} // namespace velto
