#include "runtime/Collision.h"

#include "data/Sprite.h"
#include "runtime/Instance.h"
#include "runtime/RoundReal.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace velto {
namespace {

// The collision shape of an instance, ready for lookups: the mask of its current subimage,
// placed with the sprite origin at the rounded position, scaled and rotated.
struct MaskView {
    const TMask* mask = nullptr; // null: no pixel is set
    double x = 0, y = 0;
    double ox = 0, oy = 0;
    double sx = 1, sy = 1;
    double c = 1, s = 0;
    bool rotated = false;

    explicit MaskView(const CInstance& a) {
        const CSprite* sprite = a.MaskSprite();
        if (!sprite || sprite->Count() == 0) return;
        // A zero scale squeezes the shape to nothing (and would divide by zero below).
        if (a.image_xscale == 0 || a.image_yscale == 0) return;
        double sub = std::floor(a.image_index);
        if (!std::isfinite(sub)) sub = 0;
        const double n = sprite->Count();
        sub = std::fmod(sub, n);
        if (sub < 0) sub += n;
        mask = sprite->MaskFor(static_cast<int>(sub));
        x = RoundReal(a.x);
        y = RoundReal(a.y);
        ox = sprite->xOrigin;
        oy = sprite->yOrigin;
        sx = a.image_xscale;
        sy = a.image_yscale;
        rotated = a.image_angle != 0;
        if (rotated) {
            c = std::cos(a.image_angle * std::numbers::pi / 180.0);
            s = std::sin(a.image_angle * std::numbers::pi / 180.0);
        }
    }

    // Mask column and row of a room pixel when the shape is not rotated. Values left of or
    // above the mask give -1 and values beyond it the width or height: the mapping stays
    // monotone, which the run scans below rely on.
    std::int64_t Column(std::int64_t px) const { return Clamp(std::floor((px - x) / sx + ox), mask->width); }
    std::int64_t Row(std::int64_t py) const { return Clamp(std::floor((py - y) / sy + oy), mask->height); }
    static std::int64_t Clamp(double v, int size) {
        if (!(v >= 0)) return -1; // also NaN
        return v < size ? static_cast<std::int64_t>(v) : size;
    }
    bool Valid(std::int64_t col, std::int64_t row) const {
        return col >= 0 && row >= 0 && col < mask->width && row < mask->height;
    }
    bool Bit(std::int64_t col, std::int64_t row) const {
        return Valid(col, row) && mask->Bit(static_cast<int>(col), static_cast<int>(row));
    }

    bool At(double px, double py) const {
        if (!mask) return false;
        const double dx = px - x;
        const double dy = py - y;
        double col, row;
        if (!rotated) {
            col = std::floor(dx / sx + ox);
            row = std::floor(dy / sy + oy);
        } else {
            col = std::floor((dx * c - dy * s) / sx + ox);
            row = std::floor((dx * s + dy * c) / sy + oy);
        }
        return Bit(Clamp(col, mask->width), Clamp(row, mask->height));
    }
};

// An inclusive range of room pixels on one axis.
struct Span {
    std::int64_t lo, hi;
};

// Calls visit(value) once per run of equal values of the monotone function f over lo..hi.
// Runs are found by galloping and bisection, so a shape scaled up a thousand times costs one
// lookup per mask pixel, not per room pixel.
template <class F, class Visit> void ForEachRun(Span span, F f, Visit visit) {
    std::int64_t v = span.lo;
    while (v <= span.hi) {
        const auto value = f(v);
        std::int64_t last = v;
        std::int64_t step = 1;
        while (last + step <= span.hi && f(last + step) == value) {
            last += step;
            step *= 2;
        }
        std::int64_t lo = last + 1;
        std::int64_t hi = std::min(last + step, span.hi + 1);
        while (lo < hi) {
            const std::int64_t mid = lo + (hi - lo) / 2;
            if (f(mid) == value)
                lo = mid + 1;
            else
                hi = mid;
        }
        visit(value);
        v = lo;
    }
}

// The distinct values of f over the span, in order, leaving out those outside the mask(s).
// With a scale of 1 or -1 every pixel is a value of its own and is listed directly; other
// scales go by runs.
template <class T, class F, class Valid>
void AxisValues(Span span, bool unit, F f, Valid valid, std::vector<T>& out) {
    out.clear();
    if (unit) {
        for (std::int64_t v = span.lo; v <= span.hi; ++v)
            if (const T value = f(v); valid(value)) out.push_back(value);
        return;
    }
    ForEachRun(span, f, [&](const T& value) {
        if (valid(value)) out.push_back(value);
    });
}

bool UnitScale(double s) {
    return s == 1 || s == -1;
}

// Whether the two shapes share a set pixel in the given area.
bool MasksMeet(const MaskView& a, const MaskView& b, Span xs, Span ys) {
    if (!a.rotated && !b.rotated) {
        // Without rotation a column depends only on X and a row only on Y, so it is enough to
        // try each distinct pair of columns against each distinct pair of rows.
        using Pair = std::pair<std::int64_t, std::int64_t>;
        thread_local std::vector<Pair> columns;
        thread_local std::vector<Pair> rows;
        const auto inside = [](std::int64_t v, int size) { return v >= 0 && v < size; };
        AxisValues(
            xs, UnitScale(a.sx) && UnitScale(b.sx),
            [&](std::int64_t px) {
                return Pair{a.Column(px), b.Column(px)};
            },
            [&](const Pair& p) { return inside(p.first, a.mask->width) && inside(p.second, b.mask->width); },
            columns);
        AxisValues(
            ys, UnitScale(a.sy) && UnitScale(b.sy),
            [&](std::int64_t py) {
                return Pair{a.Row(py), b.Row(py)};
            },
            [&](const Pair& p) {
                return inside(p.first, a.mask->height) && inside(p.second, b.mask->height);
            },
            rows);
        for (const Pair& col : columns)
            for (const Pair& row : rows)
                if (a.Bit(col.first, row.first) && b.Bit(col.second, row.second)) return true;
        return false;
    }
    for (std::int64_t px = xs.lo; px <= xs.hi; ++px)
        for (std::int64_t py = ys.lo; py <= ys.hi; ++py)
            if (a.At(static_cast<double>(px), static_cast<double>(py)) &&
                b.At(static_cast<double>(px), static_cast<double>(py)))
                return true;
    return false;
}

// Whether the shape has a set pixel in the area.
bool MaskInArea(const MaskView& a, Span xs, Span ys) {
    if (!a.mask) return false;
    if (!a.rotated) {
        thread_local std::vector<std::int64_t> columns;
        thread_local std::vector<std::int64_t> rows;
        AxisValues(
            xs, UnitScale(a.sx), [&](std::int64_t px) { return a.Column(px); },
            [&](std::int64_t c) { return c >= 0 && c < a.mask->width; }, columns);
        AxisValues(
            ys, UnitScale(a.sy), [&](std::int64_t py) { return a.Row(py); },
            [&](std::int64_t r) { return r >= 0 && r < a.mask->height; }, rows);
        for (const std::int64_t col : columns)
            for (const std::int64_t row : rows)
                if (a.Bit(col, row)) return true;
        return false;
    }
    for (std::int64_t px = xs.lo; px <= xs.hi; ++px)
        for (std::int64_t py = ys.lo; py <= ys.hi; ++py)
            if (a.At(static_cast<double>(px), static_cast<double>(py))) return true;
    return false;
}

// The pixels of the box lo..hi that lie between the reals from and to (rounded); empty when
// there are none.
Span Clip(std::int32_t lo, std::int32_t hi, double from, double to) {
    const double l = std::max<double>(lo, RoundReal(from));
    const double h = std::min<double>(hi, RoundReal(to));
    if (!(l <= h)) return {1, 0};
    return {static_cast<std::int64_t>(l), static_cast<std::int64_t>(h)};
}

bool BoxMeetsRectangle(const CInstance& a, double xmin, double ymin, double xmax, double ymax) {
    return !a.destroyed && a.bbox_right + 1.0 > xmin && a.bbox_left <= xmax && a.bbox_bottom + 1.0 > ymin &&
           a.bbox_top <= ymax;
}

} // namespace

bool MaskAt(const CInstance& a, double x, double y) {
    return MaskView(a).At(RoundReal(x), RoundReal(y));
}

bool CollidesWith(const CInstance& a, const CInstance& b, bool precise) {
    if (b.bbox_left >= a.bbox_right + std::int64_t{1} || a.bbox_left >= b.bbox_right + std::int64_t{1} ||
        b.bbox_top >= a.bbox_bottom + std::int64_t{1} || a.bbox_top >= b.bbox_bottom + std::int64_t{1})
        return false;
    if (&a == &b || a.destroyed || b.destroyed) return false;
    if (!precise) return true;
    const MaskView va(a);
    const MaskView vb(b);
    if (!va.mask || !vb.mask) return false;
    const Span xs{std::max(a.bbox_left, b.bbox_left), std::min(a.bbox_right, b.bbox_right)};
    const Span ys{std::max(a.bbox_top, b.bbox_top), std::min(a.bbox_bottom, b.bbox_bottom)};
    return MasksMeet(va, vb, xs, ys);
}

bool ContainsPoint(const CInstance& a, bool precise, double x, double y) {
    if (!(a.bbox_right + 1.0 > x && x >= a.bbox_left && a.bbox_bottom + 1.0 > y && y >= a.bbox_top))
        return false;
    if (a.destroyed) return false;
    return !precise || MaskAt(a, x, y);
}

bool OverlapsRectangle(const CInstance& a, bool precise, double x1, double y1, double x2, double y2) {
    const double xmin = std::min(x1, x2), xmax = std::max(x1, x2);
    const double ymin = std::min(y1, y2), ymax = std::max(y1, y2);
    if (!BoxMeetsRectangle(a, xmin, ymin, xmax, ymax)) return false;
    if (!precise) return true;
    const Span xs = Clip(a.bbox_left, a.bbox_right, xmin, xmax);
    const Span ys = Clip(a.bbox_top, a.bbox_bottom, ymin, ymax);
    return xs.lo <= xs.hi && ys.lo <= ys.hi && MaskInArea(MaskView(a), xs, ys);
}

bool OverlapsEllipse(const CInstance& a, bool precise, double x1, double y1, double x2, double y2) {
    const double xmin = std::min(x1, x2), xmax = std::max(x1, x2);
    const double ymin = std::min(y1, y2), ymax = std::max(y1, y2);
    if (!BoxMeetsRectangle(a, xmin, ymin, xmax, ymax)) return false;
    const double left = RoundReal(xmin), right = RoundReal(xmax);
    const double top = RoundReal(ymin), bottom = RoundReal(ymax);
    // A flat ellipse has no inside; it is tested as the rectangle (a circle of radius 0 as
    // one pixel).
    if (left == right || top == bottom) return OverlapsRectangle(a, precise, x1, y1, x2, y2);
    const double cx = (left + right) / 2, cy = (top + bottom) / 2;
    const double rx = (right - left) / 2, ry = (bottom - top) / 2;
    const auto inside = [&](double px, double py) {
        const double dx = (px - cx) / rx;
        const double dy = (py - cy) / ry;
        return dx * dx + dy * dy <= 1;
    };
    const bool candidate = (cx >= a.bbox_left && cx <= a.bbox_right) ||
                           (cy >= a.bbox_top && cy <= a.bbox_bottom) || inside(a.bbox_left, a.bbox_top) ||
                           inside(a.bbox_right, a.bbox_top) || inside(a.bbox_left, a.bbox_bottom) ||
                           inside(a.bbox_right, a.bbox_bottom);
    if (!candidate) return false;
    if (!precise) return true;
    const MaskView view(a);
    if (!view.mask) return false;
    const Span xs = Clip(a.bbox_left, a.bbox_right, xmin, xmax);
    const Span ys = Clip(a.bbox_top, a.bbox_bottom, ymin, ymax);
    for (std::int64_t px = xs.lo; px <= xs.hi; ++px) {
        for (std::int64_t py = ys.lo; py <= ys.hi; ++py) {
            const double fx = static_cast<double>(px), fy = static_cast<double>(py);
            if (inside(fx, fy) && view.At(fx, fy)) return true;
        }
    }
    return false;
}

bool OverlapsLine(const CInstance& a, bool precise, double x1, double y1, double x2, double y2) {
    if (!BoxMeetsRectangle(a, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)))
        return false;
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    // Clip the line to the box's columns, then see whether what is left passes wholly above
    // or wholly below the box.
    double cy1 = y1, cy2 = y2;
    if (x1 != x2) {
        const double left = a.bbox_left, right = a.bbox_right + 1.0;
        const double slope = (y2 - y1) / (x2 - x1);
        if (x1 < left) cy1 = y1 + (left - x1) * slope;
        if (x2 > right) cy2 = y1 + (right - x1) * slope;
    }
    if (cy1 < a.bbox_top && cy2 < a.bbox_top) return false;
    if (cy1 >= a.bbox_bottom + 1.0 && cy2 >= a.bbox_bottom + 1.0) return false;
    if (!precise) return true;
    const double rx1 = RoundReal(x1), ry1 = RoundReal(y1), rx2 = RoundReal(x2), ry2 = RoundReal(y2);
    if (rx1 == rx2 || ry1 == ry2) return OverlapsRectangle(a, true, rx1, ry1, rx2, ry2);
    const MaskView view(a);
    if (!view.mask) return false;
    // Sample every whole value of the longer axis inside the box; the other coordinate
    // follows the line exactly and is rounded for the lookup.
    if (std::fabs(rx2 - rx1) >= std::fabs(ry2 - ry1)) {
        const Span xs = Clip(a.bbox_left, a.bbox_right, std::min(rx1, rx2), std::max(rx1, rx2));
        for (std::int64_t px = xs.lo; px <= xs.hi; ++px) {
            const double fx = static_cast<double>(px);
            if (view.At(fx, RoundReal(ry1 + (fx - rx1) * (ry2 - ry1) / (rx2 - rx1)))) return true;
        }
    } else {
        const Span ys = Clip(a.bbox_top, a.bbox_bottom, std::min(ry1, ry2), std::max(ry1, ry2));
        for (std::int64_t py = ys.lo; py <= ys.hi; ++py) {
            const double fy = static_cast<double>(py);
            if (view.At(RoundReal(rx1 + (fy - ry1) * (rx2 - rx1) / (ry2 - ry1)), fy)) return true;
        }
    }
    return false;
}

bool Overlaps(const CInstance& a, const RTestShape& shape, bool precise) {
    switch (shape.kind) {
    case ShapeKind::Point:
        return ContainsPoint(a, precise, shape.x1, shape.y1);
    case ShapeKind::Rectangle:
        return OverlapsRectangle(a, precise, shape.x1, shape.y1, shape.x2, shape.y2);
    case ShapeKind::Ellipse:
        return OverlapsEllipse(a, precise, shape.x1, shape.y1, shape.x2, shape.y2);
    case ShapeKind::Line:
        return OverlapsLine(a, precise, shape.x1, shape.y1, shape.x2, shape.y2);
    }
    return false;
}

} // namespace velto
