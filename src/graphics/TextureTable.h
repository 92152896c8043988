#pragma once
// The texture table: every picture the game shows is uploaded into a device texture that is
// named by its index here. Ids are reused: creation takes the first free entry.

#include "common/Bitmap32.h"
#include "platform/RenderDevice.h"

#include <cstdint>
#include <span>
#include <vector>

namespace velto {

struct RTexture {
    TextureHandle texture = 0;
    int imageWidth = 0;
    int imageHeight = 0;
    int textureWidth = 0; // the size really allocated (at least the image size)
    int textureHeight = 0;
    bool renderTarget = false;
    bool inUse = false;
};

class TextureTable {
public:
    // Forgets every entry without freeing (the device that held them is gone) and uses the
    // new device, which may be null: then every creation fails.
    void Reset(RenderDevice* device);
    // Frees every texture.
    void FreeAll();
    // Moves every entry to a new device after the old one was lost with its textures: each is
    // made again under its id and with its size, empty, for its picture to be uploaded again.
    // An entry the new device cannot make is dropped. Without a device (none could be made
    // yet) the entries wait for the next one.
    void Recreate(RenderDevice* device);

    // A texture for a w x h image; -1 when the device cannot make one.
    int Create(int w, int h, bool renderTarget);
    // Copies the image (of the entry's image size) into the texture. When the texture is
    // larger, the last column and row are repeated once beyond the image, so that linear
    // filtering at the right and bottom edges does not fade into undefined texels.
    bool Upload(int id, const TBitmap32& image);
    // Create and Upload; the entry is freed again when the upload fails.
    int FromImage(const TBitmap32& image);
    // A white image whose alpha is the given w x h byte map (font glyph sheets).
    int FromAlpha(int w, int h, std::span<const std::uint8_t> alpha);
    // Copies such a byte map into the texture (of the entry's image size).
    bool UploadAlpha(int id, std::span<const std::uint8_t> alpha);
    void Free(int id);

    bool Exists(int id) const { return Get(id) != nullptr; }
    const RTexture* Get(int id) const {
        if (id < 0 || static_cast<std::size_t>(id) >= m_entries.size()) return nullptr;
        const RTexture& t = m_entries[static_cast<std::size_t>(id)];
        return t.inUse ? &t : nullptr;
    }
    // The part of the texture the image covers: image size / texture size; 1 for a missing id.
    double WidthFraction(int id) const;
    double HeightFraction(int id) const;
    int Count() const { return static_cast<int>(m_entries.size()); }

private:
    // A texture of the device for a w x h image; not in use when the device cannot make one.
    RTexture MakeEntry(int w, int h, bool renderTarget) const;

    RenderDevice* m_device = nullptr;
    std::vector<RTexture> m_entries;
};

} // namespace velto
