#include "common/Limits.h"
#include "data/Sprite.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace velto {

namespace {

constexpr std::int32_t kMaskVersion = 800;

// Collision scans walk the box, so it must never reach outside the mask. A mask without
// pixels gets the box (0, 0, 0, 0); every lookup outside its size reads "not set".
void ClampBox(TBox& b, int width, int height) {
    const int maxX = std::max(width - 1, 0);
    const int maxY = std::max(height - 1, 0);
    b.left = std::clamp(b.left, 0, maxX);
    b.right = std::clamp(b.right, 0, maxX);
    b.top = std::clamp(b.top, 0, maxY);
    b.bottom = std::clamp(b.bottom, 0, maxY);
}

std::uint8_t& BitRef(TMask& m, int x, int y) {
    return m
        .bits[static_cast<std::size_t>(x) * static_cast<std::size_t>(m.height) + static_cast<std::size_t>(y)];
}

// Sets every pixel of the mask inside box (clipped to the mask) by the rule of the shape.
// The ellipse and the diamond use the box centre and half-sizes widened by half a pixel,
// so a 1 x 1 box has radii 0.5 and its single pixel is inside. Shapes other than the three
// geometric ones are precise: a pixel is set when its alpha is above the tolerance.
void DrawShape(TMask& m, const TBitmap32* image, int tolerance, int shape, TBox box) {
    // In real arithmetic: a manual box from a game may hold any integers.
    const double cx = (static_cast<double>(box.left) + box.right) / 2;
    const double cy = (static_cast<double>(box.top) + box.bottom) / 2;
    const double rx = cx - box.left + 0.5;
    const double ry = cy - box.top + 0.5;
    const int x0 = std::max(box.left, 0);
    const int x1 = std::min(box.right, m.width - 1);
    const int y0 = std::max(box.top, 0);
    const int y1 = std::min(box.bottom, m.height - 1);
    for (int x = x0; x <= x1; ++x) {
        for (int y = y0; y <= y1; ++y) {
            bool set = false;
            switch (shape) {
            case kShapeRectangle:
                set = true;
                break;
            case kShapeEllipse:
                if (rx > 0 && ry > 0) {
                    const double dx = (x - cx) / rx;
                    const double dy = (y - cy) / ry;
                    set = dx * dx + dy * dy < 1;
                }
                break;
            case kShapeDiamond:
                if (rx > 0 && ry > 0) set = std::abs((x - cx) / rx) + std::abs((y - cy) / ry) < 1;
                break;
            default:
                set = image && x < image->width && y < image->height && image->Alpha(x, y) > tolerance;
                break;
            }
            BitRef(m, x, y) = set ? 1 : 0;
        }
    }
}

bool IsGeometric(int shape) {
    return shape == kShapeRectangle || shape == kShapeEllipse || shape == kShapeDiamond;
}

} // namespace

// The box of the pixels whose alpha is above the tolerance. It starts inverted at
// (w - 1, h - 1, 0, 0) and only widens, so a picture without such pixels keeps that box.
TBox AutomaticBox(const TBitmap32& image, int tolerance) {
    TBox b{image.width - 1, image.height - 1, 0, 0};
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.Alpha(x, y) <= tolerance) continue;
            b.left = std::min(b.left, x);
            b.right = std::max(b.right, x);
            b.top = std::min(b.top, y);
            b.bottom = std::max(b.bottom, y);
        }
    }
    return b;
}

TMask TMask::CreateFromImage(const TBitmap32& image, int tolerance, int shape, TBox manual, int boxKind) {
    TMask m;
    m.width = std::max(image.width, 0);
    m.height = std::max(image.height, 0);
    m.bits.assign(static_cast<std::size_t>(m.width) * static_cast<std::size_t>(m.height), 0);
    TBox box;
    switch (boxKind) {
    case kBoxFullImage:
        box = {0, 0, m.width - 1, m.height - 1};
        break;
    case kBoxManual:
        box = {std::max(manual.left, 0), std::max(manual.top, 0), std::min(manual.right, m.width - 1),
               std::min(manual.bottom, m.height - 1)};
        break;
    default: // automatic, also for kinds that do not exist
        box = AutomaticBox(image, tolerance);
        break;
    }
    DrawShape(m, &image, tolerance, shape, box);
    m.bbox = box;
    ClampBox(m.bbox, m.width, m.height);
    return m;
}

void TMask::MergeImage(const TBitmap32& image, int tolerance, int shape, TBox manual, int boxKind) {
    const TMask other = CreateFromImage(image, tolerance, shape, manual, boxKind);
    bbox.left = std::min(bbox.left, other.bbox.left);
    bbox.top = std::min(bbox.top, other.bbox.top);
    bbox.right = std::max(bbox.right, other.bbox.right);
    bbox.bottom = std::max(bbox.bottom, other.bbox.bottom);
    if (IsGeometric(shape)) {
        // The shape follows the united box, so it is drawn afresh rather than combined.
        DrawShape(*this, nullptr, tolerance, shape, bbox);
    } else {
        // Subimages may differ in size; only the area both masks cover is combined.
        const int w = std::min(width, other.width);
        const int h = std::min(height, other.height);
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y)
                if (other.Bit(x, y)) BitRef(*this, x, y) = 1;
    }
    ClampBox(bbox, width, height);
}

bool TMask::ReadMask(CStream& s) {
    if (s.ReadInt() != kMaskVersion) return false;
    const std::int32_t w = s.ReadInt();
    const std::int32_t h = s.ReadInt();
    if (s.err() || w < 0 || h < 0 || w > limits::kMaxImageSide || h > limits::kMaxImageSide) return false;
    TBox b;
    // Stored in the order left, right, bottom, top.
    b.left = s.ReadInt();
    b.right = s.ReadInt();
    b.bottom = s.ReadInt();
    b.top = s.ReadInt();
    // One 4-byte bool per pixel must be there before anything is allocated.
    const std::uint64_t need =
        std::uint64_t{static_cast<std::uint32_t>(w)} * static_cast<std::uint32_t>(h) * 4u;
    if (s.err() || need > s.Remaining()) return false;
    width = w;
    height = h;
    bits.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    // Stored row by row from the top, each row from left to right; held column by column.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) BitRef(*this, x, y) = s.ReadBool() ? 1 : 0;
    bbox = b;
    ClampBox(bbox, width, height);
    return true;
}

void TMask::WriteMask(CStream& s) const {
    s.WriteInt(kMaskVersion);
    s.WriteInt(width);
    s.WriteInt(height);
    s.WriteInt(bbox.left);
    s.WriteInt(bbox.right);
    s.WriteInt(bbox.bottom);
    s.WriteInt(bbox.top);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) s.WriteBool(Bit(x, y));
}

} // namespace velto
