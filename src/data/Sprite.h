#pragma once
// Sprites (animated pictures with collision masks), their masks, and backgrounds.

#include "common/Bitmap32.h"
#include "data/Stream.h"

#include <cstdint>
#include <vector>

namespace velto {

// An inclusive pixel box.
struct TBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const TBox&) const = default;
};

// Mask shapes and bounding-box kinds of mask construction.
enum : int { kShapePrecise = 0, kShapeRectangle = 1, kShapeEllipse = 2, kShapeDiamond = 3 };
enum : int { kBoxAutomatic = 0, kBoxFullImage = 1, kBoxManual = 2 };

class TMask {
public:
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bits; // column by column: bits[x * height + y]
    TBox bbox;

    // Outside the mask nothing is set.
    bool Bit(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height &&
               bits[static_cast<std::size_t>(x) * static_cast<std::size_t>(height) + static_cast<std::size_t>(y)] != 0;
    }

    static TMask CreateFromImage(const TBitmap32& image, int tolerance, int shape, TBox manual, int boxKind);
    // Adds another subimage to a shared mask.
    void MergeImage(const TBitmap32& image, int tolerance, int shape, TBox manual, int boxKind);

    // The stored mask record; false on a wrong version or sizes that are not sane.
    bool ReadMask(CStream& s);
    void WriteMask(CStream& s) const;

    bool operator==(const TMask&) const = default;
};

class CSprite {
public:
    std::vector<TBitmap32> images; // the subimages; count = images.size()
    int xOrigin = 0;
    int yOrigin = 0;
    TBox bbox;
    bool separateMasks = false;
    std::vector<TMask> masks;
    std::vector<int> textures; // run time: texture per subimage, -1 none

    int Count() const { return static_cast<int>(images.size()); }
    int Width() const { return images.empty() ? 1 : images[0].width; }
    int Height() const { return images.empty() ? 1 : images[0].height; }
    // The mask used for subimage i, or nullptr when there is none.
    const TMask* MaskFor(int subimage) const;

    void Clear();
    bool ReadSprite(CStream& s);
    void WriteSprite(CStream& s) const;
    void CreateMasks(bool separate, int boxKind, int tolerance, int shape, TBox manual);
    // Restores the invariant that bbox is the box of the mask(s).
    void ComputeBbox();
    // Box of the pixels of subimage i with alpha above 0; (0,0,0,0) when i is out of range.
    TBox BoundingBoxOf(int i) const;
};

// The stored sprite file (".vlspr"): pictures plus the parameters the masks are made from.
struct RSpriteFile {
    int xOrigin = 0;
    int yOrigin = 0;
    std::vector<TBitmap32> images;
    int shape = kShapePrecise;
    int tolerance = 0;
    bool separateMasks = false;
    int boxKind = kBoxAutomatic;
    TBox manual;
};
// Reads the file's bytes; false on a wrong marker, version or damaged content.
bool ReadSpriteFile(CStream& s, RSpriteFile& out);
void WriteSpriteFile(CStream& s, const RSpriteFile& file);

class CBackground {
public:
    TBitmap32 image;
    int texture = -1;

    int Width() const { return image.width; }
    int Height() const { return image.height; }
    void Clear();
    bool ReadBackground(CStream& s);
    void WriteBackground(CStream& s) const;
};

// The stored background file (".vlbck"); the tile set fields are read and ignored.
bool ReadBackgroundFile(CStream& s, TBitmap32& image);
void WriteBackgroundFile(CStream& s, const TBitmap32& image);

} // namespace velto
