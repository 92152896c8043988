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

// A collision mask: which pixels of a subimage belong to its shape. The box always lies
// inside the mask (0..width-1 x 0..height-1); collision tests only look at bits inside it.
class TMask {
public:
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bits; // column by column: bits[x * height + y], width * height entries
    TBox bbox;

    // Outside the mask nothing is set.
    bool Bit(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height &&
               bits[static_cast<std::size_t>(x) * static_cast<std::size_t>(height) +
                    static_cast<std::size_t>(y)] != 0;
    }

    // Builds the mask of one picture. Box kinds and shapes outside the known values count as
    // automatic and precise.
    static TMask CreateFromImage(const TBitmap32& image, int tolerance, int shape, TBox manual, int boxKind);
    // Adds another subimage to a shared mask: the boxes are united; precise bits are combined
    // where both sizes overlap, geometric shapes are drawn again over the united box.
    void MergeImage(const TBitmap32& image, int tolerance, int shape, TBox manual, int boxKind);

    // The stored mask record; false on a wrong version or sizes that are not sane.
    bool ReadMask(CStream& s);
    void WriteMask(CStream& s) const;

    bool operator==(const TMask&) const = default;
};

// The box of the pixels whose alpha is above tolerance; (w - 1, h - 1, 0, 0) when there are none.
TBox AutomaticBox(const TBitmap32& image, int tolerance);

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

    // Empties the sprite (origin 0, box (0,0,0,0), shared mask); texture ids are only
    // forgotten, freeing them is the texture owner's job.
    void Clear();
    // The sprite record; false on a wrong version, a bad count or a subimage or mask that is
    // rejected. Textures are left at -1.
    bool ReadSprite(CStream& s);
    // Writes the record; when masks are missing for the stored layout, empty masks stand in.
    void WriteSprite(CStream& s) const;
    // Rebuilds the masks from the subimages: one per subimage when separate, else one mask
    // made from subimage 0 and merged with the others in order.
    void CreateMasks(bool separate, int boxKind, int tolerance, int shape, TBox manual);
    // Restores the invariant that bbox is the box of the mask(s): with separate masks the
    // union of their boxes starting from the inverted (w - 1, h - 1, 0, 0), so all-empty masks
    // keep that box; with a shared mask its box; with no subimages (0, 0, 0, 0).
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
    bool operator==(const RSpriteFile&) const = default;
};
// Reads the file's bytes; false on a wrong marker, version or damaged content (out is then
// left as it was).
bool ReadSpriteFile(CStream& s, RSpriteFile& out);
void WriteSpriteFile(CStream& s, const RSpriteFile& file);

class CBackground {
public:
    TBitmap32 image;
    int texture = -1;

    int Width() const { return image.width; }
    int Height() const { return image.height; }
    // Empties the image; the texture id is only forgotten (freeing it is the texture owner's job).
    void Clear();
    // The background record; false on a wrong version or an image that is rejected.
    bool ReadBackground(CStream& s);
    void WriteBackground(CStream& s) const;
};

// The stored background file (".vlbck"); the tile set fields are read and ignored, and the
// writer stores the defaults (no tile set, 16 x 16 tiles, no offsets or separations). The
// image is only replaced when the whole file reads well.
bool ReadBackgroundFile(CStream& s, TBitmap32& image);
void WriteBackgroundFile(CStream& s, const TBitmap32& image);

} // namespace velto
