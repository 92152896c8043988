#include "data/Path.h"

#include "common/Limits.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace velto {

namespace {

constexpr std::int32_t kPathVersion = 530;
// A stored point is three doubles.
constexpr std::size_t kPointBytes = 24;
// Pieces whose squared length is at most this (4 pixels) are not refined further.
constexpr double kMinSquaredPiece = 16;

RPathPoint Mid(const RPathPoint& a, const RPathPoint& b) {
    return {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.speed + b.speed) / 2};
}

double SquaredDistance(const RPathPoint& a, const RPathPoint& b) {
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    return dx * dx + dy * dy;
}

void AddShapePoint(std::vector<RShapePoint>& shape, const RPathPoint& p) {
    shape.push_back({p.x, p.y, p.speed, 0});
}

// A quadratic curve from a to c pulled towards b, cut in halves depth times at most; it
// adds the inner points only, in order.
void Subdivide(std::vector<RShapePoint>& shape, int depth, const RPathPoint& a, const RPathPoint& b,
               const RPathPoint& c) {
    if (depth <= 0) return;
    const RPathPoint m{(a.x + 2 * b.x + c.x) / 4, (a.y + 2 * b.y + c.y) / 4,
                       (a.speed + 2 * b.speed + c.speed) / 4};
    if (SquaredDistance(a, b) > kMinSquaredPiece) Subdivide(shape, depth - 1, a, Mid(a, b), m);
    AddShapePoint(shape, m);
    if (SquaredDistance(b, c) > kMinSquaredPiece) Subdivide(shape, depth - 1, m, Mid(b, c), c);
}

// Applies transform to every point relative to the centre of the points' bounding box.
template <class F> void TransformAboutCentre(std::vector<RPathPoint>& points, F transform) {
    if (!points.empty()) {
        // The search starts from the first point, so points far from the origin still find
        // their own bounds.
        double minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
        for (const RPathPoint& p : points) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        const double cx = (minX + maxX) / 2;
        const double cy = (minY + maxY) / 2;
        for (RPathPoint& p : points) {
            p.x -= cx;
            p.y -= cy;
            transform(p);
            p.x += cx;
            p.y += cy;
        }
    }
}

} // namespace

bool CPath::ReadPath(CStream& s) {
    *this = CPath{};
    if (s.ReadInt() != kPathVersion) return false;
    kind = s.ReadInt();
    closed = s.ReadBool();
    // Every level of refinement doubles the points of a smooth path, so the depth is bounded
    // here as it is when a game sets it.
    precision = std::clamp(s.ReadInt(), 0, limits::kMaxPathPrecision);
    const std::int32_t count = s.ReadCount(kPointBytes);
    if (count < 0) return false;
    points.resize(static_cast<std::size_t>(count));
    for (RPathPoint& p : points) {
        p.x = s.ReadDouble();
        p.y = s.ReadDouble();
        p.speed = s.ReadDouble();
    }
    ComputeShape();
    return true;
}

void CPath::WritePath(CStream& s) const {
    s.WriteInt(kPathVersion);
    s.WriteInt(kind);
    s.WriteBool(closed);
    s.WriteInt(precision);
    s.WriteInt(static_cast<std::int32_t>(points.size()));
    for (const RPathPoint& p : points) {
        s.WriteDouble(p.x);
        s.WriteDouble(p.y);
        s.WriteDouble(p.speed);
    }
}

void CPath::ComputeShape() {
    shape.clear();
    const std::size_t n = points.size();
    if (kind != 1) {
        for (const RPathPoint& p : points) AddShapePoint(shape, p);
        if (closed && n > 0) AddShapePoint(shape, points[0]);
    } else if (n > 0) {
        // Each corner is rounded by a curve from the middle of the edge before it to the
        // middle of the edge after it, so the curve only touches the control points at the
        // ends of an open path.
        if (!closed) AddShapePoint(shape, points[0]);
        const std::size_t corners = closed ? n : (n >= 3 ? n - 2 : 0);
        for (std::size_t i = 0; i < corners; ++i) {
            const RPathPoint& p0 = points[i % n];
            const RPathPoint& p1 = points[(i + 1) % n];
            const RPathPoint& p2 = points[(i + 2) % n];
            Subdivide(shape, precision, Mid(p0, p1), p1, Mid(p1, p2));
        }
        if (closed) {
            if (!shape.empty()) shape.push_back(shape.front());
        } else {
            AddShapePoint(shape, points[n - 1]);
        }
    }
    length = 0;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        if (i > 0) length += std::hypot(shape[i].x - shape[i - 1].x, shape[i].y - shape[i - 1].y);
        shape[i].l = length;
    }
}

RPathPoint CPath::PointAt(int i) const {
    if (i < 0 || static_cast<std::size_t>(i) >= points.size()) return {0, 0, 1};
    return points[static_cast<std::size_t>(i)];
}

RPathPoint CPath::PathPoint(double t) const {
    if (shape.empty()) return {0, 0, 100};
    const auto at = [](const RShapePoint& p) { return RPathPoint{p.x, p.y, p.speed}; };
    if (shape.size() == 1 || length == 0) return at(shape.front());
    // A position that is not a number counts as the start.
    if (!(t > 0)) return at(shape.front());
    if (t >= 1) return at(shape.back());
    const double target = t * length;
    std::size_t i = 0;
    while (i < shape.size() - 2 && target >= shape[i + 1].l) ++i;
    const RShapePoint& a = shape[i];
    const RShapePoint& b = shape[i + 1];
    const double d = b.l - a.l;
    if (d == 0) return at(a);
    const double f = (target - a.l) / d;
    return {a.x + f * (b.x - a.x), a.y + f * (b.y - a.y), a.speed + f * (b.speed - a.speed)};
}

void CPath::SetKind(int k) {
    kind = (k == 0 || k == 1) ? k : 0;
    ComputeShape();
}

void CPath::SetClosed(bool b) {
    closed = b;
    ComputeShape();
}

void CPath::SetPrecision(int p) {
    precision = std::clamp(p, 0, limits::kMaxPathPrecision);
    ComputeShape();
}

int CPath::AddPoint(double x, double y, double speed) {
    const int index = static_cast<int>(points.size());
    InsertPoint(index, x, y, speed);
    return index;
}

void CPath::InsertPoint(int i, double x, double y, double speed) {
    if (i < 0 || static_cast<std::size_t>(i) > points.size()) return;
    points.insert(points.begin() + i, RPathPoint{x, y, speed});
    ComputeShape();
}

void CPath::ChangePoint(int i, double x, double y, double speed) {
    if (i < 0 || static_cast<std::size_t>(i) >= points.size()) return;
    points[static_cast<std::size_t>(i)] = {x, y, speed};
    ComputeShape();
}

void CPath::DeletePoint(int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= points.size()) return;
    points.erase(points.begin() + i);
    ComputeShape();
}

void CPath::ClearPoints() {
    points.clear();
    ComputeShape();
}

void CPath::Shift(double dx, double dy) {
    for (RPathPoint& p : points) {
        p.x += dx;
        p.y += dy;
    }
    ComputeShape();
}

void CPath::Rotate(double degrees) {
    const double r = degrees * std::numbers::pi / 180;
    const double c = std::cos(r);
    const double s = std::sin(r);
    // Counter-clockwise on screen, where y points down.
    TransformAboutCentre(points, [c, s](RPathPoint& p) {
        const double x = p.x;
        const double y = p.y;
        p.x = c * x + s * y;
        p.y = c * y - s * x;
    });
    ComputeShape();
}

void CPath::Scale(double sx, double sy) {
    TransformAboutCentre(points, [sx, sy](RPathPoint& p) {
        p.x *= sx;
        p.y *= sy;
    });
    ComputeShape();
}

void CPath::Mirror() {
    TransformAboutCentre(points, [](RPathPoint& p) { p.x = -p.x; });
    ComputeShape();
}

void CPath::Flip() {
    TransformAboutCentre(points, [](RPathPoint& p) { p.y = -p.y; });
    ComputeShape();
}

void CPath::Reverse() {
    std::reverse(points.begin(), points.end());
    ComputeShape();
}

void CPath::Append(const CPath& other) {
    // The count is taken first: appending a path to itself doubles it once.
    const std::size_t n = other.points.size();
    points.reserve(points.size() + n);
    for (std::size_t i = 0; i < n; ++i) points.push_back(other.points[i]);
    ComputeShape();
}

void CPath::Assign(const CPath& other) {
    if (&other == this) return;
    kind = other.kind;
    closed = other.closed;
    precision = other.precision;
    points = other.points;
    ComputeShape();
}

} // namespace velto
