#pragma once
// What the drawing function units share: reaching the graphics of the running game, reading
// colours, and choosing the frame of a sprite.

#include "data/Extension.h"
#include "graphics/GraphicsSystem.h"
#include "script/Functions.h"
#include "script/ScriptEngine.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace velto {

// The running game's graphics, or null when the engine runs without them.
inline GraphicsSystem* Graphics(ScriptEngine& engine) {
    return engine.subsystems.graphics;
}

// Where a picture file a game writes goes; empty when it may not be written (in secure mode
// games may only write plain file names).
inline std::string GameWritePath(ScriptEngine& engine, GraphicsSystem& g, std::string_view name) {
    if (engine.services->SecureMode() && !IsPlainFileName(name)) return {};
    return g.host->WritePath(name);
}

// A colour argument: rounded, saturated to 32 bits.
inline std::int32_t ArgColor(const FunctionArgs& args, int i) {
    const std::int32_t c = args.argInt(i);
    return c == kInvalidInt32 ? 0 : c;
}

// The frame index i of a sprite with count frames: floor(i) modulo count, made non-negative.
inline int WrapFrame(double index, int count) {
    if (count <= 0 || !std::isfinite(index)) return 0;
    double m = std::fmod(std::floor(index), static_cast<double>(count));
    if (m < 0) m += count;
    return static_cast<int>(m);
}

// The frame a drawing function means by subimg: a negative one stands for the calling
// instance's image_index.
inline int SubimageFrame(GraphicsSystem& g, ScriptInstance& self, const FunctionArgs& args, int i,
                         int count) {
    const std::int32_t sub = args.argInt(i);
    if (sub < 0) return WrapFrame(g.host->ImageIndex(self), count);
    return WrapFrame(sub, count);
}

} // namespace velto
