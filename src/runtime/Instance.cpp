/*
 * Holds the state of one instance and keeps the values derived from it consistent. Changing
 * position, sprite, mask, scale or angle recomputes the bounding box, and the instance's collision
 * grid is told when a linked instance's box really moved. speed with direction and hspeed with
 * vspeed are two views of one motion: each setter writes its own pair and FromPolar or
 * FromComponents derives the other. Create resets the instance and then takes the object's
 * defaults through SetObject. Sprites and objects are looked up in the game data, and with no game
 * there is no sprite.
 */
#include "runtime/Instance.h"

#include "data/GameData.h"
#include "script/Rounding.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velto {
namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;

// A real within 0.0001 of an integer becomes that integer, so that the sine and cosine
// residues of right angles do not leave speeds like 1.2e-16.
double SnapNearInteger(double v) {
    // E.g. 0.99995 becomes 1 and -2.00003 becomes -2, while 0.5 stays 0.5.
    const double r = std::round(v);
    return std::fabs(v - r) < 0.0001 ? r : v;
}

// Round half to even into 32 bits; the box of an instance far outside any room saturates.
std::int32_t RoundBox(double v) {
    return RoundToInt32(v);
}

} // namespace

void CInstance::Create(const CGameData& g, std::int32_t newId, double px, double py, std::int32_t objectIndex) {
    *this = CInstance();
    game = &g;
    id = newId;
    x = px;
    y = py;
    xstart = xprevious = px;
    ystart = yprevious = py;
    // The position is set before SetObject, so the box is computed at the new place.
    SetObject(objectIndex);
    UpdateBoundingBox();
}

void CInstance::SetObject(std::int32_t objectIndex) {
    object_index = objectIndex;
    const CObject* obj = ObjectRecord();
    // An unknown object leaves the reset defaults, with only object_index changed.
    if (!obj) return;
    // SetSprite computes the box with the old mask_index; the final UpdateBoundingBox uses the
    // object's mask.
    SetSprite(obj->spriteIndex);
    mask_index = obj->maskIndex;
    depth = obj->depth;
    solid = obj->solid;
    visible = obj->visible;
    persistent = obj->persistent;
    UpdateBoundingBox();
}

const CObject* CInstance::ObjectRecord() const {
    return game ? game->objects.Get(object_index) : nullptr;
}

void CInstance::SetSprite(std::int32_t s) {
    sprite_index = s;
    const CSprite* sprite = Sprite();
    const int n = sprite ? sprite->Count() : 0;
    // With 3 frames, image_index 3.7 resets to 0 and 2.5 stays. With no sprite n is 0, so any
    // image_index of 0 or more is reset to 0.
    if (std::floor(image_index) >= n) image_index = 0;
    UpdateBoundingBox();
}

void CInstance::SetMask(std::int32_t m) {
    mask_index = m;
    UpdateBoundingBox();
}

void CInstance::SetImageXScale(double v) {
    // An unchanged value skips the recompute; the other setters do the same.
    if (v == image_xscale) return;
    image_xscale = v;
    UpdateBoundingBox();
}

void CInstance::SetImageYScale(double v) {
    if (v == image_yscale) return;
    image_yscale = v;
    UpdateBoundingBox();
}

void CInstance::SetImageAngle(double v) {
    if (v == image_angle) return;
    image_angle = v;
    UpdateBoundingBox();
}

void CInstance::SetPosition(double px, double py) {
    if (px == x && py == y) return;
    x = px;
    y = py;
    UpdateBoundingBox();
}

void CInstance::SetDirection(double d) {
    if (d == direction) return;
    // The angle wraps into 0..360: -90 becomes 270 and 725 becomes 5.
    direction = d - std::floor(d / 360.0) * 360.0;
    // A tiny negative d leaves 360 after the subtraction; keep the range half-open.
    if (direction >= 360.0) direction = 0;
    // speed is kept as given; only the components are recomputed from it.
    FromPolar();
}

void CInstance::SetSpeed(double s) {
    if (s == speed) return;
    speed = s;
    FromPolar();
}

void CInstance::SetHspeed(double h) {
    if (h == hspeed) return;
    hspeed = h;
    FromComponents();
}

void CInstance::SetVspeed(double v) {
    if (v == vspeed) return;
    vspeed = v;
    FromComponents();
}

void CInstance::AddMotion(double dir, double spd) {
    // vspeed is reduced because y grows downward and direction 90 points up, so AddMotion(90, 2)
    // lowers vspeed by 2.
    hspeed += std::cos(dir * kDegToRad) * spd;
    vspeed -= std::sin(dir * kDegToRad) * spd;
    FromComponents();
}

void CInstance::FromPolar() {
    // Direction 90 with speed 3 gives a cosine residue near 1.8e-16, which snaps to hspeed 0, and
    // vspeed -3.
    hspeed = SnapNearInteger(std::cos(direction * kDegToRad) * speed);
    vspeed = SnapNearInteger(-std::sin(direction * kDegToRad) * speed);
}

void CInstance::FromComponents() {
    if (hspeed == 0) {
        // Straight down is 270 and straight up is 90; at rest the direction becomes 0.
        direction = vspeed > 0 ? 270 : vspeed < 0 ? 90 : 0;
    } else {
        const double t = std::atan2(vspeed, hspeed) * 180.0 / std::numbers::pi;
        // atan2 follows the downward y axis: hspeed 1 with vspeed -1 gives t = -45 and direction
        // 45, while vspeed 1 gives t = 45 and direction 315.
        direction = t > 0 ? 360 - t : -t;
    }
    direction = SnapNearInteger(direction);
    direction -= std::floor(direction / 360.0) * 360.0;
    if (direction >= 360.0) direction = 0;
    // Speed computed here is a length, so it is never negative.
    speed = SnapNearInteger(std::sqrt(hspeed * hspeed + vspeed * vspeed));
}

const CSprite* CInstance::Sprite() const {
    return game ? game->sprites.Get(sprite_index) : nullptr;
}

const CSprite* CInstance::MaskSprite() const {
    if (!game) return nullptr;
    // A negative mask_index means the sprite itself is the mask.
    return game->sprites.Get(mask_index >= 0 ? mask_index : sprite_index);
}

int CInstance::ImageNumber() const {
    const CSprite* s = Sprite();
    return s ? s->Count() : 0;
}

double CInstance::SpriteWidth() const {
    const CSprite* s = Sprite();
    return s ? s->Width() * image_xscale : 0;
}

double CInstance::SpriteHeight() const {
    const CSprite* s = Sprite();
    return s ? s->Height() * image_yscale : 0;
}

double CInstance::SpriteXOffset() const {
    const CSprite* s = Sprite();
    return s ? s->xOrigin * image_xscale : 0;
}

double CInstance::SpriteYOffset() const {
    const CSprite* s = Sprite();
    return s ? s->yOrigin * image_yscale : 0;
}

void CInstance::Assign(const CInstance& source) {
    if (&source == this) return;
    // The path anchor survives the copy. The grid link also stays, since RGridLink ignores
    // assignment.
    const double anchorX = pathAnchorX;
    const double anchorY = pathAnchorY;
    *this = source;
    pathAnchorX = anchorX;
    pathAnchorY = anchorY;
}

void CInstance::UpdateBoundingBox() {
    // The old box is kept so that the grid is told only of a real change, and only when the
    // instance is linked to a grid.
    const std::int32_t l = bbox_left, t = bbox_top, r = bbox_right, b = bbox_bottom;
    ComputeBoundingBox();
    if (gridLink.grid && (l != bbox_left || t != bbox_top || r != bbox_right || b != bbox_bottom))
        GridBoxChanged(*this);
}

void CInstance::ComputeBoundingBox() {
    const CSprite* sprite = MaskSprite();
    if (!sprite) {
        // Without a mask sprite all four edges become kNoBox.
        bbox_left = bbox_top = bbox_right = bbox_bottom = kNoBox;
        return;
    }
    const TBox& box = sprite->bbox;
    const double ox = sprite->xOrigin;
    const double oy = sprite->yOrigin;
    if (image_angle == 0) {
        // box.right is the last pixel, so 1 is added before scaling and taken off after. With box
        // 0..15, origin 8, xscale 2 and x 100: left = 84 and right = 115, which is 32 pixels.
        bbox_left = RoundBox((box.left - ox) * image_xscale + x);
        bbox_right = RoundBox((box.right - ox + 1) * image_xscale + x - 1);
        // A negative scale puts the edges the wrong way round. With xscale -1 the same case gives
        // 108 and 91, swapped to 91..108.
        if (bbox_right < bbox_left) std::swap(bbox_left, bbox_right);
        bbox_top = RoundBox((box.top - oy) * image_yscale + y);
        bbox_bottom = RoundBox((box.bottom - oy + 1) * image_yscale + y - 1);
        if (bbox_bottom < bbox_top) std::swap(bbox_top, bbox_bottom);
        return;
    }
    // The unrotated edges are taken with min and max, so l <= r and t <= b hold before scaling.
    const double l = (std::min(box.left, box.right) - ox) * image_xscale;
    const double r = (std::max(box.left, box.right) - ox + 1) * image_xscale - 1;
    const double t = (std::min(box.top, box.bottom) - oy) * image_yscale;
    const double b = (std::max(box.top, box.bottom) - oy + 1) * image_yscale - 1;
    const double c = std::cos(image_angle * kDegToRad);
    const double s = std::sin(image_angle * kDegToRad);
    // A point (px, py) turns to (c*px + s*py, c*py - s*px), and the extreme of each term is taken
    // on its own. At angle 90, c is about 0 and s is 1, so bbox_left is about x + t and bbox_top
    // is about y - r.
    bbox_left = RoundBox(x + std::min(c * l, c * r) + std::min(s * t, s * b));
    bbox_right = RoundBox(x + std::max(c * l, c * r) + std::max(s * t, s * b));
    bbox_top = RoundBox(y + std::min(c * t, c * b) - std::max(s * l, s * r));
    bbox_bottom = RoundBox(y + std::max(c * t, c * b) - std::min(s * l, s * r));
}

} // namespace velto
