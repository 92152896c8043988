/*
 * Implements sprite reading, writing and mask bookkeeping. ReadSprite fills a separate sprite and
 * moves it in only after every subimage and mask is accepted, then recomputes bbox. CreateMasks
 * rebuilds the masks from the images and also ends in ComputeBbox, so bbox follows the masks.
 * separateMasks chooses between one mask per subimage and one shared mask, and MaskFor, ReadSprite
 * and WriteSprite all follow that choice.
 */
#include "data/Sprite.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace velto {

namespace {

constexpr std::int32_t kSpriteVersion = 800;
// A stored image is at least its version, width and height.
constexpr std::size_t kMinImageBytes = 12;

} // namespace

const TMask* CSprite::MaskFor(int subimage) const {
    if (images.empty() || masks.empty()) return nullptr;
    if (!separateMasks) return &masks[0];
    const int n = Count();
    // Wraps any index, negative ones included, into 0..n-1. With 4 subimages, -1 gives 3 and 9
    // gives 1.
    const int i = ((subimage % n) + n) % n;
    // When there are fewer masks than subimages, each missing one gives nullptr.
    return static_cast<std::size_t>(i) < masks.size() ? &masks[static_cast<std::size_t>(i)] : nullptr;
}

void CSprite::Clear() {
    images.clear();
    textures.clear();
    masks.clear();
    xOrigin = 0;
    yOrigin = 0;
    bbox = {};
    separateMasks = false;
}

bool CSprite::ReadSprite(CStream& s) {
    // Cleared first, so a wrong version or any later rejection leaves the sprite empty.
    Clear();
    if (s.ReadInt() != kSpriteVersion) return false;
    // Filled aside so that a rejected record leaves the sprite empty, not half read.
    CSprite read;
    read.xOrigin = s.ReadInt();
    read.yOrigin = s.ReadInt();
    // Each stored image takes at least 12 bytes, so a count above the remaining bytes divided by
    // 12 gives -1. With 120 bytes left, a count of 11 fails.
    const std::int32_t count = s.ReadCount(kMinImageBytes);
    if (count < 0) return false;
    read.images.resize(static_cast<std::size_t>(count));
    // A subimage that cannot be read would leave the stream in the middle of its record, so
    // the whole sprite is rejected.
    for (TBitmap32& image : read.images)
        if (!s.ReadImage(image)) return false;
    read.separateMasks = s.ReadBool();
    if (count > 0) {
        // A sprite with no subimages stores no masks, which matches WriteSprite's early return.
        read.masks.resize(read.separateMasks ? static_cast<std::size_t>(count) : 1u);
        for (TMask& mask : read.masks)
            if (!mask.ReadMask(s)) return false;
    }
    // Textures are run-time only and start as -1 for each subimage.
    read.textures.assign(static_cast<std::size_t>(count), -1);
    read.ComputeBbox();
    *this = std::move(read);
    return true;
}

void CSprite::WriteSprite(CStream& s) const {
    s.WriteInt(kSpriteVersion);
    s.WriteInt(xOrigin);
    s.WriteInt(yOrigin);
    s.WriteInt(Count());
    for (const TBitmap32& image : images) s.WriteImage(image);
    s.WriteBool(separateMasks);
    if (images.empty()) return;
    const std::size_t n = separateMasks ? images.size() : 1u;
    const TMask empty;
    // Writes exactly as many masks as the reader will expect for this layout, using an empty mask
    // for any that is missing.
    for (std::size_t i = 0; i < n; ++i) (i < masks.size() ? masks[i] : empty).WriteMask(s);
}

void CSprite::CreateMasks(bool separate, int boxKind, int tolerance, int shape, TBox manual) {
    masks.clear();
    separateMasks = separate;
    if (images.empty()) {
        bbox = {};
        return;
    }
    if (separate) {
        masks.reserve(images.size());
        for (const TBitmap32& image : images)
            masks.push_back(TMask::CreateFromImage(image, tolerance, shape, manual, boxKind));
    } else {
        masks.push_back(TMask::CreateFromImage(images[0], tolerance, shape, manual, boxKind));
        // The remaining subimages are merged in order into the mask built from subimage 0.
        for (std::size_t i = 1; i < images.size(); ++i)
            masks[0].MergeImage(images[i], tolerance, shape, manual, boxKind);
    }
    ComputeBbox();
}

void CSprite::ComputeBbox() {
    if (images.empty()) {
        bbox = {};
        return;
    }
    if (!separateMasks) {
        bbox = masks.empty() ? TBox{} : masks[0].bbox;
        return;
    }
    // Starts inverted, so a sprite whose masks are all empty keeps (w - 1, h - 1, 0, 0).
    TBox b{Width() - 1, Height() - 1, 0, 0};
    // Example: a 32 x 16 sprite starts at (31, 15, 0, 0). Masks boxed (4, 2, 10, 8) and (6, 1, 12,
    // 5) give (4, 1, 12, 8).
    for (const TMask& m : masks) {
        b.left = std::min(b.left, m.bbox.left);
        b.top = std::min(b.top, m.bbox.top);
        b.right = std::max(b.right, m.bbox.right);
        b.bottom = std::max(b.bottom, m.bbox.bottom);
    }
    bbox = b;
}

TBox CSprite::BoundingBoxOf(int i) const {
    if (i < 0 || i >= Count()) return {};
    // Tolerance 0, so any pixel with nonzero alpha counts.
    return AutomaticBox(images[static_cast<std::size_t>(i)], 0);
}

} // namespace velto
