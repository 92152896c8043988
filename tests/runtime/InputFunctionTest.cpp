// Input seen from code: the keyboard, mouse and joystick functions and variables, keys the
// game synthesises, the close button, and the mouse and joystick events of a step.

#include "RuntimeFixture.h"

#include "platform/Platform.h"
#include "runtime/InputEvents.h"

namespace velto::test {
namespace {

// A running game whose input comes from a null platform.
struct InputGame {
    // Made before the game, so that it outlives the runtime that takes its input.
    std::unique_ptr<Platform> platform = CreateNullPlatform(NullClock::Manual);
    RuntimeGame g;

    // g.rt is only usable after g.Start(), so the platform is attached there. It is attached
    // before InstallInput so the runtime already has it when input is installed.
    void Start() {
        g.Start();
        g.rt->platform = platform.get();
        InstallInput(*g.rt);
    }
    // Only queues the event on the platform. The input state changes when messages are next
    // processed, as io_handle or ProcessMessages do in the tests below.
    void Post(InputKind kind, std::int32_t code = 0, std::int32_t x = 0, std::int32_t y = 0) {
        platform->PostInput({kind, code, 0, x, y});
    }
    // Gives direct access to the runtime's input state, for setting fields such as lastKey or the
    // mouseInRoom hook and for reading keyDown.
    RInputState& In() { return g.rt->input; }
};

TEST(InputFunctions, KeyAndButtonQueries) {
    InputGame t;
    t.Start();
    CInstance& self = t.g.Add(t.g.Object());
    const char* queries =
        "trace(keyboard_check(vk_nokey), keyboard_check(vk_anykey), keyboard_check(65),"
        "keyboard_check(256), keyboard_check_pressed(65.4), keyboard_check_released(vk_anykey),"
        "mouse_check_button(mb_none), mouse_check_button(mb_any), mouse_check_button(mb_right),"
        "mouse_check_button(4), mouse_check_button_pressed(mb_any), mouse_wheel_up())";
    // Before any input, only the no-key and no-button queries read 1. Out-of-range codes such as
    // key 256 and button 4 read 0 rather than failing.
    EXPECT_EQ(t.g.Run(queries, self), "1,0,0,0,0,0,1,0,0,0,0,0");
    // Key 65, button 2 and the wheel are only queued here. The next run calls io_handle first so
    // the same queries see them, with 65.4 taken as 65 and button 2 matching mb_right.
    t.Post(InputKind::KeyDown, 65);
    t.Post(InputKind::MouseDown, 2);
    t.Post(InputKind::WheelUp);
    EXPECT_EQ(t.g.Run("io_handle();" + std::string(queries), self), "0,1,1,0,1,0,0,1,1,0,1,1");
    // keyboard_clear and mouse_clear forget one key or button; io_clear everything.
    EXPECT_EQ(t.g.Run("keyboard_clear(65); mouse_clear(mb_right); trace(keyboard_check(vk_anykey),"
                      "mouse_check_button(mb_any), keyboard_lastkey)",
                      self),
              "0,0,65");
    // No io_handle follows in this run, so the posted key 66 is never handled. The trace shows
    // io_clear dropping keyboard_lastkey from 65 to 0.
    t.Post(InputKind::KeyDown, 66);
    EXPECT_EQ(t.g.Run("io_clear(); trace(keyboard_check(66), keyboard_lastkey, mouse_wheel_up())", self),
              "0,0,0");
}

TEST(InputFunctions, KeyMapAndSynthesisedKeys) {
    InputGame t;
    t.Start();
    CInstance& self = t.g.Add(t.g.Object());
    // A mapped key reads back its target (37 gives 39) and an unmapped one reads itself (38). The
    // attempt to map 300 leaves get_map(300) at 300, and -2.4 reads back as -2.
    EXPECT_EQ(t.g.Run("keyboard_set_map(vk_left, vk_right); keyboard_set_map(300, 1);"
                      "trace(keyboard_get_map(vk_left), keyboard_get_map(vk_up), keyboard_get_map(300),"
                      "keyboard_get_map(-2.4))",
                      self),
              "39,38,300,-2");
    // A synthesised key arrives with the next message processing, through the map; the left
    // and right Shift keys arrive as Shift.
    EXPECT_EQ(t.g.Run("keyboard_key_press(vk_left); keyboard_key_press(vk_rshift);"
                      "trace(keyboard_check(vk_right)); io_handle();"
                      "trace(keyboard_check(vk_right), keyboard_check(vk_left), keyboard_check(vk_shift),"
                      "keyboard_check_direct(vk_rshift), keyboard_check_direct(vk_left), keyboard_lastkey)",
                      self),
              "0 1,0,1,1,1,16");
    // With the map removed, the release of vk_left is recorded under vk_left itself. So vk_right,
    // which was pressed through the map, stays held.
    EXPECT_EQ(t.g.Run("keyboard_unset_map(); keyboard_key_release(vk_left); io_handle();"
                      "trace(keyboard_check(vk_right), keyboard_check_released(vk_left))",
                      self),
              "1,1");
}

TEST(InputFunctions, NumLock) {
    InputGame t;
    t.Start();
    CInstance& self = t.g.Add(t.g.Object());
    // keyboard_set_numlock reads back at once. After io_handle it also shows as a release of key
    // 144, while the toggle stays on.
    EXPECT_EQ(t.g.Run("trace(keyboard_get_numlock()); keyboard_set_numlock(1); trace(keyboard_get_numlock());"
                      "io_handle(); trace(keyboard_check_released(144), keyboard_get_numlock())",
                      self),
              "0 1 1,1");
    // While the key itself is held the toggle reads off.
    t.Post(InputKind::KeyDown, kVkNumLock);
    // Posting the NumLock key as down turns the reading to 0 after the next io_handle, even though
    // the toggle was set.
    EXPECT_EQ(t.g.Run("io_handle(); trace(keyboard_get_numlock())", self), "0");
}

TEST(InputFunctions, Variables) {
    InputGame t;
    t.Start();
    CInstance& self = t.g.Add(t.g.Object());
    t.Post(InputKind::MouseMove, 0, 30, 40);
    t.Post(InputKind::MouseDown, 3);
    t.Post(InputKind::KeyDown, 70);
    t.Post(InputKind::Character, 'f');
    // One MouseDown of button 3 sets both mouse_button and mouse_lastbutton. The KeyDown of 70
    // together with the character 'f' fills the key variables, keyboard_lastchar and
    // keyboard_string.
    EXPECT_EQ(t.g.Run("io_handle(); trace(mouse_x, mouse_y, mouse_button, mouse_lastbutton, keyboard_key,"
                      "keyboard_lastkey, keyboard_lastchar, keyboard_string)",
                      self),
              "30,40,3,3,70,70,f,f");
    // Out-of-range writes are ignored; the last character takes the first of a string.
    EXPECT_EQ(
        t.g.Run(
            "mouse_button = 0; mouse_lastbutton = 4; keyboard_key = 256; keyboard_lastkey = -1;"
            "keyboard_lastchar = ''; trace(mouse_button, mouse_lastbutton, keyboard_key, keyboard_lastkey,"
            "keyboard_lastchar);"
            "mouse_button = 1.5; keyboard_key = 0; keyboard_lastchar = 'xyz'; keyboard_string = 12;"
            "trace(mouse_button, keyboard_key, keyboard_lastchar, keyboard_string)",
            self),
        "3,3,70,70,f 2,0,x,");
    // The display maps the window's mouse into the room.
    t.In().mouseInRoom = [](std::int32_t& x, std::int32_t& y) {
        x = 500;
        y = -7;
    };
    // With the hook set, mouse_x and mouse_y come from it and replace the 30,40 stored from the
    // earlier move. They may lie outside the window, as the y of -7 does.
    EXPECT_EQ(t.g.Eval("string(mouse_x) + ',' + string(mouse_y)", self), "500,-7");
}

TEST(InputFunctions, WaitingEndsWithInputOrWhenNoneCanCome) {
    InputGame t;
    t.Start();
    CInstance& self = t.g.Add(t.g.Object());
    t.In().lastKey = 50;
    // keyboard_wait leaves keyboard_lastkey at 0 rather than the preset 50. With nothing queued on
    // the null platform, it returns instead of blocking the test.
    EXPECT_EQ(t.g.Run("keyboard_wait(); trace(keyboard_lastkey)", self), "0");
    t.Post(InputKind::KeyDown, 81);
    t.Post(InputKind::MouseDown, 1);
    // The queued key 81 ends the keyboard wait and becomes keyboard_lastkey. mouse_lastbutton
    // reads 0 after mouse_wait, although button 1 was queued too.
    EXPECT_EQ(t.g.Run("keyboard_wait(); mouse_wait(); trace(keyboard_lastkey, mouse_lastbutton)", self),
              "81,0");
    // A key synthesised before waiting ends the wait.
    EXPECT_EQ(t.g.Run("keyboard_key_press(ord('Z')); keyboard_wait(); trace(keyboard_lastkey)", self), "90");
}

TEST(InputFunctions, Joysticks) {
    InputGame t;
    t.Start();
    CInstance& self = t.g.Add(t.g.Object());
    const char* all =
        "trace(joystick_exists(1), joystick_direction(1), joystick_name(1), joystick_axes(1),"
        "joystick_buttons(1), joystick_has_pov(1), joystick_check_button(1, 1), joystick_xpos(1),"
        "joystick_pov(1))";
    // With no joystick attached, the queries give defaults: direction 100, an empty name, zero
    // counts and a pov of -1.
    EXPECT_EQ(t.g.Run(all, self), "0,100,,0,0,0,0,0,-1");

    // The caps hold a name, 4 axes, 10 buttons and a pov. joystick_name cuts the name to its first
    // 32 characters.
    JoystickCaps caps{"A pad whose name is longer than thirty-two characters", 4, 10, true};
    JoystickState state;
    // Axis values run from 0 to 65535: 0 reads -1, 65534 reads 1 and 32767 reads 0. Bits 0 and 2
    // of buttons are buttons 1 and 3, button 33 lies beyond the 10 and reads 0, and a pov of 9000
    // reads 90.
    state.axes = {0, 65534, 32767, 32767, 32767, 32767};
    state.buttons = 0b101;
    state.pov = 9000;
    // Platform slot 1 is what code sees as joystick 2.
    SetNullJoystick(*t.platform, 1, &caps, state);
    // Only 2 names the second joystick.
    EXPECT_EQ(
        t.g.Run("trace(joystick_exists(1), joystick_exists(2), joystick_exists(2.4), joystick_exists(3))",
                self),
        "0,1,1,0");
    EXPECT_EQ(t.g.Run("trace(joystick_name(2), joystick_axes(2), joystick_buttons(2), joystick_has_pov(2),"
                      "joystick_check_button(2, 1), joystick_check_button(2, 2), joystick_check_button(2, 3),"
                      "joystick_check_button(2, 33), joystick_xpos(2), joystick_ypos(2), joystick_zpos(2),"
                      "joystick_pov(2))",
                      self),
              "A pad whose name is longer than ,4,10,1,1,0,1,0,-1,1,0,90");

    struct Case {
        std::int32_t x, y;
        int direction;
    };
    // The thresholds themselves count as the centre.
    const Case cases[] = {{32767, 32767, 101}, {19999, 20000, 100}, {44001, 44000, 102}, {0, 0, 103},
                          {65535, 0, 105},     {20000, 44001, 98},  {0, 65535, 97}};
    // Each case resets the pov to centred, so joystick_pov reads -1. An x of 19999 or 44001, or a
    // y of 44001, moves the direction off 101, while a y of 20000 or 44000 does not.
    for (const Case& c : cases) {
        state.axes[0] = c.x;
        state.axes[1] = c.y;
        state.pov = JoystickState::kPovCentred;
        SetNullJoystick(*t.platform, 0, &caps, state);
        EXPECT_EQ(t.g.Eval("string(joystick_direction(0)) + ' ' + string(joystick_pov(0))", self),
                  std::to_string(c.direction) + " -1")
            << c.x << "," << c.y;
    }
}

TEST(InputEvents, JoystickEventsGoToEveryListedInstance) {
    InputGame t;
    const std::int32_t o = t.g.Object();
    for (int n : {16, 17, 18, 19, 21, 22, 28, 31, 34, 36, 37, 43})
        t.g.Event(o, ev_mouse, n, "trace(" + std::to_string(n) + ")");
    t.Start();
    t.g.Add(o);
    JoystickCaps caps{"pad", 2, 8, false};
    JoystickState first;
    first.axes[0] = 19999;
    first.axes[1] = 44001;
    first.buttons = 0b10000001;
    JoystickState second;
    second.axes[0] = 44000;
    second.axes[1] = 65535;
    second.buttons = 0b100000010;
    SetNullJoystick(*t.platform, 0, &caps, first);
    SetNullJoystick(*t.platform, 1, &caps, second);
    // The first joystick raises 16 and 19 from its axes and 21 and 28 for buttons 1 and 8. The
    // second raises 34 from its y of 65535 and 37 for button 2, while its x of 44000 raises
    // nothing.
    RaiseJoystickEvents(*t.g.rt);
    // Button 9 of the second joystick has no event.
    EXPECT_EQ(t.g.trace, "16 19 21 28 34 37 ");
}

TEST(InputEvents, MouseEventsGoToTheInstancesUnderTheMouse) {
    InputGame t;
    const std::int32_t o = t.g.Object(-1, t.g.Sprite(10, 10));
    for (int n : {0, 1, 3, 4, 7, 10, 11, 12, 13, 50, 51, 53, 56, 60, 61})
        t.g.Event(o, ev_mouse, n, "trace('" + std::to_string(n) + "@' + string(x))");
    t.Start();
    t.g.Add(o, 0, 0);
    t.g.Add(o, 100, 0);
    RInputState& in = t.In();
    // One step: queue input, process messages, clear the trace and raise the mouse events. The
    // step flags are cleared last, so presses and releases count only in the step they arrive in.
    const auto step = [&](auto&& feed) {
        feed();
        t.platform->ProcessMessages();
        t.g.trace.clear();
        RaiseMouseEvents(*t.g.rt);
        in.ClearStepFlags();
        return t.g.trace;
    };
    // The mouse starts at (0, 0), already over the first instance.
    EXPECT_EQ(step([&] { t.Post(InputKind::MouseMove, 0, 5, 5); }), "3@0 ");
    // The events traced at both 0 and 100 (50, 12 and 53) reach every instance. Events 0, 4 and 10
    // reach only the instance at 100 now under the mouse, and 11 only the one at 0 that the mouse
    // left.
    EXPECT_EQ(step([&] {
                  t.Post(InputKind::MouseMove, 0, 105, 9);
                  t.Post(InputKind::MouseDown, 1);
              }),
              "0@100 50@0 50@100 4@100 12@0 12@100 53@0 53@100 10@100 11@0 ");
    // Pressed and released between two steps: button, press and release events together.
    EXPECT_EQ(step([&] {
                  // Button 1, held since the last step, goes up; button 2 goes down and up again;
                  // the wheel turns down. Only the instance under the mouse gets 1 and 7, every
                  // instance gets 51, 56 and 61, and 13 comes twice to each.
                  t.Post(InputKind::MouseUp, 1);
                  t.Post(InputKind::MouseDown, 2);
                  t.Post(InputKind::MouseUp, 2);
                  t.Post(InputKind::WheelDown);
              }),
              "1@100 51@0 51@100 12@0 12@100 7@100 13@0 13@100 56@0 56@100 13@0 13@100 61@0 61@100 ");
    // Off every instance (the edge of the box is outside it).
    EXPECT_EQ(step([&] { t.Post(InputKind::MouseMove, 0, 110, 5); }), "11@100 ");
}

TEST(InputEvents, CloseButton) {
    for (bool asEscape : {true, false}) {
        InputGame t;
        t.g.game.settings.closeAsEscape = asEscape;
        const std::int32_t o = t.g.Object();
        t.g.Event(o, ev_other, ev_close_button, "trace('close')");
        t.Start();
        t.g.Add(o);
        HandleCloseRequest(*t.g.rt);
        // With closeAsEscape, the request shows as Escape held and last pressed, and no
        // close-button event runs. Without it, only the event runs and the keys stay untouched.
        EXPECT_EQ(t.g.trace, asEscape ? "" : "close ");
        EXPECT_EQ(t.In().keyDown[kVkEscape], asEscape);
        EXPECT_EQ(t.In().lastKey, asEscape ? kVkEscape : 0);
    }
}

} // namespace
} // namespace velto::test
