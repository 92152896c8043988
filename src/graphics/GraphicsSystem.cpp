/*
 * Runs the graphics life cycle of a game. Start opens a window and a device, makes a texture for
 * every background and sprite, and ends with a scene open. Shutdown undoes this and sets every
 * texture id held in the game data back to -1. EndAndPresent shows each frame and, when the device
 * reports loss, rebuilds it through ResetDevice, which uploads the pictures again under their old
 * ids. Room transitions share m_transitionKind, m_oldRoom and m_newRoom: BeginTransition copies
 * the old frame, PlayTransition copies the new one and draws the mixed frames, and
 * CancelTransition frees both copies.
 */
#include "graphics/GraphicsSystem.h"

#include "common/Utf8.h"
#include "data/GameData.h"
#include "graphics/GraphicsMessages.h"
#include "graphics/ImageFile.h"
#include "platform/FontRasterizer.h"
#include "script/ScriptEngine.h"

#include <algorithm>
#include <array>

namespace velto {
namespace {

// Game text is Windows-1252 unless the runner installs another conversion.
std::string Windows1252ToUtf8(std::string_view text) {
    const auto& table = Windows1252();
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // Each byte is read as unsigned to index the table, so bytes above 0x7F give no negative
        // index; the table's code point is then appended as UTF-8.
        AppendUtf8(out, table[static_cast<unsigned char>(ch)]);
    }
    return out;
}

} // namespace

std::string GraphicsHost::WritePath(std::string_view gameName) const {
    // Only the separators change: "saves\shot.png" becomes "saves/shot.png", and an empty name
    // stays empty.
    std::string path(gameName);
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

GraphicsSystem::GraphicsSystem(CGameData& g) : game(g) {
    // Set at construction, so the conversion exists before any window does.
    window.toUtf8 = Windows1252ToUtf8;
}

GraphicsSystem::~GraphicsSystem() {
    Shutdown();
}

bool GraphicsSystem::Start(const GameSettings& settings, const GraphicsStartOptions& options,
                           std::string& error) {
    // Start may be called again: the earlier window, device and textures are released first.
    Shutdown();
    WindowOptions wo;
    wo.headless = options.headless;
    wo.width = std::max(options.width, 1);
    wo.height = std::max(options.height, 1);
    m_window = CreateGameWindow(wo, error);
    if (!m_window) return false;
    window.Bind(m_window.get());
    // The region starts at 8×8 until AdaptToRoom sets the room's size; scaling is a percentage, so
    // 150 becomes a factor of 1.5.
    window.SetRegionSize(8, 8, true);
    window.SetRegionScale(settings.scaling / 100.0, true);
    window.SetSizeable(settings.allowResize);
    window.SetStayOnTop(settings.alwaysOnTop);
    window.SetColor(settings.colorOutsideRoom);
    window.SetShowBorder(!settings.noBorder);
    window.SetShowIcons(!settings.noButtons);
    window.SetFullscreen(settings.fullScreen);

    m_device = m_window->CreateDevice(error);
    if (!m_device) {
        // Without a device the window is unbound and closed again, so Running stays false and no
        // half-started state remains.
        window.Bind(nullptr);
        m_window.reset();
        return false;
    }
    const DisplayMode desktop = m_window->Desktop();
    // The texture table and surfaces are tied to the new device before the renderer is attached or
    // any picture is uploaded.
    textures.Reset(m_device.get());
    renderer.SetVsync(settings.vsync);
    surfaces.Forget();
    // The back buffer is the requested size limited by the desktop: a 1920×1080 request on a
    // 1280×720 desktop gets 1280×720.
    renderer.Attach(m_device.get(), std::min(options.width, desktop.width),
                    std::min(options.height, desktop.height));
    renderer.SetInterpolation(settings.interpolate);
    // Made with the device bound, so each sprite and background records the id of its new texture.
    CreateAllTextures();
    if (!options.headless) window.SetVisible(true);
    BeginScene();
    return true;
}

void GraphicsSystem::Shutdown() {
    // Cleanup also runs for a lost device, whose textures are gone but whose ids still sit in the
    // game data and must be set back to -1.
    if (m_device || m_deviceLost) {
        renderer.Flush();
        textures.FreeAll();
        surfaces.Forget();
        m_transitionKind = 0;
        m_oldRoom = m_newRoom = -1;
        for (int i = 0; i < game.sprites.Count(); ++i)
            if (CSprite* s = game.sprites.Get(i)) std::fill(s->textures.begin(), s->textures.end(), -1);
        for (int i = 0; i < game.backgrounds.Count(); ++i)
            if (CBackground* b = game.backgrounds.Get(i)) b->texture = -1;
        text.ForgetTextures();
    }
    // Detached, but the renderer keeps its buffer size.
    renderer.Attach(nullptr, renderer.BufferWidth(), renderer.BufferHeight());
    textures.Reset(nullptr);
    m_device.reset();
    m_deviceLost = false;
    // Needs the window, so it comes before the window is released.
    if (m_window) m_window->RestoreDisplayMode();
    window.Bind(nullptr);
    m_window.reset();
}

void GraphicsSystem::EndAndPresent() {
    PresentOnly();
    // The frame of a lost device is lost with it.
    if (m_deviceLost || (m_device && m_device->Lost())) ResetDevice();
}

bool GraphicsSystem::ResetDevice() {
    if (!m_window) return false;
    // A pending transition is dropped first, since the next line frees every surface and m_oldRoom
    // and m_newRoom would otherwise name freed surfaces.
    CancelTransition();
    surfaces.FreeAll();
    const int w = renderer.BufferWidth(), h = renderer.BufferHeight();
    // A device that is not lost is kept and only reattached; its textures stay as they are.
    if (m_device && !m_device->Lost()) {
        renderer.Attach(m_device.get(), w, h);
        return true;
    }
    // The old device goes first: it takes its context along, and the new one must be the
    // context that stays current.
    renderer.Attach(nullptr, w, h);
    // The textures of the old device are dropped while their ids stay, so RestoreTextures can
    // upload into the same ids once the new device exists.
    textures.Recreate(nullptr);
    m_device.reset();
    std::string error;
    m_device = m_window->CreateDevice(error);
    // On failure m_deviceLost stays true, so the next EndAndPresent tries ResetDevice again and
    // Shutdown still clears the texture ids.
    m_deviceLost = m_device == nullptr;
    if (m_deviceLost) return false;
    textures.Recreate(m_device.get());
    RestoreTextures();
    renderer.Attach(m_device.get(), w, h);
    return true;
}

void GraphicsSystem::SimulateDeviceLoss() {
    if (m_device) m_device->MarkLost();
}

void GraphicsSystem::RestoreTextures() {
    // Only entries holding a texture id of 0 or more are uploaded; a sprite with fewer ids than
    // images, or the reverse, uploads only the frames both lists have.
    for (int i = 0; i < game.backgrounds.Count(); ++i)
        if (const CBackground* b = game.backgrounds.Get(i); b && b->texture >= 0)
            textures.Upload(b->texture, b->image);
    for (int i = 0; i < game.sprites.Count(); ++i) {
        const CSprite* s = game.sprites.Get(i);
        if (!s) continue;
        for (std::size_t f = 0; f < s->textures.size() && f < s->images.size(); ++f)
            if (s->textures[f] >= 0) textures.Upload(s->textures[f], s->images[f]);
    }
    text.RestoreTextures();
}

void GraphicsSystem::PresentOnly() {
    // An off-screen window shows nothing to anyone; the frame stays in the back buffer, where
    // captures read it.
    if (!m_device || m_window->Headless()) return;
    const RRect client = window.Client();
    const RRect dest = window.DrawRect();
    // The buffer is shown in the window's draw rectangle; the rest of the client area gets the
    // window colour, set from the game's colour outside the room.
    renderer.Present(dest.x, dest.y, dest.w, dest.h, client.w, client.h, window.Color());
}

bool GraphicsSystem::ProcessWindowChanges() {
    if (!m_window) return false;
    const WindowChanges changes = m_window->TakeChanges();
    // The geometry is stored before repainting, so the present uses the new client size.
    if (changes.resized) window.StoreGeometry();
    if (changes.resized || changes.exposed) PresentOnly();
    return changes.closeRequested;
}

void GraphicsSystem::AdaptToRoom(int w, int h) {
    // Without a window a 1024×768 desktop is assumed, so the size is still limited.
    const DisplayMode desktop = m_window ? m_window->Desktop() : DisplayMode{1024, 768};
    // Example: a 2000×300 room on a 1280×720 desktop gets a 1280×300 region, and a height of 0
    // becomes 1.
    w = std::clamp(w, 1, desktop.width);
    h = std::clamp(h, 1, desktop.height);
    // An unchanged size returns here, so the window is not reset to its defaults for every room of
    // the same size.
    if (w == window.RegionWidth() && h == window.RegionHeight()) return;
    window.SetRegionSize(w, h, true);
    window.Default();
    renderer.ResizeBuffer(w, h);
}

bool GraphicsSystem::CaptureScreen(int x, int y, int w, int h, TBitmap32& out) {
    return renderer.Capture(x, y, w, h, out);
}

bool GraphicsSystem::SaveScreenshot(const std::string& path) {
    TBitmap32 frame;
    if (!CaptureScreen(0, 0, renderer.BufferWidth(), renderer.BufferHeight(), frame)) return false;
    return SavePngFile(frame, path);
}

bool GraphicsSystem::BeginTransition(int kind) {
    CancelTransition();
    // Cancelling first makes a second call drop the earlier pending transition; an unknown kind or
    // a missing device leaves nothing pending.
    if (!transitions.Exists(kind) || !m_device) return false;
    const int w = renderer.BufferWidth(), h = renderer.BufferHeight();
    m_oldRoom = surfaces.Create(w, h);
    // When the surface cannot be made or filled, CancelTransition frees what was made and the kind
    // stays 0.
    if (m_oldRoom < 0 || !surfaces.CopyScreen(m_oldRoom, w, h)) {
        CancelTransition();
        return false;
    }
    // Set last: a kind above 0 is what TransitionPending checks.
    m_transitionKind = kind;
    return true;
}

void GraphicsSystem::CancelTransition() {
    surfaces.Free(m_oldRoom);
    surfaces.Free(m_newRoom);
    m_oldRoom = m_newRoom = -1;
    m_transitionKind = 0;
}

void GraphicsSystem::PlayTransition(const TransitionPlayback& playback) {
    // Without a pending transition this is a plain EndAndPresent.
    if (!TransitionPending()) return EndAndPresent();
    // The target is reset first, so the new room's frame is copied from the screen and not from a
    // surface the game left as target.
    surfaces.ResetTarget();
    const int w = renderer.BufferWidth(), h = renderer.BufferHeight();
    m_newRoom = surfaces.Create(w, h);
    if (m_newRoom < 0 || !surfaces.CopyScreen(m_newRoom, w, h)) {
        CancelTransition();
        return EndAndPresent();
    }
    // Steps below 1 become 1; with 4 steps the loop shows fractions 0, 0.25, 0.5, 0.75 and 1, five
    // frames in all.
    const int steps = std::max(playback.steps, 1);
    // Every frame mixes the two pictures with normal blending, whatever the game set.
    const BlendFactor src = renderer.SrcBlend(), dst = renderer.DstBlend();
    renderer.SetBlendMode(kBlendNormal);
    // A kind bound by transition_define is drawn by the game's function; every other kind is drawn
    // by the built-in transition drawing.
    const bool userKind = transitions.Find(m_transitionKind) != nullptr;
    for (int count = 0; count <= steps; ++count) {
        const double fraction = static_cast<double>(count) / steps;
        renderer.Clear(0xFF000000u);
        if (userKind)
            DrawUserTransition(playback, fraction);
        else
            DrawTransitionFrame(draw, m_transitionKind, surfaces.Image(m_oldRoom), surfaces.Image(m_newRoom),
                                steps, fraction);
        PresentOnly();
        // Leaving early still restores the blend factors and frees both surfaces below.
        if (playback.afterFrame && !playback.afterFrame()) break;
    }
    // The game's own blend factors, saved before the loop, are restored.
    renderer.SetBlendFactors(static_cast<int>(src), static_cast<int>(dst));
    CancelTransition();
}

// Runs the function bound to the kind with (old surface, new surface, width, height,
// fraction); it draws the frame itself.
void GraphicsSystem::DrawUserTransition(const TransitionPlayback& playback, double fraction) {
    const RTransitionFunction* bound = transitions.Find(m_transitionKind);
    ScriptEngine* engine = playback.engine;
    // Without an engine nothing is drawn and nothing is reported, since errors are reported
    // through the engine.
    if (!engine) return;
    if (!bound || !playback.instance)
        return engine->errors.ReportRuntimeError(msg::kNoTransitionFunction, false);
    const std::array<Value, 5> args{Value(m_oldRoom), Value(m_newRoom), Value(renderer.BufferWidth()),
                                    Value(renderer.BufferHeight()), Value(fraction)};
    ScriptInstance& self = *playback.instance;
    Value result;
    bool ok = true;
    // Ids from kFirstScriptFunction up to but not including kFirstExtensionFunction are scripts,
    // called by their index counted from 0; any other id runs only if the function table holds it.
    if (bound->function >= kFirstScriptFunction && bound->function < kFirstExtensionFunction) {
        ok = engine->CallScript(bound->function - kFirstScriptFunction, self, self, result, args);
    } else if (engine->functions.Contains(bound->function)) {
        engine->errors.ClearRecorded();
        engine->functions.At(bound->function).handler(*engine, self, self, FunctionArgs(args), result);
    }
    if (!ok) {
        engine->errors.ReportRuntimeError(std::string(msg::kTransitionFunctionError) + bound->name + "\r" +
                                              engine->errors.RecordedMessage(),
                                          false);
        // Cleared once reported, so a later report does not carry this error again.
        engine->errors.ClearRecorded();
    }
    // The function may have left a surface as the target; the frame is shown from the screen.
    if (surfaces.Target() >= 0) surfaces.ResetTarget();
}

void GraphicsSystem::CreateAllTextures() {
    for (int i = 0; i < game.backgrounds.Count(); ++i)
        if (CBackground* b = game.backgrounds.Get(i)) PrepareBackgroundTexture(*b);
    for (int i = 0; i < game.sprites.Count(); ++i)
        if (CSprite* s = game.sprites.Get(i)) PrepareSpriteTextures(*s);
    text.PrepareAllTextures();
}

void GraphicsSystem::PrepareSpriteTextures(CSprite& sprite) {
    // The old ids are freed before the list is rebuilt, so preparing a sprite again does not keep
    // its old textures; afterwards the list holds one id per image.
    for (const int id : sprite.textures) textures.Free(id);
    sprite.textures.assign(sprite.images.size(), -1);
    for (std::size_t i = 0; i < sprite.images.size(); ++i)
        sprite.textures[i] = textures.FromImage(sprite.images[i]);
}

void GraphicsSystem::PrepareBackgroundTexture(CBackground& background) {
    // Freed first, so a replaced picture does not keep its old texture alive.
    textures.Free(background.texture);
    background.texture = textures.FromImage(background.image);
}

} // namespace velto
