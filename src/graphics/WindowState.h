#pragma once
// The game window's state: border, icons, size, position, full screen, caption, cursor and
// colour, and the region that drawing fills with its scale. Setters keep the windowed
// geometry (stored before each change, unless full screen) and apply the whole state.

#include "graphics/WindowMapping.h"
#include "platform/GameWindow.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace velto {

class WindowState {
public:
    // The window whose frame this state drives (null: none; everything is only recorded).
    void Bind(GameWindow* window);
    GameWindow* Window() const { return m_window; }

    void SetFullscreen(bool on);
    void SetShowBorder(bool on);
    void SetShowIcons(bool on);
    void SetSizeable(bool on);
    void SetStayOnTop(bool on);
    void SetVisible(bool on);
    bool Fullscreen() const { return m_fullscreen; }
    bool ShowBorder() const { return m_border; }
    bool ShowIcons() const { return m_icons; }
    bool Sizeable() const { return m_sizeable; }
    bool StayOnTop() const { return m_stayOnTop; }
    bool Visible() const { return m_window ? m_window->Visible() : m_visible; }

    // Caption bytes in the game's code page; toUtf8 converts them for the desktop.
    void SetCaption(std::string_view caption);
    const std::string& Caption() const { return m_caption; }
    std::function<std::string(std::string_view)> toUtf8;
    void SetCursor(int cursor);
    int Cursor() const { return m_cursor; }
    bool CursorVisible() const { return m_cursor != -1; }
    void SetColor(std::int32_t color) { m_color = color; }
    std::int32_t Color() const { return m_color; }

    // Client geometry (screen position of the client area and its size).
    RRect Client() const;
    void SetPosition(int x, int y);
    void SetSize(int w, int h);
    void SetRectangle(int x, int y, int w, int h);
    void Center();
    void Default();

    // The region: values below 1 leave that dimension; with a positive scale the window is
    // set to the needed size (adapt) or only enlarged to it.
    void SetRegionSize(int w, int h, bool adapt);
    void SetRegionScale(double scale, bool adapt);
    int RegionWidth() const { return m_regionW; }
    int RegionHeight() const { return m_regionH; }
    double RegionScale() const { return m_scale; }
    // Where the region lands in the client area.
    RRect DrawRect() const;

    // Mouse relative to the client area, and in region coordinates.
    void MouseInClient(int& x, int& y) const;
    void SetMouseInClient(int x, int y);
    void MouseInRegion(int& x, int& y) const;
    void SetMouseInRegion(double x, double y);

    // After the user moved or resized the window.
    void StoreGeometry();

private:
    void Apply();
    // The smallest client size for a positive scale, else 0 x 0.
    void MinimumSize(int& w, int& h) const;
    void ApplyConstraint();

    GameWindow* m_window = nullptr;
    bool m_fullscreen = false, m_border = true, m_icons = true, m_sizeable = true, m_stayOnTop = false;
    bool m_visible = false;
    bool m_applying = false;
    std::string m_caption;
    int m_cursor = 0;
    std::int32_t m_color = 0xFFFFFF;
    RRect m_geometry{0, 0, 640, 480};
    int m_regionW = 640, m_regionH = 480;
    double m_scale = 1;
};

} // namespace velto
