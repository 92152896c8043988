#pragma once
// Where the drawn region lands in the window's client area, and the mapping of window points
// to the region and, through the views of the last drawn frame, to the room.

#include <array>

namespace velto {

struct RRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const RRect&) const = default;
};

// The region (rw x rh) in a client area of cw x ch at scale s: 0 stretches to the whole
// client, a negative scale is as large as fits keeping the aspect ratio, a positive one is a
// fixed factor. The image is centred.
RRect DrawRectangleInWindow(int cw, int ch, int rw, int rh, double scale);

// A client point (relative to the client's top-left corner) in region coordinates. Points
// over the border map outside the region; nothing is clamped.
void ClientToRegion(double dx, double dy, int cw, int ch, int rw, int rh, double scale, int& x, int& y);
// A region point in client coordinates (the inverse, used to place the mouse).
void RegionToClient(double x, double y, int cw, int ch, int rw, int rh, double scale, int& dx, int& dy);

struct RViewEntry {
    bool active = false;
    double viewX = 0, viewY = 0, viewW = 0, viewH = 0;
    double portX = 0, portY = 0, portW = 0, portH = 0;
    double angle = 0;
};

// The views of the last drawn frame (0..7 are the room's; 32 entries in all).
class ViewTable {
public:
    static constexpr int kEntries = 32;

    void Set(int index, const RViewEntry& entry);
    void ClearEntry(int index);
    void ClearAll();
    int ActiveCount() const;
    const RViewEntry* Entry(int index) const;

    // A region point in room coordinates through the view; false (nothing mapped) when the
    // index is out of range, the entry is inactive or its port is empty.
    bool RegionToRoom(int view, int x, int y, int& rx, int& ry) const;
    // A room point of the view in region coordinates; false as above.
    bool RoomToRegion(int view, double rx, double ry, double& x, double& y) const;
    // Through all views: the topmost active view whose room rectangle contains the mapped
    // point (searching from 31 down), else the lowest-numbered active view; the region point
    // itself when no view is active.
    void RegionToRoomThroughViews(int x, int y, int& rx, int& ry) const;
    // The lowest-numbered active view, or -1.
    int FirstActive() const;

private:
    std::array<RViewEntry, kEntries> m_entries{};
};

} // namespace velto
