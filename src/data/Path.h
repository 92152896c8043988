#pragma once
// Paths: control points from which a straight or smooth shape is computed and evaluated by
// relative position along its length.

#include "data/Stream.h"

#include <vector>

namespace velto {

struct RPathPoint {
    double x = 0, y = 0, speed = 100;
    bool operator==(const RPathPoint&) const = default;
};
struct RShapePoint {
    double x = 0, y = 0, speed = 0, l = 0;
};

class CPath {
public:
    int kind = 0; // 0 straight lines, 1 smooth curve
    bool closed = true;
    int precision = 4;
    std::vector<RPathPoint> points;
    std::vector<RShapePoint> shape; // computed
    double length = 0;              // computed

    // Resets the path, then reads the path record and computes the shape; false on a wrong
    // version or a point count that cannot be there. The precision is bounded to 0..8.
    bool ReadPath(CStream& s);
    void WritePath(CStream& s) const;
    // Rebuilds shape and length from the control points.
    void ComputeShape();

    // Control point i, or (0, 0, 1) outside the points.
    RPathPoint PointAt(int i) const;
    // The point at relative position t (0..1) along the shape.
    RPathPoint PathPoint(double t) const;

    // Every change below recomputes the shape. A kind other than 0 or 1 becomes 0; the
    // precision is clamped to 0..8; positions out of range change nothing (an insertion may
    // be at the end).
    void SetKind(int k);
    void SetClosed(bool b);
    void SetPrecision(int p);
    // Appends a point and returns its index.
    int AddPoint(double x, double y, double speed);
    void InsertPoint(int i, double x, double y, double speed);
    void ChangePoint(int i, double x, double y, double speed);
    void DeletePoint(int i);
    void ClearPoints();
    void Shift(double dx, double dy);
    void Rotate(double degrees);
    void Scale(double sx, double sy);
    void Mirror();
    void Flip();
    void Reverse();
    void Append(const CPath& other);
    // Copies kind, closed, precision and points; assigning a path to itself does nothing.
    void Assign(const CPath& other);
};

} // namespace velto
