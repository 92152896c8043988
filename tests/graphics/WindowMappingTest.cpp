// The region in the window and the mouse through views.

#include "graphics/WindowMapping.h"
#include "graphics/Projection.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace velto::test {
namespace {

TEST(WindowMapping, TheRegionLandsByScale) {
    const struct {
        const char* name;
        double scale;
        RRect rect;
    } cases[] = {
        {"0 stretches to the whole client", 0, {0, 0, 800, 500}},
        {"negative keeps the aspect ratio and letterboxes", -1, {66, 0, 667, 500}},
        {"a fixed factor is centred", 2, {80, 10, 640, 480}},
        {"a small factor too", 0.5, {320, 190, 160, 120}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DrawRectangleInWindow(800, 500, 320, 240, c.scale), c.rect) << c.name;
}

TEST(WindowMapping, ClientPointsMapToTheRegionWithoutClamping) {
    const struct {
        double scale;
        int dx, dy, x, y;
    } cases[] = {
        {1, 250, 150, 10, 20},   // the region is centred at (240, 130)
        {2, 80, 10, 0, 0},       // the region's corner at (80, 10)
        {2, 70, 0, -5, -5},      // over the border: outside the region
        {0, 400, 250, 160, 120}, // stretched: by the stretch factors
        {-1, 66, 0, 0, 0},
    };
    for (const auto& c : cases) {
        int x = 0, y = 0;
        ClientToRegion(c.dx, c.dy, 800, 500, 320, 240, c.scale, x, y);
        EXPECT_EQ(x, c.x) << c.scale << " " << c.dx;
        EXPECT_EQ(y, c.y) << c.scale << " " << c.dy;
        int bx = 0, by = 0;
        RegionToClient(c.x, c.y, 800, 500, 320, 240, c.scale, bx, by);
        EXPECT_NEAR(bx, c.dx, 1);
        EXPECT_NEAR(by, c.dy, 1);
    }
}

TEST(WindowMapping, ViewsMapTheMouseToTheRoom) {
    ViewTable views;
    int rx = 0, ry = 0;
    views.RegionToRoomThroughViews(15, 25, rx, ry);
    EXPECT_EQ(rx, 15); // no view: the region point
    EXPECT_EQ(ry, 25);

    // View 0 shows room (100, 50, 200, 100) in the port (0, 0, 400, 200); view 3 shows room
    // (1000, 1000, 50, 50) in the port (300, 150, 100, 50) on top of it.
    views.Set(0, {true, 100, 50, 200, 100, 0, 0, 400, 200, 0});
    views.Set(3, {true, 1000, 1000, 50, 50, 300, 150, 100, 50, 0});
    ASSERT_TRUE(views.RegionToRoom(0, 40, 20, rx, ry));
    EXPECT_EQ(rx, 120);
    EXPECT_EQ(ry, 60);
    views.RegionToRoomThroughViews(350, 175, rx, ry);
    EXPECT_EQ(rx, 1025);
    EXPECT_EQ(ry, 1025);
    views.RegionToRoomThroughViews(40, 20, rx, ry); // view 3 maps it outside its room part
    EXPECT_EQ(rx, 120);
    EXPECT_FALSE(views.RegionToRoom(1, 0, 0, rx, ry));
    EXPECT_FALSE(views.RegionToRoom(40, 0, 0, rx, ry));

    // A turn below 0.01 degrees counts as none; a real turn is undone by the inverse.
    views.Set(0, {true, 0, 0, 100, 100, 0, 0, 100, 100, 0.005});
    ASSERT_TRUE(views.RegionToRoom(0, 10, 0, rx, ry));
    EXPECT_EQ(rx, 10);
    EXPECT_EQ(ry, 0);
    views.Set(0, {true, 0, 0, 100, 100, 0, 0, 100, 100, 90});
    ASSERT_TRUE(views.RegionToRoom(0, 90, 50, rx, ry));
    double x = 0, y = 0;
    ASSERT_TRUE(views.RoomToRegion(0, rx, ry, x, y));
    EXPECT_NEAR(x, 90, 1e-9);
    EXPECT_NEAR(y, 50, 1e-9);
    views.Set(2, {true, 0, 0, 10, 10, 0, 0, 0, 10, 0}); // a port of width 0 maps nothing
    EXPECT_FALSE(views.RegionToRoom(2, 1, 1, rx, ry));
}

TEST(Projection, EmptyViewsOrPortsMakeNoTransform) {
    float m[16] = {};
    EXPECT_TRUE(MakeOrthoProjection(0, 0, 640, 480, 0, 640, 480, m));
    EXPECT_TRUE(std::isfinite(m[12]));
    for (const auto& bad : {std::array<double, 4>{0, 480, 640, 480},
                            {640, 0.5, 640, 480},
                            {640, 480, 0, 480},
                            {640, 480, 640, 0},
                            {NAN, 480, 640, 480}}) {
        float untouched[16] = {7};
        EXPECT_FALSE(MakeOrthoProjection(0, 0, bad[0], bad[1], 0, static_cast<int>(bad[2]),
                                         static_cast<int>(bad[3]), untouched));
        EXPECT_EQ(untouched[0], 7);
    }
}

} // namespace
} // namespace velto::test
