#include "runtime/StepEvents.h"

#include "data/GameData.h"
#include "runtime/GameRuntime.h"
#include "runtime/Motion.h"

#include <cmath>

namespace velto {
namespace {

constexpr std::int32_t kKeyF1 = 112;
constexpr std::int32_t kKeyEscape = 27;
constexpr std::int32_t kKeyF4 = 115;
constexpr std::int32_t kKeyF9 = 120;
// Keyboard events are raised for these key codes; 0 and 1 stand for no key and any key.
constexpr int kFirstEventKey = 8;
constexpr std::int32_t kNoKey = 0;
constexpr std::int32_t kAnyKey = 1;

// The rectangle an instance is tested against, edges included.
struct Area {
    double left, top, right, bottom;
};

bool Outside(const CInstance& inst, const Area& a) {
    if (inst.HasShape())
        return inst.bbox_right < a.left || inst.bbox_left > a.right || inst.bbox_bottom < a.top ||
               inst.bbox_top > a.bottom;
    return inst.x < a.left || inst.x > a.right || inst.y < a.top || inst.y > a.bottom;
}

// Touching or crossing the edge; without a shape the same as being outside.
bool CrossesBoundary(const CInstance& inst, const Area& a) {
    if (inst.HasShape())
        return inst.bbox_left < a.left || inst.bbox_right > a.right || inst.bbox_top < a.top ||
               inst.bbox_bottom > a.bottom;
    return Outside(inst, a);
}

void RaiseIf(GameRuntime& rt, std::int32_t number, const Area& area,
             bool (*test)(const CInstance&, const Area&)) {
    rt.ForEachListed(ev_other, number, [&](CInstance& inst) {
        if (test(inst, area)) rt.PerformInstanceEvent(&inst, inst, ev_other, number);
    });
}

Area ViewArea(const CView& v) {
    return {static_cast<double>(v.xview), static_cast<double>(v.yview),
            static_cast<double>(v.xview) + v.wview, static_cast<double>(v.yview) + v.hview};
}

// One kind of key event over the codes whose flag is set, then no key or any key.
template <class Flag> void RaiseKeys(GameRuntime& rt, std::int32_t kind, Flag&& set) {
    bool any = false;
    for (int code = kFirstEventKey; code < kKeyCodes; ++code) {
        if (!set(static_cast<std::size_t>(code))) continue;
        any = true;
        rt.DispatchEvent(kind, code);
        if (rt.ChangePending()) return;
    }
    rt.DispatchEvent(kind, any ? kAnyKey : kNoKey);
}

} // namespace

void HandleFunctionKeys(GameRuntime& rt) {
    RInputState& in = rt.input;
    const GameSettings& settings = rt.game.settings;
    // At most one key acts per step, tested in this order.
    if (in.lastKey == kKeyF1 && settings.letF1ShowInfo) {
        in.lastKey = 0;
        if (rt.showInfo) rt.showInfo(rt);
        // Keys and clicks given to the window are not seen by the game.
        in.ClearAll();
    } else if (in.lastKey == kKeyEscape && settings.letEscEndGame) {
        in.lastKey = 0;
        rt.pendingChange = kChangeEndGame;
    } else if (in.lastKey == kKeyF4 && settings.letF4SwitchFullscreen) {
        in.lastKey = 0;
        if (rt.toggleFullscreen) rt.toggleFullscreen(rt);
    } else if (in.lastKey == kKeyF9 && settings.letF9Screenshot) {
        in.lastKey = 0;
        if (rt.saveScreenshot) rt.saveScreenshot(rt);
    }
}

void RaiseKeyboardEvents(GameRuntime& rt) {
    const RInputState& in = rt.input;
    RaiseKeys(rt, ev_keyboard, [&](std::size_t k) { return in.keyDown[k] || in.keyPressed[k]; });
    if (rt.ChangePending()) return;
    RaiseKeys(rt, ev_keypress, [&](std::size_t k) { return in.keyPressed[k]; });
    if (rt.ChangePending()) return;
    RaiseKeys(rt, ev_keyrelease, [&](std::size_t k) { return in.keyReleased[k]; });
}

void MoveInstances(GameRuntime& rt) {
    rt.ForEachInstance([&](CInstance& inst) {
        ApplyFrictionAndGravity(inst);
        // A destroyed instance still moves but takes part in no event.
        if (FollowPath(rt.game, inst) && !inst.destroyed)
            rt.PerformInstanceEvent(&inst, inst, ev_other, ev_end_of_path);
        inst.SetPosition(inst.x + inst.hspeed, inst.y + inst.vspeed);
    });
}

void RaiseBoundaryEvents(GameRuntime& rt) {
    CRunRoom* room = rt.currentRoom;
    if (!room) return;
    const CRoom& r = room->room;
    const Area whole{0, 0, static_cast<double>(r.width), static_cast<double>(r.height)};
    RaiseIf(rt, ev_outside, whole, Outside);
    RaiseIf(rt, ev_boundary, whole, CrossesBoundary);
    if (!r.enableViews) return;
    for (std::size_t v = 0; v < r.views.size(); ++v)
        if (r.views[v].visible)
            RaiseIf(rt, ev_outside_view0 + static_cast<std::int32_t>(v), ViewArea(r.views[v]), Outside);
    for (std::size_t v = 0; v < r.views.size(); ++v)
        if (r.views[v].visible)
            RaiseIf(rt, ev_boundary_view0 + static_cast<std::int32_t>(v), ViewArea(r.views[v]),
                    CrossesBoundary);
}

void ScrollBackgrounds(GameRuntime& rt) {
    if (!rt.currentRoom) return;
    for (CBack& layer : rt.currentRoom->room.backgrounds) {
        layer.x += layer.hspeed;
        layer.y += layer.vspeed;
    }
}

void AnimateInstances(GameRuntime& rt) {
    rt.ForEachInstance([&](CInstance& inst) {
        inst.image_index += inst.image_speed;
        const int n = inst.ImageNumber();
        if (std::floor(inst.image_index) < n) return;
        inst.image_index -= n;
        if (!inst.destroyed) rt.PerformInstanceEvent(&inst, inst, ev_other, ev_animation_end);
    });
}

} // namespace velto
