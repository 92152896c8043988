/*
 * Converts points between the window's client area, the drawn region and the room.
 * DrawRectangleInWindow turns the scale mode into a centred rectangle. ClientToRegion and
 * RegionToClient use the same centring offsets, so the two are inverses up to rounding. ViewTable
 * holds 32 view entries, each with a room rectangle, a port rectangle and a rotation. A region
 * point maps to the room by scaling from port to view size and then turning about the view's
 * centre.
 */
#include "graphics/WindowMapping.h"

#include "script/Rounding.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velto {
namespace {

int Round(double x) {
    return RoundToInt32(x);
}

// The max(…, 1) guards stop division by zero for an empty region. For example, an 800 x 600 client
// and a 320 x 240 region give min(2.5, 2.5) = 2.5.
double FitScale(int cw, int ch, int rw, int rh) {
    return std::min(static_cast<double>(cw) / std::max(rw, 1), static_cast<double>(ch) / std::max(rh, 1));
}

} // namespace

RRect DrawRectangleInWindow(int cw, int ch, int rw, int rh, double scale) {
    if (scale == 0) return {0, 0, cw, ch};
    if (scale < 0) scale = FitScale(cw, ch, rw, rh);
    const int w = Round(scale * rw), h = Round(scale * rh);
    // Halves are cut by integer division. For example, an 800 x 600 client with a 320 x 200 region
    // at fit scale 2.5 gives 800 x 500 at (0, 50).
    return {(cw - w) / 2, (ch - h) / 2, w, h};
}

void ClientToRegion(double dx, double dy, int cw, int ch, int rw, int rh, double scale, int& x, int& y) {
    if (scale == 0) {
        // In stretch mode each axis scales on its own, from client size to region size.
        x = Round(dx * rw / std::max(cw, 1));
        y = Round(dy * rh / std::max(ch, 1));
        return;
    }
    if (scale < 0) scale = FitScale(cw, ch, rw, rh);
    // A client with zero width or height gives a fit scale of 0, and dividing by it below would
    // fail.
    if (scale == 0) {
        x = y = 0;
        return;
    }
    // These are the same offsets DrawRectangleInWindow computes.
    const int ox = (cw - Round(rw * scale)) / 2, oy = (ch - Round(rh * scale)) / 2;
    x = Round((dx - ox) / scale);
    y = Round((dy - oy) / scale);
}

void RegionToClient(double x, double y, int cw, int ch, int rw, int rh, double scale, int& dx, int& dy) {
    if (scale == 0) {
        dx = Round(x * cw / std::max(rw, 1));
        dy = Round(y * ch / std::max(rh, 1));
        return;
    }
    if (scale < 0) scale = FitScale(cw, ch, rw, rh);
    const RRect r = DrawRectangleInWindow(cw, ch, rw, rh, scale);
    dx = Round(r.x + x * scale);
    dy = Round(r.y + y * scale);
}

void ViewTable::Set(int index, const RViewEntry& entry) {
    if (index < 0 || index >= kEntries) return;
    m_entries[static_cast<std::size_t>(index)] = entry;
    // The flag is set after the copy, so the caller's active value is ignored.
    m_entries[static_cast<std::size_t>(index)].active = true;
}

void ViewTable::ClearEntry(int index) {
    if (index >= 0 && index < kEntries) m_entries[static_cast<std::size_t>(index)] = RViewEntry{};
}

void ViewTable::ClearAll() {
    m_entries.fill(RViewEntry{});
}

int ViewTable::ActiveCount() const {
    return static_cast<int>(
        std::count_if(m_entries.begin(), m_entries.end(), [](const RViewEntry& e) { return e.active; }));
}

const RViewEntry* ViewTable::Entry(int index) const {
    if (index < 0 || index >= kEntries) return nullptr;
    const RViewEntry& e = m_entries[static_cast<std::size_t>(index)];
    return e.active ? &e : nullptr;
}

bool ViewTable::RegionToRoom(int view, int x, int y, int& rx, int& ry) const {
    const RViewEntry* e = Entry(view);
    if (!e || e->portW == 0 || e->portH == 0) return false;
    // For example, a 640-wide port showing a 320-wide view maps 2 client pixels to 1 room pixel.
    const double px = (x - e->portX) * e->viewW / e->portW;
    const double py = (y - e->portY) * e->viewH / e->portH;
    // Angles under 0.01 degrees take the plain path without trigonometry.
    if (std::abs(e->angle) < 0.01) {
        rx = Round(px + e->viewX);
        ry = Round(py + e->viewY);
        return true;
    }
    // Turns the point by minus the angle about the view's centre.
    const double b = -e->angle * std::numbers::pi / 180;
    const double dx = px - e->viewW / 2, dy = py - e->viewH / 2;
    rx = Round(e->viewW / 2 + e->viewX - dy * std::sin(b) + dx * std::cos(b));
    ry = Round(e->viewH / 2 + e->viewY + dy * std::cos(b) + dx * std::sin(b));
    return true;
}

bool ViewTable::RoomToRegion(int view, double rx, double ry, double& x, double& y) const {
    const RViewEntry* e = Entry(view);
    if (!e || e->viewW == 0 || e->viewH == 0) return false;
    double px = rx - e->viewX, py = ry - e->viewY;
    if (std::abs(e->angle) >= 0.01) {
        // Rotating by +angle about the view centre undoes the mapping above.
        const double b = e->angle * std::numbers::pi / 180;
        const double dx = px - e->viewW / 2, dy = py - e->viewH / 2;
        px = e->viewW / 2 + dx * std::cos(b) - dy * std::sin(b);
        py = e->viewH / 2 + dx * std::sin(b) + dy * std::cos(b);
    }
    // Scales from view size back to port size; the zero guard above protects these divisions.
    x = e->portX + px * e->portW / e->viewW;
    y = e->portY + py * e->portH / e->viewH;
    return true;
}

void ViewTable::RegionToRoomThroughViews(int x, int y, int& rx, int& ry) const {
    rx = x;
    ry = y;
    // With no view active, the region point is returned as the room point.
    if (ActiveCount() == 0) return;
    for (int i = kEntries - 1; i >= 0; --i) {
        int mx = 0, my = 0;
        if (!RegionToRoom(i, x, y, mx, my)) continue;
        const RViewEntry& e = m_entries[static_cast<std::size_t>(i)];
        // The test is half-open, so a point on the right or bottom edge belongs to the next view.
        if (mx >= e.viewX && mx < e.viewX + e.viewW && my >= e.viewY && my < e.viewY + e.viewH) {
            rx = mx;
            ry = my;
            return;
        }
    }
    // ActiveCount is not zero here, so FirstActive returns a real index.
    RegionToRoom(FirstActive(), x, y, rx, ry);
}

int ViewTable::FirstActive() const {
    for (int i = 0; i < kEntries; ++i)
        if (m_entries[static_cast<std::size_t>(i)].active) return i;
    return -1;
}

} // namespace velto
