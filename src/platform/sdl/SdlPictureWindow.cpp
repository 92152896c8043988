/*
 * Shows a 32-bit BGRA picture in a borderless window that is kept off the taskbar, shaped by a
 * colour key when a transparent colour is given and the system can make shaped windows.
 * CreatePictureWindow enters the video subsystem, tries a shaped window first and falls back to a
 * plain one; SdlPictureWindow then owns that window. Each Show wraps the picture's pixels in a
 * temporary surface and, when the picture size changes, resizes, recentres and reshapes the
 * window. On the first Show after creation or Hide it shows the window with the configured
 * opacity. It then copies the pixels to the window surface and pumps events.
 */
#include "platform/PictureWindow.h"

#include <SDL.h>
#include <SDL_shape.h>

namespace velto {
namespace {

class SdlPictureWindow final : public PictureWindow {
public:
    SdlPictureWindow(SDL_Window* window, bool shaped, const PictureWindowOptions& options)
        : m_window(window), m_shaped(shaped), m_options(options) {}
    ~SdlPictureWindow() override { SDL_DestroyWindow(m_window); }
    SdlPictureWindow(const SdlPictureWindow&) = delete;
    SdlPictureWindow& operator=(const SdlPictureWindow&) = delete;

    // An empty picture is ignored and leaves the window as it was. The pitch is width * 4 because
    // each pixel takes four bytes and rows have no padding. Blend mode none makes the blit copy
    // colour and alpha as they are, rather than mixing them with the old window contents.
    void Show(const TBitmap32& picture) override {
        if (picture.Empty()) return;
        // SDL only reads the pixels; the surface does not outlive this call.
        SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<std::uint8_t*>(picture.pixels.data()), picture.width, picture.height, 32,
            picture.width * 4, SDL_PIXELFORMAT_BGRA32);
        if (!source) return;
        SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
        int w = 0, h = 0;
        SDL_GetWindowSize(m_window, &w, &h);
        if (w != picture.width || h != picture.height) {
            SDL_SetWindowSize(m_window, picture.width, picture.height);
            SDL_SetWindowPosition(m_window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
            // The shape is rebuilt only when the size changes, so a new picture of the same size
            // keeps the old shape.
            if (m_shaped) SetShape(source);
        }
        // Opacity is applied after showing, on the first Show and again on the first Show after
        // each Hide.
        if (!m_shown) {
            SDL_ShowWindow(m_window);
            SDL_SetWindowOpacity(m_window, static_cast<float>(m_options.opacity));
            m_shown = true;
        }
        if (SDL_Surface* target = SDL_GetWindowSurface(m_window)) {
            SDL_BlitSurface(source, nullptr, target, nullptr);
            SDL_UpdateWindowSurface(m_window);
        }
        SDL_FreeSurface(source);
        // Events are pumped here, so the window's pending events are handled as part of each Show.
        SDL_PumpEvents();
    }

    void Hide() override {
        SDL_HideWindow(m_window);
        m_shown = false;
    }

private:
    // Called only for shaped windows, and CreatePictureWindow makes those only when
    // transparentColor is set. The key is read as 0xRRGGBB: bits 16..23 are red, 8..15 green and
    // 0..7 blue. For example, 0xFF00FF gives red 255, green 0 and blue 255, with alpha 255.
    void SetShape(SDL_Surface* source) {
        const std::uint32_t key = *m_options.transparentColor;
        SDL_WindowShapeMode mode;
        mode.mode = ShapeModeColorKey;
        mode.parameters.colorKey = {static_cast<Uint8>(key >> 16), static_cast<Uint8>(key >> 8),
                                    static_cast<Uint8>(key), 255};
        SDL_SetWindowShape(m_window, source, &mode);
    }

    SDL_Window* m_window;
    bool m_shaped;
    PictureWindowOptions m_options;
    bool m_shown = false;
};

} // namespace

std::unique_ptr<PictureWindow> CreatePictureWindow(const PictureWindowOptions& options, std::string& error) {
    // Like the game window, this enters the video subsystem for the rest of the process.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open the display: ") + SDL_GetError();
        return nullptr;
    }
    const Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN | SDL_WINDOW_SKIP_TASKBAR;
    SDL_Window* window = nullptr;
    bool shaped = false;
    if (options.transparentColor) {
        window = SDL_CreateShapedWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1, 1, flags);
        shaped = window != nullptr;
    }
    // Without shaped windows the picture shows whole.
    if (!window) window = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1, 1, flags);
    if (!window) {
        error = std::string("cannot create the window: ") + SDL_GetError();
        return nullptr;
    }
    return std::make_unique<SdlPictureWindow>(window, shaped, options);
}

} // namespace velto
