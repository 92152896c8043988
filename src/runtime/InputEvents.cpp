/*
 * Connects the platform's input to the runtime's RInputState and turns that state into the
 * mouse-category events of a step. InstallInput installs a sink, so the platform's
 * ProcessMessages, called by ProcessInput and WaitForInput, feeds each event to
 * RInputState::Apply. RaiseJoystickEvents reads the joysticks from the platform. RaiseMouseEvents
 * reads the buttons, the wheel and the mouse position from the state, and both dispatch numbered
 * ev_mouse events. RaiseMouseEvents also stores this step's room position of the mouse, which the
 * next step's enter and leave tests compare against.
 */
#include "runtime/InputEvents.h"

#include "data/GameData.h"
#include "platform/Platform.h"
#include "runtime/Collision.h"
#include "runtime/GameRuntime.h"

namespace velto {
namespace {

// Mouse event numbers; the three buttons follow each other from these.
enum : std::int32_t {
    // Button b (1..3) adds b - 1 to its base: right held is 1, middle pressed is kPressEvent + 2 =
    // 6, left released is 7.
    kButtonEvent = 0, // left, right, middle button held
    kNoButtonEvent = 3,
    kPressEvent = 4,
    kReleaseEvent = 7,
    kEnterEvent = 10,
    kLeaveEvent = 11,
    kGlobalPressEvent = 12,
    kGlobalReleaseEvent = 13,
    // The global events per button are 50..52 held, 53..55 pressed and 56..58 released.
    kGlobalButtonEvent = 50,
    kGlobalPressEvent1 = 53,
    kGlobalReleaseEvent1 = 56,
    kWheelUpEvent = 60,
    kWheelDownEvent = 61,
};

// Joystick events: the first of each joystick (left; then right, up, down) and its button 1.
constexpr std::int32_t kJoystickEvents[2] = {16, 31};
// Button b (0-based) of joystick 0 is event 16 + 5 + b, that is 21..28; for joystick 1 it is
// 36..43.
constexpr std::int32_t kJoystickButtonOffset = 5;
constexpr int kJoystickEventButtons = 8;
// Raw axis positions beyond these count as a push to that side.
constexpr std::int32_t kStickLow = 20000;
// Axis positions from 20000 to 44000 inclusive raise no direction event.
constexpr std::int32_t kStickHigh = 44000;

// How long waiting for the player sleeps between looks at the input.
constexpr std::int64_t kWaitStep = 50000;

struct Point {
    double x, y;
};

bool Under(const CInstance& inst, Point p) {
    return ContainsPoint(inst, true, p.x, p.y);
}

// The event for each listed instance that the test picks; self and other are the instance.
template <class Test> void RaiseFor(GameRuntime& rt, std::int32_t number, Test&& pick) {
    // Each picked instance is passed as both the instance and the other of its own event.
    rt.ForEachListed(ev_mouse, number, [&](CInstance& inst) {
        if (pick(inst)) rt.PerformInstanceEvent(&inst, inst, ev_mouse, number);
    });
}

} // namespace

void InstallInput(GameRuntime& rt) {
    RInputState& in = rt.input;
    // ClearAll keeps the key map and never touches the direct arrays, so those are reset here
    // separately.
    in.ClearAll();
    in.ResetKeyMap();
    in.directDown.fill(false);
    in.directPressed.fill(false);
    if (!rt.platform) return;
    // The sink holds a reference to the runtime's input state, so that state must outlive the
    // platform's use of the sink.
    rt.platform->SetInputSink([&in](const InputEvent& e) { in.Apply(e); });
    in.feedingPlatform = rt.platform;
}

void HandleCloseRequest(GameRuntime& rt) {
    if (rt.game.settings.closeAsEscape) {
        RInputState& in = rt.input;
        // Only keyDown and the current and last key are set, not keyPressed.
        in.keyDown[kVkEscape] = true;
        in.currentKey = in.lastKey = kVkEscape;
        return;
    }
    rt.PerformEventForAll(ev_other, ev_close_button);
}

void ProcessInput(GameRuntime& rt) {
    if (rt.platform) rt.platform->ProcessMessages();
}

void WaitForInput(GameRuntime& rt, bool (*done)(const RInputState& state)) {
    ProcessInput(rt);
    // done is checked before each sleep, and the loop ends when there is no platform or it reports
    // that no more input can arrive.
    while (!done(rt.input) && rt.platform && rt.platform->InputCanArrive()) {
        rt.platform->Sleep(kWaitStep);
        ProcessInput(rt);
    }
}

void RaiseJoystickEvents(GameRuntime& rt) {
    if (!rt.platform) return;
    for (int j = 0; j < 2; ++j) {
        JoystickState state;
        // A joystick the platform cannot read raises nothing.
        if (!rt.platform->ReadJoystick(j, state)) continue;
        const std::int32_t first = kJoystickEvents[j];
        const std::int32_t x = state.axes[0], y = state.axes[1];
        // Left, right, up and down are first + 0..3: joystick 0 at x = 10000 raises event 16, and
        // at y = 50000 raises event 19.
        if (x < kStickLow) rt.DispatchEvent(ev_mouse, first);
        if (x > kStickHigh) rt.DispatchEvent(ev_mouse, first + 1);
        if (y < kStickLow) rt.DispatchEvent(ev_mouse, first + 2);
        if (y > kStickHigh) rt.DispatchEvent(ev_mouse, first + 3);
        for (int b = 0; b < kJoystickEventButtons; ++b)
            if (state.buttons & (1u << b)) rt.DispatchEvent(ev_mouse, first + kJoystickButtonOffset + b);
        // Once an event has asked for a change, the second joystick's events are not raised.
        if (rt.ChangePending()) return;
    }
}

void RaiseMouseEvents(GameRuntime& rt) {
    RInputState& in = rt.input;
    std::int32_t mx = 0, my = 0;
    in.MouseRoomPosition(mx, my);
    const Point now{static_cast<double>(mx), static_cast<double>(my)};
    const Point before{static_cast<double>(in.previousRoomMouseX),
                       static_cast<double>(in.previousRoomMouseY)};
    // The previous position is saved before being overwritten, so enter and leave compare the
    // mouse at two consecutive steps.
    in.previousRoomMouseX = mx;
    in.previousRoomMouseY = my;
    const auto underNow = [&](const CInstance& inst) { return Under(inst, now); };

    bool anyButton = false;
    for (std::int32_t b = 1; b < kMouseButtons; ++b) {
        const auto i = static_cast<std::size_t>(b);
        // A button pressed and released within one step still raises its held events through
        // buttonPressed.
        if (!in.buttonDown[i] && !in.buttonPressed[i]) continue;
        anyButton = true;
        RaiseFor(rt, kButtonEvent + b - 1, underNow);
        rt.DispatchEvent(ev_mouse, kGlobalButtonEvent + b - 1);
    }
    // The no-button event is raised only when no button is held or pressed this step.
    if (!anyButton) RaiseFor(rt, kNoButtonEvent, underNow);
    for (std::int32_t b = 1; b < kMouseButtons; ++b) {
        if (!in.buttonPressed[static_cast<std::size_t>(b)]) continue;
        RaiseFor(rt, kPressEvent + b - 1, underNow);
        // The shared global press event 12 is dispatched once per pressed button, so two buttons
        // pressed in one step raise it twice; release event 13 works the same way.
        rt.DispatchEvent(ev_mouse, kGlobalPressEvent);
        rt.DispatchEvent(ev_mouse, kGlobalPressEvent1 + b - 1);
    }
    for (std::int32_t b = 1; b < kMouseButtons; ++b) {
        if (!in.buttonReleased[static_cast<std::size_t>(b)]) continue;
        RaiseFor(rt, kReleaseEvent + b - 1, underNow);
        rt.DispatchEvent(ev_mouse, kGlobalReleaseEvent);
        rt.DispatchEvent(ev_mouse, kGlobalReleaseEvent1 + b - 1);
    }
    // An instance under both positions, or under neither, gets neither enter nor leave.
    RaiseFor(rt, kEnterEvent,
             [&](const CInstance& inst) { return Under(inst, now) && !Under(inst, before); });
    RaiseFor(rt, kLeaveEvent,
             [&](const CInstance& inst) { return Under(inst, before) && !Under(inst, now); });
    // The wheel flags are set by Apply and cleared with the other step flags.
    if (in.wheelUp) rt.DispatchEvent(ev_mouse, kWheelUpEvent);
    if (in.wheelDown) rt.DispatchEvent(ev_mouse, kWheelDownEvent);
}

} // namespace velto
