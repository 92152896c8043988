/*
 * Joins a GraphicsSystem to a GameRuntime by filling the runtime's function hooks with lambdas.
 * The hooks draw the room, present frames, resize the region, react to window changes, and save
 * screenshots and play transitions. The object also makes itself the graphics system's host and
 * registers the graphics with the engine. Connect and Disconnect are paired and guarded by
 * m_connected, so a repeated call does nothing, and the destructor disconnects. The lambdas hold
 * the graphics system by reference, so it has to outlive the connection.
 */
#include "graphics/GameGraphics.h"

#include "data/GameData.h"
#include "graphics/RoomDrawing.h"
#include "platform/Platform.h"
#include "runtime/GameRuntime.h"
#include "runtime/InputEvents.h"
#include "runtime/MainLoop.h"
#include "runtime/RoomDraw.h"
#include "runtime/TemporaryInstance.h"

#include <algorithm>
#include <filesystem>

namespace velto {
namespace {

constexpr int kSmallestRegion = 8;
constexpr int kFirstScreenshot = 100;
constexpr int kDefaultCursor = 0;
constexpr int kNoCursor = -1;
// This is microseconds per sixtieth of a second, and integer division makes it 16666.
constexpr std::int64_t kVerticalBlank = 1000000 / 60;

} // namespace

GameGraphics::GameGraphics(GraphicsSystem& graphics, GameRuntime& rt) : m_graphics(graphics), m_rt(rt) {}

GameGraphics::~GameGraphics() {
    Disconnect();
}

void GameGraphics::Connect() {
    if (m_connected) return;
    m_connected = true;
    // The previous host is saved here and put back by Disconnect.
    m_savedHost = m_graphics.host;
    m_graphics.host = this;
    m_rt.engine.subsystems.graphics = &m_graphics;
    GraphicsSystem& g = m_graphics;
    m_rt.drawRoom = [&g](GameRuntime& rt) { DrawRoom(g, rt); };
    m_rt.showFrame = [&g](GameRuntime&) {
        // The current frame is ended and shown, and the next scene is opened at once, so drawing
        // until the next showFrame lands in an open scene.
        g.EndAndPresent();
        g.BeginScene();
    };
    m_rt.adaptToRoom = [&g](GameRuntime& rt) {
        int w = 0, h = 0;
        RoomRegion(rt, w, h);
        g.AdaptToRoom(w, h);
    };
    m_rt.windowChanges = [&g](GameRuntime&) { return g.ProcessWindowChanges(); };
    m_rt.toggleFullscreen = [&g](GameRuntime&) { g.window.SetFullscreen(!g.window.Fullscreen()); };
    m_rt.saveScreenshot = [&g](GameRuntime&) { g.SaveScreenshot(NextScreenshotName()); };
    // The old room's picture is kept when a room ends; after the new room's first frame is
    // drawn the transition plays, one frame per vertical blank (60 a second), or the frame is
    // only shown when there is none.
    m_rt.captureTransition = [&g](GameRuntime& rt) { g.BeginTransition(rt.transitionKind); };
    m_rt.playTransition = [&g](GameRuntime& rt, std::int32_t) {
        // A temporary instance built from the game data is handed to the playback. It lives only
        // for this call.
        CInstance stand = TemporaryInstance(rt.game);
        TransitionPlayback playback;
        playback.steps = rt.transitionSteps;
        playback.engine = &rt.engine;
        playback.instance = &stand;
        // After each frame this pumps platform messages, handles a close request if window changes
        // report one, then waits one vertical blank. It always returns true.
        playback.afterFrame = [&rt] {
            if (rt.platform) rt.platform->ProcessMessages();
            if (rt.windowChanges && rt.windowChanges(rt)) HandleCloseRequest(rt);
            WaitMicroseconds(rt, kVerticalBlank);
            return true;
        };
        g.PlayTransition(playback);
    };
    // The mouse in room coordinates goes through the views the last room drawing published.
    m_rt.input.mouseInRoom = [&g](std::int32_t& x, std::int32_t& y) {
        int mx = 0, my = 0;
        g.window.MouseInRegion(mx, my);
        int rx = 0, ry = 0;
        g.views.RegionToRoomThroughViews(mx, my, rx, ry);
        x = rx;
        y = ry;
    };
    // The mouse cursor shows or hides as the game settings say.
    g.window.SetCursor(m_rt.game.settings.showCursor ? kDefaultCursor : kNoCursor);
}

void GameGraphics::Disconnect() {
    if (!m_connected) return;
    m_connected = false;
    m_graphics.host = m_savedHost;
    m_rt.engine.subsystems.graphics = nullptr;
    // Room drawing falls back to DrawRoomEvents instead of being emptied. The other hooks are
    // cleared.
    m_rt.drawRoom = DrawRoomEvents;
    m_rt.showFrame = nullptr;
    m_rt.adaptToRoom = nullptr;
    m_rt.windowChanges = nullptr;
    m_rt.toggleFullscreen = nullptr;
    m_rt.saveScreenshot = nullptr;
    m_rt.captureTransition = nullptr;
    m_rt.playTransition = nullptr;
    m_rt.input.mouseInRoom = nullptr;
    m_graphics.CancelTransition();
}

double GameGraphics::ImageIndex(ScriptInstance& inst) const {
    return AsInstance(inst).image_index;
}

int GameGraphics::RoomWidth() const {
    return m_rt.currentRoom ? m_rt.currentRoom->room.width : GraphicsHost::RoomWidth();
}

int GameGraphics::RoomHeight() const {
    return m_rt.currentRoom ? m_rt.currentRoom->room.height : GraphicsHost::RoomHeight();
}

std::string GameGraphics::WritePath(std::string_view gameName) const {
    // The writePath member is used when set; otherwise the base class decides.
    return writePath ? writePath(gameName) : GraphicsHost::WritePath(gameName);
}

void GameGraphics::RoomRegion(const GameRuntime& rt, int& w, int& h) {
    // The region starts at 8 by 8, which is also the answer outside a room. With views off, the
    // room size is taken as is, even when it is smaller than 8.
    w = h = kSmallestRegion;
    if (!rt.currentRoom) return;
    const CRoom& room = rt.currentRoom->room;
    if (!room.enableViews) {
        w = room.width;
        h = room.height;
        return;
    }
    for (const CView& v : room.views) {
        if (!v.visible) continue;
        // The clamp keeps a running maximum: its lower bound is the width so far, and the 64-bit
        // sum is capped at INT32_MAX. Ports at x 0 with width 640 and at x 640 with width 320 give
        // w = 960.
        w = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{v.xport} + v.wport, w, INT32_MAX));
        h = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{v.yport} + v.hport, h, INT32_MAX));
    }
}

std::string GameGraphics::NextScreenshotName() {
    for (int n = kFirstScreenshot;; ++n) {
        std::string name = "screenshot" + std::to_string(n) + ".png";
        std::error_code ec;
        // An error from exists counts as the file not existing. Stopping at INT32_MAX ends the
        // loop before ++n could overflow.
        if (!std::filesystem::exists(name, ec) || n == INT32_MAX) return name;
    }
}

} // namespace velto
