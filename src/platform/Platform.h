#pragma once
// The narrow interface to the machine. Only the implementations in this folder touch SDL,
// OpenGL, OpenAL, FreeType, libffi or sockets; every other folder talks to this.

#include <memory>
#include <string>
#include <string_view>

namespace velto {

class Platform {
public:
    virtual ~Platform() = default;

    // Shows a plain message box with one OK button and waits until it is closed. The text
    // always goes to standard error as well, so that nothing is lost without a display.
    virtual void ShowMessage(std::string_view caption, std::string_view text) = 0;

    // The system clipboard's text, in UTF-8. Without a desktop the clipboard belongs to
    // the process alone.
    virtual bool ClipboardHasText() = 0;
    virtual std::string ClipboardText() = 0;
    virtual void SetClipboardText(std::string_view text) = 0;
};

// The desktop implementation (SDL). Message boxes show when a display can be opened.
std::unique_ptr<Platform> CreateSdlPlatform();
// No window and no sound: message boxes only go to standard error.
std::unique_ptr<Platform> CreateNullPlatform();

} // namespace velto
