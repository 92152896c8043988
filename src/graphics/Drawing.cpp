/*
 * Turns shape, primitive and image requests into vertices reserved from the renderer's batch.
 * Shapes are built as point lists and expanded by Fan into triangles or by Strip into separate
 * line pairs. m_work is a reused scratch list, and m_cos and m_sin hold the circle table set by
 * SetCirclePrecision. The draw colour and alpha are kept together with their combined device
 * colour, which arrows, polylines and the button face use. A user primitive needs PrimitiveBegin,
 * then Vertex calls, then PrimitiveEnd. Images go through Quad as two textured triangles.
 */
#include "graphics/Drawing.h"

#include "graphics/Color.h"
#include "script/Rounding.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velto {
namespace {

// Far edges that fall on whole numbers move out by 0.01, so the pixel on them is covered.
void InclusiveRect(double& x1, double& y1, double& x2, double& y2) {
    // Sorts the corners so x1 <= x2 and y1 <= y2 before the far edges are widened.
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    // A rectangle from 0 to 10 ends at 10.01 so column 10 is drawn; an edge at 10.5 is left alone.
    if (x2 == std::floor(x2)) x2 += 0.01;
    if (y2 == std::floor(y2)) y2 += 0.01;
}

} // namespace

Drawing::Drawing(Renderer& renderer, TextureTable& textures) : m_renderer(renderer), m_textures(textures) {
    // Vertex stops at this cap, so the list never reallocates once constructed.
    m_primitive.reserve(kMaxPrimitiveVertices);
    m_work.reserve(256);
    // Builds the default 24-segment circle table that RoundRect and Ellipse index.
    SetCirclePrecision(24);
}

void Drawing::SetColor(std::int32_t color) {
    m_color = color;
    // The device colour is recomputed so it matches the new colour with the current alpha.
    m_device = DeviceColor(color, m_alpha);
}

void Drawing::SetAlpha(double alpha) {
    // NaN becomes 0; other values are clamped to 0..1.
    m_alpha = std::isnan(alpha) ? 0 : std::clamp(alpha, 0.0, 1.0);
    m_device = DeviceColor(m_color, m_alpha);
}

std::uint32_t Drawing::WithDrawAlpha(std::int32_t color) const {
    return DeviceColor(color, m_alpha);
}

void Drawing::SetCirclePrecision(int n) {
    // Rounded down to a multiple of 4 in 4..64, so every quarter arc has whole segments: 30 gives
    // 28, seven per quarter.
    m_precision = std::clamp(n, 4, 64) / 4 * 4;
    // One extra entry repeats angle 0 at 2 pi, so the closing point of a full circle has its own
    // index.
    m_cos.resize(static_cast<std::size_t>(m_precision) + 1);
    m_sin.resize(static_cast<std::size_t>(m_precision) + 1);
    for (int i = 0; i <= m_precision; ++i) {
        const double a = 2 * std::numbers::pi * i / m_precision;
        m_cos[static_cast<std::size_t>(i)] = std::cos(a);
        m_sin[static_cast<std::size_t>(i)] = std::sin(a);
    }
}

RVertex Drawing::At(double x, double y, std::uint32_t c, double u, double v) const {
    // Each vertex takes the renderer's current depth at the moment it is built.
    return RVertex{static_cast<float>(x), static_cast<float>(y), m_renderer.Depth(), c,
                   static_cast<float>(u), static_cast<float>(v)};
}

void Drawing::Fan(const RenderState& state, std::span<const RVertex> v) {
    if (v.size() < 3) return;
    // n corners give n - 2 triangles around v[0]; a quad of 4 points needs 6 vertices.
    RVertex* out = m_renderer.Reserve(state, PrimitiveKind::Triangles, (v.size() - 2) * 3);
    for (std::size_t i = 1; i + 1 < v.size(); ++i) {
        *out++ = v[0];
        *out++ = v[i];
        *out++ = v[i + 1];
    }
}

void Drawing::Strip(const RenderState& state, std::span<const RVertex> v) {
    if (v.size() < 2) return;
    // n points give n - 1 segments, each written as its own vertex pair.
    RVertex* out = m_renderer.Reserve(state, PrimitiveKind::Lines, (v.size() - 1) * 2);
    for (std::size_t i = 0; i + 1 < v.size(); ++i) {
        *out++ = v[i];
        *out++ = v[i + 1];
    }
}

// ---- shapes ----

void Drawing::Point(double x, double y, std::uint32_t c) {
    // Without a device nothing is reserved, so the batch stays untouched.
    if (!m_renderer.HasDevice()) return;
    *m_renderer.Reserve(m_renderer.ShapeState(), PrimitiveKind::Points, 1) = At(x, y, c);
}

void Drawing::Line(double x1, double y1, double x2, double y2, std::uint32_t c1, std::uint32_t c2) {
    if (!m_renderer.HasDevice()) return;
    RVertex* out = m_renderer.Reserve(m_renderer.ShapeState(), PrimitiveKind::Lines, 2);
    out[0] = At(x1, y1, c1);
    out[1] = At(x2, y2, c2);
}

void Drawing::LineWidth(double x1, double y1, double x2, double y2, double w, std::uint32_t c1,
                        std::uint32_t c2) {
    const double length = std::hypot(x2 - x1, y2 - y1);
    // Zero and NaN lengths are skipped, since the normal below divides by the length.
    if (!m_renderer.HasDevice() || !(length > 0)) return;
    // (ox, oy) is the unit normal scaled to half the width. A line from (0,0) to (10,0) with width
    // 2 gives ox 0 and oy 1, a band from y -1 to 1.
    const double ox = (y1 - y2) * (w * 0.5) / length, oy = (x2 - x1) * (w * 0.5) / length;
    const RVertex v[4] = {At(x1 - ox, y1 + oy, c1), At(x2 - ox, y2 + oy, c2), At(x2 + ox, y2 - oy, c2),
                          At(x1 + ox, y1 - oy, c1)};
    Fan(m_renderer.ShapeState(), v);
}

void Drawing::Rectangle(double x1, double y1, double x2, double y2, const std::array<std::uint32_t, 4>& c,
                        bool outline) {
    if (!m_renderer.HasDevice()) return;
    // The colours stay with the corners as given, whichever way round they were given.
    const bool swapX = x1 > x2, swapY = y1 > y2;
    InclusiveRect(x1, y1, x2, y2);
    const double ax = swapX ? x2 : x1, bx = swapX ? x1 : x2;
    const double ay = swapY ? y2 : y1, by = swapY ? y1 : y2;
    // The fifth point repeats the first to close the outline; the fill uses only the first four.
    const RVertex v[5] = {At(ax, ay, c[0]), At(bx, ay, c[1]), At(bx, by, c[2]), At(ax, by, c[3]),
                          At(ax, ay, c[0])};
    if (outline)
        Strip(m_renderer.ShapeState(), v);
    else
        Fan(m_renderer.ShapeState(), std::span<const RVertex>(v, 4));
}

void Drawing::RoundRect(double x1, double y1, double x2, double y2, std::uint32_t centre, std::uint32_t rim,
                        bool outline) {
    if (!m_renderer.HasDevice()) return;
    InclusiveRect(x1, y1, x2, y2);
    // The corner ellipse is at most 10 across, and no wider than the side it sits on.
    const double cx = std::min(10.0, x2 - x1), cy = std::min(10.0, y2 - y1);
    const double mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
    // hx and hy place the arc centres so each arc reaches the box edge: a box 40 wide has cx 10
    // and hx 15, so the arc centre is 15 from the middle and the arc reaches 20.
    const double hx = (x2 - x1) / 2 - cx / 2, hy = (y2 - y1) / 2 - cy / 2;
    const int quarter = m_precision / 4;
    // Quarter arcs: bottom-right, bottom-left, top-left, top-right.
    static constexpr int kSignX[4] = {1, -1, -1, 1};
    static constexpr int kSignY[4] = {1, 1, -1, -1};
    m_work.clear();
    m_work.push_back(At(mx, my, centre));
    for (int q = 0; q < 4; ++q)
        for (int i = 0; i <= quarter; ++i) {
            // Each quarter starts at the angle where the previous one ended, so consecutive arcs
            // are joined by the straight sides.
            const auto k = static_cast<std::size_t>(q * quarter + i);
            m_work.push_back(
                At(mx + kSignX[q] * hx + cx / 2 * m_cos[k], my + kSignY[q] * hy + cy / 2 * m_sin[k], rim));
        }
    // Repeating the first rim point closes the ring, for the fan and for the outline alike.
    m_work.push_back(m_work[1]);
    if (outline)
        Strip(m_renderer.ShapeState(), std::span<const RVertex>(m_work).subspan(1));
    else
        Fan(m_renderer.ShapeState(), m_work);
}

void Drawing::Triangle(double x1, double y1, double x2, double y2, double x3, double y3, std::uint32_t c1,
                       std::uint32_t c2, std::uint32_t c3, bool outline) {
    if (!m_renderer.HasDevice()) return;
    // The fourth point closes the outline; the fill uses the first three.
    const RVertex v[4] = {At(x1, y1, c1), At(x2, y2, c2), At(x3, y3, c3), At(x1, y1, c1)};
    if (outline)
        Strip(m_renderer.ShapeState(), v);
    else
        Fan(m_renderer.ShapeState(), std::span<const RVertex>(v, 3));
}

void Drawing::Ellipse(double x1, double y1, double x2, double y2, std::uint32_t centre, std::uint32_t rim,
                      bool outline) {
    if (!m_renderer.HasDevice()) return;
    const double mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
    // Absolute radii let the corners be given in either order.
    const double rx = std::abs(x2 - x1) / 2, ry = std::abs(y2 - y1) / 2;
    m_work.clear();
    m_work.push_back(At(mx, my, centre));
    // precision + 1 rim points, the last at 2 pi, so the ring ends where it began.
    for (int k = 0; k <= m_precision; ++k)
        m_work.push_back(At(mx + rx * m_cos[static_cast<std::size_t>(k)],
                            my + ry * m_sin[static_cast<std::size_t>(k)], rim));
    if (outline)
        Strip(m_renderer.ShapeState(), std::span<const RVertex>(m_work).subspan(1));
    else
        Fan(m_renderer.ShapeState(), m_work);
}

void Drawing::Arrow(double x1, double y1, double x2, double y2, double size) {
    const double length = std::hypot(x2 - x1, y2 - y1);
    if (!m_renderer.HasDevice() || !(length > 0)) return;
    // The head is never longer than the whole arrow.
    size = std::min(size, length);
    // (tx, ty) runs along the line with the head's length.
    const double tx = (x2 - x1) * size / length, ty = (y2 - y1) * size / length;
    Line(x1, y1, x2, y2, m_device, m_device);
    // The head's base lies size back from the tip and is spread by a third of size to each side
    // along the normal (-ty, tx).
    Triangle(x2 - tx - ty / 3, y2 - ty + tx / 3, x2, y2, x2 - tx + ty / 3, y2 - ty - tx / 3, m_device,
             m_device, m_device, false);
}

void Drawing::Button(double x1, double y1, double x2, double y2, bool up) {
    // The bevel colours take the draw alpha but not the draw colour; the inner face uses the full
    // device colour.
    const std::uint32_t light = WithDrawAlpha(0xFFFFFF), dark = WithDrawAlpha(0x808080);
    const std::uint32_t first = up ? light : dark, second = up ? dark : light;
    // The upper-left triangle comes first; up makes it light and the lower-right one dark, and
    // down swaps them.
    Triangle(x1, y1, x2, y1, x1, y2, first, first, first, false);
    Triangle(x1, y2, x2, y1, x2, y2, second, second, second, false);
    // Inset by 2 so a two-pixel bevel rim stays visible around the face.
    Rectangle(x1 + 2, y1 + 2, x2 - 2, y2 - 2, {m_device, m_device, m_device, m_device}, false);
}

void Drawing::Healthbar(double x1, double y1, double x2, double y2, double amount, std::int32_t back,
                        std::int32_t minColor, std::int32_t maxColor, int direction, bool showBack,
                        bool showBorder) {
    const std::uint32_t black = WithDrawAlpha(0);
    const std::array<std::uint32_t, 4> border{black, black, black, black};
    if (showBack) {
        const std::uint32_t b = WithDrawAlpha(back);
        Rectangle(x1, y1, x2, y2, {b, b, b, b}, false);
        if (showBorder) Rectangle(x1, y1, x2, y2, border, true);
    }
    // NaN becomes 0; other values are clamped to 0..100 percent.
    amount = std::isnan(amount) ? 0 : std::clamp(amount, 0.0, 100.0);
    const double w = amount / 100;
    // Direction 1 fills from the right, 2 from the top, 3 from the bottom, and any other value
    // from the left.
    switch (direction) {
    case 1:
        x1 = x2 - (x2 - x1) * w;
        break;
    case 2:
        y2 = y1 + (y2 - y1) * w;
        break;
    case 3:
        y1 = y2 - (y2 - y1) * w;
        break;
    default:
        x2 = x1 + (x2 - x1) * w;
        break;
    }
    // The colour runs from minColor through the halfway mix to maxColor: amount 75 merges mid and
    // maxColor at 0.5.
    const std::int32_t mid = MergeColor(minColor, maxColor, 0.5);
    const std::int32_t color =
        amount > 50 ? MergeColor(mid, maxColor, (amount - 50) / 50) : MergeColor(minColor, mid, amount / 50);
    const std::uint32_t c = WithDrawAlpha(color);
    Rectangle(x1, y1, x2, y2, {c, c, c, c}, false);
    if (showBorder) Rectangle(x1, y1, x2, y2, border, true);
}

void Drawing::Polyline(std::span<const RPoint> points) {
    if (!m_renderer.HasDevice()) return;
    // Each segment is drawn as a separate line; fewer than two points draw nothing.
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        Line(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, m_device, m_device);
}

// ---- primitives ----

void Drawing::PrimitiveBegin(int kind, int texture) {
    // Kind and texture are kept for PrimitiveEnd, and vertices of any earlier primitive are
    // discarded.
    m_kind = kind;
    m_primitiveTexture = texture;
    m_primitive.clear();
}

void Drawing::Vertex(double x, double y, std::uint32_t color, double u, double v) {
    // Vertices beyond the cap are dropped without notice.
    if (m_primitive.size() >= kMaxPrimitiveVertices) return;
    m_primitive.push_back(At(x, y, color, u, v));
}

void Drawing::PrimitiveEnd() {
    // Only kinds 1 to 6 draw; for any other kind the collected vertices are ignored.
    if (!m_renderer.HasDevice() || m_kind < 1 || m_kind > 6) return;
    const RTexture* t = m_textures.Get(m_primitiveTexture);
    // An unknown texture number gives the state for texture 0.
    const RenderState state = m_renderer.TextureState(t ? t->texture : 0);
    const std::span<const RVertex> v = m_primitive;
    const std::size_t n = v.size();
    switch (m_kind) {
    case 1:
        std::copy(v.begin(), v.end(), m_renderer.Reserve(state, PrimitiveKind::Points, n));
        break;
    case 2:
        // Line and triangle lists drop trailing vertices that do not complete a pair or triple: 7
        // vertices as a triangle list draw 2 triangles.
        std::copy_n(v.begin(), n / 2 * 2, m_renderer.Reserve(state, PrimitiveKind::Lines, n / 2 * 2));
        break;
    case 3:
        Strip(state, v);
        break;
    case 4:
        std::copy_n(v.begin(), n / 3 * 3, m_renderer.Reserve(state, PrimitiveKind::Triangles, n / 3 * 3));
        break;
    case 5:
        if (n >= 3) {
            // Every second triangle of a strip runs the other way round; swapping its last two
            // corners keeps the winding of the strip.
            RVertex* out = m_renderer.Reserve(state, PrimitiveKind::Triangles, (n - 2) * 3);
            // For 4 vertices this gives the triangles (0, 1, 2) and (1, 3, 2).
            for (std::size_t i = 0; i + 2 < n; ++i) {
                *out++ = v[i];
                *out++ = v[i % 2 ? i + 2 : i + 1];
                *out++ = v[i % 2 ? i + 1 : i + 2];
            }
        }
        break;
    case 6:
        Fan(state, v);
        break;
    default:
        break;
    }
}

// ---- textured quads ----

void Drawing::Quad(TextureHandle texture, const std::array<RPoint, 4>& corners, double u0, double v0,
                   double u1, double v1, const std::array<std::uint32_t, 4>& colors) {
    m_renderer.ClampAddressing();
    RVertex* out = m_renderer.Reserve(m_renderer.TextureState(texture), PrimitiveKind::Triangles, 6);
    const RVertex tl = At(corners[0].x, corners[0].y, colors[0], u0, v0);
    const RVertex tr = At(corners[1].x, corners[1].y, colors[1], u1, v0);
    const RVertex br = At(corners[2].x, corners[2].y, colors[2], u1, v1);
    const RVertex bl = At(corners[3].x, corners[3].y, colors[3], u0, v1);
    // The two triangles share the diagonal from top-left to bottom-right.
    out[0] = tl, out[1] = tr, out[2] = br;
    out[3] = tl, out[4] = br, out[5] = bl;
}

namespace {

// The corners of the box (left, top)..(right, bottom) around (x, y), turned by rot degrees
// counter-clockwise about (x, y); in the order top-left, top-right, bottom-right, bottom-left.
std::array<RPoint, 4> Corners(double x, double y, double left, double top, double right, double bottom,
                              double rot) {
    const double a = rot * std::numbers::pi / 180;
    // Below 0.001 radians, or for NaN, the box is used unturned and sin and cos are not computed.
    if (!(std::abs(a) >= 0.001))
        return {{{x + left, y + top}, {x + right, y + top}, {x + right, y + bottom}, {x + left, y + bottom}}};
    const double c = std::cos(a), s = std::sin(a);
    // Counter-clockwise on a y-down screen: a corner at (1, 0) turned 90 degrees lands at (x, y -
    // 1), above the centre.
    auto turn = [&](double cx, double cy) { return RPoint{x + cx * c + cy * s, y - cx * s + cy * c}; };
    return {turn(left, top), turn(right, top), turn(right, bottom), turn(left, bottom)};
}

} // namespace

void Drawing::Image(const RImage& image, double x, double y, double xscale, double yscale, double rot,
                    std::uint32_t color) {
    const RTexture* t = m_textures.Get(image.texture);
    if (!t || !m_renderer.HasDevice()) return;
    // The origin scales with the image and the corners shift by half a pixel: origin (16, 16) at
    // scale 2 puts the left edge 32.5 left of x.
    const double left = -image.xOrigin * xscale - 0.5, top = -image.yOrigin * yscale - 0.5;
    const double right = left + image.width * xscale, bottom = top + image.height * yscale;
    // Texture coordinates run from 0 to the width and height fractions the texture table gives for
    // the image.
    Quad(t->texture, Corners(x, y, left, top, right, bottom, rot), 0, 0,
         m_textures.WidthFraction(image.texture), m_textures.HeightFraction(image.texture),
         {color, color, color, color});
}

void Drawing::ImageStretched(const RImage& image, double x, double y, double w, double h,
                             std::uint32_t color) {
    // Non-positive or NaN sizes and empty images draw nothing; otherwise the scales are chosen so
    // the image covers exactly w by h.
    if (!(w > 0) || !(h > 0) || image.width < 1 || image.height < 1) return;
    RImage noOrigin = image;
    noOrigin.xOrigin = noOrigin.yOrigin = 0;
    Image(noOrigin, x, y, w / image.width, h / image.height, 0, color);
}

void Drawing::ImagePart(const RImage& image, double left, double top, double width, double height, double x,
                        double y, double xscale, double yscale, double rot,
                        const std::array<std::uint32_t, 4>& colors) {
    const RTexture* t = m_textures.Get(image.texture);
    if (!t || !m_renderer.HasDevice()) return;
    // The source rectangle is divided by the texture's pixel size: left 32 in a texture 128 wide
    // gives u 0.25.
    const double tw = t->textureWidth, th = t->textureHeight;
    // The part's top-left is placed at (x, y), with no origin applied.
    Quad(t->texture, Corners(x, y, -0.5, -0.5, -0.5 + width * xscale, -0.5 + height * yscale, rot), left / tw,
         top / th, (left + width) / tw, (top + height) / th, colors);
}

void Drawing::ImageTiled(const RImage& image, double x, double y, double xscale, double yscale,
                         std::uint32_t color, bool htiled, bool vtiled, double areaLeft, double areaTop,
                         double areaRight, double areaBottom) {
    const RTexture* t = m_textures.Get(image.texture);
    if (!t || !m_renderer.HasDevice()) return;
    // Tiles are stepped in whole pixels, so the scaled size is rounded; sizes under 1 pixel draw
    // nothing.
    const std::int64_t tw = RoundToInt32(image.width * xscale), th = RoundToInt32(image.height * yscale);
    if (tw < 1 || th < 1) return;
    // The first column (row): the position moved by whole tiles to at most 0, then forward
    // while the tile after it still starts before the area.
    auto first = [](double pos, std::int64_t size, double areaStart, bool tiled) {
        std::int64_t p = RoundToInt32(pos);
        if (!tiled) return p;
        // Position 25 with size 10 becomes 5, then -5. With the area starting at 37, behind is
        // ceil(42 / 10 - 1) = 4, so the first tile is at 35 and covers 37.
        p %= size;
        if (p >= 1) p -= size;
        const double behind = std::ceil((areaStart - static_cast<double>(p)) / static_cast<double>(size) - 1);
        // The skip is capped at 1e12 tiles before being multiplied by the size.
        if (behind > 0) p += static_cast<std::int64_t>(std::min(behind, 1e12)) * size;
        return p;
    };
    const std::int64_t x0 = first(x, tw, areaLeft, htiled), y0 = first(y, th, areaTop, vtiled);
    const double u1 = m_textures.WidthFraction(image.texture), v1 = m_textures.HeightFraction(image.texture);
    const double ox = image.xOrigin * xscale, oy = image.yOrigin * yscale;
    // However large the area, a frame draws a bounded number of tiles.
    std::int64_t budget = std::int64_t{1} << 22;
    // The check row == y0 lets an untiled direction draw its single tile even when it starts
    // beyond the area.
    for (std::int64_t row = y0; row == y0 || static_cast<double>(row) < areaBottom; row += th) {
        if (vtiled && static_cast<double>(row) >= areaBottom) break;
        for (std::int64_t col = x0; col == x0 || static_cast<double>(col) < areaRight; col += tw) {
            if (htiled && static_cast<double>(col) >= areaRight) break;
            if (--budget < 0) return;
            // The grid is stepped from the rounded position, and the scaled origin is subtracted
            // from each tile.
            const double left = static_cast<double>(col) - ox - 0.5,
                         top = static_cast<double>(row) - oy - 0.5;
            const double right = left + static_cast<double>(tw), bottom = top + static_cast<double>(th);
            Quad(t->texture, {{{left, top}, {right, top}, {right, bottom}, {left, bottom}}}, 0, 0, u1, v1,
                 {color, color, color, color});
            // Without horizontal tiling each row draws only its first tile.
            if (!htiled) break;
        }
        if (!vtiled) break;
    }
}

} // namespace velto
