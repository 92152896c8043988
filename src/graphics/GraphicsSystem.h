#pragma once
// GraphicsSystem: the graphics of a running game in one place — the window, the device, the
// texture table, the render states, the drawing library and the view table — with the
// start-up, frame and shutdown steps the runner calls. Built-in functions reach it through
// `engine.subsystems.graphics`.

#include "common/Bitmap32.h"
#include "graphics/Drawing.h"
#include "graphics/Renderer.h"
#include "graphics/Surface.h"
#include "graphics/TextDrawing.h"
#include "graphics/TextureTable.h"
#include "graphics/Transition.h"
#include "graphics/WindowMapping.h"
#include "graphics/WindowState.h"
#include "platform/GameWindow.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace velto {

class CBackground;
class CGameData;
class CSprite;
class ScriptEngine;
struct GameSettings;
struct ScriptInstance;

// What drawing needs from the running game; the runtime derives from it. The defaults stand
// for a game without rooms or instances.
class GraphicsHost {
public:
    virtual ~GraphicsHost() = default;
    // `image_index` of an instance (a negative subimage of the drawing functions means it).
    virtual double ImageIndex(ScriptInstance&) const { return 0; }
    // The area tiled drawing covers: the current room's size.
    virtual int RoomWidth() const { return 640; }
    virtual int RoomHeight() const { return 480; }
    // The host path of a file a game writes (screen_save); empty refuses it. The default only
    // turns backslashes into slashes.
    virtual std::string WritePath(std::string_view gameName) const;
};

// How PlayTransition shows its frames.
struct TransitionPlayback {
    // The transition's number of steps (transition_steps); below 1 counts as 1.
    int steps = 1;
    // Called after each frame is shown: the runner processes the window's messages there (a
    // long transition must not stop the window from answering) and waits as it paces frames.
    // False ends the transition early (the player closed the window). May be empty.
    std::function<bool()> afterFrame;
    // For kinds bound by transition_define: the engine that runs the function and the
    // stand-in instance it runs for as self and other. Without them such a kind draws nothing
    // and reports that its function does not exist.
    ScriptEngine* engine = nullptr;
    ScriptInstance* instance = nullptr;
};

struct GraphicsStartOptions {
    bool headless = false;
    // Size the back buffer starts with (before the desktop limit).
    int width = 640;
    int height = 480;
};

class GraphicsSystem {
public:
    explicit GraphicsSystem(CGameData& game);
    ~GraphicsSystem();
    GraphicsSystem(const GraphicsSystem&) = delete;
    GraphicsSystem& operator=(const GraphicsSystem&) = delete;

    // Opens the window with the game's settings (border, size and scale, colour, full
    // screen), creates the device, sets interpolation and vsync, makes the textures of all
    // backgrounds and sprites and begins the first scene. False, with the reason, when no
    // window or device can be had; drawing then does nothing.
    bool Start(const GameSettings& settings, const GraphicsStartOptions& options, std::string& error);
    // Frees the textures, the device and the window, and restores the display mode.
    void Shutdown();
    bool Running() const { return m_device != nullptr; }
    // The desktop's handle of the game window; 0 without one.
    std::uint64_t NativeWindowHandle() const { return m_window ? m_window->NativeHandle() : 0; }

    // ---- frames ----
    // A scene is always open between presents; kept for the order of the run loop.
    void BeginScene() {}
    // Ends the frame and shows it in the window (after the step's wait, when drawing is
    // automatic).
    void EndAndPresent();
    // Shows the last frame again (repainting the window).
    void PresentOnly();
    // Handles what happened to the window since the last call (a resize stores the geometry
    // and repaints). Returns true when the user asked to close it.
    bool ProcessWindowChanges();
    // A new room's region: its views' extent or its size, limited to the desktop; when it
    // differs the region, window and buffer follow.
    void AdaptToRoom(int w, int h);

    // ---- device reset ----
    // Resets the device, as a change of the display mode asks and a lost device forces: every
    // surface is freed (surfaces do not outlive a reset), a lost device is replaced by a new
    // one for the window with every texture made again under its id from the pictures the game
    // holds, and the buffer is cleared to black with the render states kept. False when no new
    // device can be had: drawing then does nothing and the next frame tries again.
    bool ResetDevice();
    // Makes the device act as lost from now on; the next frame replaces it as after a driver
    // reset (the runner's way to exercise the recovery).
    void SimulateDeviceLoss();

    // ---- pictures ----
    // The used back buffer's rectangle with alpha 255 (clipped; false when empty).
    bool CaptureScreen(int x, int y, int w, int h, TBitmap32& out);
    // The current frame as a PNG file (the runner's --screenshot); false when it cannot be
    // read or written.
    bool SaveScreenshot(const std::string& path);

    // ---- room transitions ----
    // A room change plays transition_kind in three steps of the runner:
    //   1. BeginTransition(kind) when the room is about to end, before its end events: keeps
    //      a copy of the frame last drawn (the old room). Nothing is kept, and false returned,
    //      for a kind that is neither built in (1 .. 21) nor bound by transition_define, or
    //      when the copy cannot be made; the room change then goes on without a transition.
    //   2. The new room starts and its first frame is drawn into the buffer as usual, but not
    //      presented.
    //   3. PlayTransition(playback) instead of EndAndPresent: takes that frame as the new
    //      room's picture, then for count = 0 .. steps draws and shows the frame of fraction
    //      count / steps (steps + 1 frames, the last one the new room), calling afterFrame
    //      after each, and frees both pictures. Without a pending transition it only presents.
    // A second BeginTransition before PlayTransition drops the first one.
    bool BeginTransition(int kind);
    bool TransitionPending() const { return m_transitionKind > 0; }
    void PlayTransition(const TransitionPlayback& playback);
    // Drops a pending transition (for example when the game ends instead).
    void CancelTransition();

    // ---- textures of resources ----
    // Backgrounds, sprites and fonts.
    void CreateAllTextures();
    void PrepareSpriteTextures(CSprite& sprite);
    void PrepareBackgroundTexture(CBackground& background);

    CGameData& game;
    GraphicsHost* host = &m_noHost;
    Renderer renderer;
    TextureTable textures;
    Drawing draw{renderer, textures};
    SurfaceTable surfaces{renderer, textures};
    TransitionTable transitions;
    TextDrawing text{game, draw, textures};
    WindowState window;
    ViewTable views;

private:
    GraphicsHost m_noHost;
    std::unique_ptr<GameWindow> m_window;
    std::unique_ptr<RenderDevice> m_device;
    // The device was lost and no new one could be made yet.
    bool m_deviceLost = false;
    // The pending transition: its kind (0 none) and the old and new rooms' surfaces.
    int m_transitionKind = 0;
    int m_oldRoom = -1;
    int m_newRoom = -1;

    void DrawUserTransition(const TransitionPlayback& playback, double fraction);
    // Uploads the pictures of backgrounds, sprites and fonts again into their textures.
    void RestoreTextures();
};

} // namespace velto
