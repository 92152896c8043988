/*
 * Keeps one RTexture entry per id in a vector and asks the render device for the actual textures.
 * Create takes the first entry not in use, or appends one, and fills it through MakeEntry.
 * MakeEntry rounds the size up to powers of two when the device needs that and refuses sizes above
 * the device maximum. Upload copies pixels in and pads a texture larger than its image. FromImage
 * and FromAlpha pair Create with an upload and free the entry when the upload fails. After the
 * device is lost, Recreate remakes every entry in use under its old id.
 */
#include "graphics/TextureTable.h"

#include "graphics/ImageFile.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace velto {

// Clearing drops every id without calling FreeTexture, so later ids start from 0 again.
void TextureTable::Reset(RenderDevice* device) {
    m_device = device;
    m_entries.clear();
}

void TextureTable::FreeAll() {
    // Free skips unused slots and resets the rest, but the vector keeps its length, so Count does
    // not change.
    for (std::size_t i = 0; i < m_entries.size(); ++i) Free(static_cast<int>(i));
}

void TextureTable::Recreate(RenderDevice* device) {
    m_device = device;
    if (!m_device) return;
    // A failed MakeEntry returns an empty RTexture, so that entry stops being in use and its id
    // becomes free.
    for (RTexture& t : m_entries)
        if (t.inUse) t = MakeEntry(t.imageWidth, t.imageHeight, t.renderTarget);
}

RTexture TextureTable::MakeEntry(int w, int h, bool renderTarget) const {
    if (!m_device || !ImageSizeAllowed(w, h)) return {};
    int tw = w, th = h;
    // For example, a 300 x 200 image gets a 512 x 256 texture.
    if (m_device->NeedsPowerOfTwo()) {
        tw = static_cast<int>(std::bit_ceil(static_cast<unsigned>(w)));
        th = static_cast<int>(std::bit_ceil(static_cast<unsigned>(h)));
    }
    // The padded size is what is tested: with a maximum of 512, a 520-wide image needs 1024 and is
    // refused.
    if (tw > m_device->MaxTextureSize() || th > m_device->MaxTextureSize()) return {};
    const RTextureInfo info = m_device->CreateTexture(tw, th, renderTarget);
    if (!info.handle) return {};
    // Both sizes are kept, because Upload and the fraction getters need the image size and the
    // allocated size.
    return RTexture{info.handle, w, h, info.width, info.height, renderTarget, true};
}

int TextureTable::Create(int w, int h, bool renderTarget) {
    const RTexture made = MakeEntry(w, h, renderTarget);
    if (!made.inUse) return -1;
    // Reusing the first free slot keeps the vector short and gives a freed id to the next
    // creation.
    auto free = std::find_if(m_entries.begin(), m_entries.end(), [](const RTexture& t) { return !t.inUse; });
    if (free == m_entries.end()) free = m_entries.insert(m_entries.end(), RTexture{});
    *free = made;
    return static_cast<int>(free - m_entries.begin());
}

bool TextureTable::Upload(int id, const TBitmap32& image) {
    const RTexture* t = Get(id);
    if (!t || !m_device || image.width != t->imageWidth || image.height != t->imageHeight ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4u)
        return false;
    // When there is no padding, the image goes up in one upload of its own rows.
    if (t->textureWidth == t->imageWidth && t->textureHeight == t->imageHeight)
        return m_device->UploadTexture(t->texture, 0, 0, image.width, image.height, image.pixels.data(),
                                       image.width * 4);
    // One extra column and row fit only when the texture is larger. For example, a 300 x 200 image
    // in 512 x 256 gives a 301 x 201 buffer.
    const int w = std::min(t->imageWidth + 1, t->textureWidth);
    const int h = std::min(t->imageHeight + 1, t->textureHeight);
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u);
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4u;
    for (int y = 0; y < h; ++y) {
        // Clamping the source row makes the extra bottom row a copy of the last image row.
        const int sy = std::min(y, image.height - 1);
        std::uint8_t* row = &buffer[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4u];
        std::memcpy(row, &image.pixels[static_cast<std::size_t>(sy) * rowBytes], rowBytes);
        // Copies the last pixel of the row into the extra column.
        if (w > image.width) std::memcpy(row + rowBytes, row + rowBytes - 4, 4);
    }
    return m_device->UploadTexture(t->texture, 0, 0, w, h, buffer.data(), w * 4);
}

int TextureTable::FromImage(const TBitmap32& image) {
    const int id = Create(image.width, image.height, false);
    if (id < 0) return -1;
    if (!Upload(id, image)) {
        Free(id);
        return -1;
    }
    return id;
}

int TextureTable::FromAlpha(int w, int h, std::span<const std::uint8_t> alpha) {
    // The byte map is checked before Create, so a short map leaves no entry behind.
    if (!ImageSizeAllowed(w, h) || alpha.size() < static_cast<std::size_t>(w) * static_cast<std::size_t>(h))
        return -1;
    const int id = Create(w, h, false);
    if (id < 0) return -1;
    if (!UploadAlpha(id, alpha)) {
        Free(id);
        return -1;
    }
    return id;
}

bool TextureTable::UploadAlpha(int id, std::span<const std::uint8_t> alpha) {
    const RTexture* t = Get(id);
    if (!t) return false;
    const std::size_t count =
        static_cast<std::size_t>(t->imageWidth) * static_cast<std::size_t>(t->imageHeight);
    if (alpha.size() < count) return false;
    TBitmap32 image;
    image.Resize(t->imageWidth, t->imageHeight);
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t* p = &image.pixels[i * 4u];
        // The first three bytes are 255 and the fourth takes the alpha byte, so the glyph's colour
        // comes only from its coverage.
        p[0] = p[1] = p[2] = 255;
        p[3] = alpha[i];
    }
    return Upload(id, image);
}

void TextureTable::Free(int id) {
    if (!Exists(id)) return;
    RTexture& t = m_entries[static_cast<std::size_t>(id)];
    if (m_device) m_device->FreeTexture(t.texture);
    // A default entry has inUse false, which makes the slot free for Create.
    t = RTexture{};
}

double TextureTable::WidthFraction(int id) const {
    const RTexture* t = Get(id);
    // For example, 300 / 512 gives about 0.586.
    return t ? static_cast<double>(t->imageWidth) / t->textureWidth : 1.0;
}

double TextureTable::HeightFraction(int id) const {
    const RTexture* t = Get(id);
    return t ? static_cast<double>(t->imageHeight) / t->textureHeight : 1.0;
}

} // namespace velto
