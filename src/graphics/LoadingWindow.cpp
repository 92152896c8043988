/*
 * Builds the loading window's picture and owns the window that shows it. Show moves the stored
 * pictures out of the settings into m_pictures, opens a PictureWindow with an optional colour key
 * and opacity, and draws 0 percent. Each SetProgress composes a fresh picture from m_pictures and
 * hands it to the window, and Hide drops both. Composition starts from the image or a plain face,
 * lays the empty bar, the full bar and the text over it, and finally makes every pixel opaque.
 */
#include "graphics/LoadingWindow.h"

#include "data/Settings.h"
#include "graphics/FontBuild.h"
#include "graphics/ImageFile.h"
#include "graphics/ImageOps.h"
#include "platform/FontRasterizer.h"

#include <algorithm>
#include <cmath>

namespace velto {
namespace {

constexpr int kPlainWidth = 332;
constexpr int kPlainHeight = 92;
// The window's plain face colour (blue, green, red).
constexpr std::uint8_t kFace[3] = {0xF0, 0xF0, 0xF0};
// Bar geometry: on the 332 x 92 face the bar area is 284 wide, with its top at y 60.
constexpr int kBarLeft = 24;
constexpr int kBarAboveBottom = 32;
constexpr int kBarHeight = 16;
constexpr int kTextLeft = 32;
// What the text line says while the window opens, before the first section is read.
constexpr std::string_view kOpeningText = "Loading";

// A stored picture, or an empty one when there is none or it cannot be read.
TBitmap32 Decode(std::optional<TBitmapFile>& stored) {
    TBitmap32 picture;
    // An absent or empty stored picture gives an empty result. On a failed decode the picture is
    // cleared, so it ends empty whatever the decoder left in it.
    if (stored && !stored->bytes.empty() && !DecodeImage(stored->bytes, picture)) picture.Clear();
    stored.reset();
    return picture;
}

// Draws text in black with its cells' top at y, clipped to the picture. Characters outside
// the font's range take no room.
void DrawTextLine(TBitmap32& out, const CFont& font, int x, int y, std::string_view text) {
    // A font built without a glyph sheet draws nothing.
    if (font.sheet.empty()) return;
    int pen = x;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // Characters outside first..last are skipped without moving the pen.
        if (c < font.first || c > font.last) continue;
        const RGlyph& g = font.glyphs[c];
        for (int gy = 0; gy < g.h; ++gy) {
            const int ty = y + gy;
            if (ty < 0 || ty >= out.height) continue;
            for (int gx = 0; gx < g.w; ++gx) {
                const int tx = pen + g.offset + gx;
                if (tx < 0 || tx >= out.width) continue;
                // The sheet holds one coverage byte per texel, stored row by row sheetWidth bytes
                // wide.
                const std::size_t at =
                    static_cast<std::size_t>(g.y + gy) * static_cast<std::size_t>(font.sheetWidth) +
                    static_cast<std::size_t>(g.x + gx);
                const std::uint8_t alpha = font.sheet[at];
                std::uint8_t* p = PixelAt(out, tx, ty);
                // Each colour channel is darkened by the glyph's coverage, and alpha is left
                // alone. Coverage 255 gives black, and coverage 128 turns 240 into 240 * 127 / 255
                // = 119.
                for (int k = 0; k < 3; ++k) p[k] = static_cast<std::uint8_t>(p[k] * (255 - alpha) / 255);
            }
        }
        pen += g.advance;
    }
}

void MakeOpaque(TBitmap32& picture) {
    // Starting at index 3 and stepping by 4 touches only the alpha bytes.
    for (std::size_t i = 3; i < picture.pixels.size(); i += 4) picture.pixels[i] = 255;
}

} // namespace

TBitmap32 ComposeLoadingPicture(const RLoadingPictures& pictures, int percent, std::string_view text) {
    TBitmap32 out;
    if (pictures.image.Empty()) {
        out.Resize(kPlainWidth, kPlainHeight);
        FillImage(out, kFace[0], kFace[1], kFace[2], 255);
    } else {
        out = pictures.image;
    }
    if (pictures.showBar) {
        const int top = out.height - kBarAboveBottom;
        // When the picture is 48 pixels wide or less, emptyWidth is 0 or below. Both bars are then
        // skipped, but the text is still drawn.
        const int emptyWidth = out.width - 2 * kBarLeft;
        if (emptyWidth > 0) {
            // CopyRect replaces the pixels under the bar, with no blending. The empty bar is cut
            // to the bar area and is never stretched, even when scaleBar is set.
            CopyRect(out, kBarLeft, top, pictures.barBack, 0, 0, std::min(emptyWidth, pictures.barBack.width),
                     std::min(kBarHeight, pictures.barBack.height));
            // Percent is clamped to 0..100 and rounded. On a 284-wide bar, 50 gives 142 and 1
            // gives lround(2.84) = 3.
            const int fullWidth =
                static_cast<int>(std::lround(std::clamp(percent, 0, 100) * emptyWidth / 100.0));
            if (fullWidth > 0 && !pictures.barFront.Empty()) {
                if (pictures.scaleBar) {
                    // ResizeImage with n = 1 takes the nearest pixel, producing exactly fullWidth
                    // x 16.
                    const TBitmap32 stretched = ResizeImage(pictures.barFront, fullWidth, kBarHeight, 1);
                    CopyRect(out, kBarLeft, top, stretched, 0, 0, fullWidth, kBarHeight);
                } else {
                    CopyRect(out, kBarLeft, top, pictures.barFront, 0, 0, std::min(fullWidth, pictures.barFront.width),
                             std::min(kBarHeight, pictures.barFront.height));
                }
            }
        }
        // The text's cell top is aligned with the bar's top at x 32, so the glyphs darken the bar
        // pixels beneath them.
        if (pictures.showText) DrawTextLine(out, pictures.font, kTextLeft, top, text);
    }
    // Alpha is forced to 255 after all drawing, so the window's see-through parts come only from
    // the colour key and opacity set in Show.
    MakeOpaque(out);
    return out;
}

CFont LoadingTextFont() {
    CFont font;
    font.fontName = "Arial";
    font.size = 8;
    font.first = 32;
    font.last = 127;
    std::string error;
    BuildSystemFont(font, Windows1252(), kMaxRuntimeSheetSide, error);
    return font;
}

void LoadingWindow::Show(GameSettings& settings, bool showText) {
    // Decode resets each stored picture in the settings. A second Show therefore finds them gone
    // and falls back to the plain face with empty bars.
    m_pictures.image = Decode(settings.loadingImage);
    m_pictures.showBar = settings.showProgressBar;
    m_pictures.scaleBar = settings.scaleProgressBar;
    m_pictures.barBack = Decode(settings.progressBarBack);
    m_pictures.barFront = Decode(settings.progressBarFront);
    // The bar pictures are decoded even when the bar is off, which also frees the settings'
    // copies, and are then dropped here.
    if (!settings.showProgressBar) {
        m_pictures.barBack.Clear();
        m_pictures.barFront.Clear();
    }
    m_pictures.showText = showText && settings.showProgressBar;
    if (m_pictures.showText) m_pictures.font = LoadingTextFont();
    PictureWindowOptions options;
    // Only a picture that is there has a bottom-left pixel to take the colour from.
    if (settings.loadingImageTransparent && !m_pictures.image.Empty()) {
        const std::uint8_t* p = PixelAt(m_pictures.image, 0, m_pictures.image.height - 1);
        // Packs the key as 0xRRGGBB from the pixel's B, G, R bytes. Blue 0x10, green 0x20 and red
        // 0x30 give 0x302010.
        options.transparentColor = std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
    }
    // Opacity is set only below 255. -5 clamps to 0, and 128 gives about 0.502.
    if (settings.loadingImageAlpha < 255) options.opacity = std::clamp(settings.loadingImageAlpha, 0, 255) / 255.0;
    std::string error;
    // If creation fails, m_window stays empty and SetProgress then does nothing.
    m_window = CreatePictureWindow(options, error);
    SetProgress(0, kOpeningText);
}

void LoadingWindow::SetProgress(int percent, std::string_view text) {
    // The whole picture is composed again on every call.
    if (m_window) m_window->Show(ComposeLoadingPicture(m_pictures, percent, text));
}

void LoadingWindow::Hide() {
    m_window.reset();
    // Resetting to a default RLoadingPictures frees the decoded pictures and the font as well.
    m_pictures = RLoadingPictures{};
}

} // namespace velto
