// Shape tests of instances: boxes, masks with scale, mirror, rotation and subimages, and the
// point, rectangle, ellipse and line tests.

#include "MotionFixture.h"

#include "runtime/Collision.h"

#include <random>

namespace velto::test {
namespace {

const Picture kRing = {"xxxxx", "x...x", "x...x", "x...x", "xxxxx"};

TEST(CollisionShape, BoxesThatTouchCollideAndNeighboursDoNot) {
    MotionWorld w;
    const auto block = w.Object(w.Sprite(kBlock4));
    w.Start();
    CInstance& a = w.Add(block, 0, 0); // box 0..3
    CInstance& b = w.Add(block, 0, 0);
    const struct {
        double x, y;
        bool collides;
    } cases[] = {
        {3, 0, true}, {4, 0, false}, {-3, 0, true},  {-4, 0, false},
        {3, 3, true}, {0, 4, false}, {3.4, 0, true},
    };
    for (const auto& c : cases) {
        b.SetPosition(c.x, c.y);
        EXPECT_EQ(CollidesWith(a, b, true), c.collides) << c.x << "," << c.y;
        EXPECT_EQ(CollidesWith(b, a, false), c.collides) << c.x << "," << c.y;
    }
    b.SetPosition(1, 1);
    EXPECT_FALSE(CollidesWith(a, a, true)) << "an instance never collides with itself";
    b.destroyed = true;
    EXPECT_FALSE(CollidesWith(a, b, false)) << "destroyed instances collide with nothing";
}

TEST(CollisionShape, MirroredAndSubimageMasks) {
    MotionWorld w;
    const auto bar = w.Object(w.Sprite(Picture{"xx."}));
    const auto frames = w.Object(w.Sprite({Picture{"x."}, Picture{".x"}}, 0, 0, true));
    const auto merged = w.Object(w.Sprite({Picture{"x."}, Picture{".x"}}, 0, 0, false));
    w.Start();
    CInstance& plain = w.Add(bar, 10, 0);
    CInstance& mirrored = w.Add(bar, 10, 0);
    mirrored.SetImageXScale(-1);
    // The mirrored mask reads column floor(-dx): pixels 10 and 9 instead of 10 and 11.
    const struct {
        double x;
        bool plain, mirrored;
    } columns[] = {
        {8, false, false}, {9, false, true}, {10, true, true}, {11, true, false}, {12, false, false}};
    for (const auto& c : columns) {
        EXPECT_EQ(MaskAt(plain, c.x, 0), c.plain) << c.x;
        EXPECT_EQ(MaskAt(mirrored, c.x, 0), c.mirrored) << c.x;
    }
    EXPECT_EQ(mirrored.bbox_left, 7);
    EXPECT_EQ(mirrored.bbox_right, 10);

    // Separate masks follow floor(image_index) modulo the count; a shared mask is the union.
    CInstance& f = w.Add(frames, 0, 0);
    CInstance& m = w.Add(merged, 0, 0);
    const struct {
        double index;
        bool left, right;
    } subimages[] = {
        {0, true, false}, {1.7, false, true}, {2, true, false}, {-1, false, true}, {-0.5, false, true}};
    for (const auto& s : subimages) {
        f.image_index = m.image_index = s.index;
        EXPECT_EQ(MaskAt(f, 0, 0), s.left) << s.index;
        EXPECT_EQ(MaskAt(f, 1, 0), s.right) << s.index;
        EXPECT_TRUE(MaskAt(m, 0, 0) && MaskAt(m, 1, 0)) << s.index;
    }
}

TEST(CollisionShape, RotatedMaskTurnsWithTheSprite) {
    MotionWorld w;
    // A vertical bar through the origin, and a 3 x 3 probe. Turned counter-clockwise by 45
    // degrees its top end points up and to the left.
    const auto bar = w.Object(w.Sprite(Picture{"x", "x", "x", "x", "x", "x", "x", "x", "x"}, 0, 4));
    const auto probe = w.Object(w.Sprite(Picture{"xxx", "xxx", "xxx"}));
    w.Start();
    CInstance& b = w.Add(bar, 50, 50);
    CInstance& p = w.Add(probe, 0, 0);
    const struct {
        double angle, px, py;
        bool hit;
    } cases[] = {
        {0, 49, 44, true},  {90, 49, 44, false}, {0, 53, 49, false},  {90, 53, 49, true}, {270, 45, 49, true},
        {45, 46, 45, true}, {45, 52, 45, false}, {315, 51, 47, true}, {0, 51, 47, false},
    };
    for (const auto& c : cases) {
        b.SetImageAngle(c.angle);
        p.SetPosition(c.px, c.py);
        EXPECT_EQ(CollidesWith(b, p, true), c.hit) << c.angle << " at " << c.px << "," << c.py;
    }
}

TEST(CollisionShape, ZeroScaleIsAnEmptyShape) {
    MotionWorld w;
    const auto block = w.Object(w.Sprite(kBlock4));
    w.Start();
    CInstance& a = w.Add(block, 10, 10);
    CInstance& b = w.Add(block, 10, 10);
    a.SetImageXScale(0);
    EXPECT_FALSE(MaskAt(a, 10, 10));
    EXPECT_FALSE(CollidesWith(a, b, true));
    EXPECT_TRUE(CollidesWith(a, b, false)) << "the box still overlaps";
    EXPECT_FALSE(ContainsPoint(a, true, 10, 10));
    a.SetImageXScale(1);
    a.SetImageYScale(0);
    EXPECT_FALSE(CollidesWith(b, a, true));
}

// The mask scan takes shortcuts for scaled, unrotated shapes; it must agree with looking at
// every pixel of the overlap.
TEST(CollisionShape, ScaledScanAgreesWithPixelByPixel) {
    MotionWorld w;
    std::mt19937 rng(7);
    std::vector<std::int32_t> objects;
    for (int s = 0; s < 12; ++s) {
        const int width = 1 + static_cast<int>(rng() % 6);
        const int height = 1 + static_cast<int>(rng() % 6);
        Picture picture(static_cast<std::size_t>(height), std::string(static_cast<std::size_t>(width), '.'));
        for (auto& row : picture)
            for (char& c : row) c = rng() % 3 ? 'x' : '.';
        objects.push_back(
            w.Object(w.Sprite(picture, static_cast<int>(rng() % 4), static_cast<int>(rng() % 4))));
    }
    w.Start();
    const double scales[] = {-2.5, -1, -0.5, 0.5, 1, 1.5, 3};
    const auto pick = [&](auto& list) { return list[rng() % std::size(list)]; };
    const auto coordinate = [&] { return static_cast<double>(rng() % 24) + (rng() % 4) * 0.25; };
    int hits = 0;
    for (int round = 0; round < 3000; ++round) {
        CInstance& a = w.Add(pick(objects), coordinate(), coordinate());
        CInstance& b = w.Add(pick(objects), coordinate(), coordinate());
        a.SetImageXScale(pick(scales));
        a.SetImageYScale(pick(scales));
        b.SetImageXScale(pick(scales));
        b.SetImageYScale(pick(scales));
        bool expected = false;
        for (int x = std::max(a.bbox_left, b.bbox_left); x <= std::min(a.bbox_right, b.bbox_right); ++x)
            for (int y = std::max(a.bbox_top, b.bbox_top); y <= std::min(a.bbox_bottom, b.bbox_bottom); ++y)
                expected = expected || (MaskAt(a, x, y) && MaskAt(b, x, y));
        ASSERT_EQ(CollidesWith(a, b, true), expected) << "round " << round;
        hits += expected;
        const double x1 = coordinate(), y1 = coordinate(), x2 = coordinate(), y2 = coordinate();
        bool inRectangle = false;
        if (OverlapsRectangle(a, false, x1, y1, x2, y2)) {
            const double lx = std::max<double>(a.bbox_left, std::nearbyint(std::min(x1, x2)));
            const double hx = std::min<double>(a.bbox_right, std::nearbyint(std::max(x1, x2)));
            const double ly = std::max<double>(a.bbox_top, std::nearbyint(std::min(y1, y2)));
            const double hy = std::min<double>(a.bbox_bottom, std::nearbyint(std::max(y1, y2)));
            for (double x = lx; x <= hx; ++x)
                for (double y = ly; y <= hy; ++y) inRectangle = inRectangle || MaskAt(a, x, y);
        }
        ASSERT_EQ(OverlapsRectangle(a, true, x1, y1, x2, y2), inRectangle) << "round " << round;
    }
    EXPECT_GT(hits, 100);
}

TEST(CollisionShape, PointRectangleEllipseAndLine) {
    MotionWorld w;
    const auto ring = w.Object(w.Sprite(kRing));
    const auto dot = w.Object(w.Sprite(Picture{"x"}));
    w.Start();
    CInstance& r = w.Add(ring, 0, 0); // box 0..4, hollow inside
    CInstance& d = w.Add(dot, 10, 10);
    // The box test uses the real point, the mask the rounded one (ties to even).
    const struct {
        double x;
        bool box, precise;
    } points[] = {
        {9.9, false, false}, {10, true, true}, {10.5, true, true}, {10.6, true, false}, {11, false, false}};
    for (const auto& p : points) {
        EXPECT_EQ(ContainsPoint(d, false, p.x, 10), p.box) << p.x;
        EXPECT_EQ(ContainsPoint(d, true, p.x, 10), p.precise) << p.x;
    }
    const struct {
        ShapeKind kind;
        double x1, y1, x2, y2;
        bool box, precise;
    } shapes[] = {
        {ShapeKind::Rectangle, 1, 1, 3, 3, true, false},   // inside the hole
        {ShapeKind::Rectangle, 3, 3, 0.4, 1, true, true},  // 0.4 rounds onto the ring
        {ShapeKind::Rectangle, 0.6, 1, 3, 3, true, false}, // 0.6 rounds into the hole
        {ShapeKind::Rectangle, 5, 0, 9, 4, false, false},  // beside the box
        {ShapeKind::Ellipse, 1, 1, 3, 3, true, false},     // inside the hole
        {ShapeKind::Ellipse, -2, -2, 2, 2, true, true},    // covers the top-left corner
        {ShapeKind::Ellipse, 4, 4, 10, 10, false, false},  // its rectangle touches, the ellipse does not
        {ShapeKind::Ellipse, 0, 2, 0, 2, true, true},      // radius 0: one pixel, on the ring
        {ShapeKind::Ellipse, 2, 2, 2, 2, true, false},     // radius 0 in the hole
        {ShapeKind::Line, 1, 2, 3, 2, true, false},        // horizontal, in the hole
        {ShapeKind::Line, 0, 2, 4, 2, true, true},         // horizontal, across the ring
        {ShapeKind::Line, 1, 1, 3, 3, true, false},        // diagonal, in the hole
        {ShapeKind::Line, 4, 4, 0, 0, true, true},         // diagonal, corner to corner
        {ShapeKind::Line, -5, -1, 10, -1, false, false},   // passes above
        {ShapeKind::Line, -10, -20, 2, 10, false, false},  // steep: below the box where it crosses
        {ShapeKind::Line, 2, -3, 2, 9, true, true},        // vertical, through top and bottom
    };
    for (const auto& s : shapes) {
        const RTestShape shape{s.kind, s.x1, s.y1, s.x2, s.y2};
        EXPECT_EQ(Overlaps(r, shape, false), s.box) << int(s.kind) << ": " << s.x1 << "," << s.y1;
        EXPECT_EQ(Overlaps(r, shape, true), s.precise) << int(s.kind) << ": " << s.x1 << "," << s.y1;
    }
}

} // namespace
} // namespace velto::test
