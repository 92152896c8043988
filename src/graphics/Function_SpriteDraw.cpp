#include "graphics/Function_SpriteDraw.h"

#include "data/GameData.h"
#include "graphics/Color.h"
#include "graphics/FunctionSupport.h"
#include "graphics/GraphicsMessages.h"

#include <array>
#include <optional>

namespace velto {
namespace {

using Args = const FunctionArgs&;

// The frame of a sprite a drawing function names (sprite in argument 0, subimage in 1);
// nothing for a sprite without frames, an error for a missing sprite.
std::optional<RImage> SpriteFrame(ScriptEngine& e, GraphicsSystem& g, ScriptInstance& self, Args a) {
    const CSprite* sprite = g.game.sprites.Get(a.argInt(0));
    if (!sprite) {
        e.errors.ReportRuntimeError(msg::kDrawMissingSprite, false);
        return std::nullopt;
    }
    if (sprite->Count() == 0 || sprite->textures.size() != sprite->images.size()) return std::nullopt;
    const auto frame = static_cast<std::size_t>(SubimageFrame(g, self, a, 1, sprite->Count()));
    const TBitmap32& image = sprite->images[frame];
    return RImage{sprite->textures[frame], image.width, image.height, sprite->xOrigin, sprite->yOrigin};
}

std::optional<RImage> Background(ScriptEngine& e, GraphicsSystem& g, Args a) {
    const CBackground* back = g.game.backgrounds.Get(a.argInt(0));
    if (!back) {
        e.errors.ReportRuntimeError(msg::kDrawMissingBackground, false);
        return std::nullopt;
    }
    return RImage{back->texture, back->Width(), back->Height(), 0, 0};
}

// The picture of a sprite call (sprite, subimg, rest...) or a background call (back,
// rest...), and where its own arguments start.
struct Picture {
    RImage image;
    int first; // index of the first argument after the picture
};
template <bool kSprite>
std::optional<Picture> PictureOf(ScriptEngine& e, GraphicsSystem& g, ScriptInstance& self, Args a) {
    std::optional<RImage> image = kSprite ? SpriteFrame(e, g, self, a) : Background(e, g, a);
    if (!image) return std::nullopt;
    return Picture{*image, kSprite ? 2 : 1};
}

std::uint32_t Col(Args a, int color, int alpha) {
    return DeviceColor(ArgColor(a, color), a.argReal(alpha));
}

template <bool kSprite> void Plain(ScriptEngine& e, ScriptInstance& self, ScriptInstance&, Args a, Value&) {
    GraphicsSystem* g = Graphics(e);
    if (!g) return;
    if (auto p = PictureOf<kSprite>(e, *g, self, a))
        g->draw.Image(p->image, a.argReal(p->first), a.argReal(p->first + 1), 1, 1, 0, kOpaqueWhite);
}
template <bool kSprite> void Ext(ScriptEngine& e, ScriptInstance& self, ScriptInstance&, Args a, Value&) {
    GraphicsSystem* g = Graphics(e);
    if (!g) return;
    if (auto p = PictureOf<kSprite>(e, *g, self, a)) {
        const int f = p->first;
        g->draw.Image(p->image, a.argReal(f), a.argReal(f + 1), a.argReal(f + 2), a.argReal(f + 3),
                      a.argReal(f + 4), Col(a, f + 5, f + 6));
    }
}
template <bool kSprite, bool kColored>
void Stretched(ScriptEngine& e, ScriptInstance& self, ScriptInstance&, Args a, Value&) {
    GraphicsSystem* g = Graphics(e);
    if (!g) return;
    if (auto p = PictureOf<kSprite>(e, *g, self, a)) {
        const int f = p->first;
        g->draw.ImageStretched(p->image, a.argReal(f), a.argReal(f + 1), a.argReal(f + 2), a.argReal(f + 3),
                               kColored ? Col(a, f + 4, f + 5) : kOpaqueWhite);
    }
}
template <bool kSprite, bool kColored>
void Part(ScriptEngine& e, ScriptInstance& self, ScriptInstance&, Args a, Value&) {
    GraphicsSystem* g = Graphics(e);
    if (!g) return;
    if (auto p = PictureOf<kSprite>(e, *g, self, a)) {
        const int f = p->first;
        const double xs = kColored ? a.argReal(f + 6) : 1, ys = kColored ? a.argReal(f + 7) : 1;
        const std::uint32_t c = kColored ? Col(a, f + 8, f + 9) : kOpaqueWhite;
        g->draw.ImagePart(p->image, a.argInt(f), a.argInt(f + 1), a.argInt(f + 2), a.argInt(f + 3),
                          a.argReal(f + 4), a.argReal(f + 5), xs, ys, 0, {c, c, c, c});
    }
}
template <bool kSprite> void General(ScriptEngine& e, ScriptInstance& self, ScriptInstance&, Args a, Value&) {
    GraphicsSystem* g = Graphics(e);
    if (!g) return;
    if (auto p = PictureOf<kSprite>(e, *g, self, a)) {
        const int f = p->first;
        const double alpha = a.argReal(f + 13);
        const std::array<std::uint32_t, 4> colors{
            DeviceColor(ArgColor(a, f + 9), alpha), DeviceColor(ArgColor(a, f + 10), alpha),
            DeviceColor(ArgColor(a, f + 11), alpha), DeviceColor(ArgColor(a, f + 12), alpha)};
        g->draw.ImagePart(p->image, a.argInt(f), a.argInt(f + 1), a.argInt(f + 2), a.argInt(f + 3),
                          a.argReal(f + 4), a.argReal(f + 5), a.argReal(f + 6), a.argReal(f + 7),
                          a.argReal(f + 8), colors);
    }
}
template <bool kSprite, bool kColored>
void Tiled(ScriptEngine& e, ScriptInstance& self, ScriptInstance&, Args a, Value&) {
    GraphicsSystem* g = Graphics(e);
    if (!g) return;
    if (auto p = PictureOf<kSprite>(e, *g, self, a)) {
        const int f = p->first;
        const double xs = kColored ? a.argReal(f + 2) : 1, ys = kColored ? a.argReal(f + 3) : 1;
        const std::uint32_t c = kColored ? Col(a, f + 4, f + 5) : kOpaqueWhite;
        g->draw.ImageTiled(p->image, a.argReal(f), a.argReal(f + 1), xs, ys, c, true, true, 0, 0,
                           g->host->RoomWidth(), g->host->RoomHeight());
    }
}

constexpr FunctionRow kRows[] = {
    {"draw_sprite", Plain<true>, 4},
    {"draw_sprite_ext", Ext<true>, 9},
    {"draw_sprite_stretched", Stretched<true, false>, 6},
    {"draw_sprite_stretched_ext", Stretched<true, true>, 8},
    {"draw_sprite_part", Part<true, false>, 8},
    {"draw_sprite_part_ext", Part<true, true>, 12},
    {"draw_sprite_general", General<true>, 16},
    {"draw_sprite_tiled", Tiled<true, false>, 4},
    {"draw_sprite_tiled_ext", Tiled<true, true>, 8},
    {"draw_background", Plain<false>, 3},
    {"draw_background_ext", Ext<false>, 8},
    {"draw_background_stretched", Stretched<false, false>, 5},
    {"draw_background_stretched_ext", Stretched<false, true>, 7},
    {"draw_background_part", Part<false, false>, 7},
    {"draw_background_part_ext", Part<false, true>, 11},
    {"draw_background_general", General<false>, 15},
    {"draw_background_tiled", Tiled<false, false>, 3},
    {"draw_background_tiled_ext", Tiled<false, true>, 7},
};

} // namespace

std::span<const FunctionRow> SpriteDrawFunctionRows() {
    return kRows;
}

} // namespace velto
