/*
 * Reads and writes the game settings record. The int version 800 is stored outside; every setting
 * is stored inside one zlib-compressed block. The block holds no names or tags, so ReadSettings
 * and WriteSettings must list the fields in the same order and with the same types. A field added
 * to one must be added at the same place in the other.
 */
#include "data/Settings.h"

namespace velto {

namespace {
constexpr std::int32_t kSettingsVersion = 800;
} // namespace

bool GameSettings::ReadSettings(CStream& s) {
    *this = GameSettings{};
    if (s.ReadInt() != kSettingsVersion) return false;
    // Everything after the version comes from the inflated copy b. If the block is missing or
    // damaged, b is empty, so every read below fails and yields false, 0 or no bitmap.
    CStream b = s.ReadCompressedBlock();
    fullScreen = b.ReadBool();
    interpolate = b.ReadBool();
    noBorder = b.ReadBool();
    showCursor = b.ReadBool();
    scaling = b.ReadInt();
    allowResize = b.ReadBool();
    alwaysOnTop = b.ReadBool();
    colorOutsideRoom = b.ReadInt();
    setResolution = b.ReadBool();
    colorDepth = b.ReadInt();
    resolution = b.ReadInt();
    frequency = b.ReadInt();
    noButtons = b.ReadBool();
    vsync = b.ReadBool();
    disableScreensaver = b.ReadBool();
    letF4SwitchFullscreen = b.ReadBool();
    letF1ShowInfo = b.ReadBool();
    letEscEndGame = b.ReadBool();
    letF5SaveF6Load = b.ReadBool();
    letF9Screenshot = b.ReadBool();
    closeAsEscape = b.ReadBool();
    priority = b.ReadInt();
    freezeOnLoseFocus = b.ReadBool();
    // The two bar pictures are stored only when the bar is shown.
    showProgressBar = b.ReadBool();
    // When the bar is hidden, the two pictures keep their reset default of none. This matches the
    // writer, which skips them.
    if (showProgressBar) {
        progressBarBack = b.ReadBitmap();
        progressBarFront = b.ReadBitmap();
    }
    loadingImage = b.ReadBitmap();
    loadingImageTransparent = b.ReadBool();
    loadingImageAlpha = b.ReadInt();
    scaleProgressBar = b.ReadBool();
    displayErrors = b.ReadBool();
    writeErrorLog = b.ReadBool();
    abortOnError = b.ReadBool();
    treatUninitializedAsZero = b.ReadBool();
    s.Absorb(b);
    return true;
}

void GameSettings::WriteSettings(CStream& s) const {
    s.WriteInt(kSettingsVersion);
    CStream b;
    b.WriteBool(fullScreen);
    b.WriteBool(interpolate);
    b.WriteBool(noBorder);
    b.WriteBool(showCursor);
    b.WriteInt(scaling);
    b.WriteBool(allowResize);
    b.WriteBool(alwaysOnTop);
    b.WriteInt(colorOutsideRoom);
    b.WriteBool(setResolution);
    b.WriteInt(colorDepth);
    b.WriteInt(resolution);
    b.WriteInt(frequency);
    b.WriteBool(noButtons);
    b.WriteBool(vsync);
    b.WriteBool(disableScreensaver);
    b.WriteBool(letF4SwitchFullscreen);
    b.WriteBool(letF1ShowInfo);
    b.WriteBool(letEscEndGame);
    b.WriteBool(letF5SaveF6Load);
    b.WriteBool(letF9Screenshot);
    b.WriteBool(closeAsEscape);
    b.WriteInt(priority);
    b.WriteBool(freezeOnLoseFocus);
    b.WriteBool(showProgressBar);
    // Must match the reader's condition: the two picture slots exist in the block only when
    // showProgressBar is true.
    if (showProgressBar) {
        b.WriteBitmap(progressBarBack);
        b.WriteBitmap(progressBarFront);
    }
    b.WriteBitmap(loadingImage);
    b.WriteBool(loadingImageTransparent);
    b.WriteInt(loadingImageAlpha);
    b.WriteBool(scaleProgressBar);
    b.WriteBool(displayErrors);
    b.WriteBool(writeErrorLog);
    b.WriteBool(abortOnError);
    b.WriteBool(treatUninitializedAsZero);
    // The filled block is deflated and written as a length-prefixed block after the version.
    s.WriteCompressedBlock(b);
}

} // namespace velto
