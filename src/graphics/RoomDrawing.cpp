/*
 * Draws one frame of the current room. DrawRoom updates and publishes the views, orders instances
 * and tiles by depth, then for each drawable view (or once for the whole room) sets the viewport
 * and projection and calls DrawRoomContents with the room rectangle that view shows.
 * DrawRoomContents draws the background colour and layers, merges the sorted tiles and instances
 * in one pass, then draws the foreground layers and the cursor, setting the renderer's depth
 * before each part so that 3D mode stacks them. Draw events run game code in the middle of a
 * frame, so each loop rechecks rt.currentRoom and stops once the room has changed.
 */
#include "graphics/RoomDrawing.h"

#include "data/GameData.h"
#include "graphics/Color.h"
#include "graphics/FunctionSupport.h"
#include "graphics/GraphicsSystem.h"
#include "runtime/GameRuntime.h"
#include "runtime/RoomDraw.h"
#include "script/Rounding.h"

#include <algorithm>
#include <cmath>

namespace velto {
namespace {

// Depths at which the parts of a frame are drawn in 3D mode.
constexpr double kBackgroundDepth = 12000;
// Tiles and instances deeper than this are drawn at this depth, which keeps them in front of the
// background layers at 12000.
constexpr double kDeepestItem = 11000;
// The cursor at -13000 lies in front of the foreground layers at -12000.
constexpr double kForegroundDepth = -12000;
constexpr double kCursorDepth = -13000;

// The room-space rectangle visible in the view being drawn; tiles outside it are skipped and tiled
// layers get its edges.
struct RoomRect {
    double left, top, right, bottom;
};

// Layers are drawn in list order. A layer whose background index does not resolve is skipped.
void DrawLayers(GraphicsSystem& g, const CRoom& room, bool foreground, const RoomRect& r) {
    for (const CBack& layer : room.backgrounds) {
        if (!layer.visible || layer.foreground != foreground) continue;
        const CBackground* back = g.game.backgrounds.Get(layer.index);
        if (!back) continue;
        const RImage image{back->texture, back->Width(), back->Height(), 0, 0};
        g.draw.ImageTiled(image, layer.x, layer.y, layer.xscale, layer.yscale,
                          DeviceColor(layer.blend, layer.alpha), layer.htiled, layer.vtiled, r.left, r.top,
                          r.right, r.bottom);
    }
}

void DrawTile(GraphicsSystem& g, const RTile& tile, const RoomRect& r) {
    g.renderer.SetDepth(std::min(tile.depth, kDeepestItem));
    // A negative scale flips the tile, so min and max order the box: x 100, width 32, xscale -1
    // gives x2 68 and a box from 68 to 100.
    const double x2 = tile.x + tile.width * tile.xscale, y2 = tile.y + tile.height * tile.yscale;
    const double boxLeft = std::min(tile.x, x2), boxRight = std::max(tile.x, x2);
    const double boxTop = std::min(tile.y, y2), boxBottom = std::max(tile.y, y2);
    // The comparisons are strict, so a tile that only touches the rectangle's edge is still drawn.
    if (r.right < boxLeft || r.bottom < boxTop || r.left > boxRight || r.top > boxBottom) return;
    const CBackground* back = g.game.backgrounds.Get(tile.background);
    if (!back) return;
    const RImage image{back->texture, back->Width(), back->Height(), 0, 0};
    const std::uint32_t c = DeviceColor(tile.blend, tile.alpha);
    // Only the tile's source rectangle (left, top, width, height) of the background is drawn,
    // unturned, with the same colour on all four corners.
    g.draw.ImagePart(image, tile.left, tile.top, tile.width, tile.height, tile.x, tile.y, tile.xscale,
                     tile.yscale, 0, {c, c, c, c});
}

// An instance draws itself through its draw event, else its sprite; image_index may lie
// outside the frames, so the frame wraps.
void DrawInstance(GraphicsSystem& g, GameRuntime& rt, CInstance& inst) {
    // The depth is clamped as for tiles.
    g.renderer.SetDepth(std::min(inst.depth, kDeepestItem));
    // A draw event replaces the default sprite drawing entirely.
    if (rt.FindEvent(inst.object_index, ev_draw, 0)) {
        rt.PerformInstanceEvent(&inst, inst, ev_draw, 0);
        return;
    }
    const CSprite* sprite = g.game.sprites.Get(inst.sprite_index);
    if (!sprite || sprite->Count() == 0 || sprite->textures.size() != sprite->images.size()) return;
    const auto frame = static_cast<std::size_t>(WrapFrame(inst.image_index, sprite->Count()));
    const TBitmap32& picture = sprite->images[frame];
    const RImage image{sprite->textures[frame], picture.width, picture.height, sprite->xOrigin,
                       sprite->yOrigin};
    g.draw.Image(image, inst.x, inst.y, inst.image_xscale, inst.image_yscale, inst.image_angle,
                 DeviceColor(inst.image_blend, inst.image_alpha));
}

void DrawCursor(GraphicsSystem& g, const GameRuntime& rt) {
    const CSprite* sprite = g.game.sprites.Get(rt.cursorSprite);
    // A sprite without frames has nothing to show.
    if (!sprite || sprite->Count() == 0 || sprite->textures.size() != sprite->images.size()) return;
    // The window-region mouse position is mapped into room coordinates through the view table that
    // PublishViews filled this frame.
    int rx = 0, ry = 0, mx = 0, my = 0;
    g.window.MouseInRegion(rx, ry);
    g.views.RegionToRoomThroughViews(rx, ry, mx, my);
    // The counter picks the frame: a counter of 7 with 3 frames shows frame 1.
    const auto frame = static_cast<std::size_t>(WrapFrame(static_cast<double>(rt.cursorCounter % sprite->Count()),
                                                          sprite->Count()));
    const TBitmap32& picture = sprite->images[frame];
    // The cursor is drawn at the mouse, unscaled, unturned and untinted.
    g.draw.Image({sprite->textures[frame], picture.width, picture.height, sprite->xOrigin, sprite->yOrigin}, mx,
                 my, 1, 1, 0, kOpaqueWhite);
}

// The views of this frame, for mapping the mouse (all cleared when views are off).
void PublishViews(GraphicsSystem& g, const CRoom& room) {
    // Every entry is cleared first, so a view that was switched off or hidden since the last frame
    // leaves no stale entry.
    for (int i = 0; i < limits::kRoomViews; ++i) {
        g.views.ClearEntry(i);
        const CView& v = room.views[static_cast<std::size_t>(i)];
        if (!room.enableViews || !v.visible) continue;
        g.views.Set(i, {true, static_cast<double>(v.xview), static_cast<double>(v.yview),
                        static_cast<double>(v.wview), static_cast<double>(v.hview),
                        static_cast<double>(v.xport), static_cast<double>(v.yport),
                        static_cast<double>(v.wport), static_cast<double>(v.hport), v.angle});
    }
}

// Views and ports of no size show nothing (their projection would divide by zero).
bool Drawable(const CView& v) {
    // For example, a view with wview 0 is skipped rather than drawn.
    return v.visible && v.wview >= 1 && v.hview >= 1 && v.wport >= 1 && v.hport >= 1;
}

// The room rectangle a view shows; a turned view gets one that holds every rotation.
RoomRect ViewRect(const CView& v) {
    // The sums below run in 64 bits, so x + w cannot overflow int.
    const std::int64_t x = v.xview, y = v.yview, w = v.wview, h = v.hview;
    // An angle below 0.01 degrees counts as unturned.
    if (std::fabs(v.angle) < 0.01)
        return {static_cast<double>(x), static_cast<double>(y), static_cast<double>(x + w),
                static_cast<double>(y + h)};
    // Each side grows by half of the other dimension, with integer halves: a view (0, 0, 640, 480)
    // becomes left -240, top -320, right 880, bottom 800.
    return {static_cast<double>(x - h / 2), static_cast<double>(y - w / 2), static_cast<double>(x + w + h / 2),
            static_cast<double>(y + h + w / 2)};
}

// True when no depth is higher than the one before it; an empty or one-item list counts as
// ordered.
template <class T> bool InDepthOrder(const std::vector<T>& items, double (*depth)(const T&)) {
    for (std::size_t i = 1; i < items.size(); ++i)
        if (depth(items[i]) > depth(items[i - 1])) return false;
    return true;
}

} // namespace

void SortTilesByDepth(std::vector<RTile>& tiles) {
    constexpr auto depth = [](const RTile& t) { return t.depth; };
    if (InDepthOrder<RTile>(tiles, +depth)) return;
    // The stable sort keeps list order among tiles of equal depth.
    std::stable_sort(tiles.begin(), tiles.end(), [](const RTile& a, const RTile& b) { return a.depth > b.depth; });
}

// Callers must set the viewport and projection first.
void DrawRoomContents(GraphicsSystem& g, GameRuntime& rt, double left, double top, double right,
                      double bottom) {
    CRunRoom* room = rt.currentRoom;
    if (!room) return;
    const RoomRect r{left, top, right, bottom};
    Renderer& renderer = g.renderer;
    // Clearing depth per call keeps the depth values of an earlier view out of this one.
    if (renderer.Is3DMode()) renderer.ClearDepth();
    if (room->room.drawBackgroundColor) renderer.Clear(DeviceColor(room->room.backgroundColor, 1));
    renderer.SetDepth(kBackgroundDepth);
    DrawLayers(g, room->room, false, r);

    // Tiles and instances by depth; at equal depth the instance goes first (below the tile).
    // The instance count is taken once: instances that draw events create wait for the next
    // frame. Tiles are read by index, since draw events may change the list.
    const std::size_t instanceCount = room->instances.size();
    // t walks the tiles and j the instances, merging two lists that are ordered by falling depth.
    std::size_t t = 0, j = 0;
    while (rt.currentRoom == room) {
        const std::vector<RTile>& tiles = room->room.tiles;
        const bool tileValid = t < tiles.size();
        CInstance* inst = j < instanceCount ? room->At(j) : nullptr;
        // The pass ends when both lists are used up.
        if (!tileValid && !inst) break;
        // Destroyed and invisible instances are passed over without drawing.
        if (inst && (inst->destroyed || !inst->visible)) {
            ++j;
            continue;
        }
        if (tileValid && !tiles[t].visible) {
            ++t;
            continue;
        }
        // A tile goes first only when strictly deeper. A tile and an instance both at depth 100
        // draw the instance, then the tile on top; a tile at 200 against an instance at 100 draws
        // the tile first.
        if (!inst || (tileValid && tiles[t].depth > inst->depth)) {
            DrawTile(g, tiles[t], r);
            ++t;
        } else {
            DrawInstance(g, rt, *inst);
            ++j;
        }
    }
    // A draw event changed the room: the old room's foreground and cursor are not drawn.
    if (rt.currentRoom != room) return;
    renderer.SetDepth(kForegroundDepth);
    DrawLayers(g, room->room, true, r);
    renderer.SetDepth(kCursorDepth);
    DrawCursor(g, rt);
}

std::string RoomCaption(const GameRuntime& rt) {
    std::string caption = rt.currentRoom ? rt.currentRoom->room.caption : std::string();
    const GameValues& values = rt.engine.game;
    // A score of 0 stays hidden until a score display is assigned. Caption "Level", captionScore
    // "Score: " and score 50 give "Level Score: 50".
    if (rt.showScore && (rt.scoreDisplayAssigned || values.score > 0))
        caption += " " + rt.captionScore + std::to_string(values.score);
    if (rt.showLives) caption += " " + rt.captionLives + std::to_string(values.lives);
    if (rt.showHealth) caption += " " + rt.captionHealth + std::to_string(RoundToInt32(values.health));
    return caption;
}

// All updating and sorting happens before any drawing, so every view's merge sees ordered lists.
void DrawRoom(GraphicsSystem& g, GameRuntime& rt) {
    CRunRoom* room = rt.currentRoom;
    if (!room) return;
    FollowViews(*room);
    PublishViews(g, room->room);
    room->SortByDepth();
    SortTilesByDepth(room->room.tiles);

    Renderer& renderer = g.renderer;
    const CRoom& r = room->room;
    if (r.enableViews) {
        // The whole buffer is first filled in the window colour, so areas outside every port show
        // it.
        renderer.SetViewport(0, 0, renderer.BufferWidth(), renderer.BufferHeight());
        renderer.Clear(DeviceColor(g.window.Color(), 1));
        // viewCurrent tells draw events which view is being drawn; the loop stops once the room
        // changes.
        for (int i = 0; i < limits::kRoomViews && rt.currentRoom == room; ++i) {
            rt.viewCurrent = i;
            // Read afresh each time: a draw event may change the views.
            const CView v = room->room.views[static_cast<std::size_t>(i)];
            if (!Drawable(v)) continue;
            renderer.SetViewport(v.xport, v.yport, v.wport, v.hport);
            renderer.SetProjection(v.xview, v.yview, v.wview, v.hview, v.angle);
            const RoomRect rect = ViewRect(v);
            DrawRoomContents(g, rt, rect.left, rect.top, rect.right, rect.bottom);
        }
        // Afterwards the viewport and projection map the window region one to one.
        const int w = g.window.RegionWidth(), h = g.window.RegionHeight();
        renderer.SetViewport(0, 0, w, h);
        renderer.SetProjection(0, 0, w, h, 0);
    } else {
        rt.viewCurrent = 0;
        // Without views the room maps one to one onto a viewport of its own size.
        renderer.SetViewport(0, 0, r.width, r.height);
        renderer.SetProjection(0, 0, r.width, r.height, 0);
        DrawRoomContents(g, rt, 0, 0, r.width, r.height);
    }
    // Telling the desktop costs a round trip; only a changed caption is sent.
    std::string caption = RoomCaption(rt);
    if (caption != g.window.Caption()) g.window.SetCaption(caption);
    // Both are reset every frame, whether or not the caption was sent.
    rt.captionChanged = false;
    rt.viewCurrent = 0;
}

} // namespace velto
