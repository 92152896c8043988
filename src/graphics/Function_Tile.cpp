/*
 * Script built-ins over the tiles of the room being played. They read and set one tile's fields,
 * add, find and delete tiles, and act on layers, meaning all tiles of one exact depth. Each call
 * fetches the current room's tile list through Tiles, and TileArg finds a tile by id, reporting a
 * missing one as a runtime error. Outside a room every tile counts as missing. Getters leave the
 * result unchanged on failure, while the list and search functions start from -1. New tile ids
 * come from a counter held in the game data, not in the room.
 */
#include "graphics/Function_Tile.h"

#include "data/GameData.h"
#include "graphics/FunctionSupport.h"
#include "graphics/GraphicsMessages.h"
#include "runtime/GameRuntime.h"
#include "runtime/Tiles.h"
#include "script/Rounding.h"

#include <cstdint>
#include <optional>

namespace velto {
namespace {

using Args = const FunctionArgs&;

// The tile list of the current room; none outside a room.
std::optional<CTileList> Tiles(ScriptEngine& e) {
    // With no runtime or no current room there is no list, and every caller treats that like an
    // empty room.
    GameRuntime* rt = e.subsystems.runtime;
    if (!rt || !rt->currentRoom) return std::nullopt;
    return CTileList(rt->currentRoom->room.tiles);
}

// The tile whose id is argument 0; reports a missing one.
RTile* TileArg(ScriptEngine& e, Args a) {
    std::optional<CTileList> tiles = Tiles(e);
    RTile* tile = tiles ? tiles->Get(a.argInt(0)) : nullptr;
    // This is reported both for an unknown id and when no room is active.
    if (!tile) e.errors.ReportRuntimeError(msg::kTileMissing, false);
    return tile;
}

bool BackgroundExists(ScriptEngine& e, std::int32_t back) {
    const GameRuntime* rt = e.subsystems.runtime;
    // This is also reported when there is no runtime at all.
    if (rt && rt->game.backgrounds.Exists(back)) return true;
    e.errors.ReportRuntimeError(msg::kTileMissingBackground, false);
    return false;
}

// ---- fields ----

template <auto kField> void Get(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value& r) {
    if (const RTile* t = TileArg(e, a)) r = static_cast<double>(t->*kField);
}
void GetVisible(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value& r) {
    if (const RTile* t = TileArg(e, a)) r = t->visible ? 1 : 0;
}

void SetPosition(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    if (RTile* t = TileArg(e, a)) {
        t->x = a.argReal(1);
        t->y = a.argReal(2);
    }
}
void SetVisible(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    if (RTile* t = TileArg(e, a)) t->visible = a.argBool(1);
}
void SetBackground(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    RTile* t = TileArg(e, a);
    // The tile is checked first. For a missing tile, the background is neither checked nor
    // reported.
    if (t && BackgroundExists(e, a.argInt(1))) t->background = a.argInt(1);
}
void SetRegion(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    if (RTile* t = TileArg(e, a)) {
        t->left = a.argInt(1);
        t->top = a.argInt(2);
        t->width = a.argInt(3);
        t->height = a.argInt(4);
    }
}
// The list is put back in depth order when the room is next drawn.
void SetDepth(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    if (RTile* t = TileArg(e, a)) t->depth = a.argReal(1);
}
void SetScale(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    if (RTile* t = TileArg(e, a)) {
        t->xscale = a.argReal(1);
        t->yscale = a.argReal(2);
    }
}
void SetBlend(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    if (RTile* t = TileArg(e, a)) t->blend = ArgColor(a, 1);
}
void SetAlpha(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    if (RTile* t = TileArg(e, a)) t->alpha = a.argReal(1);
}

// ---- the list ----

void Add(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value& r) {
    // The result stays -1 for a missing background, for no room and for a counter that has reached
    // its limit.
    r = -1;
    if (!BackgroundExists(e, a.argInt(0))) return;
    std::optional<CTileList> tiles = Tiles(e);
    GameRuntime* rt = e.subsystems.runtime;
    if (!tiles || !rt) return;
    RTile tile;
    tile.background = a.argInt(0);
    tile.left = a.argInt(1);
    tile.top = a.argInt(2);
    tile.width = a.argInt(3);
    tile.height = a.argInt(4);
    tile.x = a.argReal(5);
    tile.y = a.argReal(6);
    tile.depth = a.argReal(7);
    // Ids come from one counter for the whole game, counted up before each new tile.
    if (rt->game.lastTileId == INT32_MAX) return;
    // The check above keeps this increment from overflowing. With lastTileId at 41 the new tile
    // gets 42, in whichever room it is added.
    tile.id = ++rt->game.lastTileId;
    tiles->Add(tile);
    r = tile.id;
}
void Delete(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    std::optional<CTileList> tiles = Tiles(e);
    // A missing tile is also reported when no room is active.
    if (!tiles || !tiles->Delete(a.argInt(0))) e.errors.ReportRuntimeError(msg::kTileMissing, false);
}
void Exists(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value& r) {
    std::optional<CTileList> tiles = Tiles(e);
    r = tiles && tiles->Find(a.argInt(0)) >= 0 ? 1 : 0;
}

// The point of a search: x and y rounded.
double Coord(Args a, int i) {
    // The value is rounded to a 32-bit integer by RoundToInt32 and handed on as a double, so 10.6
    // becomes 11.0.
    return RoundToInt32(a.argReal(i));
}

void Find(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value& r) {
    r = -1;
    std::optional<CTileList> tiles = Tiles(e);
    if (!tiles) return;
    // Foreground takes depths below 0 and background takes depth 0 and above, so a tile at depth 0
    // is found only as background.
    const bool foreground = a.argBool(2);
    r = tiles->FindAt(Coord(a, 0), Coord(a, 1), [foreground](double d) { return foreground ? d < 0 : d >= 0; });
}
// Both choices take tiles of depth 0.
void DeleteAt(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    std::optional<CTileList> tiles = Tiles(e);
    if (!tiles) return;
    const bool foreground = a.argBool(2);
    // Unlike Find, the foreground test here also accepts depth 0. The true passed here, against
    // false in LayerDeleteAt, is the other difference between the two DeleteAt calls.
    tiles->DeleteAt(Coord(a, 0), Coord(a, 1), true,
                    [foreground](double d) { return foreground ? d <= 0 : d >= 0; });
}

// ---- layers: all tiles of one depth ----

template <bool kVisible> void LayerShow(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    // One function serves both hide and show: kVisible is written to every tile whose depth is
    // argument 0.
    if (std::optional<CTileList> tiles = Tiles(e))
        tiles->ForLayer(a.argReal(0), [](RTile& t) { t.visible = kVisible; });
}
void LayerDelete(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    if (std::optional<CTileList> tiles = Tiles(e)) tiles->DeleteLayer(a.argReal(0));
}
void LayerShift(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    // The offsets are read before the list is fetched. The lambda then adds them to each tile of
    // the layer and leaves other depths alone.
    const double dx = a.argReal(1), dy = a.argReal(2);
    if (std::optional<CTileList> tiles = Tiles(e))
        tiles->ForLayer(a.argReal(0), [dx, dy](RTile& t) {
            t.x += dx;
            t.y += dy;
        });
}
void LayerFind(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value& r) {
    r = -1;
    const double depth = a.argReal(0);
    // Depths match only when the doubles are exactly equal. 10 and 10.0 match, but 10.0001 does
    // not.
    if (std::optional<CTileList> tiles = Tiles(e))
        r = tiles->FindAt(Coord(a, 1), Coord(a, 2), [depth](double d) { return d == depth; });
}
void LayerDeleteAt(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    const double depth = a.argReal(0);
    if (std::optional<CTileList> tiles = Tiles(e))
        tiles->DeleteAt(Coord(a, 1), Coord(a, 2), false, [depth](double d) { return d == depth; });
}
void LayerDepth(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    // Every tile at the depth in argument 0 is moved to the depth in argument 1. If the two are
    // equal nothing changes.
    const double newDepth = a.argReal(1);
    if (std::optional<CTileList> tiles = Tiles(e))
        tiles->ForLayer(a.argReal(0), [newDepth](RTile& t) { t.depth = newDepth; });
}

// The rows give name, handler and argument count. Most getters are Get instantiations over RTile
// members.
constexpr FunctionRow kRows[] = {
    {"tile_get_x", Get<&RTile::x>, 1},
    {"tile_get_y", Get<&RTile::y>, 1},
    {"tile_get_left", Get<&RTile::left>, 1},
    {"tile_get_top", Get<&RTile::top>, 1},
    {"tile_get_width", Get<&RTile::width>, 1},
    {"tile_get_height", Get<&RTile::height>, 1},
    {"tile_get_depth", Get<&RTile::depth>, 1},
    {"tile_get_visible", GetVisible, 1},
    {"tile_get_xscale", Get<&RTile::xscale>, 1},
    {"tile_get_yscale", Get<&RTile::yscale>, 1},
    {"tile_get_blend", Get<&RTile::blend>, 1},
    {"tile_get_alpha", Get<&RTile::alpha>, 1},
    {"tile_get_background", Get<&RTile::background>, 1},
    {"tile_set_visible", SetVisible, 2},
    {"tile_set_background", SetBackground, 2},
    {"tile_set_region", SetRegion, 5},
    {"tile_set_position", SetPosition, 3},
    {"tile_set_depth", SetDepth, 2},
    {"tile_set_scale", SetScale, 3},
    {"tile_set_blend", SetBlend, 2},
    {"tile_set_alpha", SetAlpha, 2},
    {"tile_add", Add, 8},
    {"tile_find", Find, 3},
    {"tile_exists", Exists, 1},
    {"tile_delete", Delete, 1},
    {"tile_delete_at", DeleteAt, 3},
    {"tile_layer_hide", LayerShow<false>, 1},
    {"tile_layer_show", LayerShow<true>, 1},
    {"tile_layer_delete", LayerDelete, 1},
    {"tile_layer_shift", LayerShift, 3},
    {"tile_layer_find", LayerFind, 3},
    {"tile_layer_delete_at", LayerDeleteAt, 3},
    {"tile_layer_depth", LayerDepth, 2},
};

} // namespace

std::span<const FunctionRow> TileFunctionRows() {
    return kRows;
}

} // namespace velto
