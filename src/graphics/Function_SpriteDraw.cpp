/*
 * Script built-ins that draw sprites and backgrounds by pairing two picture sources with the
 * shared Plain, Ext, Stretched, Part, General and Tiled templates from the picture namespace. Each
 * source turns the script arguments into a Picture, or into nothing, and reports a missing
 * resource itself, so the templates only draw.
 */
#include "graphics/Function_SpriteDraw.h"

#include "data/GameData.h"
#include "graphics/GraphicsMessages.h"
#include "graphics/PictureDraw.h"

namespace velto {
namespace {

using namespace picture;

// The frame of a sprite a drawing function names (sprite in argument 0, subimage in 1);
// nothing for a sprite without frames, an error for a missing sprite.
std::optional<Picture> SpriteFrame(ScriptEngine& e, GraphicsSystem& g, ScriptInstance& self, Args a) {
    const CSprite* sprite = g.game.sprites.Get(a.argInt(0));
    if (!sprite) {
        e.errors.ReportRuntimeError(msg::kDrawMissingSprite, false);
        return std::nullopt;
    }
    // A sprite whose texture count differs from its image count also yields nothing, so it is not
    // drawn until every frame has a texture.
    if (sprite->Count() == 0 || sprite->textures.size() != sprite->images.size()) return std::nullopt;
    // The frame index comes from SubimageFrame, which is given argument 1 and the frame count.
    const auto frame = static_cast<std::size_t>(SubimageFrame(g, self, a, 1, sprite->Count()));
    const TBitmap32& image = sprite->images[frame];
    return Picture{{sprite->textures[frame], image.width, image.height, sprite->xOrigin, sprite->yOrigin}, 2};
}

std::optional<Picture> Background(ScriptEngine& e, GraphicsSystem& g, ScriptInstance&, Args a) {
    const CBackground* back = g.game.backgrounds.Get(a.argInt(0));
    if (!back) {
        e.errors.ReportRuntimeError(msg::kDrawMissingBackground, false);
        return std::nullopt;
    }
    // Backgrounds always use origin (0, 0) and have no frame or texture-count check.
    return Picture{{back->texture, back->Width(), back->Height(), 0, 0}, 1};
}

// Each sprite row takes one argument more than its background twin, because of the subimage
// argument.
constexpr FunctionRow kRows[] = {
    {"draw_sprite", Plain<SpriteFrame>, 4},
    {"draw_sprite_ext", Ext<SpriteFrame>, 9},
    {"draw_sprite_stretched", Stretched<SpriteFrame, false>, 6},
    {"draw_sprite_stretched_ext", Stretched<SpriteFrame, true>, 8},
    {"draw_sprite_part", Part<SpriteFrame, false>, 8},
    {"draw_sprite_part_ext", Part<SpriteFrame, true>, 12},
    {"draw_sprite_general", General<SpriteFrame>, 16},
    {"draw_sprite_tiled", Tiled<SpriteFrame, false>, 4},
    {"draw_sprite_tiled_ext", Tiled<SpriteFrame, true>, 8},
    {"draw_background", Plain<Background>, 3},
    {"draw_background_ext", Ext<Background>, 8},
    {"draw_background_stretched", Stretched<Background, false>, 5},
    {"draw_background_stretched_ext", Stretched<Background, true>, 7},
    {"draw_background_part", Part<Background, false>, 7},
    {"draw_background_part_ext", Part<Background, true>, 11},
    {"draw_background_general", General<Background>, 15},
    {"draw_background_tiled", Tiled<Background, false>, 3},
    {"draw_background_tiled_ext", Tiled<Background, true>, 7},
};

} // namespace

std::span<const FunctionRow> SpriteDrawFunctionRows() {
    return kRows;
}

} // namespace velto
