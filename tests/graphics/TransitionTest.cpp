// Room transitions as the runner plays them: the old room's frame kept, the new room's first
// frame drawn, then every frame of the transition shown. The frames are caught as they are
// presented and compared with a picture of all built-in kinds, and the rules that decide a
// frame exactly are checked pixel by pixel.

#include "GraphicsFixture.h"

#include "graphics/GraphicsMessages.h"

namespace velto::test {
namespace {

constexpr int kW = 32, kH = 24;

class Transitions : public GraphicsFixture {
protected:
    // The old room: red with a yellow mark at the top left; the new room: blue with a green
    // mark.
    static constexpr const char* kOldRoom =
        "draw_clear(c_red); draw_set_color(c_yellow); draw_rectangle(2, 2, 9, 7, false)";
    static constexpr const char* kNewRoom =
        "draw_clear(c_blue); draw_set_color(c_lime); draw_rectangle(2, 2, 9, 7, false)";

    // Plays a transition between the two rooms and gives every frame shown. stopAfter ends it
    // after that many frames.
    std::vector<TBitmap32> Play(int kind, int steps, std::size_t stopAfter = 1000) {
        std::vector<TBitmap32> frames;
        EXPECT_TRUE(Run(kOldRoom));
        graphics.BeginTransition(kind);
        EXPECT_TRUE(Run(kNewRoom));
        TransitionPlayback playback;
        playback.steps = steps;
        playback.engine = &engine;
        playback.instance = &self;
        playback.afterFrame = [&] {
            frames.push_back(Frame());
            return frames.size() < stopAfter;
        };
        graphics.PlayTransition(playback);
        return frames;
    }
    static int Color(const TBitmap32& frame, int x, int y) {
        const std::uint8_t* p = PixelAt(frame, x, y);
        return p[2] | (p[1] << 8) | (p[0] << 16);
    }
};

constexpr int kRed = 0x0000FF, kBlue = 0xFF0000;

TEST_F(Transitions, EveryBuiltInKindMatchesItsExpectedFrames) {
    VELTO_START_OR_SKIP(kW, kH);
    // One row per kind 1 .. 21, one column per fraction 0, 1/4, 1/2, 3/4, 1.
    constexpr int kSteps = 4;
    TBitmap32 sheet = Solid((kSteps + 1) * (kW + 2), 21 * (kH + 2), 128, 128, 128);
    for (int kind = 1; kind <= 21; ++kind) {
        const std::vector<TBitmap32> frames = Play(kind, kSteps);
        ASSERT_EQ(frames.size(), static_cast<std::size_t>(kSteps + 1)) << kind;
        for (int i = 0; i <= kSteps; ++i)
            CopyRect(sheet, i * (kW + 2), (kind - 1) * (kH + 2), frames[static_cast<std::size_t>(i)], 0, 0,
                     kW, kH);
        // Most kinds end on the new room and the last frame stays in the buffer.
        EXPECT_EQ(Color(frames.back(), 20, 12), kBlue) << kind;
        EXPECT_EQ(Color(Frame(), 20, 12), kBlue) << kind;
    }
    ExpectPicture(sheet, "transitions");
    // The two pictures are freed once it is over.
    EXPECT_FALSE(graphics.surfaces.Exists(0));
    EXPECT_FALSE(graphics.surfaces.Exists(1));
    EXPECT_TRUE(log.messages.empty()) << log.messages.front();
}

TEST_F(Transitions, FramesAtChosenFractions) {
    VELTO_START_OR_SKIP(kW, kH);
    // Kind 5 at 1/2: the middle half of the new room in both directions, (8, 6) .. (23, 17).
    std::vector<TBitmap32> frames = Play(5, 2);
    ASSERT_EQ(frames.size(), 3u);
    const struct {
        int x, y, color;
    } middle[] = {{8, 12, kBlue}, {23, 12, kBlue}, {20, 6, kBlue}, {20, 17, kBlue},
                  {7, 12, kRed},  {24, 12, kRed},  {20, 5, kRed},  {20, 18, kRed}};
    for (const auto& p : middle) EXPECT_EQ(Color(frames[1], p.x, p.y), p.color) << p.x << "," << p.y;

    // Kind 21 at 1/2 is black: the old room with alpha 0.
    frames = Play(21, 2);
    ASSERT_EQ(frames.size(), 3u);
    for (const auto& [x, y] : {std::pair{0, 0}, {5, 5}, {20, 12}, {31, 23}})
        EXPECT_EQ(Color(frames[1], x, y), 0);
    EXPECT_EQ(Color(frames[0], 20, 12), kRed);

    // Kind 14 at 1/2 pushes: the old room's mark moved right by 16, the new one's from -16.
    frames = Play(14, 2);
    EXPECT_EQ(Color(frames[1], 2 + 16, 2), 0x00FFFF);
    EXPECT_EQ(Color(frames[1], 2, 2), kBlue);
    EXPECT_EQ(Color(frames[1], 16, 2), kRed);

    // Zero steps count as one: two frames, the old room and the new one.
    frames = Play(1, 0);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(Color(frames[0], 20, 12), kRed);
    EXPECT_EQ(Color(frames[1], 20, 12), kBlue);
}

TEST_F(Transitions, OnlyKnownKindsPlayAndTheGamesStateIsKept) {
    VELTO_START_OR_SKIP(kW, kH);
    for (const int kind : {0, -1, 22, 999999}) {
        EXPECT_TRUE(Play(kind, 4).empty()) << kind;
        EXPECT_FALSE(graphics.TransitionPending());
    }
    // The runner may always play: without a transition it presents once.
    EXPECT_TRUE(Play(0, 4).empty());
    EXPECT_EQ(Color(Frame(), 20, 12), kBlue);

    // The game's blend mode and target survive; closing the window ends it early.
    ASSERT_TRUE(Run("draw_set_blend_mode(bm_add)"));
    const BlendFactor dst = graphics.renderer.DstBlend();
    EXPECT_EQ(Play(7, 100, 3).size(), 3u);
    EXPECT_EQ(graphics.renderer.DstBlend(), dst);
    EXPECT_FALSE(graphics.TransitionPending());
    EXPECT_FALSE(graphics.surfaces.Exists(0));
    ASSERT_TRUE(Run("draw_set_blend_mode(bm_normal)"));

    // A second start drops the first.
    ASSERT_TRUE(graphics.BeginTransition(3));
    ASSERT_TRUE(graphics.BeginTransition(4));
    EXPECT_TRUE(graphics.surfaces.Exists(0));
    EXPECT_FALSE(graphics.surfaces.Exists(1));
    graphics.CancelTransition();
    EXPECT_FALSE(graphics.surfaces.Exists(0));
}

TEST_F(Transitions, GamesDefineKindsWithScriptsAndFunctions) {
    VELTO_START_OR_SKIP(kW, kH);
    engine.AddScript("slide", "draw_surface(argument0, 0, 0);"
                              "draw_surface_part(argument1, 0, 0, argument2 * argument4, argument3, 0, 0);"
                              "global.seen += string(argument4) + ' ';");
    engine.AddScript("broken", "draw_surface(argument0, 0, 0); x = no_such_variable;");
    ASSERT_TRUE(engine.CompileScripts());
    ASSERT_TRUE(Run("global.seen = '';"
                    "transition_define(30, 'slide'); transition_define(31, 'broken');"
                    "transition_define(32, 'draw_clear'); transition_define(33, 'nothing_by_this_name');"
                    "transition_define(1000000, 'slide'); transition_define(0, 'slide')"));
    const struct {
        int kind;
        double exists;
    } kinds[] = {{1, 1}, {21, 1}, {22, 0}, {30, 1}, {31, 1}, {32, 1}, {33, 0}, {1000000, 0}, {0, 0}};
    for (const auto& k : kinds)
        EXPECT_EQ(Eval("transition_exists(" + std::to_string(k.kind) + ")").RealPart(), k.exists) << k.kind;

    std::vector<TBitmap32> frames = Play(30, 2);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(Color(frames[1], 15, 12), kBlue);
    EXPECT_EQ(Color(frames[1], 16, 12), kRed);
    EXPECT_EQ(Eval("global.seen").StringPart(), "0 0.50 1 ");

    // A built-in function gets the same arguments: draw_clear(old surface id) clears to black.
    frames = Play(32, 1);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(Color(frames[0], 20, 12), 0);

    // A failing function is reported once per frame and the frames go on.
    frames = Play(31, 1);
    EXPECT_EQ(frames.size(), 2u);
    ASSERT_EQ(log.messages.size(), 2u);
    EXPECT_EQ(log.messages[0].rfind(std::string(msg::kTransitionFunctionError) + "broken\r", 0), 0u)
        << log.messages[0];

    // Without an instance to run it for, a defined kind draws nothing and says so.
    log.messages.clear();
    graphics.BeginTransition(30);
    TransitionPlayback bare;
    bare.engine = &engine;
    graphics.PlayTransition(bare);
    ASSERT_EQ(log.messages.size(), 2u);
    EXPECT_EQ(log.messages[0], msg::kNoTransitionFunction);
}

} // namespace
} // namespace velto::test
