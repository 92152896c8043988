#pragma once
// The parts of a step besides the event dispatch itself: the function keys, the keyboard
// events, motion, the events for leaving the room and the views, background scrolling and
// animation.

namespace velto {

class GameRuntime;

// F1 shows the game information (and then clears all input), Escape ends the game, F4
// switches full screen and F9 saves a screen shot, each when the settings let it.
void HandleFunctionKeys(GameRuntime& rt);
// Keyboard, key press and key release events of the keys held, pressed and released.
void RaiseKeyboardEvents(GameRuntime& rt);
// Friction and gravity, path following (with the end of path event) and the move by hspeed
// and vspeed, for every instance of the room, destroyed ones included.
void MoveInstances(GameRuntime& rt);
// Outside room, boundary, outside view and boundary view events.
void RaiseBoundaryEvents(GameRuntime& rt);
// Every background layer moves by its speed.
void ScrollBackgrounds(GameRuntime& rt);
// image_index advances by image_speed; passing the last subimage wraps it and raises the
// animation end event.
void AnimateInstances(GameRuntime& rt);

} // namespace velto
