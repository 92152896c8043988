#pragma once
// A game with graphics for tests: the game data, a graphics system, and a script engine with
// the graphics functions registered, so tests run real drawing code. Start() opens a headless
// window (the off-screen display); pixel tests skip with the reason when it cannot be had.

#include "data/GameData.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/GraphicsUnits.h"
#include "graphics/ImageFile.h"
#include "graphics/ImageOps.h"
#include "script/BuiltinUnits.h"
#include "script/Code.h"
#include "script/ScriptEngine.h"

#include "PixelCompare.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace velto::test {

class MessageLog final : public ErrorPresenter {
public:
    std::vector<std::string> messages;
    Choice ShowErrorWindow(std::string_view message, bool) override {
        messages.emplace_back(message);
        return Choice::Ignore;
    }
    void AppendToLog(std::string_view, bool) override {}
};

// Tells drawing the calling instance's image_index.
class FixedHost final : public GraphicsHost {
public:
    double imageIndex = 0;
    double ImageIndex(ScriptInstance&) const override { return imageIndex; }
    int RoomWidth() const override { return 64; }
    int RoomHeight() const override { return 64; }
};

// A picture of one colour (blue, green, red, alpha).
inline TBitmap32 Solid(int w, int h, std::uint8_t b, std::uint8_t g, std::uint8_t r, std::uint8_t a = 255) {
    TBitmap32 image;
    image.Resize(w, h);
    FillImage(image, b, g, r, a);
    return image;
}

class GraphicsFixture : public ::testing::Test {
protected:
    GraphicsFixture() {
        HostUnits units;
        AddGraphicsUnits(units);
        RegisterBuiltinUnits(engine, units);
        engine.subsystems.graphics = &graphics;
        engine.errors.presenter = &log;
        graphics.host = &host;
    }

    // Opens the headless window with a w x h buffer; the caller skips when it returns false.
    bool Start(int w = 64, int h = 64) {
        GameSettings settings;
        GraphicsStartOptions options;
        options.headless = true;
        options.width = w;
        options.height = h;
        if (graphics.Start(settings, options, startError)) return true;
        return false;
    }

    // Runs a program for one instance; false when it does not compile or fails.
    bool Run(const std::string& program) {
        CCode code(program, false);
        if (!code.Compile(engine)) {
            ADD_FAILURE() << "does not compile: " << engine.errors.RecordedMessage();
            return false;
        }
        Value result;
        return engine.Execute(code, &self, &self, result);
    }
    // Evaluates an expression.
    Value Eval(const std::string& expression) {
        CCode code(expression, true);
        Value result;
        if (!code.Compile(engine))
            ADD_FAILURE() << "does not compile: " << expression;
        else
            engine.Execute(code, &self, &self, result);
        return result;
    }

    // Adds a sprite with the given frames and origin; its textures are made when the
    // graphics run.
    int AddSprite(std::vector<TBitmap32> frames, int xo = 0, int yo = 0) {
        auto sprite = std::make_unique<CSprite>();
        sprite->images = std::move(frames);
        sprite->xOrigin = xo;
        sprite->yOrigin = yo;
        sprite->textures.assign(sprite->images.size(), -1);
        if (graphics.Running()) graphics.PrepareSpriteTextures(*sprite);
        return game.sprites.Append("spr" + std::to_string(game.sprites.Count()), std::move(sprite));
    }
    int AddBackground(TBitmap32 image) {
        auto back = std::make_unique<CBackground>();
        back->image = std::move(image);
        if (graphics.Running()) graphics.PrepareBackgroundTexture(*back);
        return game.backgrounds.Append("back" + std::to_string(game.backgrounds.Count()), std::move(back));
    }

    // The whole frame as drawn so far.
    TBitmap32 Frame() {
        TBitmap32 frame;
        graphics.CaptureScreen(0, 0, graphics.renderer.BufferWidth(), graphics.renderer.BufferHeight(),
                               frame);
        return frame;
    }

    CGameData game;
    GraphicsSystem graphics{game};
    ScriptEngine engine;
    ScriptInstance self;
    MessageLog log;
    FixedHost host;
    std::string startError;
};

#define VELTO_START_OR_SKIP(...)                                                                             \
    if (!Start(__VA_ARGS__))                                                                                 \
    GTEST_SKIP() << "no off-screen OpenGL 3.3 display (SDL offscreen driver with EGL and Mesa): "            \
                 << startError

} // namespace velto::test
