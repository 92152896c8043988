#pragma once
// The loading window: the game's loading image (or a plain face of 332 x 92) with a progress
// bar made of the stored empty and full bar pictures and, in debug mode, a text line telling
// what is being loaded, shown while the game loads and is prepared. The picture is composed
// here; the platform only shows it.

#include "common/Bitmap32.h"
#include "data/Font.h"
#include "platform/PictureWindow.h"

#include <memory>
#include <optional>
#include <string_view>

namespace velto {

struct GameSettings;

// What the loading window shows, taken from the game settings.
struct RLoadingPictures {
    TBitmap32 image; // empty: the plain face
    TBitmap32 barBack;
    TBitmap32 barFront;
    bool showBar = true;
    bool scaleBar = true;
    // The text line shows only together with the bar; a font without a glyph sheet draws no
    // text.
    bool showText = false;
    CFont font;
};

// The window's picture at a percentage: the image, the empty bar 32 pixels above the bottom
// from x 24 to the width minus 24 and 16 high, and over it the full bar as wide as the
// percentage of the empty one (its picture stretched to that size when scaleBar is set,
// otherwise cut off). Over the bar the text line starts at x 32, black on the picture.
TBitmap32 ComposeLoadingPicture(const RLoadingPictures& pictures, int percent, std::string_view text = {});

// The font of the text line: the desktop's stand-in for the system's dialog font. Without a
// font on the desktop it has no glyphs.
CFont LoadingTextFont();

class LoadingWindow {
public:
    // Decodes the stored pictures and releases them from the settings (they are needed only
    // here), then opens the window at 0 percent with the text "Loading"; nothing shows when no
    // display can be had. showText asks for the text line (the game is in debug mode).
    void Show(GameSettings& settings, bool showText);
    void SetProgress(int percent, std::string_view text);
    // Hides the window and frees its pictures.
    void Hide();

private:
    RLoadingPictures m_pictures;
    std::unique_ptr<PictureWindow> m_window;
};

} // namespace velto
