#pragma once
// CInstance: one live copy of an object in the running room, with its position, motion,
// sprite and mask, animation, alarms, path and time line in progress, and its own variables.
//
// Every change of position, sprite, mask, scale or angle goes through a setter, which keeps
// the bounding box up to date; the motion setters keep direction, speed, hspeed and vspeed
// consistent.

#include "runtime/GridLink.h"
#include "script/Instance.h"

#include <array>
#include <cstdint>
#include <string>

namespace velto {

class CGameData;
class CObject;
class CSprite;

inline constexpr int kAlarmCount = 12;
// The box of an instance that has neither sprite nor mask.
inline constexpr int kNoBox = -100000;

class CInstance : public ScriptInstance {
public:
    // The game whose sprites and objects the instance refers to (by index).
    const CGameData* game = nullptr;

    std::int32_t sprite_index = -1;
    double image_index = 0;
    double image_speed = 1;
    double image_xscale = 1;
    double image_yscale = 1;
    double image_angle = 0;
    double image_alpha = 1;
    std::int32_t image_blend = 16777215;
    std::int32_t mask_index = -1;
    double depth = 0;
    double x = 0;
    double y = 0;
    double xstart = 0;
    double ystart = 0;
    double xprevious = 0;
    double yprevious = 0;
    double direction = 0; // always in [0, 360)
    double speed = 0;
    double friction = 0;
    double gravity_direction = 270;
    double gravity = 0;
    double hspeed = 0;
    double vspeed = 0;
    std::int32_t bbox_left = kNoBox;
    std::int32_t bbox_top = kNoBox;
    std::int32_t bbox_right = kNoBox;
    std::int32_t bbox_bottom = kNoBox;
    bool visible = true;
    bool solid = false;
    bool persistent = false;
    std::int32_t object_index = -1;
    std::array<std::int32_t, kAlarmCount> alarm{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    // Deactivation request, acted on by the room's ApplyActivation.
    bool deactivated = false;
    std::int32_t path_index = -1;
    double path_position = 0;
    double path_positionprevious = 0;
    double path_speed = 0;
    double path_scale = 1;
    double path_orientation = 0;
    std::int32_t path_endaction = 0;
    double pathAnchorX = 0;
    double pathAnchorY = 0;
    std::int32_t timeline_index = -1;
    double timeline_position = 0;
    double timeline_speed = 1;
    bool timeline_running = false;
    bool timeline_loop = false;
    // Creation code of an instance placed in the room editor.
    std::string creationCode;
    // Where the instance sits in its room's collision grid; not part of its state.
    RGridLink gridLink;

    // Sets the defaults, takes the object's properties and computes the box.
    void Create(const CGameData& g, std::int32_t newId, double px, double py, std::int32_t objectIndex);
    // Takes sprite, mask, depth, solid, visible and persistent from the object when it exists;
    // for a missing object only object_index changes.
    void SetObject(std::int32_t objectIndex);
    // The object record, or null when the object does not exist (it may have been deleted).
    const CObject* ObjectRecord() const;

    void SetSprite(std::int32_t s);
    void SetMask(std::int32_t m);
    void SetImageXScale(double v);
    void SetImageYScale(double v);
    void SetImageAngle(double v);
    // All movement goes through here.
    void SetPosition(double px, double py);

    void SetDirection(double d);
    void SetSpeed(double s);
    void SetHspeed(double h);
    void SetVspeed(double v);
    void AddMotion(double dir, double spd);

    std::int32_t GetAlarm(int i) const { return i >= 0 && i < kAlarmCount ? alarm[static_cast<std::size_t>(i)] : -1; }
    void SetAlarm(int i, std::int32_t v) {
        if (i >= 0 && i < kAlarmCount) alarm[static_cast<std::size_t>(i)] = v;
    }

    // The sprite sprite_index names, or null.
    const CSprite* Sprite() const;
    // The sprite whose mask gives the collision shape (mask_index, else sprite_index), or null.
    const CSprite* MaskSprite() const;
    // The instance has a sprite or a mask that exists.
    bool HasShape() const { return MaskSprite() != nullptr; }

    // Derived read-only values.
    int ImageNumber() const;
    double SpriteWidth() const;
    double SpriteHeight() const;
    double SpriteXOffset() const;
    double SpriteYOffset() const;

    // Copies every field of source, its variables included, except the path anchor.
    void Assign(const CInstance& source);

    void UpdateBoundingBox();

private:
    void ComputeBoundingBox();
    void FromPolar();
    void FromComponents();
};

} // namespace velto
