/*
 * Reads and writes the sprite file. It holds an int marker, then one zlib-compressed block with
 * the version, origin, subimages and the parameters the masks are made from. The reader builds the
 * record aside and assigns it to out only after every field has read well.
 */
#include "data/Sprite.h"

#include <cstdint>
#include <utility>

namespace velto {

namespace {

constexpr std::int32_t kFileMarker = 1234321;
constexpr std::int32_t kSpriteFileVersion = 800;
constexpr std::size_t kMinImageBytes = 12;

} // namespace

bool ReadSpriteFile(CStream& s, RSpriteFile& out) {
    // The marker is checked before anything is inflated, so a file of another kind is rejected
    // without decompressing it.
    if (s.ReadInt() != kFileMarker || s.err()) return false;
    CStream c = s.ReadCompressedBlock();
    if (s.err()) return false;
    // The version sits inside the compressed block, not before it.
    if (c.ReadInt() != kSpriteFileVersion) return false;
    RSpriteFile f;
    f.xOrigin = c.ReadInt();
    f.yOrigin = c.ReadInt();
    const std::int32_t count = c.ReadCount(kMinImageBytes);
    if (count < 0) return false;
    f.images.resize(static_cast<std::size_t>(count));
    for (TBitmap32& image : f.images)
        if (!c.ReadImage(image)) return false;
    f.shape = c.ReadInt();
    f.tolerance = c.ReadInt();
    f.separateMasks = c.ReadBool();
    f.boxKind = c.ReadInt();
    // The manual box is stored in the order left, right, bottom, top.
    f.manual.left = c.ReadInt();
    f.manual.right = c.ReadInt();
    f.manual.bottom = c.ReadInt();
    f.manual.top = c.ReadInt();
    // Truncated trailing fields would read as 0, so the sticky error flag is checked before out is
    // replaced.
    if (c.err()) return false;
    out = std::move(f);
    return true;
}

void WriteSpriteFile(CStream& s, const RSpriteFile& file) {
    CStream c;
    c.WriteInt(kSpriteFileVersion);
    c.WriteInt(file.xOrigin);
    c.WriteInt(file.yOrigin);
    c.WriteInt(static_cast<std::int32_t>(file.images.size()));
    for (const TBitmap32& image : file.images) c.WriteImage(image);
    c.WriteInt(file.shape);
    c.WriteInt(file.tolerance);
    c.WriteBool(file.separateMasks);
    c.WriteInt(file.boxKind);
    c.WriteInt(file.manual.left);
    c.WriteInt(file.manual.right);
    c.WriteInt(file.manual.bottom);
    c.WriteInt(file.manual.top);
    // The marker is written only once the block's content is complete, and the deflated block
    // follows right behind it.
    s.WriteInt(kFileMarker);
    s.WriteCompressedBlock(c);
}

} // namespace velto
