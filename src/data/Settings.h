#pragma once
// The game settings record: how the window behaves, which function keys work, what the
// loading window looks like and how errors are reported.

#include "data/Stream.h"

#include <optional>

namespace velto {

struct GameSettings {
    bool fullScreen = false;
    bool interpolate = false;
    bool noBorder = false;
    bool showCursor = true;
    int scaling = 100;
    bool allowResize = false;
    bool alwaysOnTop = false;
    int colorOutsideRoom = 16777215;
    bool setResolution = false;
    int colorDepth = 0;
    int resolution = 0;
    int frequency = 0;
    bool noButtons = false;
    bool vsync = false;
    bool disableScreensaver = true;
    bool letF4SwitchFullscreen = true;
    bool letF1ShowInfo = true;
    bool letEscEndGame = true;
    bool letF5SaveF6Load = true;
    bool letF9Screenshot = true;
    bool closeAsEscape = true;
    int priority = 0;
    bool freezeOnLoseFocus = false;
    bool showProgressBar = true;
    std::optional<TBitmapFile> progressBarBack;
    std::optional<TBitmapFile> progressBarFront;
    std::optional<TBitmapFile> loadingImage;
    bool loadingImageTransparent = false;
    int loadingImageAlpha = 255;
    bool scaleProgressBar = true;
    bool displayErrors = true;
    bool writeErrorLog = false;
    bool abortOnError = false;
    bool treatUninitializedAsZero = false;

    // Resets to the defaults, then reads the record; false when the version is not 800.
    bool ReadSettings(CStream& s);
    void WriteSettings(CStream& s) const;
};

} // namespace velto
