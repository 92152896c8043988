#pragma once
// The drawing library: colour, alpha and circle precision, shapes made of vertices, the
// primitive buffer, and textured quads for sprites, backgrounds and surfaces. Every vertex
// goes to the renderer's batch with the current drawing depth as z.

#include "graphics/Renderer.h"
#include "graphics/TextureTable.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace velto {

// A picture to draw: its texture, image size and origin.
struct RImage {
    int texture = -1;
    int width = 0;
    int height = 0;
    int xOrigin = 0;
    int yOrigin = 0;
};

// A point of a shape with its device colour.
struct RPoint {
    double x = 0, y = 0;
};

inline constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFFu;

class Drawing {
public:
    Drawing(Renderer& renderer, TextureTable& textures);

    // ---- state ----
    void SetColor(std::int32_t color);
    void SetAlpha(double alpha);
    std::int32_t Color() const { return m_color; }
    double Alpha() const { return m_alpha; }
    // The drawing colour with the drawing alpha, and any colour with the drawing alpha.
    std::uint32_t DeviceDrawColor() const { return m_device; }
    std::uint32_t WithDrawAlpha(std::int32_t color) const;
    // Clamped to 4..64 and rounded down to a multiple of 4.
    void SetCirclePrecision(int n);
    int CirclePrecision() const { return m_precision; }

    // ---- shapes (colours are device colours) ----
    void Point(double x, double y, std::uint32_t c);
    void Line(double x1, double y1, double x2, double y2, std::uint32_t c1, std::uint32_t c2);
    void LineWidth(double x1, double y1, double x2, double y2, double w, std::uint32_t c1, std::uint32_t c2);
    // Corner colours in the order (x1,y1), (x2,y1), (x2,y2), (x1,y2); far edges inclusive.
    void Rectangle(double x1, double y1, double x2, double y2, const std::array<std::uint32_t, 4>& c,
                   bool outline);
    void RoundRect(double x1, double y1, double x2, double y2, std::uint32_t centre, std::uint32_t rim,
                   bool outline);
    void Triangle(double x1, double y1, double x2, double y2, double x3, double y3, std::uint32_t c1,
                  std::uint32_t c2, std::uint32_t c3, bool outline);
    // The ellipse inscribed in the box; centre colour and rim colour.
    void Ellipse(double x1, double y1, double x2, double y2, std::uint32_t centre, std::uint32_t rim,
                 bool outline);
    void Arrow(double x1, double y1, double x2, double y2, double size);
    void Button(double x1, double y1, double x2, double y2, bool up);
    void Healthbar(double x1, double y1, double x2, double y2, double amount, std::int32_t back,
                   std::int32_t minColor, std::int32_t maxColor, int direction, bool showBack,
                   bool showBorder);
    // A line strip in the drawing colour.
    void Polyline(std::span<const RPoint> points);

    // ---- primitives ----
    void PrimitiveBegin(int kind, int texture);
    void Vertex(double x, double y, std::uint32_t color, double u, double v);
    void PrimitiveEnd();
    static constexpr std::size_t kMaxPrimitiveVertices = 1001;

    // ---- textured quads (colours are device colours) ----
    // Origin, scale and rotation (degrees, counter-clockwise about (x, y)).
    void Image(const RImage& image, double x, double y, double xscale, double yscale, double rot,
               std::uint32_t color);
    // The image stretched to w x h at (x, y); nothing unless both are above 0 and the image is
    // not empty.
    void ImageStretched(const RImage& image, double x, double y, double w, double h, std::uint32_t color);
    // The source rectangle (left, top, width, height) at (x, y), scaled and turned about (x, y),
    // corner colours top-left, top-right, bottom-right, bottom-left.
    void ImagePart(const RImage& image, double left, double top, double width, double height, double x,
                   double y, double xscale, double yscale, double rot,
                   const std::array<std::uint32_t, 4>& colors);
    // Tiles covering the area (left, top, right, bottom) in the directions asked.
    void ImageTiled(const RImage& image, double x, double y, double xscale, double yscale,
                    std::uint32_t color, bool htiled, bool vtiled, double areaLeft, double areaTop,
                    double areaRight, double areaBottom);

private:
    void Fan(const RenderState& state, std::span<const RVertex> v);
    void Strip(const RenderState& state, std::span<const RVertex> v);
    RVertex At(double x, double y, std::uint32_t c, double u = 0, double v = 0) const;
    void Quad(TextureHandle texture, const std::array<RPoint, 4>& corners, double u0, double v0, double u1,
              double v1, const std::array<std::uint32_t, 4>& colors);

    Renderer& m_renderer;
    TextureTable& m_textures;
    std::int32_t m_color = 0;
    double m_alpha = 1;
    std::uint32_t m_device = 0xFF000000u;
    int m_precision = 24;
    std::vector<double> m_cos, m_sin;
    // The primitive being built.
    int m_kind = 0;
    int m_primitiveTexture = -1;
    std::vector<RVertex> m_primitive;
    // Work space for shapes, kept to avoid allocating per draw.
    std::vector<RVertex> m_work;
};

} // namespace velto
