#pragma once
// The loading window: the game's loading image (or a plain face of 332 x 92) with a progress
// bar made of the stored empty and full bar pictures, shown while the game loads and is
// prepared. The picture is composed here; the platform only shows it.

#include "common/Bitmap32.h"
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
};

// The window's picture at a percentage: the image, the empty bar 32 pixels above the bottom
// from x 24 to the width minus 24 and 16 high, and over it the full bar as wide as the
// percentage of the empty one (its picture stretched to that size when scaleBar is set,
// otherwise cut off).
TBitmap32 ComposeLoadingPicture(const RLoadingPictures& pictures, int percent);

class LoadingWindow {
public:
    // Decodes the stored pictures and releases them from the settings (they are needed only
    // here), then opens the window; nothing shows when no display can be had.
    void Show(GameSettings& settings);
    void SetProgress(int percent);
    // Hides the window and frees its pictures.
    void Hide();

private:
    RLoadingPictures m_pictures;
    std::unique_ptr<PictureWindow> m_window;
};

} // namespace velto
