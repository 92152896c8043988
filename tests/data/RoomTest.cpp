/*
 * Tests CRoom record reading and writing: a head with caption, size, speed and creation code, then
 * counted lists of background layers, views, instances and tiles. The room holds eight layers and
 * eight views. Stored entries fill them in order, extra ones are read and dropped, and missing
 * ones keep their defaults. A stretched layer takes its scales from the background its index names
 * in the RReadContext list, and real positions are written as rounded ints. Bad versions, counts
 * beyond the data and truncated input must make ReadRoom fail or leave the stream in error.
 */
#include "data/Room.h"

#include "data/ResourceList.h"
#include "data/Sprite.h"

#include "support/RecordBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velto {
namespace {

using test::Rec;

// The head of a 640 x 480 room record, up to and including the creation code.
void PutHead(Rec& r, int version = 541) {
    // After the version come: caption, width 640, height 480, speed 60, persistent 1, background
    // colour, draw-background-colour 0 and the creation code.
    r.i(version).str("Level 1").i(640).i(480).i(60).i(1).i(0x102030).i(0).str("room_code();");
}

// One layer: visible, foreground, index, x, y, htiled, vtiled, hspeed, vspeed, stretch.
void PutLayer(Rec& r, int index, bool stretch, int x = 0) {
    r.i(1).i(0).i(index).i(x).i(-7).i(0).i(1).i(2).i(-3).i(stretch ? 1 : 0);
}

// Visible, then the view rectangle 10, 20, 320, 240 and the port rectangle 0, 0, 640, 480. Then
// borders 16 and 24, speeds 4 and 5, and the followed object.
void PutView(Rec& r, int object) {
    r.i(1).i(10).i(20).i(320).i(240).i(0).i(0).i(640).i(480).i(16).i(24).i(4).i(5).i(object);
}

// Index 0 is a 320 x 240 background, index 1 a null slot, and index 2 a background whose image was
// never resized, which the read test treats as size 0.
CResourceList<CBackground> Backgrounds() {
    CResourceList<CBackground> list;
    auto bg = std::make_unique<CBackground>();
    bg->image.Resize(320, 240);
    list.Append("bg_sky", std::move(bg));
    list.Append("", nullptr); // an empty slot
    list.Append("bg_empty", std::make_unique<CBackground>());
    return list;
}

TEST(Room, ReadsTheRecordAndTurnsStretchIntoScales) {
    const CResourceList<CBackground> backgrounds = Backgrounds();
    RReadContext ctx;
    ctx.backgrounds = &backgrounds;
    Rec r;
    PutHead(r);
    // Four layers are stored; the rest of the eight keep their defaults.
    r.i(4);
    PutLayer(r, 0, true, 12); // 320 x 240 stretched in 640 x 480: scales 2
    PutLayer(r, 1, true);     // empty slot: scales stay 1
    PutLayer(r, 2, true);     // a background of size 0: scales stay 1
    PutLayer(r, 0, false);    // not stretched
    // enableViews 1 and one stored view.
    r.i(1).i(1);
    PutView(r, 4);
    // Two instances, each stored as x, y, object index, id and creation code.
    r.i(2).i(64).i(-32).i(3).i(100001).str("speed = 2;").i(0).i(0).i(5).i(100002).str("");
    // One tile: x, y, background, left, top, width, height, depth and id. Scales, blend, alpha and
    // visibility are not stored and take defaults.
    r.i(1).i(32).i(48).i(0).i(16).i(0).i(16).i(16).i(1000).i(1000001);
    CStream in = r.done();

    CRoom room;
    ASSERT_TRUE(room.ReadRoom(in, ctx));
    EXPECT_FALSE(in.err());
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_EQ(room.caption, "Level 1");
    EXPECT_EQ(room.width, 640);
    EXPECT_EQ(room.height, 480);
    EXPECT_EQ(room.speed, 60);
    EXPECT_TRUE(room.persistent);
    EXPECT_EQ(room.backgroundColor, 0x102030);
    EXPECT_FALSE(room.drawBackgroundColor);
    EXPECT_EQ(room.creationCode, "room_code();");

    const CBack& b0 = room.backgrounds[0];
    EXPECT_TRUE(b0.visible);
    EXPECT_FALSE(b0.foreground);
    EXPECT_EQ(b0.x, 12.0);
    EXPECT_EQ(b0.y, -7.0);
    EXPECT_FALSE(b0.htiled);
    EXPECT_TRUE(b0.vtiled);
    EXPECT_EQ(b0.hspeed, 2.0);
    EXPECT_EQ(b0.vspeed, -3.0);
    // Stretch scales are room size over image size: 640 / 320 = 2 and 480 / 240 = 2.
    EXPECT_EQ(b0.xscale, 2.0);
    EXPECT_EQ(b0.yscale, 2.0);
    EXPECT_EQ(b0.blend, 16777215);
    EXPECT_EQ(b0.alpha, 1.0);
    for (int i : {1, 2, 3}) {
        EXPECT_EQ(room.backgrounds[static_cast<std::size_t>(i)].xscale, 1.0) << i;
        EXPECT_EQ(room.backgrounds[static_cast<std::size_t>(i)].yscale, 1.0) << i;
    }
    EXPECT_FALSE(room.backgrounds[4].visible); // not stored: default

    EXPECT_TRUE(room.enableViews);
    const CView& v = room.views[0];
    EXPECT_TRUE(v.visible);
    EXPECT_EQ((std::vector<int>{v.xview, v.yview, v.wview, v.hview, v.xport, v.yport, v.wport, v.hport,
                                v.hborder, v.vborder, v.hspeed, v.vspeed, v.object}),
              (std::vector<int>{10, 20, 320, 240, 0, 0, 640, 480, 16, 24, 4, 5, 4}));
    EXPECT_EQ(v.angle, 0.0);

    ASSERT_EQ(room.instances.size(), 2u);
    EXPECT_EQ(room.instances[0].x, 64.0);
    EXPECT_EQ(room.instances[0].y, -32.0);
    EXPECT_EQ(room.instances[0].objectIndex, 3);
    EXPECT_EQ(room.instances[0].id, 100001);
    EXPECT_EQ(room.instances[0].creationCode, "speed = 2;");
    EXPECT_EQ(room.instances[1].id, 100002);

    ASSERT_EQ(room.tiles.size(), 1u);
    const RTile& t = room.tiles[0];
    EXPECT_EQ(t.x, 32.0);
    EXPECT_EQ(t.y, 48.0);
    EXPECT_EQ(t.background, 0);
    EXPECT_EQ((std::vector<int>{t.left, t.top, t.width, t.height}), (std::vector<int>{16, 0, 16, 16}));
    EXPECT_EQ(t.depth, 1000.0);
    EXPECT_EQ(t.id, 1000001);
    EXPECT_EQ(t.xscale, 1.0);
    EXPECT_EQ(t.yscale, 1.0);
    EXPECT_EQ(t.blend, 16777215);
    EXPECT_EQ(t.alpha, 1.0);
    EXPECT_TRUE(t.visible);

    // Written again and read back, the room is the same.
    CStream out;
    // The written room is compared with a second write, not with the input, because the writer
    // stores all eight layers and views while the input held four and one.
    room.WriteRoom(out);
    out.Seek(0);
    CRoom back;
    ASSERT_TRUE(back.ReadRoom(out, ctx));
    EXPECT_EQ(back.backgrounds[0].xscale, 2.0);
    EXPECT_EQ(back.instances[0].creationCode, "speed = 2;");
    CStream again;
    back.WriteRoom(again);
    EXPECT_EQ(again.Bytes(), out.Bytes());
}

TEST(Room, EmptyRoomHasEightDefaultLayersAndViews) {
    Rec r;
    PutHead(r);
    // Counts in order: layers 0, enableViews 0, views 0, instances 0, tiles 0.
    r.i(0).i(0).i(0).i(0).i(0);
    CStream in = r.done();
    CRoom room;
    ASSERT_TRUE(room.ReadRoom(in, {}));
    EXPECT_EQ(in.Remaining(), 0u);
    for (const CBack& b : room.backgrounds) {
        EXPECT_FALSE(b.visible);
        EXPECT_EQ(b.index, -1);
        EXPECT_TRUE(b.htiled && b.vtiled);
        EXPECT_EQ(b.xscale, 1.0);
    }
    for (const CView& v : room.views) {
        EXPECT_EQ((std::vector<int>{v.xview, v.yview, v.wview, v.hview, v.xport, v.yport, v.wport, v.hport,
                                    v.hborder, v.vborder, v.hspeed, v.vspeed, v.object}),
                  (std::vector<int>{0, 0, 640, 480, 0, 0, 640, 480, 32, 32, -1, -1, -1}));
    }
    EXPECT_TRUE(room.instances.empty());
    EXPECT_TRUE(room.tiles.empty());

    // The writer always stores all eight layers and views.
    CStream out;
    room.WriteRoom(out);
    out.Seek(0);
    CRoom back;
    ASSERT_TRUE(back.ReadRoom(out, {}));
    // Reading the written room consumes every byte.
    EXPECT_EQ(out.Remaining(), 0u);
}

TEST(Room, LayersAndViewsBeyondEightAreReadAndDropped) {
    Rec r;
    PutHead(r);
    r.i(10);
    // Layer i is written with x = i and view i with object i. Values of 7 at index 7 show that the
    // first eight are kept in order and the later ones are skipped.
    for (int i = 0; i < 10; ++i) PutLayer(r, i, false, i);
    r.i(0).i(9);
    for (int i = 0; i < 9; ++i) PutView(r, i);
    r.i(0).i(-3); // a negative tile count means none
    CStream in = r.done();
    CRoom room;
    ASSERT_TRUE(room.ReadRoom(in, {}));
    EXPECT_FALSE(in.err());
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_EQ(room.backgrounds[7].x, 7.0);
    EXPECT_EQ(room.views[7].object, 7);
    EXPECT_TRUE(room.tiles.empty());

    Rec neg;
    PutHead(neg);
    // Negative layer, view and instance counts read as none, like the tile count above.
    neg.i(-1).i(0).i(-8).i(-2).i(0);
    CStream negIn = neg.done();
    ASSERT_TRUE(room.ReadRoom(negIn, {}));
    EXPECT_EQ(negIn.Remaining(), 0u);
}

TEST(Room, RejectedRecords) {
    struct Case {
        const char* what;
        std::function<void(Rec&)> write;
    };
    // Version 540 fails where 541 reads. Each other case claims more entries than the bytes that
    // follow can hold.
    const Case cases[] = {
        {"version", [](Rec& r) { PutHead(r, 540), r.i(0).i(0).i(0).i(0).i(0); }},
        {"layers beyond the data", [](Rec& r) { PutHead(r), r.i(1000).i(0).i(0).i(0).i(0); }},
        {"views beyond the data", [](Rec& r) { PutHead(r), r.i(0).i(0).i(1000).i(0).i(0); }},
        {"instances beyond the data", [](Rec& r) { PutHead(r), r.i(0).i(0).i(0).i(0x7fffffff).i(0); }},
        {"tiles beyond the data", [](Rec& r) { PutHead(r), r.i(0).i(0).i(0).i(0).i(2).i(1).i(2).i(3); }},
    };
    for (const Case& c : cases) {
        Rec r;
        c.write(r);
        CStream in = r.done();
        CRoom room;
        EXPECT_FALSE(room.ReadRoom(in, {})) << c.what;
    }
}

TEST(Room, RealPositionsAreStoredAsRoundedInts) {
    CRoom room;
    room.backgrounds[0].x = 2.5; // ties round to even
    room.backgrounds[0].y = 3.5;
    room.backgrounds[0].hspeed = -1.6;
    room.backgrounds[0].vspeed = 1e12; // beyond the int range: saturated
    room.tiles.push_back(RTile{});
    room.tiles[0].depth = -2.4;
    // The doubles pass through the stored ints on one write and read, so the values read back show
    // the rounding: 2.5 to 2, 3.5 to 4, -1.6 to -2, and 1e12 saturated to 2147483647.
    CStream out;
    room.WriteRoom(out);
    out.Seek(0);
    CRoom back;
    ASSERT_TRUE(back.ReadRoom(out, {}));
    EXPECT_EQ(back.backgrounds[0].x, 2.0);
    EXPECT_EQ(back.backgrounds[0].y, 4.0);
    EXPECT_EQ(back.backgrounds[0].hspeed, -2.0);
    EXPECT_EQ(back.backgrounds[0].vspeed, 2147483647.0);
    EXPECT_EQ(back.tiles[0].depth, -2.0);
}

TEST(Room, EveryTruncatedRecordFails) {
    Rec r;
    PutHead(r);
    // A valid record with two layers, one view, one instance and one tile to cut into prefixes.
    r.i(2);
    PutLayer(r, 0, true);
    PutLayer(r, 1, false);
    r.i(1).i(1);
    PutView(r, 4);
    r.i(1).i(64).i(-32).i(3).i(100001).str("speed = 2;");
    r.i(1).i(32).i(48).i(0).i(16).i(0).i(16).i(16).i(1000).i(1000001);
    const std::vector<std::uint8_t> whole = r.done().TakeBytes();
    const CResourceList<CBackground> backgrounds = Backgrounds();
    RReadContext ctx;
    ctx.backgrounds = &backgrounds;
    // Prefixes run from empty to one byte short. The background list is passed so that prefixes
    // reaching the stretched layer 0 go through the scale lookup.
    for (std::size_t n = 0; n < whole.size(); ++n) {
        CStream in(std::vector<std::uint8_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n)));
        CRoom room;
        const bool ok = room.ReadRoom(in, ctx);
        EXPECT_TRUE(!ok || in.err()) << n;
    }
}

} // namespace
} // namespace velto
