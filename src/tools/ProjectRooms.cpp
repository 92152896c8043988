// Rooms of a project: layers, views, placed instances and tiles.

#include "tools/ProjectReader.h"

#include <algorithm>
#include <memory>
#include <set>

namespace velto {
namespace {

// Ids of placed instances and tiles that the manifest leaves out are numbered upwards
// from these, above every id the manifest gives.
constexpr int kFirstInstanceId = 100000;
// Tile ids have their own base and set, apart from instance ids, so the two never need to differ
// from each other.
constexpr int kFirstTileId = 1000000;

// Holds pointers to the id fields still to be numbered. The sets of explicit ids are shared by all
// rooms, so duplicates are found across the whole project and numbering starts above the highest
// one.
struct RPendingIds {
    std::vector<int*> instanceIds; // ids to number
    std::vector<int*> tileIds;
    std::set<int> usedInstanceIds;
    std::set<int> usedTileIds;
};

// The background is a reference by name, and null means none (-1); x, y and the speeds are read as
// integers.
void ReadLayer(ProjectContext& ctx, const Json& v, const std::string& path, CBack& layer) {
    JsonFields f(
        ctx, v, path,
        {"visible", "foreground", "background", "x", "y", "htiled", "vtiled", "hspeed", "vspeed", "stretch"});
    f.Bool("visible", layer.visible);
    f.Bool("foreground", layer.foreground);
    f.Ref("background", ResourceKind::Background, layer.index);
    // Positions and speeds of layers are stored as whole numbers.
    int x = 0, y = 0, hspeed = 0, vspeed = 0;
    f.Int("x", x);
    f.Int("y", y);
    f.Int("hspeed", hspeed);
    f.Int("vspeed", vspeed);
    layer.x = x;
    layer.y = y;
    layer.hspeed = hspeed;
    layer.vspeed = vspeed;
    f.Bool("htiled", layer.htiled);
    f.Bool("vtiled", layer.vtiled);
    f.Bool("stretch", layer.stretch);
}

// The view's object is a reference by object name, and null means none; every other field is an
// integer.
void ReadView(ProjectContext& ctx, const Json& v, const std::string& path, CView& view) {
    JsonFields f(ctx, v, path,
                 {"visible", "xview", "yview", "wview", "hview", "xport", "yport", "wport", "hport",
                  "hborder", "vborder", "hspeed", "vspeed", "object"});
    f.Bool("visible", view.visible);
    f.Int("xview", view.xview);
    f.Int("yview", view.yview);
    f.Int("wview", view.wview);
    f.Int("hview", view.hview);
    f.Int("xport", view.xport);
    f.Int("yport", view.yport);
    f.Int("wport", view.wport);
    f.Int("hport", view.hport);
    f.Int("hborder", view.hborder);
    f.Int("vborder", view.vborder);
    f.Int("hspeed", view.hspeed);
    f.Int("vspeed", view.vspeed);
    f.Ref("object", ResourceKind::Object, view.object);
}

// Reads an explicit id, or queues the field for numbering.
void ReadId(const JsonFields& f, int& id, std::vector<int*>& pending, std::set<int>& used) {
    // The pointer stays valid until NumberIds only because the instance and tile vectors were
    // reserved, and each CRoom lives behind a unique_ptr.
    if (!f.Has("id")) {
        pending.push_back(&id);
        return;
    }
    f.Int("id", id);
    if (!f.Context().Ok()) return;
    // The set is shared by every room, so id 7 in two different rooms is reported as used twice.
    if (!used.insert(id).second)
        f.Context().Fail(f.Path("id"), "id " + std::to_string(id) + " is used twice");
}

void ReadInstance(ProjectContext& ctx, const Json& v, const std::string& path, RRoomInstance& instance,
                  RPendingIds& ids) {
    JsonFields f(ctx, v, path, {"object", "x", "y", "id", "creationCode"});
    if (!f.Valid()) return;
    // Reading the reference only when "object" is present avoids a second error after "required".
    if (f.Require("object")) f.Ref("object", ResourceKind::Object, instance.objectIndex);
    int x = 0, y = 0;
    f.Int("x", x);
    f.Int("y", y);
    instance.x = x;
    instance.y = y;
    ReadId(f, instance.id, ids.instanceIds, ids.usedInstanceIds);
    f.Code("creationCode", instance.creationCode);
}

void ReadTile(ProjectContext& ctx, const Json& v, const std::string& path, RTile& tile, const CGameData& game,
              RPendingIds& ids) {
    JsonFields f(ctx, v, path, {"background", "x", "y", "left", "top", "width", "height", "depth", "id"});
    if (!f.Valid()) return;
    if (f.Require("background")) f.Ref("background", ResourceKind::Background, tile.background);
    int x = 0, y = 0, depth = 0;
    f.Int("x", x);
    f.Int("y", y);
    f.Int("left", tile.left);
    f.Int("top", tile.top);
    // Without a size the tile reaches to the right and bottom edges of its background.
    if (const CBackground* background = game.backgrounds.Get(tile.background)) {
        tile.width = std::max(0, background->Width() - tile.left);
        tile.height = std::max(0, background->Height() - tile.top);
    }
    f.Int("width", tile.width);
    f.Int("height", tile.height);
    f.Int("depth", depth);
    tile.x = x;
    tile.y = y;
    tile.depth = depth;
    ReadId(f, tile.id, ids.tileIds, ids.usedTileIds);
}

// Reads an array field with at most limit elements and passes each element's index, so fixed slots
// can be filled by position.
template <class Read>
void ReadArray(ProjectContext& ctx, const JsonFields& f, std::string_view key, std::size_t limit, Read read) {
    const Json* list = f.Get(key);
    if (!list) return;
    const std::string path = f.Path(key);
    if (!list->is_array()) {
        ctx.Fail(path, "expected an array");
        return;
    }
    if (list->size() > limit) {
        ctx.Fail(path, "a room has " + std::to_string(limit) + " of them at most");
        return;
    }
    for (std::size_t i = 0; ctx.Ok() && i < list->size(); ++i) read((*list)[i], ElementPath(path, i), i);
}

// Backgrounds and views fill the room's fixed slots by position; a room with fewer entries keeps
// the rest of its slots as constructed.
void ReadRoomFields(ProjectContext& ctx, const JsonFields& f, CRoom& room, const CGameData& game,
                    RPendingIds& ids) {
    f.String("caption", room.caption);
    f.Int("width", room.width);
    f.Int("height", room.height);
    f.Int("speed", room.speed);
    f.Bool("persistent", room.persistent);
    f.Color("backgroundColor", room.backgroundColor);
    f.Bool("drawBackgroundColor", room.drawBackgroundColor);
    f.Code("creationCode", room.creationCode);
    ReadArray(ctx, f, "backgrounds", room.backgrounds.size(),
              [&](const Json& v, const std::string& path, std::size_t i) {
                  ReadLayer(ctx, v, path, room.backgrounds[i]);
              });
    f.Bool("enableViews", room.enableViews);
    ReadArray(ctx, f, "views", room.views.size(), [&](const Json& v, const std::string& path, std::size_t i) {
        ReadView(ctx, v, path, room.views[i]);
    });
    // Instances and tiles are numbered after every room is read, so the vectors must not
    // move once their ids are queued: reserve them first.
    if (const Json* list = f.Get("instances"); list && list->is_array()) room.instances.reserve(list->size());
    if (const Json* list = f.Get("tiles"); list && list->is_array()) room.tiles.reserve(list->size());
    // SIZE_MAX means no limit on the number of instances. The element is added before it is read
    // so that its id field has a fixed address to queue.
    ReadArray(ctx, f, "instances", SIZE_MAX, [&](const Json& v, const std::string& path, std::size_t) {
        room.instances.emplace_back();
        ReadInstance(ctx, v, path, room.instances.back(), ids);
    });
    ReadArray(ctx, f, "tiles", SIZE_MAX, [&](const Json& v, const std::string& path, std::size_t) {
        room.tiles.emplace_back();
        ReadTile(ctx, v, path, room.tiles.back(), game, ids);
    });
}

// Gives each queued id the next number above base and above every explicit id; returns
// the highest id in use (base when there is none).
int NumberIds(const std::vector<int*>& pending, const std::set<int>& used, int base) {
    // For example, with base 100000 and explicit ids {5, 100003}, next starts at 100003, two
    // queued ids get 100004 and 100005, and the function returns 100005.
    int next = std::max(base, used.empty() ? base : *used.rbegin());
    for (int* id : pending) *id = ++next;
    return next;
}

} // namespace

// Rooms are not read with ForEachEntry, because ids are numbered only after all rooms, and the
// rooms are handed to the game only after numbering.
void ReadRooms(ProjectContext& ctx, const Json& manifest, CGameData& game) {
    const Json* list = ManifestList(ctx, manifest, "rooms");
    RPendingIds ids;
    // Rooms are kept until every id is numbered; the list owns them only then.
    std::vector<std::unique_ptr<CRoom>> rooms;
    if (list) {
        for (std::size_t i = 0; ctx.Ok() && i < list->size(); ++i) {
            const Json& entry = (*list)[i];
            if (entry.is_null()) {
                rooms.emplace_back();
                continue;
            }
            JsonFields f(ctx, entry, ElementPath("rooms", i),
                         {"name", "caption", "width", "height", "speed", "persistent", "backgroundColor",
                          "drawBackgroundColor", "creationCode", "backgrounds", "enableViews", "views",
                          "instances", "tiles"});
            rooms.push_back(std::make_unique<CRoom>());
            if (f.Valid()) ReadRoomFields(ctx, f, *rooms.back(), game, ids);
        }
    }
    // After an error, no id is numbered and no room is appended; the rooms read so far are freed
    // here.
    if (!ctx.Ok()) return;
    game.lastInstanceId = NumberIds(ids.instanceIds, ids.usedInstanceIds, kFirstInstanceId);
    game.lastTileId = NumberIds(ids.tileIds, ids.usedTileIds, kFirstTileId);
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        // A null slot keeps an empty name, and room i takes the name at position i from
        // CollectNames, which shares the same list indices.
        std::string name = rooms[i] ? ctx.Names(ResourceKind::Room)[i] : std::string();
        game.rooms.Append(std::move(name), std::move(rooms[i]));
    }
}

} // namespace velto
