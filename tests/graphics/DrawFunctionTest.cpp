// The drawing functions as games call them: frames chosen by subimage, messages for missing
// resources, texture functions, the primitive limit, health bars and saving the screen.

#include "GraphicsFixture.h"

#include "../support/TestFiles.h"
#include "graphics/GraphicsMessages.h"
#include "graphics/ImageFile.h"

namespace velto::test {
namespace {

// Adds sprites and a background to the fixture's game and reads the drawn frame back, either one
// pixel at a time through draw_getpixel or all of it through Frame().
class DrawFunctions : public GraphicsFixture {
protected:
    // Sprite 0: red, green and blue frames; sprite 1: no frames; sprite 2: one empty frame;
    // background 0: white.
    void AddPictures() {
        AddSprite({Solid(4, 4, 0, 0, 255), Solid(4, 4, 0, 255, 0), Solid(4, 4, 255, 0, 0)});
        AddSprite({});
        AddSprite({TBitmap32{}});
        AddBackground(Solid(4, 4, 255, 255, 255));
    }
    // The colour (0xBBGGRR) at a pixel of the frame.
    int PixelColor(int x, int y) {
        return static_cast<int>(
            Eval("draw_getpixel(" + std::to_string(x) + ", " + std::to_string(y) + ")").RealPart());
    }
    int CountLit() {
        const TBitmap32 frame = Frame();
        int n = 0;
        // Pixels are four bytes each, and one counts as lit when any of its first three bytes is
        // non-zero; the fourth is ignored. The | operator binds tighter than ?:, so the three
        // bytes are joined before the test.
        for (std::size_t i = 0; i < frame.pixels.size(); i += 4)
            n += frame.pixels[i] | frame.pixels[i + 1] | frame.pixels[i + 2] ? 1 : 0;
        return n;
    }
};

TEST_F(DrawFunctions, SubimagesWrapAndANegativeOneMeansTheInstancesImageIndex) {
    VELTO_START_OR_SKIP();
    AddPictures();
    host.imageIndex = 4.9; // floor 4, frame 1 of 3
    // Subimages are taken modulo the frame count, so 4 and 5 give frames 1 and 2 of 3. A subimage
    // of -1 takes the instance's index, while -0.4 draws frame 0 and so is not treated as -1.
    const struct {
        const char* code;
        int color;
    } cases[] = {
        {"draw_sprite(0, 0, 1, 1)", 0x0000FF},
        {"draw_sprite(0, 4, 1, 1)", 0x00FF00},
        {"draw_sprite(0, -1, 1, 1)", 0x00FF00},
        {"draw_sprite(0, -0.4, 1, 1)", 0x0000FF},
        {"draw_sprite_ext(0, 5, 1, 1, 1, 1, 0, c_white, 1)", 0xFF0000},
    };
    // Each case clears to black first, and pixel (2, 2) lies inside the 4 x 4 frame drawn at (1,
    // 1), so it shows only the frame just drawn.
    for (const auto& c : cases) {
        ASSERT_TRUE(Run(std::string("draw_clear(c_black); ") + c.code));
        EXPECT_EQ(PixelColor(2, 2), c.color) << c.code;
    }
    const struct {
        const char* expression;
        int frame;
    } textures[] = {
        {"sprite_get_texture(0, -1)", 1}, {"sprite_get_texture(0, 7)", 1}, {"sprite_get_texture(0, 2)", 2}};
    // sprite_get_texture wraps the same way: -1 gives the instance's frame 1, and 7 mod 3 = 1.
    for (const auto& t : textures)
        EXPECT_EQ(Eval(t.expression).RealPart(),
                  game.sprites.Get(0)->textures[static_cast<std::size_t>(t.frame)])
            << t.expression;
    // Sprite 1 has no frames, so it has no texture and answers -1, without a message, as the next
    // check shows.
    EXPECT_EQ(Eval("sprite_get_texture(1, 0)").RealPart(), -1);
    EXPECT_TRUE(log.messages.empty());
}

TEST_F(DrawFunctions, MissingResourcesReportAndDrawNothing) {
    VELTO_START_OR_SKIP();
    AddPictures();
    const struct {
        const char* code;
        std::string_view message;
    } cases[] = {
        {"draw_sprite(9, 0, 5, 5)", msg::kDrawMissingSprite},
        {"draw_sprite_tiled_ext(-1, 0, 5, 5, 1, 1, c_white, 1)", msg::kDrawMissingSprite},
        {"draw_background_stretched(4, 0, 0, 10, 10)", msg::kDrawMissingBackground},
        {"sprite_get_texture(9, 0)", msg::kTextureMissingSprite},
        {"background_get_texture(3)", msg::kTextureMissingBackground},
        {"draw_sprite(1, 0, 5, 5)", ""},                   // no frames: nothing, no message
        {"draw_sprite_stretched(2, 0, 5, 5, 10, 10)", ""}, // an empty frame has no size to scale
        {"draw_sprite_stretched(0, 0, 5, 5, 0, 10)", ""},
        {"draw_primitive_begin_texture(pr_trianglelist, 55); draw_vertex(0, 0); draw_vertex(9, 0);"
         "draw_vertex(0, 9); draw_primitive_end()",
         ""}, // a missing texture: untextured
        {"draw_primitive_begin(7); draw_vertex(0, 0); draw_vertex(9, 0); draw_vertex(0, 9);"
         "draw_primitive_end()",
         ""}, // no such kind
    };
    // The log is cleared for each case, so a case that must report leaves exactly one message and
    // a silent case leaves none.
    for (const auto& c : cases) {
        log.messages.clear();
        ASSERT_TRUE(Run(std::string("draw_clear(c_black); draw_set_color(c_white); ") + c.code)) << c.code;
        if (c.message.empty()) {
            EXPECT_TRUE(log.messages.empty()) << c.code;
        } else {
            ASSERT_EQ(log.messages.size(), 1u) << c.code;
            EXPECT_EQ(log.messages[0], c.message);
        }
    }
    // Only the primitive with a missing texture drew (untextured, in the drawing colour).
    EXPECT_EQ(CountLit(), 0);
    // This is drawn with no clear, over the black frame the kind-7 case left. The right triangle
    // with legs of 9 covers about 40 pixels, so more than 30 lit pixels shows it was filled.
    ASSERT_TRUE(Run("draw_primitive_begin_texture(pr_trianglelist, 55); draw_vertex(0, 0); draw_vertex(9, 0);"
                    "draw_vertex(0, 9); draw_primitive_end()"));
    EXPECT_GT(CountLit(), 30);
}

TEST_F(DrawFunctions, APrimitiveKeepsItsFirst1001Vertices) {
    VELTO_START_OR_SKIP(64, 64);
    // Each vertex i lands on its own pixel, (i mod 64, i div 64), of the 64 x 64 frame, so exactly
    // 1001 lit pixels shows that the last four of the 1005 were dropped.
    ASSERT_TRUE(Run("draw_clear(c_black); draw_set_color(c_white); draw_primitive_begin(pr_pointlist);"
                    "for (i = 0; i < 1005; i += 1) draw_vertex(i mod 64, i div 64);"
                    "draw_primitive_end()"));
    EXPECT_EQ(CountLit(), 1001);
}

TEST_F(DrawFunctions, HealthBarsClampTheAmountAndDefaultToGrowingFromTheLeft) {
    VELTO_START_OR_SKIP();
    // The bar spans x 0..40. An amount of 150 is clamped to 100 and fills to x 40 in the maximum
    // colour. At 50, the unknown direction 7 fills from the left to x 20, so x 15 is lit and x 25
    // is black. Direction 1 at 25 fills from the right, so x 35 is lit.
    const struct {
        const char* code;
        int x, color;
    } cases[] = {
        {"draw_healthbar(0, 0, 40, 9, 150, c_black, c_red, c_blue, 0, false, false)", 40, 0xFF0000},
        {"draw_healthbar(0, 0, 40, 9, 50, c_black, c_red, c_blue, 7, false, false)", 15, 0x800080},
        {"draw_healthbar(0, 0, 40, 9, 50, c_black, c_red, c_blue, 7, false, false)", 25, 0},
        {"draw_healthbar(0, 0, 40, 9, 25, c_black, c_red, c_blue, 1, false, false)", 35,
         0x4000C0}, // 191.5 rounds to 192
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Run(std::string("draw_clear(c_black); ") + c.code));
        EXPECT_EQ(PixelColor(c.x, 5), c.color) << c.code << " at " << c.x;
    }
}

TEST_F(DrawFunctions, TextureFunctionsAnswerForMissingIds) {
    VELTO_START_OR_SKIP();
    AddPictures();
    const struct {
        const char* expression;
        double value;
    } cases[] = {
        {"texture_exists(background_get_texture(0))", 1},
        {"texture_exists(99)", 0},
        {"texture_get_width(99)", 1},
        {"texture_get_height(-1)", 1},
        {"texture_get_width(background_get_texture(0))", 1}, // exact sizes on this device
    };
    for (const auto& c : cases) EXPECT_EQ(Eval(c.expression).RealPart(), c.value) << c.expression;
}

// These services report secure mode; they are swapped in below so that screen_save must refuse to
// write a file.
class SecureServices final : public BuiltinServices {
public:
    bool SecureMode() const override { return true; }
};

TEST_F(DrawFunctions, ScreenSaveWritesPngOrBmpAndRefusesPathsInSecureMode) {
    VELTO_START_OR_SKIP(16, 8);
    testing::TempFolder folder;
    const std::string dir = folder.Path();
    // The upper-case .PNG extension still yields a file that LoadImageFile reads, and the 4 x 3
    // part taken from (2, 2) loads at that size.
    ASSERT_TRUE(Run("draw_clear(c_red); screen_save('" + dir + "/shot.PNG'); screen_save_part('" + dir +
                    "/part.bmp', 2, 2, 4, 3)"));
    TBitmap32 shot, part;
    ASSERT_TRUE(LoadImageFile(dir + "/shot.PNG", shot));
    EXPECT_EQ(shot.width, 16);
    EXPECT_EQ(shot.height, 8);
    // Byte 2 is full after clearing to c_red, and byte 3 shows that the saved screen is opaque.
    EXPECT_EQ(PixelAt(shot, 5, 5)[2], 255);
    EXPECT_EQ(PixelAt(shot, 5, 5)[3], 255);
    ASSERT_TRUE(LoadImageFile(dir + "/part.bmp", part));
    EXPECT_EQ(part.width, 4);
    EXPECT_EQ(part.height, 3);

    ASSERT_TRUE(Run("screen_save('')"));
    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_EQ(log.messages[0], msg::kScreenSaveEmptyName);

    SecureServices secure;
    engine.services = &secure;
    // The call itself still succeeds; only the missing file shows the refusal.
    ASSERT_TRUE(Run("screen_save('" + dir + "/refused.png')"));
    EXPECT_FALSE(std::filesystem::exists(dir + "/refused.png"));

    // The runner's screenshot.
    EXPECT_TRUE(graphics.SaveScreenshot(dir + "/step.png"));
    EXPECT_TRUE(LoadImageFile(dir + "/step.png", shot));
}

// This test has no VELTO_START_OR_SKIP. With graphics set to null, the drawing and window calls
// run without messages and draw_getpixel gives 0. The region width gives 640, and make_color_rgb,
// which needs no device, still computes its result.
TEST_F(DrawFunctions, WithoutGraphicsEveryFunctionDoesNothing) {
    engine.subsystems.graphics = nullptr;
    ASSERT_TRUE(Run("draw_set_color(c_red); draw_rectangle(0, 0, 5, 5, false); draw_sprite(0, 0, 0, 0);"
                    "draw_primitive_begin(pr_trianglelist); draw_vertex(1, 1); draw_primitive_end();"
                    "screen_save('x.png'); window_set_caption('x'); draw_clear(c_blue)"));
    EXPECT_EQ(Eval("draw_getpixel(0, 0)").RealPart(), 0);
    EXPECT_EQ(Eval("window_get_region_width()").RealPart(), 640);
    EXPECT_EQ(Eval("make_color_rgb(1, 0, 0)").RealPart(), 1);
    EXPECT_TRUE(log.messages.empty());
}

} // namespace
} // namespace velto::test
