/*
 * Reads and writes background images in two layouts: a game-data record holding a version and an
 * image, and a standalone file holding a marker, then a compressed block with the version, a
 * tile-set flag, six ints and the image.
 */
#include "data/Sprite.h"

#include <cstdint>
#include <utility>

namespace velto {

namespace {

constexpr std::int32_t kBackgroundVersion = 710;
constexpr std::int32_t kFileMarker = 1234321;
constexpr std::int32_t kDefaultTileSide = 16;

} // namespace

void CBackground::Clear() {
    image.Clear();
    texture = -1;
}

bool CBackground::ReadBackground(CStream& s) {
    // Clearing first means a rejected record leaves an empty image and texture -1 instead of a
    // previous background.
    Clear();
    if (s.ReadInt() != kBackgroundVersion) return false;
    return s.ReadImage(image);
}

void CBackground::WriteBackground(CStream& s) const {
    s.WriteInt(kBackgroundVersion);
    s.WriteImage(image);
}

bool ReadBackgroundFile(CStream& s, TBitmap32& image) {
    if (s.ReadInt() != kFileMarker || s.err()) return false;
    CStream c = s.ReadCompressedBlock();
    if (s.err()) return false;
    if (c.ReadInt() != kBackgroundVersion) return false;
    // Tile set flag, tile width and height, offsets and separations: not used at run time.
    c.ReadBool();
    for (int i = 0; i < 6; ++i) c.ReadInt();
    TBitmap32 read;
    if (!c.ReadImage(read) || c.err()) return false;
    // The caller's image changes only on success; every failure above leaves it as it was.
    image = std::move(read);
    return true;
}

void WriteBackgroundFile(CStream& s, const TBitmap32& image) {
    CStream c;
    c.WriteInt(kBackgroundVersion);
    c.WriteBool(false);
    c.WriteInt(kDefaultTileSide);
    c.WriteInt(kDefaultTileSide);
    // The two tile sides plus these four zeros make the six ints the reader skips after the flag.
    for (int i = 0; i < 4; ++i) c.WriteInt(0);
    c.WriteImage(image);
    s.WriteInt(kFileMarker);
    s.WriteCompressedBlock(c);
}

} // namespace velto
