#include "data/Room.h"

#include "data/ResourceList.h"
#include "data/Sprite.h"

#include <cmath>
#include <limits>

namespace velto {

namespace {

constexpr std::int32_t kRoomVersion = 541;
// Stored sizes of the repeated parts, used to check counts against what remains.
constexpr std::size_t kLayerRecordSize = 10 * 4;
constexpr std::size_t kViewRecordSize = 14 * 4;
constexpr std::size_t kMinInstanceRecordSize = 5 * 4; // four ints and a string length
constexpr std::size_t kTileRecordSize = 9 * 4;

// A count of records of the given size: negative counts mean none; a count that cannot fit
// into what remains is -1.
std::int32_t ReadRecordCount(CStream& s, std::size_t recordSize) {
    const std::int32_t n = s.ReadInt();
    if (s.err()) return -1;
    if (n <= 0) return 0;
    return static_cast<std::size_t>(n) > s.Remaining() / recordSize ? -1 : n;
}

// Positions, speeds and depths are held as reals but stored as ints. Ties round to even;
// values beyond the int range are saturated and NaN becomes 0.
std::int32_t ToStoredInt(double v) {
    if (std::isnan(v)) return 0;
    const double r = std::nearbyint(v);
    if (r <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (r >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(r);
}

void ReadLayer(CStream& s, CBack& b) {
    b.visible = s.ReadBool();
    b.foreground = s.ReadBool();
    b.index = s.ReadInt();
    b.x = s.ReadInt();
    b.y = s.ReadInt();
    b.htiled = s.ReadBool();
    b.vtiled = s.ReadBool();
    b.hspeed = s.ReadInt();
    b.vspeed = s.ReadInt();
    b.blend = 16777215;
    b.alpha = 1;
    b.stretch = s.ReadBool();
}

void ReadView(CStream& s, CView& v) {
    v.visible = s.ReadBool();
    v.xview = s.ReadInt();
    v.yview = s.ReadInt();
    v.wview = s.ReadInt();
    v.hview = s.ReadInt();
    v.xport = s.ReadInt();
    v.yport = s.ReadInt();
    v.wport = s.ReadInt();
    v.hport = s.ReadInt();
    v.hborder = s.ReadInt();
    v.vborder = s.ReadInt();
    v.hspeed = s.ReadInt();
    v.vspeed = s.ReadInt();
    v.object = s.ReadInt();
    v.angle = 0;
}

} // namespace

void CRoom::Clear() {
    *this = CRoom{};
}

bool CRoom::ReadRoom(CStream& s, const RReadContext& ctx) {
    Clear();
    if (s.ReadInt() != kRoomVersion) return false;
    caption = s.ReadString();
    width = s.ReadInt();
    height = s.ReadInt();
    speed = s.ReadInt();
    persistent = s.ReadBool();
    backgroundColor = s.ReadInt();
    drawBackgroundColor = s.ReadBool();
    creationCode = s.ReadString();

    // The room has exactly eight layers and eight views. Records beyond the eighth are read
    // so that the stream stays in step, and then dropped.
    const std::int32_t nb = ReadRecordCount(s, kLayerRecordSize);
    if (nb < 0) return false;
    for (std::int32_t i = 0; i < nb; ++i) {
        CBack discarded;
        CBack& b = i < limits::kRoomLayers ? backgrounds[static_cast<std::size_t>(i)] : discarded;
        ReadLayer(s, b);
        // A stretched layer fills the room: its scales come from the sizes of the room and of
        // the background it shows. Without that background the scales stay 1.
        if (!b.stretch || !ctx.backgrounds) continue;
        if (const CBackground* bg = ctx.backgrounds->Get(b.index)) {
            if (bg->Width() > 0) b.xscale = static_cast<double>(width) / bg->Width();
            if (bg->Height() > 0) b.yscale = static_cast<double>(height) / bg->Height();
        }
    }

    enableViews = s.ReadBool();
    const std::int32_t nv = ReadRecordCount(s, kViewRecordSize);
    if (nv < 0) return false;
    for (std::int32_t i = 0; i < nv; ++i) {
        CView discarded;
        ReadView(s, i < limits::kRoomViews ? views[static_cast<std::size_t>(i)] : discarded);
    }

    const std::int32_t ni = ReadRecordCount(s, kMinInstanceRecordSize);
    if (ni < 0) return false;
    instances.resize(static_cast<std::size_t>(ni));
    for (RRoomInstance& inst : instances) {
        inst.x = s.ReadInt();
        inst.y = s.ReadInt();
        inst.objectIndex = s.ReadInt();
        inst.id = s.ReadInt();
        inst.creationCode = s.ReadString();
    }

    const std::int32_t nt = ReadRecordCount(s, kTileRecordSize);
    if (nt < 0) return false;
    tiles.resize(static_cast<std::size_t>(nt));
    for (RTile& t : tiles) {
        t.x = s.ReadInt();
        t.y = s.ReadInt();
        t.background = s.ReadInt();
        t.left = s.ReadInt();
        t.top = s.ReadInt();
        t.width = s.ReadInt();
        t.height = s.ReadInt();
        t.depth = s.ReadInt();
        t.id = s.ReadInt();
    }
    return true;
}

void CRoom::WriteRoom(CStream& s) const {
    s.WriteInt(kRoomVersion);
    s.WriteString(caption);
    s.WriteInt(width);
    s.WriteInt(height);
    s.WriteInt(speed);
    s.WriteBool(persistent);
    s.WriteInt(backgroundColor);
    s.WriteBool(drawBackgroundColor);
    s.WriteString(creationCode);

    s.WriteInt(limits::kRoomLayers);
    for (const CBack& b : backgrounds) {
        s.WriteBool(b.visible);
        s.WriteBool(b.foreground);
        s.WriteInt(b.index);
        s.WriteInt(ToStoredInt(b.x));
        s.WriteInt(ToStoredInt(b.y));
        s.WriteBool(b.htiled);
        s.WriteBool(b.vtiled);
        s.WriteInt(ToStoredInt(b.hspeed));
        s.WriteInt(ToStoredInt(b.vspeed));
        s.WriteBool(b.stretch);
    }

    s.WriteBool(enableViews);
    s.WriteInt(limits::kRoomViews);
    for (const CView& v : views) {
        s.WriteBool(v.visible);
        for (int value : {v.xview, v.yview, v.wview, v.hview, v.xport, v.yport, v.wport, v.hport, v.hborder,
                          v.vborder, v.hspeed, v.vspeed, v.object})
            s.WriteInt(value);
    }

    s.WriteInt(static_cast<std::int32_t>(instances.size()));
    for (const RRoomInstance& inst : instances) {
        s.WriteInt(ToStoredInt(inst.x));
        s.WriteInt(ToStoredInt(inst.y));
        s.WriteInt(inst.objectIndex);
        s.WriteInt(inst.id);
        s.WriteString(inst.creationCode);
    }

    s.WriteInt(static_cast<std::int32_t>(tiles.size()));
    for (const RTile& t : tiles) {
        for (int value : {ToStoredInt(t.x), ToStoredInt(t.y), t.background, t.left, t.top, t.width, t.height,
                          ToStoredInt(t.depth), t.id})
            s.WriteInt(value);
    }
}

} // namespace velto
