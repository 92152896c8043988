#pragma once
// Rooms as stored templates: layers, views, placed instances and tiles.

#include "common/Limits.h"
#include "data/ReadContext.h"
#include "data/Stream.h"

#include <array>
#include <string>
#include <vector>

namespace velto {

// One background layer.
class CBack {
public:
    bool visible = false;
    bool foreground = false;
    int index = -1;
    double x = 0, y = 0;
    bool htiled = true, vtiled = true;
    double hspeed = 0, vspeed = 0;
    double xscale = 1, yscale = 1;
    int blend = 16777215;
    double alpha = 1;
    bool stretch = false; // as stored; turned into xscale/yscale when read
};

class CView {
public:
    bool visible = false;
    int xview = 0, yview = 0, wview = 640, hview = 480;
    int xport = 0, yport = 0, wport = 640, hport = 480;
    double angle = 0;
    int hborder = 32, vborder = 32;
    int hspeed = -1, vspeed = -1;
    int object = -1;
};

// An instance placed in the room by the author.
struct RRoomInstance {
    double x = 0, y = 0;
    int objectIndex = 0;
    int id = 0;
    std::string creationCode;
};

struct RTile {
    double x = 0, y = 0;
    int background = -1;
    int left = 0, top = 0, width = 0, height = 0;
    double depth = 0;
    int id = 0;
    double xscale = 1, yscale = 1;
    int blend = 16777215;
    double alpha = 1;
    bool visible = true;
};

class CRoom {
public:
    std::string caption;
    int speed = 30;
    int width = 640;
    int height = 480;
    bool persistent = false;
    int backgroundColor = 12632256;
    bool drawBackgroundColor = true;
    std::array<CBack, limits::kRoomLayers> backgrounds;
    bool enableViews = false;
    std::array<CView, limits::kRoomViews> views;
    std::string creationCode;
    std::vector<RRoomInstance> instances;
    std::vector<RTile> tiles;

    void Clear();
    // Layers or views beyond the eighth are read and discarded; negative counts count as 0.
    bool ReadRoom(CStream& s, const RReadContext& ctx);
    void WriteRoom(CStream& s) const;
};

} // namespace velto
