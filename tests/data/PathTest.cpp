/*
 * Tests CPath: building the shape from control points for straight and smooth kinds, evaluating
 * positions and speeds along it, editing and transforming points, and reading and writing path
 * records. MakePath sets the fields directly and then calls ComputeShape, because the shape and
 * length are derived from points, kind, closed and precision and plain field writes do not refresh
 * them. The editing methods tested later keep the shape current themselves. Shape points carry
 * position, speed and the cumulative length l. PathPoint takes a fraction of the total length, and
 * PointAt takes an index.
 */
#include "data/Path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

namespace velto {
namespace {

CPath MakePath(int kind, bool closed, int precision, std::initializer_list<RPathPoint> points) {
    CPath p;
    p.kind = kind;
    p.closed = closed;
    p.precision = precision;
    p.points = points;
    p.ComputeShape();
    return p;
}

// Drops the cumulative length, so shapes compare with EXPECT_EQ against plain point lists.
std::vector<RPathPoint> ShapeXYS(const CPath& p) {
    std::vector<RPathPoint> out;
    for (const RShapePoint& s : p.shape) out.push_back({s.x, s.y, s.speed});
    return out;
}

void ExpectPoint(RPathPoint got, RPathPoint want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-9) << what;
    EXPECT_NEAR(got.y, want.y, 1e-9) << what;
    EXPECT_NEAR(got.speed, want.speed, 1e-9) << what;
}

TEST(Path, StraightShapeAndEvaluation) {
    // A closed straight path repeats the first point at the end of its shape. The length is
    // therefore 100 out and 100 back, and shape[1].l is the length up to that point.
    const CPath closed = MakePath(0, true, 4, {{0, 0, 100}, {100, 0, 50}});
    EXPECT_EQ(ShapeXYS(closed), (std::vector<RPathPoint>{{0, 0, 100}, {100, 0, 50}, {0, 0, 100}}));
    EXPECT_EQ(closed.length, 200);
    EXPECT_EQ(closed.shape[1].l, 100);
    struct Case {
        double t;
        RPathPoint want;
    };
    // t is a fraction of the total length, with speed interpolated linearly. For 0.1 the position
    // is 20 pixels along the first piece, a fifth of it, so x is 20 and speed is 100 + (50 - 100)
    // / 5 = 90. For 0.75 it is 150 pixels, halfway back, giving (50, 0, 75). Both -3 and 7 give
    // the start point, which on this closed shape is also the end.
    const Case cases[] = {
        {0.75, {50, 0, 75}}, {0.25, {50, 0, 75}}, {0.5, {100, 0, 50}}, {0, {0, 0, 100}},
        {-3, {0, 0, 100}},   {7, {0, 0, 100}},    {0.1, {20, 0, 90}},
    };
    for (const Case& c : cases) ExpectPoint(closed.PathPoint(c.t), c.want, std::to_string(c.t).c_str());

    const CPath open = MakePath(0, false, 4, {{0, 0, 100}, {100, 0, 50}});
    // An open path has no closing point, so the shape has two points and the length is 100.
    EXPECT_EQ(open.shape.size(), 2u);
    EXPECT_EQ(open.length, 100);
    ExpectPoint(open.PathPoint(1), {100, 0, 50}, "end of an open path");
}

TEST(Path, DegenerateShapes) {
    // No points: the evaluation gives speed 100, a point lookup out of range speed 1.
    const CPath empty = MakePath(1, true, 4, {});
    EXPECT_TRUE(empty.shape.empty());
    EXPECT_EQ(empty.length, 0);
    ExpectPoint(empty.PathPoint(0.5), {0, 0, 100}, "empty path");
    ExpectPoint(empty.PointAt(0), {0, 0, 1}, "point out of range");
    ExpectPoint(MakePath(0, false, 4, {{1, 2, 3}}).PointAt(-1), {0, 0, 1}, "negative index");
    // One point, or no length: the first shape point.
    ExpectPoint(MakePath(0, false, 4, {{7, 8, 9}}).PathPoint(0.5), {7, 8, 9}, "single point");
    // Two points in one place on a closed path give length 0, and the first point with speed 9 is
    // returned without interpolation.
    ExpectPoint(MakePath(0, true, 4, {{7, 8, 9}, {7, 8, 20}}).PathPoint(0.5), {7, 8, 9}, "zero length");
}

TEST(Path, SmoothShapes) {
    // Open, precision 0: only the first and the last point.
    const CPath flat = MakePath(1, false, 0, {{0, 0, 100}, {100, 0, 100}, {100, 100, 100}});
    EXPECT_EQ(ShapeXYS(flat), (std::vector<RPathPoint>{{0, 0, 100}, {100, 100, 100}}));

    // One level: the corner at (100, 0) is replaced by (A + 2B + C) / 4 of the edge middles.
    CPath corner = MakePath(1, false, 1, {{0, 0, 100}, {100, 0, 0}, {100, 100, 100}});
    // The edge middles are A (50, 0, 50) and C (100, 50, 50), with B (100, 0, 0). That gives x (50
    // + 200 + 100) / 4 = 87.5, y (0 + 0 + 50) / 4 = 12.5 and speed (50 + 0 + 50) / 4 = 25.
    EXPECT_EQ(ShapeXYS(corner), (std::vector<RPathPoint>{{0, 0, 100}, {87.5, 12.5, 25}, {100, 100, 100}}));
    // SetPrecision recomputes the shape. Level two adds a point on each side of the level-one
    // point.
    corner.SetPrecision(2);
    EXPECT_EQ(ShapeXYS(corner), (std::vector<RPathPoint>{{0, 0, 100},
                                                         {71.875, 3.125, 31.25},
                                                         {87.5, 12.5, 25},
                                                         {96.875, 28.125, 31.25},
                                                         {100, 100, 100}}));

    // Pieces of 4 pixels or less are not refined, whatever the precision.
    const CPath tiny = MakePath(1, false, 8, {{0, 0, 100}, {4, 0, 100}, {4, 4, 100}});
    // At precision 8 the shape still has only three points.
    EXPECT_EQ(tiny.shape.size(), 3u);

    // Closed: one curve per corner, and the first shape point again at the end.
    const CPath square = MakePath(1, true, 1, {{0, 0, 100}, {100, 0, 100}, {100, 100, 100}, {0, 100, 100}});
    // Four corners give four curve points plus the repeated first one. The first corner handled is
    // the one at (100, 0), so the shape starts at its curve point, not at (0, 0).
    ASSERT_EQ(square.shape.size(), 5u);
    ExpectPoint({square.shape[0].x, square.shape[0].y, square.shape[0].speed}, {87.5, 12.5, 100},
                "first corner");
    EXPECT_EQ(ShapeXYS(square).front(), ShapeXYS(square).back());
    double expected = 0;
    for (std::size_t i = 1; i < square.shape.size(); ++i)
        expected +=
            std::hypot(square.shape[i].x - square.shape[i - 1].x, square.shape[i].y - square.shape[i - 1].y);
    // length is the sum of straight distances between consecutive shape points.
    EXPECT_DOUBLE_EQ(square.length, expected);
}

TEST(Path, PointOperations) {
    CPath p;
    // AddPoint returns the index of the new point.
    EXPECT_EQ(p.AddPoint(0, 0, 100), 0);
    EXPECT_EQ(p.AddPoint(10, 0, 100), 1);
    EXPECT_EQ(p.length, 20);      // closed by default
    p.InsertPoint(2, 10, 10, 50); // at the count: appends
    p.InsertPoint(4, 99, 99, 99); // beyond it: nothing
    p.InsertPoint(-1, 99, 99, 99);
    // Index 0 inserts before all points.
    p.InsertPoint(0, -10, 0, 100);
    EXPECT_EQ(p.points, (std::vector<RPathPoint>{{-10, 0, 100}, {0, 0, 100}, {10, 0, 100}, {10, 10, 50}}));
    p.ChangePoint(1, 0, 5, 60);
    // With four points, index 4 is past the end: ChangePoint and DeletePoint ignore it, just as
    // DeletePoint ignores -1.
    p.ChangePoint(4, 1, 1, 1);
    p.DeletePoint(4);
    p.DeletePoint(-1);
    p.DeletePoint(0);
    EXPECT_EQ(p.points, (std::vector<RPathPoint>{{0, 5, 60}, {10, 0, 100}, {10, 10, 50}}));
    // Three points on a closed straight path give three shape points plus the closing one.
    EXPECT_EQ(p.shape.size(), 4u);

    // SetPrecision clamps to the range 0 to 8. SetKind turns kind 5 into 0, unlike ReadPath, which
    // keeps a stored kind 7.
    p.SetPrecision(12);
    EXPECT_EQ(p.precision, 8);
    p.SetPrecision(-2);
    EXPECT_EQ(p.precision, 0);
    p.SetKind(1);
    EXPECT_EQ(p.kind, 1);
    p.SetKind(5);
    EXPECT_EQ(p.kind, 0);
    p.SetClosed(false);
    // Now open, the path loses its closing shape point.
    EXPECT_EQ(p.shape.size(), 3u);
    p.ClearPoints();
    EXPECT_TRUE(p.shape.empty());
    EXPECT_EQ(p.length, 0);
}

TEST(Path, TransformsAboutTheCentreOfThePoints) {
    const CPath base = MakePath(0, false, 4, {{0, 0, 1}, {10, 0, 2}, {10, 20, 3}}); // centre (5, 10)
    struct Case {
        const char* what;
        void (*apply)(CPath&);
        std::vector<RPathPoint> want;
    };
    // The centre is the middle of the bounding box, (0 + 10) / 2 and (0 + 20) / 2, not the mean of
    // the points. Rotate 90 maps the first point's offset (-5, -10) to (-10, 5), giving (-5, 15),
    // and Scale(2, 0.5) maps it to (-10, -5), giving (-5, 5). Speeds never change, and Reverse
    // only reorders the points.
    const Case cases[] = {
        {"rotate 90", [](CPath& p) { p.Rotate(90); }, {{-5, 15, 1}, {-5, 5, 2}, {15, 5, 3}}},
        {"scale", [](CPath& p) { p.Scale(2, 0.5); }, {{-5, 5, 1}, {15, 5, 2}, {15, 15, 3}}},
        {"mirror", [](CPath& p) { p.Mirror(); }, {{10, 0, 1}, {0, 0, 2}, {0, 20, 3}}},
        {"flip", [](CPath& p) { p.Flip(); }, {{0, 20, 1}, {10, 20, 2}, {10, 0, 3}}},
        {"shift", [](CPath& p) { p.Shift(3, -4); }, {{3, -4, 1}, {13, -4, 2}, {13, 16, 3}}},
        {"reverse", [](CPath& p) { p.Reverse(); }, {{10, 20, 3}, {10, 0, 2}, {0, 0, 1}}},
    };
    for (const Case& c : cases) {
        CPath p = base;
        c.apply(p);
        ASSERT_EQ(p.points.size(), c.want.size()) << c.what;
        for (std::size_t i = 0; i < c.want.size(); ++i) ExpectPoint(p.points[i], c.want[i], c.what);
        // The shape follows the points.
        ExpectPoint(p.PathPoint(0), c.want[0], c.what);
    }

    // Points far from the origin still find their own centre.
    CPath far = MakePath(0, false, 4, {{3e8, 5, 100}, {3e8 + 10, 5, 100}});
    // Exact equality: the centre and the mirrored coordinates lose nothing at 3e8.
    far.Mirror();
    EXPECT_EQ(far.points, (std::vector<RPathPoint>{{3e8 + 10, 5, 100}, {3e8, 5, 100}}));
    CPath low = MakePath(0, false, 4, {{0, -3e8, 100}, {0, -3e8 - 20, 100}});
    low.Flip();
    EXPECT_EQ(low.points, (std::vector<RPathPoint>{{0, -3e8 - 20, 100}, {0, -3e8, 100}}));
}

TEST(Path, AppendAndAssign) {
    CPath p = MakePath(0, true, 3, {{0, 0, 100}, {10, 0, 100}});
    // Appending the path to itself copies the original two points once, not the growing list. The
    // closed length becomes 10 + 10 + 10 + 10 = 40.
    p.Append(p); // doubles once
    EXPECT_EQ(p.points, (std::vector<RPathPoint>{{0, 0, 100}, {10, 0, 100}, {0, 0, 100}, {10, 0, 100}}));
    EXPECT_EQ(p.length, 40);

    CPath other = MakePath(1, false, 6, {{5, 5, 50}});
    // Append takes only the other path's points; kind, closed and precision stay those of p.
    p.Append(other);
    EXPECT_EQ(p.points.size(), 5u);
    EXPECT_EQ(p.kind, 0);

    const std::vector<RPathPoint> before = p.points;
    // Assigning a path to itself leaves it unchanged.
    p.Assign(p);
    EXPECT_EQ(p.points, before);
    // Assign copies kind, closed, precision and points, and the shape follows them.
    p.Assign(other);
    EXPECT_EQ(p.kind, 1);
    EXPECT_FALSE(p.closed);
    EXPECT_EQ(p.precision, 6);
    EXPECT_EQ(p.points, other.points);
    EXPECT_EQ(ShapeXYS(p), ShapeXYS(other));
}

TEST(Path, RecordRoundTrip) {
    const CPath original = MakePath(1, false, 5, {{0, 0, 100}, {50.5, -3, 20}, {100, 100, 300}});
    CStream bytes;
    original.WritePath(bytes);
    // A trailing int checks that ReadPath stops exactly at the end of the path record.
    bytes.WriteInt(42);
    bytes.Seek(0);
    CPath read;
    ASSERT_TRUE(read.ReadPath(bytes));
    EXPECT_EQ(bytes.ReadInt(), 42);
    EXPECT_EQ(read.kind, 1);
    EXPECT_FALSE(read.closed);
    EXPECT_EQ(read.precision, 5);
    EXPECT_EQ(read.points, original.points);
    EXPECT_EQ(ShapeXYS(read), ShapeXYS(original));
    EXPECT_EQ(read.length, original.length);
    CStream again;
    read.WritePath(again);
    again.WriteInt(42);
    // Writing the read path gives the same bytes, so the point doubles survive the trip unchanged.
    EXPECT_EQ(again.Bytes(), bytes.Bytes());
}

// Builds a raw record: version, kind, closed 1, precision and point count, then storedPoints
// points of three doubles each (x = i, y 2, speed 100). The count and storedPoints may differ on
// purpose.
CStream PathRecord(int version, int kind, int precision, int count, int storedPoints) {
    CStream s;
    for (int v : {version, kind, 1, precision, count}) s.WriteInt(v);
    for (int i = 0; i < storedPoints; ++i)
        for (double d : {1.0 * i, 2.0, 100.0}) s.WriteDouble(d);
    s.Seek(0);
    return s;
}

TEST(Path, ReadBoundsPrecisionAndKeepsKind) {
    // Precision 30 is clamped to 8 on read, and two closed points give three shape points.
    CStream s = PathRecord(530, 7, 30, 2, 2);
    CPath p;
    ASSERT_TRUE(p.ReadPath(s));
    EXPECT_EQ(p.precision, 8);
    EXPECT_EQ(p.kind, 7); // stored kinds other than 1 draw straight lines
    EXPECT_EQ(p.shape.size(), 3u);
    // Precision -4 reads as 0, and a count of 0 with no points is accepted.
    CStream low = PathRecord(530, 1, -4, 0, 0);
    ASSERT_TRUE(p.ReadPath(low));
    EXPECT_EQ(p.precision, 0);
}

TEST(Path, RejectedRecords) {
    struct Case {
        const char* what;
        CStream bytes;
    };
    // Each case either breaks the version or claims points that are absent. The largest count,
    // 0x7fffffff, has a single point behind it.
    Case cases[] = {
        {"wrong version", PathRecord(500, 0, 4, 1, 1)},
        {"negative count", PathRecord(530, 0, 4, -1, 0)},
        {"count beyond the data", PathRecord(530, 0, 4, 3, 2)},
        {"huge count", PathRecord(530, 0, 4, 0x7fffffff, 1)},
    };
    for (Case& c : cases) {
        // The path starts with one point, so an empty points list after the failed read shows the
        // reader clears it.
        CPath p = MakePath(1, false, 2, {{1, 1, 1}});
        EXPECT_FALSE(p.ReadPath(c.bytes)) << c.what;
        EXPECT_TRUE(p.points.empty()) << c.what;
    }
}

} // namespace
} // namespace velto
