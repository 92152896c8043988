#pragma once
// The plainest OpenGL batch that draws textured, coloured quads: a yardstick for the
// renderer's speed in bench/, not used by the game.

#include "platform/RenderDevice.h"

#include <cstdint>
#include <span>

namespace velto {

struct RReferenceQuad {
    float x = 0, y = 0; // anchor in room units
    float w = 0, h = 0; // size after scaling
    float originX = 0, originY = 0;
    float angle = 0;         // degrees, counter-clockwise
    std::uint32_t color = 0; // 0xAARRGGBB
    TextureHandle texture = 0;
};

// Draws the quads into the device's current target with the given transform, one buffer
// upload and draw per run of quads with the same texture, normal blending. False when the
// device is not an OpenGL one.
bool DrawReferenceQuads(RenderDevice& device, std::span<const RReferenceQuad> quads,
                        const float transform[16]);

} // namespace velto
