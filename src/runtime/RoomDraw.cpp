#include "runtime/RoomDraw.h"

#include "data/GameData.h"
#include "runtime/GameRuntime.h"
#include "script/Rounding.h"

#include <algorithm>

namespace velto {
namespace {

// The instance a view follows: by id (100000 and above) the first live instance with that
// id, otherwise the first live instance of the object or a descendant.
const CInstance* FollowedInstance(const CRunRoom& room, std::int32_t object) {
    if (object >= 100000) {
        for (const auto& inst : room.instances)
            if (inst->id == object && !inst->destroyed) return inst.get();
        return nullptr;
    }
    for (const CInstance* inst : room.FamilyInstances(object))
        if (!inst->destroyed) return inst;
    return nullptr;
}

// One axis of view following: the new view position for an instance at i with the border b,
// the view size w and the room size.
std::int64_t Follow(std::int64_t view, std::int64_t i, std::int64_t border, std::int64_t w,
                    std::int64_t roomSize, std::int64_t speed) {
    std::int64_t v = view;
    if (2 * border >= w) {
        v = i - w / 2;
    } else if (i - border < view) {
        v = i - border;
    } else if (view + w < i + border) {
        v = i + border - w;
    }
    v = std::max<std::int64_t>(v, 0);
    if (roomSize < v + w) v = roomSize - w; // a view wider than the room ends at a negative x
    if (speed >= 0) {
        if (v < view - speed) v = view - speed;
        if (v > view + speed) v = view + speed;
    }
    return v;
}

int Narrow(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

} // namespace

void FollowViews(CRunRoom& room) {
    CRoom& r = room.room;
    if (!r.enableViews) return;
    for (CView& view : r.views) {
        if (!view.visible || view.object < 0) continue;
        const CInstance* inst = FollowedInstance(room, view.object);
        if (!inst) continue;
        view.xview =
            Narrow(Follow(view.xview, RoundToInt32(inst->x), view.hborder, view.wview, r.width, view.hspeed));
        view.yview = Narrow(
            Follow(view.yview, RoundToInt32(inst->y), view.vborder, view.hview, r.height, view.vspeed));
    }
}

void DrawRoomEvents(GameRuntime& rt) {
    CRunRoom* room = rt.currentRoom;
    if (!room) return;
    FollowViews(*room);
    room->SortByDepth();
    int passes = 1;
    if (room->room.enableViews)
        passes = static_cast<int>(std::count_if(room->room.views.begin(), room->room.views.end(),
                                                [](const CView& v) { return v.visible; }));
    for (int pass = 0; pass < passes; ++pass) {
        // The count is taken once; instances created by draw events wait for the next drawing.
        const std::size_t count = room->instances.size();
        for (std::size_t i = 0; i < count; ++i) {
            CInstance* inst = rt.currentRoom == room ? room->At(i) : nullptr;
            if (!inst || inst->destroyed || !inst->visible) continue;
            rt.PerformInstanceEvent(inst, *inst, ev_draw, 0);
        }
    }
}

} // namespace velto
