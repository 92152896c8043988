#pragma once
// Surfaces: render-target textures that games draw into and then draw like backgrounds. The
// table hands out ids, switches the drawing target between the screen and a surface, reads
// surfaces back and copies between them.

#include "common/Bitmap32.h"
#include "graphics/Drawing.h"
#include "graphics/Renderer.h"
#include "graphics/TextureTable.h"

#include <vector>

namespace velto {

struct RSurface {
    int texture = -1; // id in the texture table; -1 when the entry is free
    int width = 0;
    int height = 0;
};

class SurfaceTable {
public:
    SurfaceTable(Renderer& renderer, TextureTable& textures) : m_renderer(renderer), m_textures(textures) {}

    // A new surface of w x h in the first free entry, transparent black; -1 when no texture of
    // that size can be made (a size below 1 or beyond the device's limits).
    int Create(int w, int h);
    // Frees a surface; when it is the target, drawing goes back to the screen first.
    void Free(int id);
    // Frees every surface (their textures do not survive a change of the display).
    void FreeAll();
    // Forgets every surface without freeing (the device that held them is gone).
    void Forget();

    bool Exists(int id) const { return Get(id) != nullptr; }
    const RSurface* Get(int id) const;
    // The surface as a picture with origin (0, 0).
    RImage Image(int id) const;

    // Draws into the surface from now on: its viewport and a projection of (0, 0, w, h), so
    // that room coordinates are surface pixels. True at once when it already is the target;
    // false for a missing surface or without a device.
    bool SetTarget(int id);
    // Draws into the screen again, with the viewport and projection of the whole used buffer.
    void ResetTarget();
    // The surface being drawn into, -1 for the screen.
    int Target() const { return m_target; }

    // The rectangle of a surface, clipped to it; false when nothing is left or it cannot be
    // read. Alpha is kept.
    bool Read(int id, int x, int y, int w, int h, TBitmap32& out);
    // Copies the rectangle (xs, ys, ws, hs) of surface src to (x, y) of surface dst, clipped
    // to both, replacing the pixels. A surface copied onto itself goes through a temporary
    // texture, so overlapping rectangles copy as if read first.
    bool Copy(int dst, int x, int y, int src, int xs, int ys, int ws, int hs);
    // Copies the screen's (0, 0, w, h) into a surface of at least that size.
    bool CopyScreen(int dst, int w, int h);

private:
    TextureHandle Handle(int id) const;
    bool CopyHandles(TextureHandle dst, int x, int y, TextureHandle src, int xs, int ys, int w, int h);

    Renderer& m_renderer;
    TextureTable& m_textures;
    std::vector<RSurface> m_entries;
    int m_target = -1;
};

} // namespace velto
