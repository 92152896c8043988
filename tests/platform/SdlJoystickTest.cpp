// Joysticks as the desktop reports them: a virtual joystick attached through SDL is read in the
// terms games use (axes 0..65535 with the centre at 32767, buttons as bits, the hat in
// hundredths of a degree), and a game sees it through its functions and events.

#include "runtime/RuntimeFixture.h"

#include "platform/InputEvent.h"
#include "platform/Platform.h"
#include "runtime/InputEvents.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace velto {
namespace {

// Fixture: attaches one virtual game-controller joystick with 6 axes, 12 buttons and 1 hat named
// "Test pad", opens it, and only then creates the SDL platform, which the tests read as joystick
// 0.
class SdlJoystick : public ::testing::Test {
protected:
    void SetUp() override {
        // A nonzero result means the subsystem is unavailable, so the test is skipped rather than
        // failed.
        if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0)
            GTEST_SKIP() << "no joystick support: " << SDL_GetError();
        // Set before the next skip so that TearDown still pairs the successful init with
        // SDL_QuitSubSystem.
        started = true;
        // A real device would hold an index before the virtual one, so the tests would read the
        // wrong joystick.
        if (SDL_NumJoysticks() != 0) GTEST_SKIP() << "a real joystick is plugged in";
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = 6;
        desc.nbuttons = 12;
        desc.nhats = 1;
        desc.name = "Test pad";
        index = SDL_JoystickAttachVirtualEx(&desc);
        // With no other joystick present the virtual one must land at index 0, the index every
        // test reads.
        ASSERT_EQ(index, 0) << SDL_GetError();
        pad = SDL_JoystickOpen(index);
        ASSERT_NE(pad, nullptr) << SDL_GetError();
        platform = CreateSdlPlatform();
    }
    // Releases in reverse order of SetUp: platform first, then the open handle, the virtual device
    // and the subsystem; the null pad and negative index skip steps a test has already done
    // itself.
    void TearDown() override {
        platform.reset();
        if (pad) SDL_JoystickClose(pad);
        if (index >= 0) SDL_JoystickDetachVirtual(index);
        if (started) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }

    bool started = false;
    // -1 means no virtual device is attached; UnpluggedJoystickCannotBeRead resets it after
    // detaching.
    int index = -1;
    SDL_Joystick* pad = nullptr;
    std::unique_ptr<Platform> platform;
};

TEST_F(SdlJoystick, ReadsCapsAxesButtonsAndHat) {
    JoystickCaps caps;
    ASSERT_TRUE(platform->ReadJoystickCaps(0, caps));
    EXPECT_EQ(caps.name, "Test pad");
    EXPECT_EQ(caps.axes, 6);
    EXPECT_EQ(caps.buttons, 12);
    EXPECT_TRUE(caps.hasPov);
    // Only one joystick is there.
    JoystickState none;
    EXPECT_FALSE(platform->ReadJoystick(1, none));
    EXPECT_FALSE(platform->ReadJoystickCaps(1, caps));

    struct AxisCase {
        Sint16 value;
        std::int32_t raw;
    };
    // Both ends reach the ends of the scale and the rest position is its centre.
    const AxisCase axes[] = {{-32768, 0}, {0, 32767}, {32767, 65535}, {-16384, 16383}, {16384, 49151}};
    for (const AxisCase& c : axes) {
        // All six axes get the same value, so each reported axis must match the same raw number.
        for (int a = 0; a < 6; ++a)
            ASSERT_EQ(SDL_JoystickSetVirtualAxis(pad, a, c.value), 0) << SDL_GetError();
        JoystickState state;
        ASSERT_TRUE(platform->ReadJoystick(0, state));
        for (const std::int32_t raw : state.axes) EXPECT_EQ(raw, c.raw) << c.value;
    }

    // Buttons 0, 2 and 11 set bits 0, 2 and 11, giving the 0b1000'0000'0101 checked in every hat
    // round, so changing the hat must leave the buttons alone.
    SDL_JoystickSetVirtualButton(pad, 0, SDL_PRESSED);
    SDL_JoystickSetVirtualButton(pad, 2, SDL_PRESSED);
    SDL_JoystickSetVirtualButton(pad, 11, SDL_PRESSED);
    struct HatCase {
        Uint8 hat;
        std::int32_t pov;
    };
    // Directions run clockwise from up in steps of 4500; centred reads 65535.
    const HatCase hats[] = {{SDL_HAT_UP, 0},          {SDL_HAT_RIGHTUP, 4500},
                            {SDL_HAT_RIGHT, 9000},    {SDL_HAT_RIGHTDOWN, 13500},
                            {SDL_HAT_DOWN, 18000},    {SDL_HAT_LEFTDOWN, 22500},
                            {SDL_HAT_LEFT, 27000},    {SDL_HAT_LEFTUP, 31500},
                            {SDL_HAT_CENTERED, 65535}};
    for (const HatCase& c : hats) {
        ASSERT_EQ(SDL_JoystickSetVirtualHat(pad, 0, c.hat), 0) << SDL_GetError();
        JoystickState state;
        ASSERT_TRUE(platform->ReadJoystick(0, state));
        EXPECT_EQ(state.pov, c.pov) << int{c.hat};
        EXPECT_EQ(state.buttons, 0b1000'0000'0101u);
    }
}

TEST_F(SdlJoystick, UnpluggedJoystickCannotBeRead) {
    JoystickState state;
    // The first read proves the joystick was readable before it is removed.
    ASSERT_TRUE(platform->ReadJoystick(0, state));
    // Closed and detached by hand, with pad and index cleared so TearDown does not repeat either
    // step.
    SDL_JoystickClose(pad);
    pad = nullptr;
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
    index = -1;
    // The removal is expected to show only after the platform has processed its messages.
    platform->ProcessMessages();
    EXPECT_FALSE(platform->ReadJoystick(0, state));
    JoystickCaps caps;
    EXPECT_FALSE(platform->ReadJoystickCaps(0, caps));
}

TEST_F(SdlJoystick, GamesSeeItThroughFunctionsAndEvents) {
    test::RuntimeGame g;
    const std::int32_t o = g.Object();
    // Joystick 1 left, right, button 1 and button 3.
    for (int n : {16, 17, 21, 23}) g.Event(o, ev_mouse, n, "trace(" + std::to_string(n) + ")");
    g.Start();
    // The runtime borrows the fixture's platform, which the fixture keeps owning and releases in
    // TearDown.
    g.rt->platform = platform.get();
    InstallInput(*g.rt);
    CInstance& self = g.Add(o);

    SDL_JoystickSetVirtualAxis(pad, 0, -32768);
    SDL_JoystickSetVirtualButton(pad, 2, SDL_PRESSED);
    SDL_JoystickSetVirtualHat(pad, 0, SDL_HAT_RIGHT);
    // Joystick 1 is device 0: axis 0 at -32768 reads xpos -1, the untouched y axis 0, SDL button 2
    // is game button 3, and the hat at right reads pov 90 and direction 100.
    EXPECT_EQ(g.Run("trace(joystick_exists(1), joystick_name(1), joystick_axes(1), joystick_xpos(1),"
                    "joystick_ypos(1), joystick_check_button(1, 3), joystick_check_button(1, 1),"
                    "joystick_pov(1), joystick_direction(1), joystick_exists(2))",
                    self),
              "1,Test pad,6,-1,0,1,0,90,100,0");
    g.trace.clear();
    RaiseJoystickEvents(*g.rt);
    // Only left (16) and button 3 (23) fire: x sits fully left and button 1 is not held.
    EXPECT_EQ(g.trace, "16 23 ");
}

} // namespace
} // namespace velto
