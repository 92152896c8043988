/*
 * Holds the window's style flags, the remembered windowed rectangle, and the region size and
 * scale. It pushes them to the GameWindow when one is bound. Most setters first call StoreGeometry
 * to save the current client rectangle, then change a field, then call Apply. Apply sets the
 * style, restores the rectangle in windowed mode, and sets the minimum client size from the scale.
 * While Apply runs, m_applying is set, so a StoreGeometry call made during it does not overwrite
 * the geometry being applied.
 */
#include "graphics/WindowState.h"

#include "script/Rounding.h"

#include <algorithm>
#include <cmath>

namespace velto {

// The current client rectangle becomes the saved geometry.
void WindowState::Bind(GameWindow* window) {
    m_window = window;
    if (!m_window) return;
    const WindowRect r = m_window->ClientRect();
    m_geometry = {r.x, r.y, r.w, r.h};
}

RRect WindowState::Client() const {
    // With no window, the remembered rectangle stands in for the client.
    if (!m_window) return m_geometry;
    const WindowRect r = m_window->ClientRect();
    return {r.x, r.y, r.w, r.h};
}

void WindowState::StoreGeometry() {
    // Geometry is not stored while in fullscreen, so leaving fullscreen restores the last windowed
    // rectangle.
    if (m_fullscreen || m_applying || !m_window) return;
    m_geometry = Client();
}

void WindowState::Apply() {
    m_applying = true;
    if (m_window) {
        WindowStyle style;
        style.fullscreen = m_fullscreen;
        style.border = m_border;
        style.icons = m_icons;
        style.sizeable = m_sizeable;
        style.stayOnTop = m_stayOnTop;
        m_window->SetStyle(style);
        if (!m_fullscreen) m_window->SetClientRect({m_geometry.x, m_geometry.y, m_geometry.w, m_geometry.h});
        ApplyConstraint();
    }
    m_applying = false;
}

void WindowState::MinimumSize(int& w, int& h) const {
    w = h = 0;
    // Only a positive fixed scale sets a minimum. For example, a 320 x 240 region at scale 2 gives
    // 640 x 480; stretch and fit give none.
    if (m_scale > 0) {
        w = RoundToInt32(m_regionW * m_scale);
        h = RoundToInt32(m_regionH * m_scale);
    }
}

void WindowState::ApplyConstraint() {
    int w = 0, h = 0;
    MinimumSize(w, h);
    if (m_window) m_window->SetMinimumClientSize(w, h);
}

void WindowState::SetFullscreen(bool on) {
    if (on == m_fullscreen) return;
    // Storing happens before the flag flips, while the window is still in its old mode.
    StoreGeometry();
    m_fullscreen = on;
    Apply();
}

void WindowState::SetShowBorder(bool on) {
    StoreGeometry();
    m_border = on;
    Apply();
}

void WindowState::SetShowIcons(bool on) {
    StoreGeometry();
    m_icons = on;
    Apply();
}

void WindowState::SetSizeable(bool on) {
    StoreGeometry();
    m_sizeable = on;
    Apply();
}

void WindowState::SetStayOnTop(bool on) {
    m_stayOnTop = on;
    Apply();
}

void WindowState::SetVisible(bool on) {
    m_visible = on;
    if (m_window) m_window->SetVisible(on);
    StoreGeometry();
}

void WindowState::SetCaption(std::string_view caption) {
    m_caption = caption;
    // The caption goes through toUtf8 when that is set; otherwise its bytes pass unchanged.
    if (m_window) m_window->SetCaption(toUtf8 ? toUtf8(caption) : std::string(caption));
}

void WindowState::SetCursor(int cursor) {
    m_cursor = cursor;
    if (m_window) m_window->SetCursor(cursor);
}

void WindowState::SetPosition(int x, int y) {
    StoreGeometry();
    m_geometry.x = x;
    m_geometry.y = y;
    Apply();
}

void WindowState::SetSize(int w, int h) {
    // Keeps the current client position.
    SetRectangle(Client().x, Client().y, w, h);
}

void WindowState::SetRectangle(int x, int y, int w, int h) {
    StoreGeometry();
    int minW = 0, minH = 0;
    MinimumSize(minW, minH);
    // The size is clamped to the scale minimum and to at least 1. For example, SetSize(100, 100)
    // with a 320 x 240 region at scale 2 becomes 640 x 480.
    m_geometry = {x, y, std::max({w, minW, 1}), std::max({h, minH, 1})};
    Apply();
}

void WindowState::Center() {
    // Without a window, a 1024 x 768 desktop is assumed.
    const DisplayMode d = m_window ? m_window->Desktop() : DisplayMode{1024, 768};
    const RRect c = Client();
    // For example, a 1920 x 1080 desktop and a 640 x 480 client give (640, 300).
    SetPosition((d.width - c.w) / 2, (d.height - c.h) / 2);
}

void WindowState::Default() {
    int w = m_regionW, h = m_regionH;
    if (m_scale > 0) {
        w = RoundToInt32(w * m_scale);
        h = RoundToInt32(h * m_scale);
    }
    const DisplayMode d = m_window ? m_window->Desktop() : DisplayMode{1024, 768};
    SetRectangle((d.width - w) / 2, (d.height - h) / 2, w, h);
}

void WindowState::SetRegionSize(int w, int h, bool adapt) {
    // A value below 1 keeps the old region dimension.
    if (w >= 1) m_regionW = w;
    if (h >= 1) m_regionH = h;
    SetRegionScale(m_scale, adapt);
}

void WindowState::SetRegionScale(double scale, bool adapt) {
    // A NaN scale is treated as 1.
    m_scale = std::isnan(scale) ? 1 : scale;
    if (m_scale > 0) {
        // With adapt, the window takes exactly the scaled size; otherwise it only grows to reach
        // it.
        const int w = RoundToInt32(m_regionW * m_scale), h = RoundToInt32(m_regionH * m_scale);
        const RRect c = Client();
        if (adapt)
            SetRectangle(c.x, c.y, w, h);
        else
            SetRectangle(c.x, c.y, std::max(c.w, w), std::max(c.h, h));
    } else {
        // Stretch or fit scale needs no resize; only the minimum size, which is now 0, is updated.
        ApplyConstraint();
    }
}

RRect WindowState::DrawRect() const {
    const RRect c = Client();
    return DrawRectangleInWindow(c.w, c.h, m_regionW, m_regionH, m_scale);
}

void WindowState::MouseInClient(int& x, int& y) const {
    x = y = 0;
    if (m_window) m_window->MousePosition(x, y);
    const RRect c = Client();
    // Subtracting the client corner turns the window's mouse position into client coordinates.
    x -= c.x;
    y -= c.y;
}

void WindowState::SetMouseInClient(int x, int y) {
    if (!m_window) return;
    const RRect c = Client();
    m_window->SetMousePosition(c.x + x, c.y + y);
}

void WindowState::MouseInRegion(int& x, int& y) const {
    int dx = 0, dy = 0;
    MouseInClient(dx, dy);
    const RRect c = Client();
    // Points over the border map outside the region and are not clamped.
    ClientToRegion(dx, dy, c.w, c.h, m_regionW, m_regionH, m_scale, x, y);
}

void WindowState::SetMouseInRegion(double x, double y) {
    const RRect c = Client();
    int dx = 0, dy = 0;
    // The inverse mapping, then the point is offset back to the window's coordinates.
    RegionToClient(x, y, c.w, c.h, m_regionW, m_regionH, m_scale, dx, dy);
    SetMouseInClient(dx, dy);
}

} // namespace velto
