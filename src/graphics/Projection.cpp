#include "graphics/Projection.h"

#include <cmath>
#include <numbers>

namespace velto {

bool MakeOrthoProjection(double x, double y, double w, double h, double angle, int portW, int portH,
                         float out[16]) {
    if (!(w >= 1) || !(h >= 1) || portW < 1 || portH < 1 || !std::isfinite(angle)) return false;
    // The eye looks along +z from the centre with "up" turned by -angle; in view space
    // vx = dx cos a - dy sin a, vy = dx sin a + dy cos a for a = -angle.
    const double a = -angle * std::numbers::pi / 180.0;
    const double s = std::sin(a), c = std::cos(a);
    const double cx = x + w / 2, cy = y + h / 2;
    // Half a pixel to the right and down puts pixel centres on whole coordinates.
    const double halfX = 1.0 / portW, halfY = 1.0 / portH;
    // Near plane 1 and far plane 32000 in front of an eye at z = -16000.
    const double zScale = 2.0 / 31999.0;
    const double zOffset = 2.0 * 15999.0 / 31999.0 - 1.0;
    const double m[16] = {
        2 * c / w,
        2 * s / h,
        0,
        0, // column 0
        -2 * s / w,
        2 * c / h,
        0,
        0, // column 1
        0,
        0,
        zScale,
        0, // column 2
        (-2 * c * cx + 2 * s * cy) / w + halfX,
        (-2 * s * cx - 2 * c * cy) / h + halfY,
        zOffset,
        1, // column 3
    };
    for (int i = 0; i < 16; ++i) out[i] = static_cast<float>(m[i]);
    return true;
}

} // namespace velto
