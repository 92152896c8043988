#include "graphics/Transition.h"

#include "graphics/Color.h"

#include <cmath>
#include <numbers>

namespace velto {
namespace {

// Whole pixels of a fraction of the screen; halves go to the even neighbour.
double Round(double v) {
    return std::nearbyint(v);
}

void Whole(Drawing& draw, const RImage& image, double x, double y, std::uint32_t color = kOpaqueWhite) {
    draw.Image(image, x, y, 1, 1, 0, color);
}

// The rectangle (left, top, width, height) of an image drawn at the same place.
void PartInPlace(Drawing& draw, const RImage& image, double left, double top, double width, double height) {
    draw.ImagePart(image, left, top, width, height, left, top, 1, 1, 0,
                   {kOpaqueWhite, kOpaqueWhite, kOpaqueWhite, kOpaqueWhite});
}

// Kinds 1 .. 4: the new room grows over the old one from the left, right, top or bottom.
void CreateFromSide(Drawing& draw, int side, const RImage& a, const RImage& b, double f) {
    const double w = b.width, h = b.height;
    const double rw = Round(w * f), rh = Round(h * f);
    Whole(draw, a, 0, 0);
    switch (side) {
    case 0:
        PartInPlace(draw, b, 0, 0, rw, h);
        break;
    case 1:
        PartInPlace(draw, b, w - rw, 0, rw, h);
        break;
    case 2:
        PartInPlace(draw, b, 0, 0, w, rh);
        break;
    default:
        PartInPlace(draw, b, 0, h - rh, w, rh);
        break;
    }
}

// Kinds 10 .. 13: until half the steps have passed, strips of the new room appear one by one
// (every other strip, from the side named); then the rest of it grows in from that side.
void Interlaced(Drawing& draw, int side, const RImage& a, const RImage& b, int steps, double f) {
    const int s = steps;
    const double c = Round(s * f);
    const int half = s / 2;
    if (c >= s)
        Whole(draw, b, 0, 0);
    else if (half >= c)
        Whole(draw, a, 0, 0);
    else
        CreateFromSide(draw, side, a, b, (c - half) / half);
    const bool vertical = side < 2;
    const bool fromStart = side == 0 || side == 2;
    const double w = b.width, h = b.height;
    for (int i = 0; i <= half; ++i) {
        const bool due = fromStart ? c >= i : i >= half - c;
        if (!due) continue;
        if (vertical)
            PartInPlace(draw, b, Round(w / s * 2 * i), 0, Round(w / s), h);
        else
            PartInPlace(draw, b, 0, Round(h / s * 2 * i), w, Round(h / s));
    }
}

// Kinds 18 and 19: the new room turns in while it grows from nothing, about the screen's
// centre.
void Spin(Drawing& draw, const RImage& a, const RImage& b, double f, double direction) {
    Whole(draw, a, 0, 0);
    RImage centred = b;
    centred.xOrigin = b.width / 2;
    centred.yOrigin = b.height / 2;
    const double degrees = direction * std::sqrt(f) * 360;
    draw.Image(centred, centred.xOrigin, centred.yOrigin, f, f, degrees, kOpaqueWhite);
}

} // namespace

void DrawTransitionFrame(Drawing& draw, int kind, const RImage& a, const RImage& b, int steps, double f) {
    if (steps < 1) steps = 1;
    const double w = b.width, h = b.height;
    const double rw = Round(w * f), rh = Round(h * f);
    switch (kind) {
    case 1:
    case 2:
    case 3:
    case 4:
        CreateFromSide(draw, kind - 1, a, b, f);
        break;
    case 5: {
        Whole(draw, a, 0, 0);
        const double left = Round((w - w * f) * 0.5), top = Round((h - h * f) * 0.5);
        PartInPlace(draw, b, left, top, rw, rh);
        break;
    }
    case 6:
        Whole(draw, a, 0, 0);
        Whole(draw, b, rw - w, 0);
        break;
    case 7:
        Whole(draw, a, 0, 0);
        Whole(draw, b, w - rw, 0);
        break;
    case 8:
        Whole(draw, a, 0, 0);
        Whole(draw, b, 0, rh - h);
        break;
    case 9:
        Whole(draw, a, 0, 0);
        Whole(draw, b, 0, h - rh);
        break;
    case 10:
    case 11:
    case 12:
    case 13:
        Interlaced(draw, kind - 10, a, b, steps, f);
        break;
    case 14:
        Whole(draw, a, rw, 0);
        Whole(draw, b, rw - w, 0);
        break;
    case 15:
        Whole(draw, a, -rw, 0);
        Whole(draw, b, w - rw, 0);
        break;
    case 16:
        Whole(draw, a, 0, rh);
        Whole(draw, b, 0, rh - h);
        break;
    case 17:
        Whole(draw, a, 0, -rh);
        Whole(draw, b, 0, h - rh);
        break;
    case 18:
        Spin(draw, a, b, f, 1);
        break;
    case 19:
        Spin(draw, a, b, f, -1);
        break;
    case 20:
        Whole(draw, a, 0, 0);
        Whole(draw, b, 0, 0, DeviceColor(0xFFFFFF, f));
        break;
    case 21:
        // Out to black and in again: the old room fades in the first half, the new one
        // appears in the second.
        if (f > 0.5)
            Whole(draw, b, 0, 0, DeviceColor(0xFFFFFF, 2 * f - 1));
        else
            Whole(draw, a, 0, 0, DeviceColor(0xFFFFFF, 1 - 2 * f));
        break;
    default:
        break;
    }
}

bool TransitionTable::Define(int kind, RTransitionFunction function) {
    if (kind < 1 || kind >= kTransitionKindLimit) return false;
    const auto index = static_cast<std::size_t>(kind);
    // The table grows in blocks of a thousand kinds.
    if (index >= m_entries.size()) m_entries.resize((index / 1000 + 1) * 1000);
    m_entries[index] = std::move(function);
    return true;
}

const RTransitionFunction* TransitionTable::Find(int kind) const {
    if (kind < 0 || static_cast<std::size_t>(kind) >= m_entries.size()) return nullptr;
    const auto& entry = m_entries[static_cast<std::size_t>(kind)];
    return entry ? &*entry : nullptr;
}

bool TransitionTable::Exists(int kind) const {
    return (kind >= kFirstBuiltinTransition && kind <= kLastBuiltinTransition) || Find(kind) != nullptr;
}

} // namespace velto
