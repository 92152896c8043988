#include "graphics/Function_ResourceCapture.h"

#include "data/GameData.h"
#include "graphics/FunctionSupport.h"
#include "graphics/GraphicsMessages.h"
#include "graphics/ImageOps.h"

namespace velto {
namespace {

using Args = const FunctionArgs&;

// Where a picture is taken from: the screen, or a surface by its id.
constexpr int kScreen = -1;
// A surface argument that names no surface.
constexpr int kNoSurface = -2;

// The rectangle (x, y, w, h) in arguments first .. first + 3 of the screen or a surface,
// empty when nothing can be read (a missing surface, a rectangle outside), with a frame's
// preparations in this order: the colour of the bottom-left pixel becomes transparent, the
// edges are smoothed, transparent pixels take their neighbours' colour.
TBitmap32 CapturedFrame(GraphicsSystem& g, int source, Args a, int first, bool removeBack, bool smooth) {
    const int x = a.argInt(first), y = a.argInt(first + 1), w = a.argInt(first + 2), h = a.argInt(first + 3);
    TBitmap32 image;
    const bool ok =
        source == kScreen ? g.CaptureScreen(x, y, w, h, image) : g.surfaces.Read(source, x, y, w, h, image);
    if (!ok) image.Clear();
    if (removeBack) MakeBottomLeftTransparent(image);
    if (smooth) SmoothEdges(image);
    if (removeBack) FixColorBleed(image);
    return image;
}

// removeback and smooth of the sprite functions are true only above 0.5.
bool Above(Args a, int i) {
    return a.argReal(i) > 0.5;
}

// A new sprite of one frame from the picture; the picture's arguments start at first
// (x, y, w, h, removeback, smooth, xorig, yorig). The index even when nothing was captured.
int CreateSprite(GraphicsSystem& g, int source, Args a, int first) {
    TBitmap32 image = CapturedFrame(g, source, a, first, Above(a, first + 4), Above(a, first + 5));
    const int index = g.game.sprites.Add([&](CSprite& sprite) {
        sprite.Clear();
        sprite.images.push_back(std::move(image));
        sprite.xOrigin = a.argInt(first + 6);
        sprite.yOrigin = a.argInt(first + 7);
        return true;
    });
    CSprite& sprite = *g.game.sprites.Get(index);
    g.PrepareSpriteTextures(sprite);
    sprite.CreateMasks(false, kBoxAutomatic, 0, kShapePrecise, TBox{});
    return index;
}

// Appends a frame from the picture to sprite ind, scaled to the sprite's size (the first
// frame of an empty sprite keeps its own); the picture's arguments start at first (x, y, w,
// h, removeback, smooth).
void AddFrame(ScriptEngine& e, GraphicsSystem& g, int source, Args a, int first) {
    CSprite* sprite = g.game.sprites.Get(a.argInt(0));
    if (!sprite) return e.errors.ReportRuntimeError(msg::kAddToMissingSprite, false);
    TBitmap32 image = CapturedFrame(g, source, a, first, Above(a, first + 4), Above(a, first + 5));
    if (sprite->Count() > 0) image = ResizeImage(image, sprite->Width(), sprite->Height(), 1);
    sprite->images.push_back(std::move(image));
    g.PrepareSpriteTextures(*sprite);
    sprite->CreateMasks(sprite->separateMasks, kBoxAutomatic, 0, kShapePrecise, TBox{});
}

// A new background from the picture; arguments from first: x, y, w, h, removeback, smooth.
int CreateBackground(GraphicsSystem& g, int source, Args a, int first) {
    TBitmap32 image = CapturedFrame(g, source, a, first, a.argBool(first + 4), a.argBool(first + 5));
    const int index = g.game.backgrounds.Add([&](CBackground& back) {
        back.Clear();
        back.image = std::move(image);
        return true;
    });
    g.PrepareBackgroundTexture(*g.game.backgrounds.Get(index));
    return index;
}

void SpriteCreateFromScreen(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value& r) {
    if (GraphicsSystem* g = Graphics(e)) r = CreateSprite(*g, kScreen, a, 0);
}
void SpriteAddFromScreen(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    if (GraphicsSystem* g = Graphics(e)) AddFrame(e, *g, kScreen, a, 1);
}
// A missing surface gives an empty picture.
int SurfaceArg(GraphicsSystem& g, Args a, int i) {
    const int id = a.argInt(i);
    return g.surfaces.Exists(id) ? id : kNoSurface;
}
void SpriteCreateFromSurface(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value& r) {
    if (GraphicsSystem* g = Graphics(e)) r = CreateSprite(*g, SurfaceArg(*g, a, 0), a, 1);
}
void SpriteAddFromSurface(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    if (GraphicsSystem* g = Graphics(e)) AddFrame(e, *g, SurfaceArg(*g, a, 1), a, 2);
}
void BackgroundCreateFromScreen(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value& r) {
    if (GraphicsSystem* g = Graphics(e)) r = CreateBackground(*g, kScreen, a, 0);
}
void BackgroundCreateFromSurface(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value& r) {
    if (GraphicsSystem* g = Graphics(e)) r = CreateBackground(*g, SurfaceArg(*g, a, 0), a, 1);
}

constexpr FunctionRow kRows[] = {
    {"sprite_create_from_screen", SpriteCreateFromScreen, 8},
    {"sprite_add_from_screen", SpriteAddFromScreen, 7},
    {"sprite_create_from_surface", SpriteCreateFromSurface, 9},
    {"sprite_add_from_surface", SpriteAddFromSurface, 8},
    {"background_create_from_screen", BackgroundCreateFromScreen, 6},
    {"background_create_from_surface", BackgroundCreateFromSurface, 7},
};

} // namespace

std::span<const FunctionRow> ResourceCaptureFunctionRows() {
    return kRows;
}

} // namespace velto
