/*
 * Script built-ins for drawing state, colour arithmetic, clearing, shapes, paths and vertex
 * primitives, each a thin adapter from FunctionArgs to the Drawing or renderer of the engine's
 * GraphicsSystem. Every handler that draws or reads drawing state looks the graphics system up
 * through Draw or Graphics first and does nothing when there is none, leaving the result value as
 * it was passed in; draw_get_alpha is the exception and gives 1. Plain shape variants use the
 * current device draw colour, while the _color variants pass each colour argument through ColorArg
 * so it still carries the drawing alpha. kRows maps script names to handlers and argument counts,
 * and DrawFunctionRows exposes that table.
 */
#include "graphics/Function_Draw.h"

#include "data/GameData.h"
#include "graphics/Color.h"
#include "graphics/FunctionSupport.h"

#include <array>
#include <vector>

namespace velto {
namespace {

using Args = const FunctionArgs&;

// Falls back to 0 whenever RoundToInt64 reports failure, so make_color and draw_path get a defined
// number instead of an unset one.
std::int64_t Round64(double x) {
    std::int64_t v = 0;
    return RoundToInt64(x, v) ? v : 0;
}

// Null when the engine has no GraphicsSystem; every caller tests the pointer and skips its work in
// that case.
Drawing* Draw(ScriptEngine& e) {
    GraphicsSystem* g = Graphics(e);
    return g ? &g->draw : nullptr;
}

// ---- state and colours ----

void DrawSetColor(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    if (Drawing* d = Draw(e)) d->SetColor(ArgColor(a, 0));
}
void DrawSetAlpha(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    if (Drawing* d = Draw(e)) d->SetAlpha(a.argReal(0));
}
void DrawGetColor(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args, Value& r) {
    // Without graphics the result stays whatever the caller put in it, unlike draw_get_alpha
    // below, which falls back to 1.
    if (Drawing* d = Draw(e)) r = d->Color();
}
void DrawGetAlpha(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args, Value& r) {
    Drawing* d = Draw(e);
    r = d ? d->Alpha() : 1.0;
}
void MakeColorRgb(ScriptEngine&, ScriptInstance&, ScriptInstance&, Args a, Value& r) {
    // Red fills the low byte, green is scaled by 256 and blue by 65536; for example (255, 128, 0)
    // gives 255 + 32768 = 33023. Components are rounded but not clamped, so a value past 255
    // spills into the next channel.
    r = static_cast<double>(Round64(a.argReal(0)) + 256 * Round64(a.argReal(1)) +
                            65536 * Round64(a.argReal(2)));
}
void MakeColorHsv(ScriptEngine&, ScriptInstance&, ScriptInstance&, Args a, Value& r) {
    r = HsvToRgb(a.argReal(0), a.argReal(1), a.argReal(2));
}
void ColorGetRed(ScriptEngine&, ScriptInstance&, ScriptInstance&, Args a, Value& r) {
    // The RGB channel getters hand the raw real to ColorRed, ColorGreen and ColorBlue, while the
    // HSV getters below convert through ArgColor first.
    r = static_cast<double>(ColorRed(a.argReal(0)));
}
void ColorGetGreen(ScriptEngine&, ScriptInstance&, ScriptInstance&, Args a, Value& r) {
    r = static_cast<double>(ColorGreen(a.argReal(0)));
}
void ColorGetBlue(ScriptEngine&, ScriptInstance&, ScriptInstance&, Args a, Value& r) {
    r = static_cast<double>(ColorBlue(a.argReal(0)));
}
void ColorGetHue(ScriptEngine&, ScriptInstance&, ScriptInstance&, Args a, Value& r) {
    r = RgbToHsv(ArgColor(a, 0)).hue;
}
void ColorGetSaturation(ScriptEngine&, ScriptInstance&, ScriptInstance&, Args a, Value& r) {
    r = RgbToHsv(ArgColor(a, 0)).saturation;
}
void ColorGetValue(ScriptEngine&, ScriptInstance&, ScriptInstance&, Args a, Value& r) {
    r = RgbToHsv(ArgColor(a, 0)).value;
}
void MergeColorFn(ScriptEngine&, ScriptInstance&, ScriptInstance&, Args a, Value& r) {
    r = MergeColor(ArgColor(a, 0), ArgColor(a, 1), a.argReal(2));
}
void DrawSetBlendMode(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    // Blend state is set on the renderer rather than on Drawing, and the integer mode or factors
    // are passed through as given.
    if (GraphicsSystem* g = Graphics(e)) g->renderer.SetBlendMode(a.argInt(0));
}
void DrawSetBlendModeExt(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    if (GraphicsSystem* g = Graphics(e)) g->renderer.SetBlendFactors(a.argInt(0), a.argInt(1));
}
void DrawClear(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    // draw_clear always uses an alpha byte of 255, while draw_clear_alpha converts its second
    // argument through DeviceColor instead.
    if (GraphicsSystem* g = Graphics(e)) g->renderer.Clear(DeviceColorWithAlphaByte(ArgColor(a, 0), 255));
}
void DrawClearAlpha(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    if (GraphicsSystem* g = Graphics(e)) g->renderer.Clear(DeviceColor(ArgColor(a, 0), a.argReal(1)));
}

// ---- shapes ----

// The drawing colour, or a colour argument with the drawing alpha.
std::uint32_t ColorArg(const Drawing& d, Args a, int i) {
    return d.WithDrawAlpha(ArgColor(a, i));
}

void DrawPoint(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    // Plain shapes fill every colour slot with DeviceDrawColor; the _color forms call ColorArg
    // once per slot, so each end or corner may differ.
    if (Drawing* d = Draw(e)) d->Point(a.argReal(0), a.argReal(1), d->DeviceDrawColor());
}
void DrawPointColor(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    if (Drawing* d = Draw(e)) d->Point(a.argReal(0), a.argReal(1), ColorArg(*d, a, 2));
}
void DrawLine(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    if (Drawing* d = Draw(e))
        d->Line(a.argReal(0), a.argReal(1), a.argReal(2), a.argReal(3), d->DeviceDrawColor(),
                d->DeviceDrawColor());
}
void DrawLineColor(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    if (Drawing* d = Draw(e))
        d->Line(a.argReal(0), a.argReal(1), a.argReal(2), a.argReal(3), ColorArg(*d, a, 4),
                ColorArg(*d, a, 5));
}
void DrawLineWidth(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    if (Drawing* d = Draw(e))
        d->LineWidth(a.argReal(0), a.argReal(1), a.argReal(2), a.argReal(3), a.argReal(4),
                     d->DeviceDrawColor(), d->DeviceDrawColor());
}
void DrawLineWidthColor(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    if (Drawing* d = Draw(e))
        d->LineWidth(a.argReal(0), a.argReal(1), a.argReal(2), a.argReal(3), a.argReal(4), ColorArg(*d, a, 5),
                     ColorArg(*d, a, 6));
}
void DrawRectangle(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    if (Drawing* d = Draw(e)) {
        const std::uint32_t c = d->DeviceDrawColor();
        // One colour for all four corners; argument 4 is handed on as the final flag.
        d->Rectangle(a.argReal(0), a.argReal(1), a.argReal(2), a.argReal(3), {c, c, c, c}, a.argBool(4));
    }
}
void DrawRectangleColor(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    if (Drawing* d = Draw(e))
        d->Rectangle(a.argReal(0), a.argReal(1), a.argReal(2), a.argReal(3),
                     {ColorArg(*d, a, 4), ColorArg(*d, a, 5), ColorArg(*d, a, 6), ColorArg(*d, a, 7)},
                     a.argBool(8));
}
void DrawRoundRect(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    if (Drawing* d = Draw(e))
        d->RoundRect(a.argReal(0), a.argReal(1), a.argReal(2), a.argReal(3), d->DeviceDrawColor(),
                     d->DeviceDrawColor(), a.argBool(4));
}
void DrawRoundRectColor(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    if (Drawing* d = Draw(e))
        d->RoundRect(a.argReal(0), a.argReal(1), a.argReal(2), a.argReal(3), ColorArg(*d, a, 4),
                     ColorArg(*d, a, 5), a.argBool(6));
}
void DrawTriangle(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    if (Drawing* d = Draw(e)) {
        const std::uint32_t c = d->DeviceDrawColor();
        d->Triangle(a.argReal(0), a.argReal(1), a.argReal(2), a.argReal(3), a.argReal(4), a.argReal(5), c, c,
                    c, a.argBool(6));
    }
}
void DrawTriangleColor(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    if (Drawing* d = Draw(e))
        d->Triangle(a.argReal(0), a.argReal(1), a.argReal(2), a.argReal(3), a.argReal(4), a.argReal(5),
                    ColorArg(*d, a, 6), ColorArg(*d, a, 7), ColorArg(*d, a, 8), a.argBool(9));
}
void DrawCircle(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    if (Drawing* d = Draw(e)) {
        const double x = a.argReal(0), y = a.argReal(1), r = a.argReal(2);
        // The circle becomes the ellipse whose box is the centre plus and minus the radius on both
        // axes; centre (100, 50) with radius 10 gives the box (90, 40) to (110, 60).
        d->Ellipse(x - r, y - r, x + r, y + r, d->DeviceDrawColor(), d->DeviceDrawColor(), a.argBool(3));
    }
}
void DrawCircleColor(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    if (Drawing* d = Draw(e)) {
        const double x = a.argReal(0), y = a.argReal(1), r = a.argReal(2);
        d->Ellipse(x - r, y - r, x + r, y + r, ColorArg(*d, a, 3), ColorArg(*d, a, 4), a.argBool(5));
    }
}
void DrawEllipse(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    if (Drawing* d = Draw(e))
        d->Ellipse(a.argReal(0), a.argReal(1), a.argReal(2), a.argReal(3), d->DeviceDrawColor(),
                   d->DeviceDrawColor(), a.argBool(4));
}
void DrawEllipseColor(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    if (Drawing* d = Draw(e))
        d->Ellipse(a.argReal(0), a.argReal(1), a.argReal(2), a.argReal(3), ColorArg(*d, a, 4),
                   ColorArg(*d, a, 5), a.argBool(6));
}
void DrawArrow(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    if (Drawing* d = Draw(e)) d->Arrow(a.argReal(0), a.argReal(1), a.argReal(2), a.argReal(3), a.argReal(4));
}
void DrawButton(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    if (Drawing* d = Draw(e)) d->Button(a.argReal(0), a.argReal(1), a.argReal(2), a.argReal(3), a.argBool(4));
}
void DrawHealthbar(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    if (Drawing* d = Draw(e))
        d->Healthbar(a.argReal(0), a.argReal(1), a.argReal(2), a.argReal(3), a.argReal(4), ArgColor(a, 5),
                     ArgColor(a, 6), ArgColor(a, 7), a.argInt(8), a.argBool(9), a.argBool(10));
}

// The path as line strips of at most 500 points each, every strip starting where the last
// ended.
void DrawPath(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    GraphicsSystem* g = Graphics(e);
    const CPath* path = g ? g->game.paths.Get(a.argInt(0)) : nullptr;
    if (!path) return;
    // One sample per 4 units of path length: a length of 1000 gives n = 250 and 251 points at
    // positions 0, 1/250, and so on up to 1. Lengths that round to 0 or below draw nothing.
    const std::int64_t n = Round64(path->length / 4);
    if (n <= 0) return;
    double dx = 0, dy = 0;
    // Unless argument 3 is true, every point is shifted so the path's start lands on (x, y);
    // otherwise the stored coordinates are used unchanged.
    if (!a.argBool(3)) {
        const RPathPoint start = path->PathPoint(0);
        dx = a.argReal(1) - start.x;
        dy = a.argReal(2) - start.y;
    }
    std::vector<RPoint> strip;
    // A strip is flushed when it reaches 501 points, so the reserve covers a full strip without
    // reallocating.
    strip.reserve(501);
    for (std::int64_t i = 0; i <= n; ++i) {
        const RPathPoint p = path->PathPoint(static_cast<double>(i) / static_cast<double>(n));
        strip.push_back({p.x + dx, p.y + dy});
        if (strip.size() == 501) {
            g->draw.Polyline(strip);
            // Only the last point is kept, so the next strip starts where this one ended. With n =
            // 1000, the strips hold points 0 to 500 and then 500 to 1000.
            strip.erase(strip.begin(), strip.end() - 1);
        }
    }
    // Draws whatever remains after the last full strip.
    g->draw.Polyline(strip);
}

void DrawSetCirclePrecision(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    if (Drawing* d = Draw(e)) d->SetCirclePrecision(a.argInt(0));
}

// ---- primitives ----

void DrawPrimitiveBegin(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    // Passes -1 in the slot where draw_primitive_begin_texture passes its second argument.
    if (Drawing* d = Draw(e)) d->PrimitiveBegin(a.argInt(0), -1);
}
void DrawPrimitiveBeginTexture(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    if (Drawing* d = Draw(e)) d->PrimitiveBegin(a.argInt(0), a.argInt(1));
}
void DrawPrimitiveEnd(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args, Value&) {
    if (Drawing* d = Draw(e)) d->PrimitiveEnd();
}
void DrawVertex(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    // The last two slots, which the texture variants fill from arguments 2 and 3, are 0 for
    // untextured vertices.
    if (Drawing* d = Draw(e)) d->Vertex(a.argReal(0), a.argReal(1), d->DeviceDrawColor(), 0, 0);
}
void DrawVertexColor(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    // Vertex colours take their alpha from argument 3 through DeviceColor, not from the drawing
    // alpha.
    if (Drawing* d = Draw(e))
        d->Vertex(a.argReal(0), a.argReal(1), DeviceColor(ArgColor(a, 2), a.argReal(3)), 0, 0);
}
void DrawVertexTexture(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    if (Drawing* d = Draw(e))
        d->Vertex(a.argReal(0), a.argReal(1), d->DeviceDrawColor(), a.argReal(2), a.argReal(3));
}
void DrawVertexTextureColor(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    // The arguments are ordered x, y, the two texture values, colour and alpha, so colour and
    // alpha sit at positions 4 and 5.
    if (Drawing* d = Draw(e))
        d->Vertex(a.argReal(0), a.argReal(1), DeviceColor(ArgColor(a, 4), a.argReal(5)), a.argReal(2),
                  a.argReal(3));
}

// The third field is each name's argument count. make_color and make_color_rgb share one handler.
constexpr FunctionRow kRows[] = {
    {"draw_set_color", DrawSetColor, 1},
    {"draw_set_alpha", DrawSetAlpha, 1},
    {"draw_get_color", DrawGetColor, 0},
    {"draw_get_alpha", DrawGetAlpha, 0},
    {"make_color", MakeColorRgb, 3},
    {"make_color_rgb", MakeColorRgb, 3},
    {"make_color_hsv", MakeColorHsv, 3},
    {"color_get_red", ColorGetRed, 1},
    {"color_get_green", ColorGetGreen, 1},
    {"color_get_blue", ColorGetBlue, 1},
    {"color_get_hue", ColorGetHue, 1},
    {"color_get_saturation", ColorGetSaturation, 1},
    {"color_get_value", ColorGetValue, 1},
    {"merge_color", MergeColorFn, 3},
    {"draw_set_blend_mode", DrawSetBlendMode, 1},
    {"draw_set_blend_mode_ext", DrawSetBlendModeExt, 2},
    {"draw_clear", DrawClear, 1},
    {"draw_clear_alpha", DrawClearAlpha, 2},
    {"draw_point", DrawPoint, 2},
    {"draw_line", DrawLine, 4},
    {"draw_line_width", DrawLineWidth, 5},
    {"draw_rectangle", DrawRectangle, 5},
    {"draw_roundrect", DrawRoundRect, 5},
    {"draw_triangle", DrawTriangle, 7},
    {"draw_circle", DrawCircle, 4},
    {"draw_ellipse", DrawEllipse, 5},
    {"draw_arrow", DrawArrow, 5},
    {"draw_button", DrawButton, 5},
    {"draw_healthbar", DrawHealthbar, 11},
    {"draw_path", DrawPath, 4},
    {"draw_point_color", DrawPointColor, 3},
    {"draw_line_color", DrawLineColor, 6},
    {"draw_line_width_color", DrawLineWidthColor, 7},
    {"draw_rectangle_color", DrawRectangleColor, 9},
    {"draw_roundrect_color", DrawRoundRectColor, 7},
    {"draw_triangle_color", DrawTriangleColor, 10},
    {"draw_circle_color", DrawCircleColor, 6},
    {"draw_ellipse_color", DrawEllipseColor, 7},
    {"draw_set_circle_precision", DrawSetCirclePrecision, 1},
    {"draw_primitive_begin", DrawPrimitiveBegin, 1},
    {"draw_primitive_begin_texture", DrawPrimitiveBeginTexture, 2},
    {"draw_primitive_end", DrawPrimitiveEnd, 0},
    {"draw_vertex", DrawVertex, 2},
    {"draw_vertex_color", DrawVertexColor, 4},
    {"draw_vertex_texture", DrawVertexTexture, 4},
    {"draw_vertex_texture_color", DrawVertexTextureColor, 6},
};

} // namespace

// The table has static storage, so the returned span stays valid for the whole run.
std::span<const FunctionRow> DrawFunctionRows() {
    return kRows;
}

} // namespace velto
