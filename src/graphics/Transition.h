#pragma once
// Room transitions: one frame of a built-in transition drawn from the picture of the old
// room and that of the new one, and the table of transitions games define themselves.

#include "graphics/Drawing.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velto {

inline constexpr int kFirstBuiltinTransition = 1;
inline constexpr int kLastBuiltinTransition = 21;
// Kinds a game may define lie below this.
inline constexpr int kTransitionKindLimit = 1000000;

// Draws the frame at fraction f (0 .. 1) of built-in transition kind from the old room's
// picture a to the new room's picture b, both of the screen's size, into the current target,
// which the caller has cleared to black, with normal blending. steps is the transition's number of steps (the
// interlaced kinds draw one strip per two steps). Kinds outside 1 .. 21 draw nothing.
void DrawTransitionFrame(Drawing& draw, int kind, const RImage& a, const RImage& b, int steps, double f);

// What transition_define bound to a kind: a script or a built-in function, by its function
// index, and the name it was given by.
struct RTransitionFunction {
    std::int32_t function = -1;
    std::string name;
};

class TransitionTable {
public:
    // Binds kind (1 .. 999999) to a function; false for a kind out of range.
    bool Define(int kind, RTransitionFunction function);
    const RTransitionFunction* Find(int kind) const;
    // A built-in kind or a defined one.
    bool Exists(int kind) const;
    void Clear() { m_entries.clear(); }

private:
    std::vector<std::optional<RTransitionFunction>> m_entries;
};

} // namespace velto
