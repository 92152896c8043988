// Frame time of 10,000 draw_sprite_ext calls over four textures, with changing blend colours
// and alpha, rendered headless; compared with the plainest hand-written OpenGL batch drawing
// the same quads in the same run. Prints both times and their ratio (goal: at most 1.5).
//
//   build/bin/DrawBench [frames]

#include "data/GameData.h"
#include "graphics/Color.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/GraphicsUnits.h"
#include "graphics/ImageOps.h"
#include "graphics/Projection.h"
#include "platform/ReferenceBatch.h"
#include "script/BuiltinUnits.h"
#include "script/ScriptEngine.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace velto;

namespace {

// Times two ways of drawing the same 10,000 textured quads and prints their median frame times and
// ratio. Four 32x32 sprites are built in memory and the graphics system is started headless. Each
// quad's random placement is stored twice: as draw_sprite_ext arguments for the script handler,
// and as a ready quad for the reference batch on the same device textures.
constexpr int kQuads = 10000;
// Quad i uses sprite (i / kRun) % 4, so quad 250 uses sprite 2 and the texture changes 100 times
// per frame.
constexpr int kRun = 100; // quads per texture before the next one

struct Call {
    std::vector<Value> args; // sprite, subimg, x, y, xscale, yscale, rot, color, alpha
};

// Takes a copy and returns the upper middle value for an even count (index 15 of 30); the caller
// always passes at least three values.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    // A non-numeric argument gives 0 and is raised to 3.
    const int frames = argc > 1 ? std::max(std::atoi(argv[1]), 3) : 30;
    CGameData game;
    for (int i = 0; i < 4; ++i) {
        auto sprite = std::make_unique<CSprite>();
        TBitmap32 image;
        image.Resize(32, 32);
        // Each sprite gets a distinct solid colour; sprite 3 gets the channels 180, 200, 75.
        FillImage(image, static_cast<std::uint8_t>(60 * i), 200, static_cast<std::uint8_t>(255 - 60 * i),
                  255);
        sprite->images.push_back(image);
        // The origin is the centre of the 32x32 image, which is why the reference quads use half
        // their scaled size as origin.
        sprite->xOrigin = sprite->yOrigin = 16;
        game.sprites.Append("spr" + std::to_string(i), std::move(sprite));
    }
    GraphicsSystem graphics(game);
    GameSettings settings;
    GraphicsStartOptions options;
    options.headless = true;
    std::string error;
    if (!graphics.Start(settings, options, error)) {
        std::printf("no off-screen display: %s\n", error.c_str());
        return 1;
    }
    ScriptEngine engine;
    HostUnits units;
    AddGraphicsUnits(units);
    RegisterBuiltinUnits(engine, units);
    engine.subsystems.graphics = &graphics;
    const FunctionRow& drawSpriteExt = engine.functions.At(*engine.functions.Find("draw_sprite_ext"));

    // The device textures of the four sprites, for the hand-written batch.
    std::vector<TextureHandle> handles;
    for (int i = 0; i < 4; ++i) {
        const CSprite* sprite = game.sprites.Get(i);
        // The reference batch needs the device texture of each sprite's first image, so the run
        // stops if a sprite has none.
        const RTexture* t = sprite ? graphics.textures.Get(sprite->textures.front()) : nullptr;
        if (!t) {
            std::printf("no textures\n");
            return 1;
        }
        handles.push_back(t->texture);
    }
    std::vector<Call> calls(kQuads);
    std::vector<RReferenceQuad> quads(kQuads);
    // A fixed seed draws the same quads on every run, so results can be compared.
    std::srand(1);
    for (int i = 0; i < kQuads; ++i) {
        const int sprite = (i / kRun) % 4;
        // The scale lies in 0.50..1.49; rand() % 100 = 50 gives 1.0, a 32-pixel quad.
        const double x = std::rand() % 640, y = std::rand() % 480, scale = 0.5 + (std::rand() % 100) / 100.0;
        const double rot = std::rand() % 360;
        const std::int32_t color = std::rand() & 0xFFFFFF;
        // Alpha lies in 0.25..0.99.
        const double alpha = 0.25 + (std::rand() % 75) / 100.0;
        calls[static_cast<std::size_t>(i)].args = {static_cast<double>(sprite), 0.0,  x, y, scale, scale, rot,
                                                   static_cast<double>(color),  alpha};
        RReferenceQuad& q = quads[static_cast<std::size_t>(i)];
        q.x = static_cast<float>(x), q.y = static_cast<float>(y);
        q.w = q.h = static_cast<float>(32 * scale);
        q.originX = q.originY = static_cast<float>(16 * scale);
        q.angle = static_cast<float>(rot);
        q.color = DeviceColor(color, alpha);
        q.texture = handles[static_cast<std::size_t>(sprite)];
    }
    float transform[16];
    // The reference batch draws in the same 640x480 space.
    MakeOrthoProjection(0, 0, 640, 480, 0, 640, 480, transform);
    RenderDevice& device = *graphics.renderer.Device();

    // One default instance serves as both self and other of every call.
    ScriptInstance self;
    auto ours = [&] {
        graphics.renderer.Clear(0xFF000000u);
        Value result;
        for (const Call& c : calls) drawSpriteExt.handler(engine, self, self, FunctionArgs(c.args), result);
        // Flushing and waiting for the device makes the time include the drawing itself, not only
        // its queuing.
        graphics.renderer.Flush();
        device.Finish();
    };
    auto reference = [&] {
        graphics.renderer.Clear(0xFF000000u);
        DrawReferenceQuads(device, quads, transform);
        device.Finish();
    };
    std::vector<double> oursMs, referenceMs;
    // Two extra frames warm up both paths and are not recorded; both run in every frame, so they
    // share the same conditions.
    for (int f = 0; f < frames + 2; ++f) {
        for (int which = 0; which < 2; ++which) {
            const auto start = std::chrono::steady_clock::now();
            which == 0 ? ours() : reference();
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            if (f >= 2) (which == 0 ? oursMs : referenceMs).push_back(ms);
        }
    }
    const double a = Median(oursMs), b = Median(referenceMs);
    std::printf("10000 draw_sprite_ext per frame: %.2f ms (median of %d frames)\n", a, frames);
    std::printf("hand-written OpenGL batch:      %.2f ms\n", b);
    std::printf("ratio: %.2f (goal <= 1.5)\n", a / b);
    return 0;
}
