// Scenes drawn through the off-screen display and compared with expected pictures.

#include "GraphicsFixture.h"
#include "PixelCompare.h"

namespace velto::test {
namespace {

// A 16 x 8 sprite with four coloured quarters and origin (8, 4), a 3-frame sprite of red,
// green and blue 6 x 6 squares, and an 8 x 8 checked background.
class PixelScene : public GraphicsFixture {
protected:
    // Adds sprite 0, sprite 1 and background 0 in that order; the scene code refers to them by
    // those indices.
    void AddPictures() {
        TBitmap32 quarters = Solid(16, 8, 0, 0, 255);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x) {
                std::uint8_t* p = PixelAt(quarters, x, y);
                // Byte 0 is blue and byte 2 red: the right half trades the base colour for blue.
                // Byte 1 (green) is added under the left and the right halves alike, so all four
                // quarters differ.
                if (x >= 8) p[0] = 255, p[2] = 0; // blue on the right
                if (y >= 4) p[1] = 255;           // green added below
            }
        // The origin (8, 4) is the centre of the 16 x 8 picture. Scaled and rotated draws in the
        // scenes therefore turn about the middle.
        AddSprite({quarters}, 8, 4);
        // Each frame has its own colour, so the subimage index passed by a scene decides the
        // colour drawn. For example, draw_sprite_stretched(1, 2, ...) draws the red square.
        AddSprite({Solid(6, 6, 0, 0, 255), Solid(6, 6, 0, 255, 0), Solid(6, 6, 255, 0, 0)});
        TBitmap32 checks = Solid(8, 8, 0, 0, 0);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                std::uint8_t* p = PixelAt(checks, x, y);
                // x / 4 + y / 4 makes 4 x 4 squares. For example, (0..3, 0..3) sums to 0 and is
                // light, while (4..7, 0..3) sums to 1 and is dark: two squares across and two
                // down.
                const bool light = (x / 4 + y / 4) % 2 == 0;
                p[0] = p[1] = p[2] = light ? 220 : 60;
                // The alpha byte is set to 255 on every texel, so the background draws fully
                // opaque.
                p[3] = 255;
            }
        AddBackground(checks);
    }
};

// name picks the expected picture expected/NAME.png, and code is the script run to draw the frame.
struct Scene {
    const char* name;
    const char* code;
};

// Every scene begins with draw_clear, so nothing from the scene before it shows in its picture.
// The scenes rely on the two sprites and one background from AddPictures.
constexpr Scene kScenes[] = {
    {"sprites", "draw_clear(c_black);"
                "draw_sprite(0, 0, 12, 8);"
                "draw_sprite_ext(0, 0, 44, 8, 2, 1, 0, c_white, 1);"
                "draw_sprite_ext(0, 0, 12, 36, 1, 2, 90, c_white, 1);"
                "draw_sprite_ext(0, 0, 44, 40, 1.5, 1.5, 30, c_yellow, 1);"
                "draw_sprite_ext(0, 0, 48, 56, 1, 1, 0, c_white, 0.5);"
                "draw_sprite_stretched(1, 2, 24, 24, 12, 4);"
                "draw_sprite_part_ext(0, 0, 4, 2, 8, 4, 2, 54, 2, 2, c_white, 1)"},
    {"shapes", "draw_clear(c_black); draw_set_color(c_white);"
               "draw_rectangle(2, 2, 20, 12, true);"
               "draw_set_color(c_orange); draw_rectangle(24, 2, 40, 12, false);"
               "draw_set_color(c_aqua); draw_circle(52, 8, 7, false);"
               "draw_set_color(c_lime); draw_ellipse(2, 16, 30, 28, true);"
               "draw_set_color(c_fuchsia); draw_triangle(34, 28, 46, 16, 60, 28, false);"
               "draw_set_color(c_yellow); draw_line_width(4, 34, 28, 44, 3);"
               "draw_set_color(c_white); draw_arrow(34, 40, 60, 34, 8);"
               "draw_set_color(c_silver); draw_roundrect(2, 48, 22, 62, false);"
               "draw_set_color(c_gray); draw_button(26, 48, 40, 62, true);"
               "draw_healthbar(44, 50, 62, 60, 70, c_black, c_red, c_green, 0, true, true)"},
    {"gradients",
     "draw_clear(c_black);"
     "draw_rectangle_color(2, 2, 30, 30, c_red, c_green, c_blue, c_white, false);"
     "draw_circle_color(47, 16, 14, c_white, c_blue, false);"
     "draw_triangle_color(2, 62, 30, 62, 16, 34, c_red, c_green, c_blue, false);"
     "draw_background_general(0, 0, 0, 8, 8, 34, 34, 3.5, 3.5, 0, c_red, c_yellow, c_green, c_blue, 1)"},
    {"blend_modes", "draw_clear(make_color_rgb(100, 100, 100));"
                    "draw_set_color(make_color_rgb(200, 80, 40));"
                    "draw_set_blend_mode(bm_add); draw_rectangle(0, 0, 31, 31, false);"
                    "draw_set_blend_mode(bm_max); draw_rectangle(32, 0, 63, 31, false);"
                    "draw_set_blend_mode(bm_subtract); draw_rectangle(0, 32, 31, 63, false);"
                    "draw_set_blend_mode_ext(bm_dest_color, bm_zero); draw_rectangle(32, 32, 63, 63, false);"
                    "draw_set_blend_mode(bm_normal); draw_set_alpha(0.5); draw_set_color(c_blue);"
                    "draw_circle(32, 32, 12, false); draw_set_alpha(1)"},
    {"primitives_and_backgrounds",
     "draw_clear(c_black);"
     "draw_background_tiled(0, 3, 3);"
     "draw_primitive_begin(pr_trianglestrip);"
     "draw_vertex_color(4, 4, c_red, 1); draw_vertex_color(4, 28, c_green, 1);"
     "draw_vertex_color(28, 4, c_blue, 1); draw_vertex_color(28, 28, c_white, 0.5);"
     "draw_primitive_end();"
     "draw_set_color(c_white); draw_primitive_begin_texture(pr_trianglefan, background_get_texture(0));"
     "draw_vertex_texture(48, 48, 0.5, 0.5); draw_vertex_texture(36, 36, 0, 0);"
     "draw_vertex_texture(60, 36, 1, 0); draw_vertex_texture(60, 60, 1, 1);"
     "draw_vertex_texture(36, 60, 0, 1); draw_vertex_texture(36, 36, 0, 0);"
     "draw_primitive_end();"
     "draw_background_stretched_ext(0, 36, 4, 24, 12, c_red, 1)"},
};

TEST_F(PixelScene, ScenesMatchTheirExpectedPictures) {
    VELTO_START_OR_SKIP();
    AddPictures();
    // Scenes share one runtime and one frame, so they run in table order. A failing Run stops the
    // loop before later scenes are compared.
    for (const Scene& scene : kScenes) {
        ASSERT_TRUE(Run(scene.code)) << scene.name;
        // ExpectPicture writes the frame as the expected picture first when VELTO_UPDATE_EXPECTED
        // is set, then compares it with the tolerance of ExpectClose.
        ExpectPicture(Frame(), scene.name);
        // Drawing state carries over between Run calls, and scenes such as blend_modes change it.
        // Restoring normal blending, full alpha and black keeps each scene independent of the one
        // before.
        Run("draw_set_blend_mode(bm_normal); draw_set_alpha(1); draw_set_color(c_black)");
    }
    // None of the scenes is expected to log a message.
    EXPECT_TRUE(log.messages.empty()) << log.messages.front();
}

} // namespace
} // namespace velto::test
