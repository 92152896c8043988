/*
 * Decodes GIF files held in memory into 32-bit frames the size of the logical screen, using
 * giflib's callback reader. DecodeGifFrames opens the bytes through ReadFromMemory and walks the
 * records in order. It keeps the graphics control block from the latest extension for the next
 * image, and DrawFrame paints each image onto one shared canvas that is then copied out as a
 * frame. Size limits are checked on the screen, on each frame and on the running pixel total
 * before memory is spent.
 */
#include "graphics/ImageDecoders.h"
#include "graphics/ImageFile.h"
#include "graphics/ImageOps.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

namespace velto {
namespace {

struct MemoryReader {
    std::span<const std::uint8_t> bytes;
    std::size_t pos = 0;
};

int ReadFromMemory(GifFileType* gif, GifByteType* buffer, int size) {
    auto* reader = static_cast<MemoryReader*>(gif->UserData);
    // A negative size is treated as 0, and reads stop at the end of the bytes. Asking for 10 with
    // 4 left copies 4 and returns 4.
    const std::size_t n =
        std::min(static_cast<std::size_t>(std::max(size, 0)), reader->bytes.size() - reader->pos);
    std::memcpy(buffer, reader->bytes.data() + reader->pos, n);
    reader->pos += n;
    return static_cast<int>(n);
}

struct GifCloser {
    GifFileType* gif;
    // This closes the giflib handle on every return path of DecodeGifFrames.
    ~GifCloser() {
        int error = 0;
        if (gif) DGifCloseFile(gif, &error);
    }
};

void FillCanvas(TBitmap32& canvas, const std::uint8_t background[3]) {
    FillImage(canvas, background[0], background[1], background[2], 255);
}

// Reads the lines of one frame and draws its non-transparent pixels onto the canvas.
bool DrawFrame(GifFileType* gif, const GraphicsControlBlock& control, TBitmap32& canvas) {
    const GifImageDesc& desc = gif->Image;
    // A frame's own colour map takes precedence over the global one. If neither exists, the frame
    // fails.
    const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    if (!map || !ImageSizeAllowed(desc.Width, desc.Height)) return false;
    const std::size_t fileSize = static_cast<const MemoryReader*>(gif->UserData)->bytes.size();
    if (!PlausibleSize(std::int64_t{desc.Width} * desc.Height, fileSize, 3000)) return false;
    // The frame is checked against the file size by the same rule as the whole image.
    std::vector<GifPixelType> line(static_cast<std::size_t>(desc.Width));
    // Interlaced frames store rows in four passes.
    static constexpr int kStart[4] = {0, 4, 2, 1};
    static constexpr int kStep[4] = {8, 8, 4, 2};
    // For an 8-row frame the passes read row 0, then row 4, then rows 2 and 6, then rows 1, 3, 5
    // and 7.
    const int passes = desc.Interlace ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const int start = desc.Interlace ? kStart[pass] : 0;
        const int step = desc.Interlace ? kStep[pass] : 1;
        for (int row = start; row < desc.Height; row += step) {
            if (DGifGetLine(gif, line.data(), desc.Width) == GIF_ERROR) return false;
            const int y = desc.Top + row;
            // Each line is read from the decoder before an off-canvas row is skipped, which keeps
            // the stream in step.
            if (y < 0 || y >= canvas.height) continue;
            for (int col = 0; col < desc.Width; ++col) {
                const int x = desc.Left + col;
                const int index = line[static_cast<std::size_t>(col)];
                if (x < 0 || x >= canvas.width || index == control.TransparentColor ||
                    index >= map->ColorCount)
                    continue;
                const GifColorType& c = map->Colors[index];
                std::uint8_t* p = PixelAt(canvas, x, y);
                // Pixels are written as blue, green, red, alpha.
                p[0] = c.Blue;
                p[1] = c.Green;
                p[2] = c.Red;
                p[3] = 255;
            }
        }
    }
    return true;
}

} // namespace

bool DecodeGifFrames(std::span<const std::uint8_t> bytes, const std::uint8_t background[3], bool firstOnly,
                     std::vector<TBitmap32>& frames) {
    MemoryReader reader{bytes};
    int error = 0;
    GifCloser file{DGifOpen(&reader, ReadFromMemory, &error)};
    GifFileType* gif = file.gif;
    if (!gif) return false;
    // A zero screen width or height becomes 1.
    const int w = std::max(gif->SWidth, 1), h = std::max(gif->SHeight, 1);
    // LZW codes of at most 12 bits stand for at most 4096 pixels each.
    if (!ImageSizeAllowed(w, h) || !PlausibleSize(std::int64_t{w} * h, bytes.size(), 3000)) return false;
    TBitmap32 canvas;
    canvas.Resize(w, h);
    FillCanvas(canvas, background);
    // There is no transparent index until a control extension sets one.
    GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
    std::int64_t pixels = 0;
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    do {
        if (DGifGetRecordType(gif, &type) == GIF_ERROR) return false;
        if (type == IMAGE_DESC_RECORD_TYPE) {
            if (DGifGetImageDesc(gif) == GIF_ERROR || !DrawFrame(gif, control, canvas)) return false;
            // Pixels are counted at canvas size for every frame, so many frames of a large canvas
            // fail even when each frame alone passes.
            pixels += static_cast<std::int64_t>(w) * h;
            if (pixels > kMaxImagePixels) return false;
            // The whole file is read even when only the first frame is kept, so a damaged
            // file fails as a whole.
            if (!firstOnly || frames.empty()) frames.push_back(canvas);
            // Any disposal mode other than DISPOSE_DO_NOT clears the canvas to the background.
            // With DISPOSE_DO_NOT, the next frame draws over this one.
            if (control.DisposalMode != DISPOSE_DO_NOT) FillCanvas(canvas, background);
            // The control block is reset so that it applies to one image only.
            control = GraphicsControlBlock{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
        } else if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* ext = nullptr;
            if (DGifGetExtension(gif, &code, &ext) == GIF_ERROR) return false;
            // A control block needs at least 4 data bytes. Shorter ones are ignored.
            if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4)
                DGifExtensionToGCB(ext[0], ext + 1, &control);
            // The remaining sub-blocks are read until giflib gives none, so the next record type
            // is read from the right place.
            while (ext)
                if (DGifGetExtensionNext(gif, &ext) == GIF_ERROR) return false;
        }
    } while (type != TERMINATE_RECORD_TYPE);
    // A file with no image records still returns true, with no frames added.
    return true;
}

} // namespace velto
