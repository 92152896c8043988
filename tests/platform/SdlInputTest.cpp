// Events as the desktop queues them reach the input sink in the terms games use: SDL events
// pushed into the queue of the off-screen display, taken by the platform's message processing.

#include "platform/InputEvent.h"
#include "platform/Platform.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace velto {
namespace {

// Runs the platform on SDL's off-screen video driver and collects everything it hands to the input
// sink.
class SdlInput : public ::testing::Test {
protected:
    void SetUp() override {
        // The driver is chosen through the environment before the video subsystem starts,
        // replacing any value already set.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // Without that driver the test is skipped, not failed.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no off-screen display: " << SDL_GetError();
        platform = CreateSdlPlatform();
        // Events are appended in the order the platform delivers them, and that order is what the
        // test compares.
        platform->SetInputSink([this](const InputEvent& e) { received.push_back(e); });
    }
    void TearDown() override {
        // The platform goes before the video subsystem is shut down.
        platform.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // SDL_PushEvent gives 1 when the event was queued. An ASSERT inside this helper only leaves
    // Push; a lost event then shows up as a wrong count.
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    // Num Lock is on unless a caller passes other modifiers.
    static SDL_Event Key(Uint32 type, SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod = KMOD_NUM) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = scancode;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        return e;
    }

    std::unique_ptr<Platform> platform;
    std::vector<InputEvent> received;
};

TEST_F(SdlInput, QueuedEventsArriveAsGameInput) {
    Push(Key(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a));
    Push(Key(SDL_KEYUP, SDL_SCANCODE_A, SDLK_a));
    Push(Key(SDL_KEYDOWN, SDL_SCANCODE_RSHIFT, SDLK_RSHIFT));
    Push(Key(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE));
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "\xC3\xA9!"); // e with acute accent, then "!"
    Push(text);
    SDL_Event button{};
    button.type = SDL_MOUSEBUTTONDOWN;
    button.button.button = SDL_BUTTON_RIGHT;
    button.button.x = 12;
    button.button.y = 34;
    Push(button);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -1;
    Push(wheel);

    // A single call takes all seven queued events.
    platform->ProcessMessages();

    struct Want {
        InputKind kind;
        std::int32_t code, sideCode, x, y;
    };
    // Seven events give nine inputs. Backspace also yields the character 8, the text yields one
    // character per code point (0xE9, then '!'), right Shift gives 16 with side code 161, and the
    // right button is 2.
    const std::vector<Want> want = {
        {InputKind::KeyDown, 65, 0, 0, 0},
        {InputKind::KeyUp, 65, 0, 0, 0},
        {InputKind::KeyDown, 16, 161, 0, 0},
        {InputKind::KeyDown, 8, 0, 0, 0},
        {InputKind::Character, 8, 0, 0, 0},
        {InputKind::Character, 0xE9, 0, 0, 0},
        {InputKind::Character, '!', 0, 0, 0},
        {InputKind::MouseDown, 2, 0, 12, 34},
        {InputKind::WheelDown, 0, 0, 0, 0},
    };
    ASSERT_EQ(received.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        const InputEvent& got = received[i];
        EXPECT_EQ(got.kind, want[i].kind) << i;
        EXPECT_EQ(got.code, want[i].code) << i;
        EXPECT_EQ(got.sideCode, want[i].sideCode) << i;
        EXPECT_EQ(got.x, want[i].x) << i;
        EXPECT_EQ(got.y, want[i].y) << i;
    }
    // The queue is drained: nothing arrives twice.
    received.clear();
    // A second call finds the queue empty.
    platform->ProcessMessages();
    EXPECT_TRUE(received.empty());
}

} // namespace
} // namespace velto
