/*
 * Script built-ins for off-screen surfaces and game-defined transitions. Each handler takes the
 * engine, two instances, the arguments and a result slot. The handlers are listed by name with
 * their argument counts in two tables, which the two exported functions hand out. Every handler
 * first asks Graphics for the graphics system, and without one it does nothing or gives 0 or -1.
 * Surfaces are integer ids kept in the graphics system's surface store. The drawing rows reuse the
 * shared picture-drawing templates, with SurfaceArg as the source of the picture.
 */
#include "graphics/Function_Surface.h"

#include "graphics/GraphicsMessages.h"
#include "graphics/ImageFile.h"
#include "graphics/PictureDraw.h"

namespace velto {
namespace {

using namespace picture;

// The surface a drawing function names in argument 0; a missing one is reported.
std::optional<Picture> SurfaceArg(ScriptEngine& e, GraphicsSystem& g, ScriptInstance&, Args a) {
    // The id is checked with Exists before Image is asked for it, so a stale id is reported and
    // gives nullopt instead of reaching the store.
    const int id = a.argInt(0);
    if (!g.surfaces.Exists(id)) {
        e.errors.ReportRuntimeError(msg::kSurfaceMissing, false);
        return std::nullopt;
    }
    return Picture{g.surfaces.Image(id), 1};
}

void SurfaceCreate(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value& r) {
    GraphicsSystem* g = Graphics(e);
    // Without a graphics system the result is -1. Otherwise it is whatever id Create hands back.
    r = g ? g->surfaces.Create(a.argInt(0), a.argInt(1)) : -1;
}
void SurfaceFree(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    if (GraphicsSystem* g = Graphics(e)) g->surfaces.Free(a.argInt(0));
}
void SurfaceExists(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value& r) {
    GraphicsSystem* g = Graphics(e);
    r = g && g->surfaces.Exists(a.argInt(0)) ? 1 : 0;
}
// A field of a surface, -1 for a missing one.
template <int RSurface::*kField>
void SurfaceField(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value& r) {
    GraphicsSystem* g = Graphics(e);
    const RSurface* s = g ? g->surfaces.Get(a.argInt(0)) : nullptr;
    r = s ? s->*kField : -1;
}
void SurfaceSetTarget(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value& r) {
    GraphicsSystem* g = Graphics(e);
    r = g && g->surfaces.SetTarget(a.argInt(0)) ? 1 : 0;
}
void SurfaceResetTarget(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args, Value&) {
    GraphicsSystem* g = Graphics(e);
    // The call has an effect only while the graphics system is running. Otherwise it is ignored
    // without a report.
    if (g && g->Running()) g->surfaces.ResetTarget();
}

// Writes the rectangle of the surface in argument 0 to the file named in argument 1 (PNG with
// its alpha, or BMP); write failures are not reported.
void SaveSurface(ScriptEngine& e, Args a, int x, int y, int w, int h) {
    GraphicsSystem* g = Graphics(e);
    if (!g) return;
    const int id = a.argInt(0);
    // The checks run in this order: missing surface, then empty name. Each one reports and stops.
    if (!g->surfaces.Exists(id)) return e.errors.ReportRuntimeError(msg::kSurfaceMissing, false);
    const std::string_view name = a.argString(1);
    if (name.empty()) return e.errors.ReportRuntimeError(msg::kSurfaceSaveEmptyName, false);
    const std::string path = GameWritePath(e, *g, name);
    TBitmap32 image;
    // An empty path means GameWritePath refused the name. That case and a failed Read both end
    // silently.
    if (!path.empty() && g->surfaces.Read(id, x, y, w, h, image)) SaveImageFile(image, path);
}
void SurfaceSave(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    GraphicsSystem* g = Graphics(e);
    const RSurface* s = g ? g->surfaces.Get(a.argInt(0)) : nullptr;
    // A missing surface passes a 0 by 0 rectangle, and SaveSurface then reports the surface as
    // missing.
    SaveSurface(e, a, 0, 0, s ? s->width : 0, s ? s->height : 0);
}
void SurfaceSavePart(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    SaveSurface(e, a, a.argInt(2), a.argInt(3), a.argInt(4), a.argInt(5));
}
void SurfaceGetPixel(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value& r) {
    GraphicsSystem* g = Graphics(e);
    TBitmap32 pixel;
    // On failure r is left as it was.
    if (!g || !g->surfaces.Read(a.argInt(0), a.argInt(1), a.argInt(2), 1, 1, pixel)) return;
    // The bitmap holds blue, green, red, alpha bytes, as the GIF reader fills it. The result
    // therefore has red in the low byte and blue in the third. Pure blue gives 255 << 16 =
    // 16711680.
    r = pixel.pixels[2] | (pixel.pixels[1] << 8) | (pixel.pixels[0] << 16);
}
void SurfaceCopy(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    GraphicsSystem* g = Graphics(e);
    // Argument 3 is the source surface. All of it is copied into surface argument 0, at the point
    // given by arguments 1 and 2. A missing source copies nothing and reports nothing.
    const RSurface* from = g ? g->surfaces.Get(a.argInt(3)) : nullptr;
    if (from)
        g->surfaces.Copy(a.argInt(0), a.argInt(1), a.argInt(2), a.argInt(3), 0, 0, from->width, from->height);
}
void SurfaceCopyPart(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    if (GraphicsSystem* g = Graphics(e))
        g->surfaces.Copy(a.argInt(0), a.argInt(1), a.argInt(2), a.argInt(3), a.argInt(4), a.argInt(5),
                         a.argInt(6), a.argInt(7));
}

// Binds a kind to a script or a built-in function found by name; other names bind nothing.
void TransitionDefine(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    GraphicsSystem* g = Graphics(e);
    if (!g) return;
    const std::string_view name = a.argString(1);
    const std::optional<std::int32_t> function = e.FindFunction(name);
    if (!function) return;
    // Ids from kFirstScriptFunction up to, but not including, kFirstExtensionFunction count as
    // script functions and bind directly. Any other id binds only if the built-in function table
    // contains it.
    const bool script = *function >= kFirstScriptFunction && *function < kFirstExtensionFunction;
    if (script || e.functions.Contains(*function))
        g->transitions.Define(a.argInt(0), RTransitionFunction{*function, std::string(name)});
}
void TransitionExists(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value& r) {
    GraphicsSystem* g = Graphics(e);
    r = g && g->transitions.Exists(a.argInt(0)) ? 1 : 0;
}

// Each row gives the script name, the handler and the number of arguments the function takes.
constexpr FunctionRow kSurfaceRows[] = {
    {"surface_create", SurfaceCreate, 2},
    {"surface_free", SurfaceFree, 1},
    {"surface_exists", SurfaceExists, 1},
    {"surface_get_width", SurfaceField<&RSurface::width>, 1},
    {"surface_get_height", SurfaceField<&RSurface::height>, 1},
    {"surface_get_texture", SurfaceField<&RSurface::texture>, 1},
    {"surface_set_target", SurfaceSetTarget, 1},
    {"surface_reset_target", SurfaceResetTarget, 0},
    {"draw_surface", Plain<SurfaceArg>, 3},
    {"draw_surface_ext", Ext<SurfaceArg>, 8},
    {"draw_surface_stretched", Stretched<SurfaceArg, false>, 5},
    {"draw_surface_stretched_ext", Stretched<SurfaceArg, true>, 7},
    {"draw_surface_part", Part<SurfaceArg, false>, 7},
    {"draw_surface_part_ext", Part<SurfaceArg, true>, 11},
    {"draw_surface_general", General<SurfaceArg>, 15},
    {"draw_surface_tiled", Tiled<SurfaceArg, false>, 3},
    {"draw_surface_tiled_ext", Tiled<SurfaceArg, true>, 7},
    {"surface_save", SurfaceSave, 2},
    {"surface_save_part", SurfaceSavePart, 6},
    {"surface_getpixel", SurfaceGetPixel, 3},
    {"surface_copy", SurfaceCopy, 4},
    {"surface_copy_part", SurfaceCopyPart, 8},
};

constexpr FunctionRow kTransitionRows[] = {
    {"transition_define", TransitionDefine, 2},
    {"transition_exists", TransitionExists, 1},
};

} // namespace

std::span<const FunctionRow> SurfaceFunctionRows() {
    // The tables are static constexpr arrays, so the returned span stays valid for the whole run.
    return kSurfaceRows;
}

std::span<const FunctionRow> TransitionFunctionRows() {
    return kTransitionRows;
}

} // namespace velto
