/*
 * Script-function handlers that draw a picture through the graphics system's draw interface. Each
 * is a template over a Finder that turns the leading arguments into an image and an argument
 * index. Every handler gets the GraphicsSystem from the engine and returns without one, then
 * returns when the finder gives nothing. Otherwise it reads its remaining arguments at fixed
 * offsets from Picture::first. The kColored forms read a colour and an alpha through Col, while
 * the plain forms use kOpaqueWhite and scales of 1.
 */
#pragma once
// The handlers shared by the functions that draw a picture: sprites, backgrounds and
// surfaces. Each is a template over the function that finds the picture its arguments name.

#include "graphics/Color.h"
#include "graphics/FunctionSupport.h"

#include <array>
#include <optional>

namespace velto::picture {

using Args = const FunctionArgs&;

// A picture to draw and the index of the first argument after those that name it.
struct Picture {
    RImage image;
    // Handlers read only at first + k, so finders that take different numbers of naming arguments
    // share the same handlers.
    int first;
};
// Finds the picture (reporting a missing one) or gives nothing.
using Finder = std::optional<Picture> (*)(ScriptEngine& e, GraphicsSystem& g, ScriptInstance& self, Args a);

// color and alpha are argument indices. The colour argument and the real alpha argument are
// combined by DeviceColor into one packed value.
inline std::uint32_t Col(Args a, int color, int alpha) {
    return DeviceColor(ArgColor(a, color), a.argReal(alpha));
}

// Plain reads x and y at first and first + 1 and draws at scale 1 and angle 0 with kOpaqueWhite.
template <Finder kFind> void Plain(ScriptEngine& e, ScriptInstance& self, ScriptInstance&, Args a, Value&) {
    GraphicsSystem* g = Graphics(e);
    if (!g) return;
    if (auto p = kFind(e, *g, self, a))
        g->draw.Image(p->image, a.argReal(p->first), a.argReal(p->first + 1), 1, 1, 0, kOpaqueWhite);
}
template <Finder kFind> void Ext(ScriptEngine& e, ScriptInstance& self, ScriptInstance&, Args a, Value&) {
    GraphicsSystem* g = Graphics(e);
    if (!g) return;
    if (auto p = kFind(e, *g, self, a)) {
        const int f = p->first;
        // Ext takes seven arguments from first: five reals, then a colour and an alpha at first +
        // 5 and first + 6.
        g->draw.Image(p->image, a.argReal(f), a.argReal(f + 1), a.argReal(f + 2), a.argReal(f + 3),
                      a.argReal(f + 4), Col(a, f + 5, f + 6));
    }
}
template <Finder kFind, bool kColored>
void Stretched(ScriptEngine& e, ScriptInstance& self, ScriptInstance&, Args a, Value&) {
    GraphicsSystem* g = Graphics(e);
    if (!g) return;
    if (auto p = kFind(e, *g, self, a)) {
        const int f = p->first;
        // Stretched takes four reals, then a colour and an alpha only when kColored. The plain
        // form therefore takes two arguments fewer.
        g->draw.ImageStretched(p->image, a.argReal(f), a.argReal(f + 1), a.argReal(f + 2), a.argReal(f + 3),
                               kColored ? Col(a, f + 4, f + 5) : kOpaqueWhite);
    }
}
template <Finder kFind, bool kColored>
void Part(ScriptEngine& e, ScriptInstance& self, ScriptInstance&, Args a, Value&) {
    GraphicsSystem* g = Graphics(e);
    if (!g) return;
    if (auto p = kFind(e, *g, self, a)) {
        const int f = p->first;
        // Part takes four integers and two reals from first. The colored form adds scales at first
        // + 6 and first + 7 and a colour at first + 8 with alpha at first + 9, and that one colour
        // goes to all four corners.
        const double xs = kColored ? a.argReal(f + 6) : 1, ys = kColored ? a.argReal(f + 7) : 1;
        const std::uint32_t c = kColored ? Col(a, f + 8, f + 9) : kOpaqueWhite;
        g->draw.ImagePart(p->image, a.argInt(f), a.argInt(f + 1), a.argInt(f + 2), a.argInt(f + 3),
                          a.argReal(f + 4), a.argReal(f + 5), xs, ys, 0, {c, c, c, c});
    }
}
template <Finder kFind> void General(ScriptEngine& e, ScriptInstance& self, ScriptInstance&, Args a, Value&) {
    GraphicsSystem* g = Graphics(e);
    if (!g) return;
    if (auto p = kFind(e, *g, self, a)) {
        const int f = p->first;
        // One alpha at first + 13 applies to the four corner colours read at first + 9 to first +
        // 12. first + 6 to first + 8 fill the slots where Part passes its scales and 0.
        const double alpha = a.argReal(f + 13);
        const std::array<std::uint32_t, 4> colors{
            DeviceColor(ArgColor(a, f + 9), alpha), DeviceColor(ArgColor(a, f + 10), alpha),
            DeviceColor(ArgColor(a, f + 11), alpha), DeviceColor(ArgColor(a, f + 12), alpha)};
        g->draw.ImagePart(p->image, a.argInt(f), a.argInt(f + 1), a.argInt(f + 2), a.argInt(f + 3),
                          a.argReal(f + 4), a.argReal(f + 5), a.argReal(f + 6), a.argReal(f + 7),
                          a.argReal(f + 8), colors);
    }
}
template <Finder kFind, bool kColored>
void Tiled(ScriptEngine& e, ScriptInstance& self, ScriptInstance&, Args a, Value&) {
    GraphicsSystem* g = Graphics(e);
    if (!g) return;
    if (auto p = kFind(e, *g, self, a)) {
        const int f = p->first;
        const double xs = kColored ? a.argReal(f + 2) : 1, ys = kColored ? a.argReal(f + 3) : 1;
        const std::uint32_t c = kColored ? Col(a, f + 4, f + 5) : kOpaqueWhite;
        // The two true arguments go to the tiling call, and tiles cover 0, 0 to the host's current
        // room width and height.
        g->draw.ImageTiled(p->image, a.argReal(f), a.argReal(f + 1), xs, ys, c, true, true, 0, 0,
                           g->host->RoomWidth(), g->host->RoomHeight());
    }
}

} // namespace velto::picture
