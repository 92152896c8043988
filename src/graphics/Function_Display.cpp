/*
 * Implements the script functions for the desktop display, the game window, the mouse and the
 * screen, and lists them in a table of script name, handler and argument count that
 * DisplayFunctionRows hands out. Every handler reaches the graphics through Graphics(e) and does
 * nothing, or returns a fixed default, when the engine runs without graphics. Display mode changes
 * all go through ChangeMode, which resets the device after a real change. Mouse positions are read
 * and set in desktop, client, region or room coordinates, with the views converting between region
 * and room.
 */
#include "graphics/Function_Display.h"

#include "graphics/Color.h"
#include "graphics/FunctionSupport.h"
#include "graphics/GraphicsMessages.h"
#include "graphics/ImageFile.h"
#include "runtime/GameRuntime.h"

namespace velto {
namespace {

using Args = const FunctionArgs&;

// Without graphics or a window, this gives a value-initialised DisplayMode, so the four display
// getters then return its fields.
DisplayMode Desktop(ScriptEngine& e) {
    GraphicsSystem* g = Graphics(e);
    GameWindow* w = g ? g->window.Window() : nullptr;
    return w ? w->Desktop() : DisplayMode{};
}

// A requested display mode field: below 1 means "leave".
int Field(Args a, int i) {
    // A value of 0 or below, such as -1, becomes 0, which ChangeMode's caller passes on as "leave
    // this field as it is".
    const std::int32_t v = a.argInt(i);
    return v >= 1 ? v : 0;
}

// The result is false without graphics, without a window, or when the window refuses the mode; a
// test-only call never resets the device.
bool ChangeMode(ScriptEngine& e, const DisplayMode& mode, bool testOnly) {
    GraphicsSystem* g = Graphics(e);
    GameWindow* w = g ? g->window.Window() : nullptr;
    if (!w || !w->ChangeDisplayMode(mode, testOnly)) return false;
    // The device is reset after a change of the display; surfaces do not outlive it.
    if (!testOnly) g->ResetDevice();
    return true;
}

void DisplayGetWidth(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args, Value& r) {
    r = Desktop(e).width;
}
void DisplayGetHeight(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args, Value& r) {
    r = Desktop(e).height;
}
void DisplayGetColorDepth(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args, Value& r) {
    r = Desktop(e).depth;
}
void DisplayGetFrequency(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args, Value& r) {
    r = Desktop(e).frequency;
}
void DisplaySetSize(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value& r) {
    // The mode fields are in the order width, height, depth, frequency, as the single-field
    // setters below show.
    r = ChangeMode(e, {Field(a, 0), Field(a, 1), 0, 0}, false) ? 1 : 0;
}
void DisplaySetColorDepth(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value& r) {
    r = ChangeMode(e, {0, 0, Field(a, 0), 0}, false) ? 1 : 0;
}
void DisplaySetFrequency(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value& r) {
    r = ChangeMode(e, {0, 0, 0, Field(a, 0)}, false) ? 1 : 0;
}
void DisplaySetAll(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value& r) {
    // The script passes frequency as argument 2 and colour depth as argument 3, so the two are
    // swapped into the mode's depth-then-frequency order.
    r = ChangeMode(e, {Field(a, 0), Field(a, 1), Field(a, 3), Field(a, 2)}, false) ? 1 : 0;
}
void DisplayTestAll(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value& r) {
    r = ChangeMode(e, {Field(a, 0), Field(a, 1), Field(a, 3), Field(a, 2)}, true) ? 1 : 0;
}
// The display is restored first and the device reset after it, for the same reason as in
// ChangeMode.
void DisplayReset(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args, Value&) {
    GraphicsSystem* g = Graphics(e);
    if (!g || !g->window.Window()) return;
    g->window.Window()->RestoreDisplayMode();
    g->ResetDevice();
}

void DesktopMouse(ScriptEngine& e, int& x, int& y) {
    // Zeroing first makes the position (0, 0) when there is no graphics or no window.
    x = y = 0;
    GraphicsSystem* g = Graphics(e);
    if (g && g->window.Window()) g->window.Window()->MousePosition(x, y);
}
// One coordinate (0 x, 1 y) of a point that Read finds.
template <void (*Read)(ScriptEngine&, int&, int&), int kCoordinate>
void PointPart(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args, Value& r) {
    // Read fills both coordinates; the template argument chooses which one is returned, so one
    // reader serves both the x and the y script function.
    int x = 0, y = 0;
    Read(e, x, y);
    r = kCoordinate == 0 ? x : y;
}
void DisplayMouseSet(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    GraphicsSystem* g = Graphics(e);
    if (g && g->window.Window()) g->window.Window()->SetMousePosition(a.argInt(0), a.argInt(1));
}

// Window flags: a setter and a getter each.
#define VELTO_WINDOW_FLAG(Name, Setter, Getter)                                                              \
    void WindowSet##Name(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {                \
        if (GraphicsSystem* g = Graphics(e)) g->window.Setter(a.argBool(0));                                 \
    }                                                                                                        \
    void WindowGet##Name(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args, Value& r) {                \
        GraphicsSystem* g = Graphics(e);                                                                     \
        r = g && g->window.Getter() ? 1 : 0;                                                                 \
    }
// Each getter returns 0 when there is no graphics, whatever the flag would be.
VELTO_WINDOW_FLAG(Visible, SetVisible, Visible)
VELTO_WINDOW_FLAG(Fullscreen, SetFullscreen, Fullscreen)
VELTO_WINDOW_FLAG(ShowBorder, SetShowBorder, ShowBorder)
VELTO_WINDOW_FLAG(ShowIcons, SetShowIcons, ShowIcons)
VELTO_WINDOW_FLAG(StayOnTop, SetStayOnTop, StayOnTop)
VELTO_WINDOW_FLAG(Sizeable, SetSizeable, Sizeable)
#undef VELTO_WINDOW_FLAG

void WindowSetCaption(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    if (GraphicsSystem* g = Graphics(e)) g->window.SetCaption(a.argString(0));
}
void WindowGetCaption(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args, Value& r) {
    GraphicsSystem* g = Graphics(e);
    r.SetString(g ? g->window.Caption() : std::string());
}
void WindowSetCursor(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    if (GraphicsSystem* g = Graphics(e)) g->window.SetCursor(a.argInt(0));
}
void WindowGetCursor(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args, Value& r) {
    GraphicsSystem* g = Graphics(e);
    r = g ? g->window.Cursor() : 0;
}
void WindowSetColor(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    // ArgColor turns an argument that could not be read as an integer into colour 0.
    if (GraphicsSystem* g = Graphics(e)) g->window.SetColor(ArgColor(a, 0));
}
void WindowGetColor(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args, Value& r) {
    GraphicsSystem* g = Graphics(e);
    r = g ? g->window.Color() : 0;
}
void WindowSetPosition(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    if (GraphicsSystem* g = Graphics(e)) g->window.SetPosition(a.argInt(0), a.argInt(1));
}
void WindowSetSize(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    if (GraphicsSystem* g = Graphics(e)) g->window.SetSize(a.argInt(0), a.argInt(1));
}
void WindowSetRectangle(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    if (GraphicsSystem* g = Graphics(e))
        g->window.SetRectangle(a.argInt(0), a.argInt(1), a.argInt(2), a.argInt(3));
}
void WindowCenter(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args, Value&) {
    if (GraphicsSystem* g = Graphics(e)) g->window.Center();
}
void WindowDefault(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args, Value&) {
    if (GraphicsSystem* g = Graphics(e)) g->window.Default();
}
// Without graphics this is an all-default rectangle, so the four window getters below read its
// fields.
RRect Client(ScriptEngine& e) {
    GraphicsSystem* g = Graphics(e);
    return g ? g->window.Client() : RRect{};
}
void WindowGetX(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args, Value& r) {
    r = Client(e).x;
}
void WindowGetY(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args, Value& r) {
    r = Client(e).y;
}
void WindowGetWidth(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args, Value& r) {
    r = Client(e).w;
}
void WindowGetHeight(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args, Value& r) {
    r = Client(e).h;
}

void WindowSetRegionSize(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    if (GraphicsSystem* g = Graphics(e)) g->window.SetRegionSize(a.argInt(0), a.argInt(1), a.argBool(2));
}
void WindowGetRegionWidth(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args, Value& r) {
    GraphicsSystem* g = Graphics(e);
    // Without graphics the region getters report 640, 480 and a scale of 1.0.
    r = g ? g->window.RegionWidth() : 640;
}
void WindowGetRegionHeight(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args, Value& r) {
    GraphicsSystem* g = Graphics(e);
    r = g ? g->window.RegionHeight() : 480;
}
void WindowSetRegionScale(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    if (GraphicsSystem* g = Graphics(e)) g->window.SetRegionScale(a.argReal(0), a.argBool(1));
}
void WindowGetRegionScale(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args, Value& r) {
    GraphicsSystem* g = Graphics(e);
    r = g ? g->window.RegionScale() : 1.0;
}

void ClientMouse(ScriptEngine& e, int& x, int& y) {
    x = y = 0;
    if (GraphicsSystem* g = Graphics(e)) g->window.MouseInClient(x, y);
}
void WindowMouseSet(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    if (GraphicsSystem* g = Graphics(e)) g->window.SetMouseInClient(a.argInt(0), a.argInt(1));
}

// The mouse in room coordinates through one view, or in region coordinates when the view
// maps nothing.
void ViewMouse(ScriptEngine& e, int view, int& x, int& y) {
    // When the view cannot map the point, x and y keep the region coordinates read just above.
    x = y = 0;
    GraphicsSystem* g = Graphics(e);
    if (!g) return;
    g->window.MouseInRegion(x, y);
    int rx = 0, ry = 0;
    if (g->views.RegionToRoom(view, x, y, rx, ry)) x = rx, y = ry;
}
// Without graphics the position stays (0, 0); otherwise RegionToRoomThroughViews writes the result
// into x and y.
void ViewsMouse(ScriptEngine& e, int& x, int& y) {
    x = y = 0;
    GraphicsSystem* g = Graphics(e);
    if (!g) return;
    int mx = 0, my = 0;
    g->window.MouseInRegion(mx, my);
    g->views.RegionToRoomThroughViews(mx, my, x, y);
}
template <int kCoordinate>
void WindowViewMouseGet(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value& r) {
    // Argument 0 picks the view, and the template argument picks the coordinate, as in PointPart.
    int x = 0, y = 0;
    ViewMouse(e, a.argInt(0), x, y);
    r = kCoordinate == 0 ? x : y;
}
// A negative view takes x and y as region coordinates directly. For a view that cannot map the
// point, the mouse is not moved at all.
void SetMouseThroughView(GraphicsSystem& g, int view, double x, double y) {
    double rx = x, ry = y;
    if (view >= 0 && !g.views.RoomToRegion(view, x, y, rx, ry)) return;
    g.window.SetMouseInRegion(rx, ry);
}
void WindowViewMouseSet(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    if (GraphicsSystem* g = Graphics(e)) SetMouseThroughView(*g, a.argInt(0), a.argReal(1), a.argReal(2));
}
void WindowViewsMouseSet(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    // Whatever FirstActive returns goes through the same rule, so a negative result sets the mouse
    // in region coordinates.
    if (GraphicsSystem* g = Graphics(e))
        SetMouseThroughView(*g, g->views.FirstActive(), a.argReal(0), a.argReal(1));
}

void SetSynchronization(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    // The argument is handed to the renderer as it is; nothing else in this file reads it.
    if (GraphicsSystem* g = Graphics(e)) g->renderer.SetVsync(a.argBool(0));
}
// Whether each step draws and shows the room; without graphics only the draw events run.
void SetAutomaticDraw(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    if (GameRuntime* rt = e.subsystems.runtime) rt->automaticDraw = a.argBool(0);
}
// The room is drawn into the current scene, which is then ended and presented; a new scene is
// begun at once so that drawing later in the step has one to go into.
void ScreenRedraw(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args, Value&) {
    GameRuntime* rt = e.subsystems.runtime;
    if (rt && rt->drawRoom) rt->drawRoom(*rt);
    if (GraphicsSystem* g = Graphics(e)) {
        g->EndAndPresent();
        g->BeginScene();
    }
}
void ScreenRefresh(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args, Value&) {
    // This shows what has been drawn so far without drawing the room first.
    if (GraphicsSystem* g = Graphics(e)) g->PresentOnly();
}
void ScreenWaitVsync(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args, Value&) {
    GraphicsSystem* g = Graphics(e);
    if (g && g->renderer.Device()) g->renderer.Device()->WaitVsync();
}

// The empty-name check runs before the graphics check, so the error is reported even without
// graphics. A path left empty by secure mode, or a failed capture, saves nothing and reports
// nothing.
void SaveScreen(ScriptEngine& e, Args a, int x, int y, int w, int h) {
    const std::string_view name = a.argString(0);
    if (name.empty()) return e.errors.ReportRuntimeError(msg::kScreenSaveEmptyName, false);
    GraphicsSystem* g = Graphics(e);
    if (!g) return;
    // Write failures are not reported.
    const std::string path = GameWritePath(e, *g, name);
    TBitmap32 image;
    if (!path.empty() && g->CaptureScreen(x, y, w, h, image)) SaveImageFile(image, path);
}
void ScreenSave(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    GraphicsSystem* g = Graphics(e);
    // The whole back buffer is captured; the sizes of 0 without graphics never reach a capture,
    // because SaveScreen returns first when g is null.
    const int w = g ? g->renderer.BufferWidth() : 0, h = g ? g->renderer.BufferHeight() : 0;
    SaveScreen(e, a, 0, 0, w, h);
}
void ScreenSavePart(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    // Arguments 1 to 4 are x, y, width and height, after the file name in argument 0.
    SaveScreen(e, a, a.argInt(1), a.argInt(2), a.argInt(3), a.argInt(4));
}
void DrawGetPixel(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value& r) {
    GraphicsSystem* g = Graphics(e);
    TBitmap32 pixel;
    if (!g || !g->CaptureScreen(a.argInt(0), a.argInt(1), 1, 1, pixel)) return;
    // Byte 2 becomes the low byte and byte 0 the third byte, and the fourth byte is dropped; bytes
    // 10, 20, 30 give 30 + 20 * 256 + 10 * 65536 = 660510. When the capture fails, r is left as it
    // was.
    r = pixel.pixels[2] | (pixel.pixels[1] << 8) | (pixel.pixels[0] << 16);
}

// The third column is the number of arguments each handler reads; for example, screen_save_part
// reads arguments 0 to 4, so it is listed with 5.
constexpr FunctionRow kRows[] = {
    {"display_get_width", DisplayGetWidth, 0},
    {"display_get_height", DisplayGetHeight, 0},
    {"display_get_colordepth", DisplayGetColorDepth, 0},
    {"display_get_frequency", DisplayGetFrequency, 0},
    {"display_set_size", DisplaySetSize, 2},
    {"display_set_colordepth", DisplaySetColorDepth, 1},
    {"display_set_frequency", DisplaySetFrequency, 1},
    {"display_set_all", DisplaySetAll, 4},
    {"display_test_all", DisplayTestAll, 4},
    {"display_reset", DisplayReset, 0},
    {"display_mouse_get_x", PointPart<DesktopMouse, 0>, 0},
    {"display_mouse_get_y", PointPart<DesktopMouse, 1>, 0},
    {"display_mouse_set", DisplayMouseSet, 2},
    {"window_set_visible", WindowSetVisible, 1},
    {"window_get_visible", WindowGetVisible, 0},
    {"window_set_fullscreen", WindowSetFullscreen, 1},
    {"window_get_fullscreen", WindowGetFullscreen, 0},
    {"window_set_showborder", WindowSetShowBorder, 1},
    {"window_get_showborder", WindowGetShowBorder, 0},
    {"window_set_showicons", WindowSetShowIcons, 1},
    {"window_get_showicons", WindowGetShowIcons, 0},
    {"window_set_stayontop", WindowSetStayOnTop, 1},
    {"window_get_stayontop", WindowGetStayOnTop, 0},
    {"window_set_sizeable", WindowSetSizeable, 1},
    {"window_get_sizeable", WindowGetSizeable, 0},
    {"window_set_caption", WindowSetCaption, 1},
    {"window_get_caption", WindowGetCaption, 0},
    {"window_set_cursor", WindowSetCursor, 1},
    {"window_get_cursor", WindowGetCursor, 0},
    {"window_set_color", WindowSetColor, 1},
    {"window_get_color", WindowGetColor, 0},
    {"window_set_position", WindowSetPosition, 2},
    {"window_set_size", WindowSetSize, 2},
    {"window_set_rectangle", WindowSetRectangle, 4},
    {"window_center", WindowCenter, 0},
    {"window_default", WindowDefault, 0},
    {"window_get_x", WindowGetX, 0},
    {"window_get_y", WindowGetY, 0},
    {"window_get_width", WindowGetWidth, 0},
    {"window_get_height", WindowGetHeight, 0},
    {"window_set_region_size", WindowSetRegionSize, 3},
    {"window_get_region_width", WindowGetRegionWidth, 0},
    {"window_get_region_height", WindowGetRegionHeight, 0},
    {"window_set_region_scale", WindowSetRegionScale, 2},
    {"window_get_region_scale", WindowGetRegionScale, 0},
    {"window_mouse_get_x", PointPart<ClientMouse, 0>, 0},
    {"window_mouse_get_y", PointPart<ClientMouse, 1>, 0},
    {"window_mouse_set", WindowMouseSet, 2},
    {"window_view_mouse_get_x", WindowViewMouseGet<0>, 1},
    {"window_view_mouse_get_y", WindowViewMouseGet<1>, 1},
    {"window_view_mouse_set", WindowViewMouseSet, 3},
    {"window_views_mouse_get_x", PointPart<ViewsMouse, 0>, 0},
    {"window_views_mouse_get_y", PointPart<ViewsMouse, 1>, 0},
    {"window_views_mouse_set", WindowViewsMouseSet, 2},
    {"set_synchronization", SetSynchronization, 1},
    {"set_automatic_draw", SetAutomaticDraw, 1},
    {"screen_redraw", ScreenRedraw, 0},
    {"screen_refresh", ScreenRefresh, 0},
    {"screen_wait_vsync", ScreenWaitVsync, 0},
    {"screen_save", ScreenSave, 1},
    {"screen_save_part", ScreenSavePart, 5},
    {"draw_getpixel", DrawGetPixel, 2},
};

} // namespace

std::span<const FunctionRow> DisplayFunctionRows() {
    // The span refers to the static table, so it stays valid for the whole program.
    return kRows;
}

} // namespace velto
