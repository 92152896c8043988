// Surfaces as games use them: creating and freeing, drawing into them and back to the
// screen, drawing them like backgrounds, reading pixels, saving, copying, and the messages
// for missing ones.

#include "GraphicsFixture.h"

#include "../support/TestFiles.h"
#include "graphics/GraphicsMessages.h"

#include <cmath>

namespace velto::test {
namespace {

class Surfaces : public GraphicsFixture {
protected:
    double Number(const std::string& expression) { return Eval(expression).RealPart(); }
    // The colour (0xBBGGRR) of a pixel of the screen or of surface s.
    int ScreenPixel(int x, int y) {
        return static_cast<int>(
            Number("draw_getpixel(" + std::to_string(x) + ", " + std::to_string(y) + ")"));
    }
    int SurfacePixel(int s, int x, int y) {
        return static_cast<int>(Number("surface_getpixel(" + std::to_string(s) + ", " + std::to_string(x) +
                                       ", " + std::to_string(y) + ")"));
    }
    // Surface 0 of 16 x 8: red left half, blue right half, the bottom row green.
    void MakeQuarters() {
        ASSERT_TRUE(Run("global.s = surface_create(16, 8); surface_set_target(global.s);"
                        "draw_clear(c_red); draw_set_color(c_blue); draw_rectangle(8, 0, 15, 7, false);"
                        "draw_set_color(c_lime); draw_line(-1, 7, 16, 7); surface_reset_target()"));
        ASSERT_EQ(Number("global.s"), 0);
    }
};

TEST_F(Surfaces, SizesThatCannotBeMadeGiveMinusOneAndIdsAreReused) {
    VELTO_START_OR_SKIP();
    const char* refused[] = {"surface_create(0, 10)", "surface_create(10, -5)", "surface_create(100000, 4)",
                             "surface_create(power(10, 12), 5)", "surface_create(-power(10, 300), 8)"};
    for (const char* expression : refused) EXPECT_EQ(Number(expression), -1) << expression;
    EXPECT_EQ(Number("surface_create(3, 2)"), 0);
    EXPECT_EQ(Number("surface_create(5, 7)"), 1);
    const struct {
        const char* expression;
        double value;
    } answers[] = {
        {"surface_exists(1)", 1},         {"surface_get_width(1)", 5},  {"surface_get_height(1)", 7},
        {"surface_exists(2)", 0},         {"surface_get_width(2)", -1}, {"surface_get_height(-1)", -1},
        {"surface_get_texture(9)", -1},   {"surface_exists(0.4)", 1},   {"surface_set_target(7)", 0},
        {"surface_getpixel(7, 0, 0)", 0},
    };
    for (const auto& a : answers) EXPECT_EQ(Number(a.expression), a.value) << a.expression;
    const double texture = Number("surface_get_texture(1)");
    EXPECT_EQ(Number("texture_exists(" + std::to_string(texture) + ")"), 1);
    // A freed id is the next one handed out, and its texture is gone.
    ASSERT_TRUE(Run("surface_free(0); surface_free(0); surface_free(-3)"));
    EXPECT_EQ(Number("surface_exists(0)"), 0);
    EXPECT_EQ(Number("surface_create(2, 2)"), 0);
    EXPECT_EQ(Number("surface_create(2, 2)"), 2);
    EXPECT_TRUE(log.messages.empty()) << log.messages.front();
}

TEST_F(Surfaces, DrawingGoesIntoTheTargetInItsOwnPixelsUntilItIsReset) {
    VELTO_START_OR_SKIP();
    ASSERT_TRUE(Run("draw_clear(c_black); s = surface_create(8, 6); t = surface_create(4, 4);"
                    "global.first = surface_set_target(s); global.again = surface_set_target(s);"
                    "draw_clear(c_white); draw_set_color(c_red); draw_point(3, 2);"
                    "surface_set_target(t); draw_clear(c_blue); surface_reset_target();"
                    "draw_set_color(c_lime); draw_point(5, 5)"));
    EXPECT_EQ(Number("global.first"), 1);
    EXPECT_EQ(Number("global.again"), 1);
    EXPECT_EQ(SurfacePixel(0, 3, 2), 0x0000FF);
    EXPECT_EQ(SurfacePixel(0, 4, 2), 0xFFFFFF);
    EXPECT_EQ(SurfacePixel(1, 3, 3), 0xFF0000);
    // The screen only has what was drawn after the reset, over the whole buffer again.
    EXPECT_EQ(ScreenPixel(3, 2), 0);
    EXPECT_EQ(ScreenPixel(5, 5), 0x00FF00);
    EXPECT_EQ(graphics.surfaces.Target(), -1);

    // Freeing the target sends drawing back to the screen.
    ASSERT_TRUE(Run("surface_set_target(1); surface_free(1); draw_set_color(c_yellow); draw_point(60, 60)"));
    EXPECT_EQ(graphics.surfaces.Target(), -1);
    EXPECT_EQ(ScreenPixel(60, 60), 0x00FFFF);
    EXPECT_TRUE(log.messages.empty()) << log.messages.front();
}

TEST_F(Surfaces, SurfacesDrawLikeBackgrounds) {
    VELTO_START_OR_SKIP();
    MakeQuarters();
    ASSERT_TRUE(
        Run("draw_clear(c_black); s = global.s;"
            "draw_surface(s, 2, 2);"
            "draw_surface_ext(s, 28, 2, 2, 1.5, 0, c_white, 1);"
            "draw_surface_ext(s, 24, 44, 2, 2, 45, c_white, 1);"
            "draw_surface_ext(s, 44, 50, 1, 1, 0, c_white, 0.5);"
            "draw_surface_stretched(s, 2, 16, 10, 20);"
            "draw_surface_stretched_ext(s, 50, 16, 12, 12, c_yellow, 1);"
            "draw_surface_part(s, 4, 2, 8, 4, 2, 40);"
            "draw_surface_part_ext(s, 4, 2, 8, 4, 14, 20, 2, 2, c_white, 1);"
            "draw_surface_general(s, 0, 0, 16, 8, 36, 32, 1, 1, 10, c_red, c_yellow, c_green, c_blue, 1)"));
    ExpectPicture(Frame(), "surfaces");
    // Tiles start at the given position and repeat over the room in both directions.
    ASSERT_TRUE(Run("draw_clear(c_black); draw_surface_tiled(global.s, 3, 1)"));
    for (const auto& [x, y] : {std::pair{3, 1}, {19, 17}, {3 + 16 * 3, 1 + 8 * 6}})
        EXPECT_EQ(ScreenPixel(x, y), 0x0000FF) << x << "," << y;
    EXPECT_EQ(ScreenPixel(2, 0), 0x00FF00); // the bottom row of the tile above
    EXPECT_TRUE(log.messages.empty()) << log.messages.front();
}

TEST_F(Surfaces, MissingSurfacesAndEmptyNamesAreReported) {
    VELTO_START_OR_SKIP();
    MakeQuarters();
    const struct {
        const char* code;
        std::string_view message;
    } cases[] = {
        {"draw_surface(5, 0, 0)", msg::kSurfaceMissing},
        {"draw_surface_tiled_ext(-1, 0, 0, 1, 1, c_white, 1)", msg::kSurfaceMissing},
        {"draw_surface_general(3, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 1)", msg::kSurfaceMissing},
        {"surface_save(5, 'a.png')", msg::kSurfaceMissing},
        {"surface_save_part(5, '', 0, 0, 1, 1)", msg::kSurfaceMissing},
        {"surface_save(global.s, '')", msg::kSurfaceSaveEmptyName},
        {"surface_copy(5, 0, 0, global.s); surface_copy(global.s, 0, 0, 5); surface_free(5);"
         "surface_getpixel(5, 0, 0); surface_reset_target()",
         ""},
    };
    for (const auto& c : cases) {
        log.messages.clear();
        ASSERT_TRUE(Run(c.code)) << c.code;
        if (c.message.empty()) {
            EXPECT_TRUE(log.messages.empty()) << c.code;
        } else {
            ASSERT_EQ(log.messages.size(), 1u) << c.code;
            EXPECT_EQ(log.messages[0], c.message) << c.code;
        }
    }
}

TEST_F(Surfaces, ReadingClipsToTheSurfaceAndSavingKeepsAlpha) {
    VELTO_START_OR_SKIP();
    MakeQuarters();
    EXPECT_EQ(SurfacePixel(0, 0, 0), 0x0000FF);
    EXPECT_EQ(SurfacePixel(0, 15, 7), 0x00FF00);
    EXPECT_EQ(SurfacePixel(0, 9, 3), 0xFF0000);
    EXPECT_EQ(SurfacePixel(0, 16, 0), 0);
    EXPECT_EQ(SurfacePixel(0, -1, 0), 0);

    testing::TempFolder folder;
    const std::string dir = folder.Path();
    // A half-transparent pixel: drawing alpha is stored in the surface, unlike on the screen.
    ASSERT_TRUE(Run("h = surface_create(4, 2); surface_set_target(h); draw_clear_alpha(c_white, 0.5);"
                    "surface_reset_target(); surface_save(h, '" +
                    dir +
                    "/half.PNG');"
                    "surface_save(global.s, '" +
                    dir + "/whole.png'); surface_save_part(global.s, '" + dir +
                    "/part.bmp', 6, -2, 4, 20);"
                    "surface_save_part(global.s, '" +
                    dir + "/nothing.png', 16, 0, 4, 4)"));
    TBitmap32 half, whole, part;
    ASSERT_TRUE(LoadImageFile(dir + "/half.PNG", half));
    EXPECT_NEAR(PixelAt(half, 1, 1)[3], 128, 1);
    ASSERT_TRUE(LoadImageFile(dir + "/whole.png", whole));
    ASSERT_EQ(whole.width, 16);
    ASSERT_EQ(whole.height, 8);
    EXPECT_EQ(PixelAt(whole, 12, 2)[0], 255); // blue
    EXPECT_EQ(PixelAt(whole, 12, 2)[2], 0);
    // The rectangle is clipped to the surface: 4 wide from x = 6, all 8 rows.
    ASSERT_TRUE(LoadImageFile(dir + "/part.bmp", part));
    EXPECT_EQ(part.width, 4);
    EXPECT_EQ(part.height, 8);
    EXPECT_EQ(PixelAt(part, 1, 0)[2], 255); // x 7: red
    EXPECT_EQ(PixelAt(part, 2, 0)[0], 255); // x 8: blue
    EXPECT_FALSE(std::filesystem::exists(dir + "/nothing.png"));
    EXPECT_TRUE(log.messages.empty()) << log.messages.front();
}

TEST_F(Surfaces, CopiesClipToBothSurfacesAndACopyOntoItselfReadsFirst) {
    VELTO_START_OR_SKIP();
    MakeQuarters();
    // d: 8 x 8 black. The source rectangle (6, 0, 6, 4) goes to (-2, 1): its first two columns
    // fall off the left, so the columns x = 8 .. 11 (blue) land at 0 .. 3.
    ASSERT_TRUE(Run("global.d = surface_create(8, 8); surface_set_target(global.d); draw_clear(c_black);"
                    "surface_reset_target(); surface_copy_part(global.d, -2, 1, global.s, 6, 0, 6, 4)"));
    EXPECT_EQ(SurfacePixel(1, 0, 1), 0xFF0000);
    EXPECT_EQ(SurfacePixel(1, 3, 4), 0xFF0000);
    EXPECT_EQ(SurfacePixel(1, 4, 1), 0);
    EXPECT_EQ(SurfacePixel(1, 0, 5), 0);
    EXPECT_EQ(SurfacePixel(1, 0, 0), 0);
    // A negative source start moves the destination instead.
    ASSERT_TRUE(Run("surface_copy_part(global.d, 0, 0, global.s, -3, 0, 5, 1)"));
    EXPECT_EQ(SurfacePixel(1, 2, 0), 0);
    EXPECT_EQ(SurfacePixel(1, 3, 0), 0x0000FF);
    EXPECT_EQ(SurfacePixel(1, 4, 0), 0x0000FF);
    EXPECT_EQ(SurfacePixel(1, 5, 0), 0);
    // A whole copy onto itself, shifted by 4: the red half is read before it is covered, so
    // x = 4 .. 11 holds the old 0 .. 7 (all red) and 12 .. 15 the old 8 .. 11 (blue).
    ASSERT_TRUE(Run("surface_copy(global.s, 4, 0, global.s)"));
    EXPECT_EQ(SurfacePixel(0, 0, 0), 0x0000FF);
    EXPECT_EQ(SurfacePixel(0, 11, 0), 0x0000FF);
    EXPECT_EQ(SurfacePixel(0, 12, 0), 0xFF0000);
    // Arguments far out of range copy nothing and do not disturb anything.
    ASSERT_TRUE(
        Run("surface_copy_part(global.d, -2147483648, 0, global.s, 2147483647, 0, -2147483648, 9);"
            "big = power(10, 300); surface_copy_part(global.d, big, -big, global.s, 0, 0, big, big)"));
    EXPECT_EQ(SurfacePixel(1, 3, 0), 0x0000FF);
    EXPECT_TRUE(log.messages.empty()) << log.messages.front();
}

TEST_F(Surfaces, SpritesAndBackgroundsAreMadeFromTheScreenOrASurface) {
    VELTO_START_OR_SKIP();
    MakeQuarters();
    // The screen: black with a white 4 x 4 square at (10, 10).
    ASSERT_TRUE(Run("draw_clear(c_black); draw_set_color(c_white); draw_rectangle(10, 10, 13, 13, false);"
                    "global.a = sprite_create_from_screen(8, 8, 8, 8, 1, 0, 3, 2)"));
    // removeback made the black of the bottom-left pixel transparent: the mask is the square.
    ASSERT_NE(game.sprites.Get(0), nullptr);
    EXPECT_EQ(game.sprites.Get(0)->bbox, (TBox{2, 2, 5, 5}));
    ASSERT_TRUE(Run("global.b = sprite_create_from_surface(global.s, 6, 4, 4, 4, 0.5, 0, 0, 0);"
                    "sprite_add_from_surface(global.b, global.s, 0, 0, 16, 8, 0, 0);"
                    "sprite_add_from_screen(global.a, 0, 0, 64, 64, 0, 0);"
                    "global.c = background_create_from_surface(global.s, 12, 6, 10, 10, 0, 0);"
                    "global.e = sprite_create_from_screen(70, 70, 5, 5, 0, 0, 0, 0);"
                    "global.f = background_create_from_surface(9, 0, 0, 4, 4, 0, 0)"));
    ASSERT_EQ(Number("global.a"), 0);
    const CSprite* sa = game.sprites.Get(0);
    ASSERT_NE(sa, nullptr);
    const CSprite& a = *sa;
    ASSERT_EQ(a.Count(), 2);
    EXPECT_EQ(a.xOrigin, 3);
    EXPECT_EQ(a.yOrigin, 2);
    EXPECT_EQ(a.images[0].width, 8);
    EXPECT_EQ(a.images[0].Alpha(0, 0), 0);
    EXPECT_EQ(a.images[0].Alpha(2, 2), 255);
    // The added 64 x 64 frame was scaled to the sprite's 8 x 8; being opaque, it widens the
    // shared mask to the whole sprite.
    EXPECT_EQ(a.bbox, (TBox{0, 0, 7, 7}));
    EXPECT_EQ(a.images[1].width, 8);
    EXPECT_EQ(a.images[1].height, 8);
    EXPECT_GE(a.textures[1], 0);

    // Removeback and smooth of the sprite functions need more than 0.5: the red stays.
    const CSprite* sb = game.sprites.Get(1);
    ASSERT_NE(sb, nullptr);
    const CSprite& b = *sb;
    ASSERT_EQ(b.Count(), 2);
    EXPECT_EQ(b.images[0].Alpha(0, 3), 255);
    EXPECT_EQ(PixelAt(b.images[0], 3, 0)[2], 0); // x 9 of the surface is blue
    EXPECT_EQ(b.images[1].width, 4);

    // A background takes what lies inside the surface: 4 x 2 of the requested 10 x 10.
    const CBackground* c = game.backgrounds.Get(static_cast<int>(Number("global.c")));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Width(), 4);
    EXPECT_EQ(c->Height(), 2);
    EXPECT_GE(c->texture, 0);

    // Nothing to capture still makes a resource, with an empty picture.
    const CSprite* e = game.sprites.Get(static_cast<int>(Number("global.e")));
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->Count(), 1);
    EXPECT_TRUE(e->images[0].Empty());
    const CBackground* f = game.backgrounds.Get(static_cast<int>(Number("global.f")));
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->image.Empty());
    EXPECT_TRUE(log.messages.empty()) << log.messages.front();

    ASSERT_TRUE(
        Run("sprite_add_from_screen(50, 0, 0, 4, 4, 0, 0); sprite_add_from_surface(-1, global.s, 0, 0, 4, "
            "4, 0, 0)"));
    ASSERT_EQ(log.messages.size(), 2u);
    EXPECT_EQ(log.messages[0], msg::kAddToMissingSprite);
}

} // namespace
} // namespace velto::test
