/*
 * Script built-ins that hand out the texture ids of sprites and backgrounds and test whether a
 * texture id exists. They also switch the renderer's interpolation, blending and repeat states and
 * report a texture's width and height fractions. Sprites and backgrounds are looked up in the game
 * data held by the graphics system. A missing one is reported as a runtime error and leaves the
 * result untouched.
 */
#include "graphics/Function_Texture.h"

#include "data/GameData.h"
#include "graphics/FunctionSupport.h"
#include "graphics/GraphicsMessages.h"

namespace velto {
namespace {

using Args = const FunctionArgs&;

void SpriteGetTexture(ScriptEngine& e, ScriptInstance& self, ScriptInstance&, Args a, Value& r) {
    GraphicsSystem* g = Graphics(e);
    if (!g) return;
    const CSprite* sprite = g->game.sprites.Get(a.argInt(0));
    if (!sprite) return e.errors.ReportRuntimeError(msg::kTextureMissingSprite, false);
    // The result is -1 when the sprite has no images or its texture list is not the same length as
    // its image list. This keeps textures indexable by frame number below.
    if (sprite->Count() == 0 || sprite->textures.size() != sprite->images.size()) {
        r = -1;
        return;
    }
    // SubimageFrame chooses the frame from argument 1, the calling instance and the image count.
    r = sprite->textures[static_cast<std::size_t>(SubimageFrame(*g, self, a, 1, sprite->Count()))];
}
void BackgroundGetTexture(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value& r) {
    GraphicsSystem* g = Graphics(e);
    if (!g) return;
    const CBackground* back = g->game.backgrounds.Get(a.argInt(0));
    if (!back) return e.errors.ReportRuntimeError(msg::kTextureMissingBackground, false);
    r = back->texture;
}
void TextureExists(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value& r) {
    GraphicsSystem* g = Graphics(e);
    r = g && g->textures.Exists(a.argInt(0)) ? 1 : 0;
}
void TextureSetInterpolation(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    if (GraphicsSystem* g = Graphics(e)) g->renderer.SetInterpolation(a.argBool(0));
}
void TextureSetBlending(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    if (GraphicsSystem* g = Graphics(e)) g->renderer.SetTextureBlending(a.argBool(0));
}
void TextureSetRepeat(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    if (GraphicsSystem* g = Graphics(e)) g->renderer.SetTextureRepeat(a.argBool(0));
}
void TextureGetWidth(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value& r) {
    GraphicsSystem* g = Graphics(e);
    // Without a graphics system 1.0 is reported; the height getter does the same.
    r = g ? g->textures.WidthFraction(a.argInt(0)) : 1.0;
}
void TextureGetHeight(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value& r) {
    GraphicsSystem* g = Graphics(e);
    r = g ? g->textures.HeightFraction(a.argInt(0)) : 1.0;
}
// Textures are uploaded when they are made and stay on the device; there is nothing to
// preload and no priority to give.
void TexturePreload(ScriptEngine&, ScriptInstance&, ScriptInstance&, Args, Value&) {}
void TextureSetPriority(ScriptEngine&, ScriptInstance&, ScriptInstance&, Args, Value&) {}

// The two empty handlers still declare their argument counts, one and two.
constexpr FunctionRow kRows[] = {
    {"sprite_get_texture", SpriteGetTexture, 2},
    {"background_get_texture", BackgroundGetTexture, 1},
    {"texture_exists", TextureExists, 1},
    {"texture_set_interpolation", TextureSetInterpolation, 1},
    {"texture_set_blending", TextureSetBlending, 1},
    {"texture_set_repeat", TextureSetRepeat, 1},
    {"texture_get_width", TextureGetWidth, 1},
    {"texture_get_height", TextureGetHeight, 1},
    {"texture_preload", TexturePreload, 1},
    {"texture_set_priority", TextureSetPriority, 2},
};

} // namespace

std::span<const FunctionRow> TextureFunctionRows() {
    return kRows;
}

} // namespace velto
