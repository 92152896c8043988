#pragma once
// GameGraphics: the graphics joined to a running game. It answers the drawing library's
// questions from the runtime (an instance's image_index, the room size, where a game's file
// name lands) and takes over the runtime's drawing hooks: each step draws the room and shows
// the frame, a new room sizes the region, the window's close requests and the function keys
// F4 and F9 reach the window.

#include "graphics/GraphicsSystem.h"

#include <functional>
#include <string>
#include <string_view>

namespace velto {

class GameRuntime;

class GameGraphics final : public GraphicsHost {
public:
    GameGraphics(GraphicsSystem& graphics, GameRuntime& rt);
    ~GameGraphics() override;
    GameGraphics(const GameGraphics&) = delete;
    GameGraphics& operator=(const GameGraphics&) = delete;

    // Installs the hooks and makes the graphics the engine's; Disconnect puts back the
    // drawing without pictures.
    void Connect();
    void Disconnect();

    // The host path a game's file name is written to; empty refuses it. Unset: backslashes
    // become slashes.
    std::function<std::string(std::string_view)> writePath;

    double ImageIndex(ScriptInstance& inst) const override;
    int RoomWidth() const override;
    int RoomHeight() const override;
    std::string WritePath(std::string_view gameName) const override;

    // The region a room needs: with views on, the largest right and bottom edge of its
    // visible views' ports (at least 8 x 8); otherwise the room's size.
    static void RoomRegion(const GameRuntime& rt, int& w, int& h);
    // "screenshot" + N + ".png" for the smallest N from 100 up whose file does not exist.
    static std::string NextScreenshotName();

private:
    GraphicsSystem& m_graphics;
    GameRuntime& m_rt;
    GraphicsHost* m_savedHost = nullptr;
    bool m_connected = false;
};

} // namespace velto
