// Projects packed into game files and read back: every kind of record with its fields.

#include "tools/PackFixture.h"

#include "platform/FontRasterizer.h"

#include <gtest/gtest.h>

namespace velto {
namespace {

using test::MakeImage;
using test::PixelAt;
using test::RColor;
using test::TempProject;

// The resource at index i, or an empty one (and a failure) when the slot is empty.
template <class T> const T& Res(const CResourceList<T>& list, int i) {
    // When Get gives no resource, the failure is recorded and a shared default-constructed T is
    // returned, so later field checks can still run.
    if (const T* p = list.Get(i)) return *p;
    ADD_FAILURE() << "no resource at " << i;
    static const T empty{};
    return empty;
}

std::string Text(const std::vector<std::uint8_t>& bytes) {
    return test::Text(bytes);
}

// A 4 x 2 frame: a red left half, a transparent right half, with a green marker pixel at
// (tag, 1) so frames can be told apart.
TBitmap32 Frame(int tag) {
    return MakeImage(4, 2, [tag](int x, int y) {
        // The green marker's column is the tag. Tags 0 and 1 put it inside the red half; tag 2
        // puts it in the transparent half, where it changes the mask.
        if (x == tag && y == 1) return RColor{0, 255, 0, 255};
        return x < 2 ? RColor{255, 0, 0, 255} : RColor{0, 0, 0, 0};
    });
}

TEST(ProjectPack, SpritesFromFramesAndStripsWithTheirMasks) {
    TempProject p;
    p.WritePng("a.png", Frame(0));
    p.WritePng("b.png", Frame(1));
    // A strip of three 4 x 2 frames side by side.
    p.WritePng("strip.png", MakeImage(12, 2, [](int x, int y) {
                   // Frame k fills columns 4k to 4k + 3. For example, x = 9 takes column 1 of
                   // Frame(2).
                   const TBitmap32 f = Frame(x / 4);
                   return PixelAt(f, x % 4, y);
               }));
    // The null entry keeps its slot, so spr_strip sits at index 2. spr_empty names neither frames
    // nor a strip.
    p.Manifest(R"({
      "sprites": [
        {"name": "spr_frames", "frames": ["a.png", "b.png"], "xOrigin": 2, "yOrigin": -1},
        null,
        {"name": "spr_strip", "strip": "strip.png", "frameCount": 3, "separateMasks": true},
        {"name": "spr_box", "frames": ["a.png"], "shape": "rectangle", "boxKind": "manual",
         "box": {"left": 1, "top": 0, "right": 2, "bottom": 1}},
        {"name": "spr_empty"}
      ],
      "rooms": [{"name": "r"}]
    })");
    CGameData game;
    ASSERT_TRUE(test::PackAndRead(p, game));
    // The count includes the empty slot at index 1.
    ASSERT_EQ(game.sprites.Count(), 5);
    EXPECT_FALSE(game.sprites.Exists(1));

    const CSprite& frames = Res(game.sprites, 0);
    EXPECT_EQ(game.sprites.Name(0), "spr_frames");
    ASSERT_EQ(frames.Count(), 2);
    // Each frame comes back pixel for pixel as it was written to its PNG.
    EXPECT_EQ(frames.images[0], Frame(0));
    EXPECT_EQ(frames.images[1], Frame(1));
    EXPECT_EQ(frames.xOrigin, 2);
    EXPECT_EQ(frames.yOrigin, -1);
    // One shared precise mask over both frames: the red half and both green pixels.
    EXPECT_FALSE(frames.separateMasks);
    ASSERT_EQ(frames.masks.size(), 1u);
    // The shared mask covers the red columns 0 and 1 in both rows, and both frames' green pixels
    // lie inside them. The box is therefore 0..1 by 0..1.
    EXPECT_EQ(frames.bbox, (TBox{0, 0, 1, 1}));

    const CSprite& strip = Res(game.sprites, 2);
    ASSERT_EQ(strip.Count(), 3);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(strip.images[static_cast<std::size_t>(k)], Frame(k)) << k;
    EXPECT_TRUE(strip.separateMasks);
    // separateMasks gives each of the three frames its own mask.
    ASSERT_EQ(strip.masks.size(), 3u);
    // Frame 2 has its green pixel in the transparent half.
    EXPECT_TRUE(strip.masks[2].Bit(2, 1));
    EXPECT_FALSE(strip.masks[1].Bit(2, 1));
    // Frame 2's green pixel at (2, 1) widens the box to column 2.
    EXPECT_EQ(strip.bbox, (TBox{0, 0, 2, 1}));

    const CSprite& box = Res(game.sprites, 3);
    // The manual box is taken as given instead of being measured from the pixels.
    EXPECT_EQ(box.bbox, (TBox{1, 0, 2, 1}));
    // Column 2 is transparent in the picture but lies inside the box, so it is set. Column 3 is
    // outside the box.
    EXPECT_TRUE(box.masks[0].Bit(2, 0)); // a rectangle covers transparent pixels too
    EXPECT_FALSE(box.masks[0].Bit(3, 0));

    const CSprite& empty = Res(game.sprites, 4);
    // A sprite with neither frames nor a strip has no images.
    EXPECT_EQ(empty.Count(), 0);
}

TEST(ProjectPack, BackgroundsAndSounds) {
    TempProject p;
    const TBitmap32 sky = MakeImage(3, 2, [](int x, int y) {
        return RColor{10, static_cast<std::uint8_t>(x * 50), static_cast<std::uint8_t>(y * 90), 255};
    });
    p.WritePng("img/sky.png", sky);
    // Sound files are not checked: the bytes are stored exactly as they are in the file.
    p.Write("snd/coin.wav", "RIFF....WAVEfmt ");
    p.Write("music.mid", "MThd");
    p.Manifest(R"({
      "backgrounds": [{"name": "bg_sky", "image": "img/sky.png"}, {"name": "bg_none"}],
      "sounds": [
        {"name": "snd_coin", "file": "snd/coin.wav"},
        {"name": "snd_music", "file": "music.mid", "kind": "background", "effects": ["echo", "reverb"],
         "volume": 0.5, "pan": -0.25, "preload": false},
        {"name": "snd_raw", "kind": 3, "effects": 96, "fileType": ".ogg", "fileName": "x.ogg"}
      ],
      "rooms": [{"name": "r"}]
    })");
    CGameData game;
    ASSERT_TRUE(test::PackAndRead(p, game));
    ASSERT_EQ(game.backgrounds.Count(), 2);
    EXPECT_EQ(Res(game.backgrounds, 0).image, sky);
    EXPECT_EQ(game.backgrounds.Name(0), "bg_sky");
    // A background without an image keeps an empty picture.
    EXPECT_TRUE(Res(game.backgrounds, 1).image.Empty());

    ASSERT_EQ(game.sounds.Count(), 3);
    const CSound& coin = Res(game.sounds, 0);
    EXPECT_EQ(coin.kind, kSoundNormal);
    // The file type and file name come from the given path: snd/coin.wav gives .wav and coin.wav.
    EXPECT_EQ(coin.fileType, ".wav");
    EXPECT_EQ(coin.fileName, "coin.wav");
    EXPECT_TRUE(coin.hasData);
    EXPECT_EQ(Text(coin.data), "RIFF....WAVEfmt ");
    EXPECT_EQ(coin.effects, 0);
    // With no fields given, a sound has volume 1, pan 0, no effects and preload on.
    EXPECT_EQ(coin.volume, 1.0);
    EXPECT_EQ(coin.pan, 0.0);
    EXPECT_TRUE(coin.preload);

    const CSound& music = Res(game.sounds, 1);
    EXPECT_EQ(music.kind, kSoundBackground);
    EXPECT_EQ(music.fileType, ".mid");
    // Effect names are combined as flags: echo is 2 and reverb 16.
    EXPECT_EQ(music.effects, 2 | 16);
    EXPECT_EQ(music.volume, 0.5);
    EXPECT_EQ(music.pan, -0.25);
    EXPECT_FALSE(music.preload);

    const CSound& raw = Res(game.sounds, 2);
    // The kind may be given as an integer: 3 is read as multimedia. Without a file, a sound holds
    // no data but keeps the type and name given for it.
    EXPECT_EQ(raw.kind, kSoundMultimedia);
    EXPECT_FALSE(raw.hasData);
    EXPECT_EQ(raw.effects, 96);
    EXPECT_EQ(raw.fileType, ".ogg");
    EXPECT_EQ(raw.fileName, "x.ogg");
}

TEST(ProjectPack, PathsScriptsAndTimeLines) {
    TempProject p;
    p.Write("scr_add.txt", "return argument0 + argument1;\n");
    p.Write("tick.txt", "ticks += 1;");
    // The manifest accepts both line and block comments.
    p.Manifest(R"({
      // Comments are allowed in the manifest.
      "paths": [ /* two paths */
        {"name": "pth_default"},
        {"name": "pth_loop", "kind": "smooth", "closed": false, "precision": 8,
         "points": [[0, 0], [10.5, 20, 50], {"x": 3, "y": 4}]}
      ],
      "scripts": [
        {"name": "scr_add", "code": {"file": "scr_add.txt"}},
        {"name": "scr_inline", "code": "show_debug_message(\"hi\");"}
      ],
      "timelines": [
        {"name": "tl_waves", "moments": [
          {"step": 30, "actions": {"file": "tick.txt"}},
          {"step": 0, "actions": "ticks = 0;"},
          {"step": 10, "actions": [{"function": "instance_create", "arguments": ["0", "0", "1"]}, "a = 1;"]}
        ]}
      ],
      "rooms": [{"name": "r"}]
    })");
    CGameData game;
    ASSERT_TRUE(test::PackAndRead(p, game));
    ASSERT_EQ(game.paths.Count(), 2);
    const CPath& defaults = Res(game.paths, 0);
    // A path with no fields gets kind 0, is closed, has precision 4 and has no points.
    EXPECT_EQ(defaults.kind, 0);
    EXPECT_TRUE(defaults.closed);
    EXPECT_EQ(defaults.precision, 4);
    EXPECT_TRUE(defaults.points.empty());
    const CPath& loop = Res(game.paths, 1);
    EXPECT_EQ(loop.kind, 1);
    EXPECT_FALSE(loop.closed);
    EXPECT_EQ(loop.precision, 8);
    ASSERT_EQ(loop.points.size(), 3u);
    // A point given as [x, y] or as {"x", "y"} gets speed 100. [x, y, speed] keeps its own speed.
    EXPECT_EQ(loop.points[0], (RPathPoint{0, 0, 100}));
    EXPECT_EQ(loop.points[1], (RPathPoint{10.5, 20, 50}));
    EXPECT_EQ(loop.points[2], (RPathPoint{3, 4, 100}));

    ASSERT_EQ(game.scripts.Count(), 2);
    EXPECT_EQ(game.scripts.Name(0), "scr_add");
    // Code read from a file keeps every byte, including its last newline.
    EXPECT_EQ(Res(game.scripts, 0).code, "return argument0 + argument1;\n");
    EXPECT_EQ(Res(game.scripts, 1).code, "show_debug_message(\"hi\");");

    ASSERT_EQ(game.timelines.Count(), 1);
    const CTimeLine& waves = Res(game.timelines, 0);
    ASSERT_EQ(waves.moments.size(), 3u);
    // Moments are stored in ascending order of step.
    EXPECT_EQ(waves.moments[0].step, 0);
    EXPECT_EQ(waves.moments[1].step, 10);
    EXPECT_EQ(waves.moments[2].step, 30);
    // A mixed array becomes one action per entry: the function call and the code string.
    ASSERT_EQ(waves.moments[1].event->ActionCount(), 2);
    EXPECT_EQ(waves.moments[1].event->actions[0]->functionName, "instance_create");
    // A moment whose actions come from {"file"} becomes a code action whose first argument is the
    // file's text.
    EXPECT_EQ(waves.moments[2].event->actions[0]->argumentText[0], "ticks += 1;");
}

TEST(ProjectPack, FontsCarryTheRenderedSheet) {
    TempProject p;
    p.Manifest(R"({
      "fonts": [
        {"name": "fnt_default", "font": "Arial"},
        {"name": "fnt_title", "font": "Arial", "size": 20, "bold": true, "italic": true, "first": 48, "last": 57}
      ],
      "rooms": [{"name": "r"}]
    })");
    CGameData game;
    ASSERT_TRUE(test::PackAndRead(p, game));
    ASSERT_EQ(game.fonts.Count(), 2);
    const CFont& font = Res(game.fonts, 0);
    EXPECT_EQ(font.fontName, "Arial");
    // Fields not given default to size 12 and the character range 32..128.
    EXPECT_EQ(font.size, 12);
    EXPECT_EQ(font.first, 32);
    EXPECT_EQ(font.last, 128);

    RFontRequest request;
    request.family = "Arial";
    RFontSheet expected;
    std::string error;
    // The sheet is compared with one drawn from a request naming only the family. The other fields
    // must therefore come out as the pack's defaults for this font.
    ASSERT_TRUE(RasterizeFont(request, expected, error)) << error;
    EXPECT_EQ(font.sheetWidth, expected.width);
    EXPECT_EQ(font.sheetHeight, expected.height);
    EXPECT_EQ(font.sheet, expected.alpha);
    for (std::size_t c = 0; c < 256; ++c) {
        const RGlyphCell& g = expected.glyphs[c];
        // All 256 glyph cells are carried over field by field.
        EXPECT_EQ(font.glyphs[c], (RGlyph{g.x, g.y, g.w, g.h, g.advance, g.offset})) << c;
    }

    const CFont& title = Res(game.fonts, 1);
    EXPECT_EQ(title.size, 20);
    EXPECT_TRUE(title.bold);
    EXPECT_TRUE(title.italic);
    EXPECT_EQ(title.first, 48);
    EXPECT_EQ(title.last, 57);
    EXPECT_GT(title.glyphs['5'].advance, 0);
    // A glyph outside first..last has no advance: 'A' is 65, above last, which is 57.
    EXPECT_EQ(title.glyphs['A'].advance, 0); // outside the range
}

TEST(ProjectPack, ObjectsWithEventsOfEveryKindAndTheirActions) {
    TempProject p;
    p.WritePng("p.png", Frame(0));
    p.Write("step.txt", "x += 1;");
    p.Manifest(R"({
      "sprites": [{"name": "spr_player", "frames": ["p.png"]}, {"name": "spr_mask", "frames": ["p.png"]}],
      "triggers": [{"name": "door_open", "condition": "return true;"}],
      "objects": [
        {"name": "obj_base"},
        {"name": "obj_player", "sprite": "spr_player", "solid": true, "visible": false, "depth": -5,
         "persistent": true, "parent": "obj_base", "mask": "spr_mask",
         "events": {
           "create": "hp = 3;",
           "destroy": [],
           "alarm 3": "instance_destroy();",
           "step begin": {"file": "step.txt"},
           "collision obj_wall": [
             {"function": "action_move", "arguments": ["000100000", {"kind": "string", "value": "4"}, 7],
              "relative": true, "appliesTo": "other", "library": 1, "action": 101},
             {"function": "place_free", "question": true, "not": true, "appliesTo": "obj_wall",
              "arguments": [{"kind": 2, "value": "'x'"}]},
             {"kind": "begin"},
             {"kind": "variable", "arguments": ["score", "10"], "relative": true},
             {"kind": "end"},
             {"kind": "else"},
             {"kind": "repeat", "arguments": ["3"]},
             {"kind": "exit"},
             {"code": "y = 0;", "appliesTo": "self"}
           ],
           "keyboard left": "x -= 4;",
           "keypress space": "jump = true;",
           "keyrelease A": "a = 0;",
           "mouse left_press": "clicked = 1;",
           "other room_start": "started = 1;",
           "other user2": "u = 2;",
           "draw": "draw_self();",
           "trigger door_open": "opened = 1;"
         }},
        {"name": "obj_wall", "sprite": null}
      ],
      "rooms": [{"name": "r"}]
    })");
    CGameData game;
    ASSERT_TRUE(test::PackAndRead(p, game));
    ASSERT_EQ(game.objects.Count(), 3);
    const CObject& player = Res(game.objects, 1);
    // Names resolve to indices: spr_player is sprite 0, spr_mask sprite 1, and obj_base object 0.
    EXPECT_EQ(player.spriteIndex, 0);
    EXPECT_TRUE(player.solid);
    EXPECT_FALSE(player.visible);
    EXPECT_EQ(player.depth, -5);
    EXPECT_TRUE(player.persistent);
    EXPECT_EQ(player.parentIndex, 0);
    EXPECT_EQ(player.maskIndex, 1);
    const CObject& wall = Res(game.objects, 2);
    // Leaving out sprite, parent or mask, or setting them to null, gives -1.
    EXPECT_EQ(wall.spriteIndex, -1);
    EXPECT_EQ(wall.parentIndex, -1);
    EXPECT_EQ(wall.maskIndex, -1);

    // The manifest's event names map to a kind and a number. Step begin is step 1. The key names
    // left, space and A give 37, 32 and 65. left_press is mouse 4, room_start is other 4, and
    // user2 is other 12. A trigger is numbered by its index, 0 here.
    const struct {
        int kind, number;
        std::string code;
    } codeEvents[] = {
        {ev_create, 0, "hp = 3;"},     {ev_alarm, 3, "instance_destroy();"}, {ev_step, 1, "x += 1;"},
        {ev_keyboard, 37, "x -= 4;"},  {ev_keypress, 32, "jump = true;"},    {ev_keyrelease, 65, "a = 0;"},
        {ev_mouse, 4, "clicked = 1;"}, {ev_other, 4, "started = 1;"},        {ev_other, 12, "u = 2;"},
        {ev_draw, 0, "draw_self();"},  {ev_trigger, 0, "opened = 1;"},
    };
    for (const auto& e : codeEvents) {
        const CEvent* event = player.FindEvent(e.kind, e.number);
        ASSERT_NE(event, nullptr) << e.kind << " " << e.number;
        ASSERT_EQ(event->ActionCount(), 1) << e.kind << " " << e.number;
        const CAction& a = *event->actions[0];
        // The code action's usual form.
        EXPECT_EQ(a.kind, 7);
        EXPECT_EQ(a.libraryId, 1);
        EXPECT_EQ(a.actionId, 603);
        EXPECT_EQ(a.executeType, 2);
        EXPECT_TRUE(a.usesAppliesTo);
        EXPECT_EQ(a.appliesTo, -1);
        EXPECT_EQ(a.argumentCount, 1);
        EXPECT_EQ(a.argumentKind[0], 1);
        EXPECT_EQ(a.argumentText[0], e.code);
    }
    const CEvent* destroy = player.FindEvent(ev_destroy, 0);
    ASSERT_NE(destroy, nullptr);
    // An empty array still creates the event, just with no actions.
    EXPECT_EQ(destroy->ActionCount(), 0);

    // A collision event is numbered by the other object's index, and obj_wall is object 2.
    const CEvent* collision = player.FindEvent(ev_collision, 2);
    ASSERT_NE(collision, nullptr);
    ASSERT_EQ(collision->ActionCount(), 9);
    const CAction& move = *collision->actions[0];
    EXPECT_EQ(move.kind, 0);
    EXPECT_EQ(move.executeType, 1);
    EXPECT_EQ(move.functionName, "action_move");
    EXPECT_EQ(move.libraryId, 1);
    EXPECT_EQ(move.actionId, 101);
    EXPECT_TRUE(move.mayBeRelative);
    EXPECT_TRUE(move.relative);
    // appliesTo "other" becomes -2. An object name becomes that object's index, so obj_wall gives
    // 2 in the next action.
    EXPECT_EQ(move.appliesTo, -2);
    EXPECT_EQ(move.argumentCount, 3);
    // A bare string argument has kind 0, and {"kind": "string"} gives kind 1. A number is stored
    // as its text.
    EXPECT_EQ(move.argumentKind[0], 0);
    EXPECT_EQ(move.argumentText[0], "000100000");
    EXPECT_EQ(move.argumentKind[1], 1);
    EXPECT_EQ(move.argumentText[1], "4");
    EXPECT_EQ(move.argumentText[2], "7");
    const CAction& question = *collision->actions[1];
    EXPECT_TRUE(question.isQuestion);
    EXPECT_TRUE(question.isNot);
    EXPECT_EQ(question.appliesTo, 2);
    EXPECT_EQ(question.argumentKind[0], 2);
    EXPECT_EQ(question.argumentText[0], "'x'");
    // Entry kinds map to numbers: begin 1, end 2, else 3, exit 4, repeat 5, variable 6 (whose
    // execute type is 2), code 7.
    EXPECT_EQ(collision->actions[2]->kind, 1);
    const CAction& variable = *collision->actions[3];
    EXPECT_EQ(variable.kind, 6);
    EXPECT_EQ(variable.executeType, 2);
    EXPECT_TRUE(variable.relative);
    EXPECT_EQ(variable.argumentText[0], "score");
    EXPECT_EQ(variable.argumentText[1], "10");
    EXPECT_EQ(collision->actions[4]->kind, 2);
    EXPECT_EQ(collision->actions[5]->kind, 3);
    EXPECT_EQ(collision->actions[6]->kind, 5);
    EXPECT_EQ(collision->actions[6]->argumentText[0], "3");
    EXPECT_EQ(collision->actions[7]->kind, 4);
    EXPECT_EQ(collision->actions[8]->argumentText[0], "y = 0;");
}

TEST(ProjectPack, RoomsWithLayersViewsInstancesAndTiles) {
    TempProject p;
    p.WritePng("tiles.png", MakeImage(32, 16, [](int, int) { return RColor{1, 2, 3, 255}; }));
    p.Write("start.txt", "global.level = 1;");
    p.Manifest(R"({
      "backgrounds": [{"name": "bg_tiles", "image": "tiles.png"}],
      "objects": [{"name": "obj_player"}, {"name": "obj_coin"}],
      "rooms": [
        {"name": "rm_first", "caption": "Level 1", "width": 320, "height": 240, "speed": 60,
         "persistent": true, "backgroundColor": "#102030", "drawBackgroundColor": false,
         "creationCode": {"file": "start.txt"},
         "backgrounds": [
           {"visible": true, "foreground": true, "background": "bg_tiles", "x": 5, "y": -6,
            "htiled": false, "vtiled": false, "hspeed": 2, "vspeed": -3, "stretch": true},
           {"visible": false}
         ],
         "enableViews": true,
         "views": [{"visible": true, "xview": 1, "yview": 2, "wview": 160, "hview": 120, "xport": 3, "yport": 4,
                    "wport": 320, "hport": 240, "hborder": 10, "vborder": 11, "hspeed": 5, "vspeed": 6,
                    "object": "obj_player"}],
         "instances": [
           {"object": "obj_player", "x": 16, "y": 32, "creationCode": "hp = 5;"},
           {"object": "obj_coin", "x": 48, "y": 32, "id": 100050},
           {"object": 7}
         ],
         "tiles": [
           {"background": "bg_tiles", "x": 0, "y": 224, "left": 16, "depth": 1000000},
           {"background": "bg_tiles", "x": 16, "y": 224, "left": 0, "top": 8, "width": 8, "height": 4, "id": 1000009}
         ]},
        {"name": "rm_second", "instances": [{"object": "obj_coin"}]}
      ],
      "roomOrder": ["rm_second", "rm_first"]
    })");
    CGameData game;
    ASSERT_TRUE(test::PackAndRead(p, game));
    ASSERT_EQ(game.rooms.Count(), 2);
    const CRoom& room = Res(game.rooms, 0);
    EXPECT_EQ(room.caption, "Level 1");
    EXPECT_EQ(room.width, 320);
    EXPECT_EQ(room.height, 240);
    EXPECT_EQ(room.speed, 60);
    EXPECT_TRUE(room.persistent);
    // "#102030" is red 0x10, green 0x20, blue 0x30. Blue ends up in the high byte and red in the
    // low byte, giving 0x302010.
    EXPECT_EQ(room.backgroundColor, 0x302010); // red in the low byte
    EXPECT_FALSE(room.drawBackgroundColor);
    EXPECT_EQ(room.creationCode, "global.level = 1;");

    const CBack& layer = room.backgrounds[0];
    EXPECT_TRUE(layer.visible);
    EXPECT_TRUE(layer.foreground);
    // The background's name becomes its index, 0.
    EXPECT_EQ(layer.index, 0);
    EXPECT_EQ(layer.x, 5);
    EXPECT_EQ(layer.y, -6);
    EXPECT_FALSE(layer.htiled);
    EXPECT_FALSE(layer.vtiled);
    EXPECT_EQ(layer.hspeed, 2);
    EXPECT_EQ(layer.vspeed, -3);
    // The stretched 32 x 16 background fills the 320 x 240 room.
    EXPECT_EQ(layer.xscale, 10);
    EXPECT_EQ(layer.yscale, 15);
    // A layer without a background has index -1. Layers the manifest leaves out, up to the eighth,
    // still exist and are tiled horizontally.
    EXPECT_EQ(room.backgrounds[1].index, -1);
    EXPECT_TRUE(room.backgrounds[7].htiled);

    EXPECT_TRUE(room.enableViews);
    const CView& view = room.views[0];
    EXPECT_TRUE(view.visible);
    EXPECT_EQ(view.xview, 1);
    EXPECT_EQ(view.yview, 2);
    EXPECT_EQ(view.wview, 160);
    EXPECT_EQ(view.hview, 120);
    EXPECT_EQ(view.xport, 3);
    EXPECT_EQ(view.yport, 4);
    EXPECT_EQ(view.wport, 320);
    EXPECT_EQ(view.hport, 240);
    EXPECT_EQ(view.hborder, 10);
    EXPECT_EQ(view.vborder, 11);
    EXPECT_EQ(view.hspeed, 5);
    EXPECT_EQ(view.vspeed, 6);
    // The followed object's name becomes index 0. A view left out has width 640 and follows no
    // object, shown as -1.
    EXPECT_EQ(view.object, 0);
    EXPECT_EQ(room.views[1].wview, 640);
    EXPECT_EQ(room.views[1].object, -1);

    // Ids the manifest leaves out are numbered above every given one.
    ASSERT_EQ(room.instances.size(), 3u);
    EXPECT_EQ(room.instances[0].objectIndex, 0);
    EXPECT_EQ(room.instances[0].x, 16);
    EXPECT_EQ(room.instances[0].y, 32);
    // The only given id is 100050. Missing ids continue upward from it: 100051 and 100052 in this
    // room, then 100053 in the next.
    EXPECT_EQ(room.instances[0].id, 100051);
    EXPECT_EQ(room.instances[0].creationCode, "hp = 5;");
    EXPECT_EQ(room.instances[1].id, 100050);
    // Object 7 does not exist, yet a numeric index is stored without a check.
    EXPECT_EQ(room.instances[2].objectIndex, 7); // an index is taken as given
    EXPECT_EQ(room.instances[2].id, 100052);
    EXPECT_EQ(Res(game.rooms, 1).instances[0].id, 100053);
    // lastInstanceId holds the highest id handed out.
    EXPECT_EQ(game.lastInstanceId, 100053);

    ASSERT_EQ(room.tiles.size(), 2u);
    const RTile& tile = room.tiles[0];
    EXPECT_EQ(tile.background, 0);
    EXPECT_EQ(tile.x, 0);
    EXPECT_EQ(tile.y, 224);
    EXPECT_EQ(tile.left, 16);
    EXPECT_EQ(tile.top, 0);
    // Without a width, the tile runs from left 16 to the 32-pixel background's right edge, so it
    // is 16 wide. Its height likewise runs from top 0 to the bottom, 16.
    EXPECT_EQ(tile.width, 16); // to the background's right edge
    EXPECT_EQ(tile.height, 16);
    EXPECT_EQ(tile.depth, 1000000);
    // Tiles are numbered like instances: the given 1000009 is kept, and the tile without an id
    // gets 1000010.
    EXPECT_EQ(tile.id, 1000010);
    EXPECT_EQ(room.tiles[1].width, 8);
    EXPECT_EQ(room.tiles[1].height, 4);
    EXPECT_EQ(room.tiles[1].id, 1000009);
    EXPECT_EQ(game.lastTileId, 1000010);

    // The names in roomOrder become room indices.
    EXPECT_EQ(game.roomOrder, (std::vector<std::int32_t>{1, 0}));
}

TEST(ProjectPack, GameSettingsInformationAndSmallSections) {
    TempProject p;
    p.WritePng("loading.png", MakeImage(6, 4, [](int x, int) {
                   return RColor{static_cast<std::uint8_t>(x * 40), 0, 0, 255};
               }));
    p.WritePng("bar.png", MakeImage(8, 2, [](int, int) { return RColor{0, 0, 255, 255}; }));
    // The braces, the newline and the trailing backslash test escaping when the text is turned
    // into RTF.
    p.Write("info.txt", "Collect {coins}\nand win\\");
    p.Write("readme.txt", "hello");
    // Carriage returns split this file into a #define line and the function body.
    p.Write("lib.txt", "#define double\rreturn argument0 * 2;\r");
    p.Write("native.so", "ELF");
    p.Manifest(R"({
      "gameId": 4242, "guid": "{00112233-4455-6677-8899-aabbccddeeff}", "debug": true,
      "settings": {"fullScreen": true, "interpolate": true, "noBorder": true, "showCursor": false, "scaling": 0,
        "allowResize": true, "alwaysOnTop": true, "colorOutsideRoom": 255, "setResolution": true,
        "colorDepth": 2, "resolution": 3, "frequency": 4, "noButtons": true, "vsync": true,
        "disableScreensaver": false, "letF4SwitchFullscreen": false, "letF1ShowInfo": false,
        "letEscEndGame": false, "letF5SaveF6Load": false, "letF9Screenshot": false, "closeAsEscape": false,
        "priority": 2, "freezeOnLoseFocus": true, "showProgressBar": true, "progressBarBack": "bar.png",
        "loadingImage": "loading.png", "loadingImageTransparent": true, "loadingImageAlpha": 128,
        "scaleProgressBar": false, "displayErrors": false, "writeErrorLog": true, "abortOnError": true,
        "treatUninitializedAsZero": true},
      "help": {"backgroundColor": "#FFFFE0", "embed": true, "caption": "How to play", "left": 10, "top": 20,
        "width": 300, "height": 200, "border": false, "sizeable": false, "stayOnTop": true, "pause": false,
        "text": "info.txt"},
      "constants": [{"name": "MAX_LIVES", "value": 3}, {"name": "TITLE", "value": "\"Demo\""}],
      "triggers": [null, {"name": "door", "condition": "return x > 10;", "moment": "end", "constant": "tr_door"}],
      "includedFiles": [
        {"file": "readme.txt", "exportKind": "temp", "overwrite": true, "freeAfterExport": false,
         "removeAtEnd": false, "sourcePath": "C:\\docs\\readme.txt"},
        {"name": "placeholder.dat", "exportKind": "folder", "folder": "data"}
      ],
      "extensions": [{"name": "mathx", "folder": "mathx", "seed": 99, "files": [
        {"name": "lib.txt", "kind": "code", "file": "lib.txt", "init": "", "final": "",
         "functions": [{"name": "double", "argumentCount": 1}, {"name": "half", "id": 7, "resultType": "string",
                        "argumentTypes": ["string", 2], "callType": "stdcall", "externalName": "half_ext"}],
         "constants": [{"name": "MATHX_VERSION", "value": 2}]},
        {"name": "libnative.so", "kind": "native", "file": "native.so"},
        {"name": "marker", "kind": "none"}
      ]}],
      "libraryInitCode": ["lib_init = 1;", {"file": "lib.txt"}],
      "rooms": [{"name": "r1"}, null, {"name": "r2"}]
    })");
    CGameData game;
    ASSERT_TRUE(test::PackAndRead(p, game));
    EXPECT_EQ(game.gameId, 4242);
    // The braces and dashes are dropped, and the 32 hex digits become 16 bytes in the order they
    // were written.
    EXPECT_EQ(game.guid, (std::array<std::uint8_t, 16>{0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88,
                                                       0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff}));
    EXPECT_TRUE(game.debugMode);

    const GameSettings& s = game.settings;
    EXPECT_TRUE(s.fullScreen && s.interpolate && s.noBorder && !s.showCursor);
    EXPECT_EQ(s.scaling, 0);
    EXPECT_TRUE(s.allowResize && s.alwaysOnTop);
    EXPECT_EQ(s.colorOutsideRoom, 255);
    EXPECT_TRUE(s.setResolution);
    EXPECT_EQ(s.colorDepth, 2);
    EXPECT_EQ(s.resolution, 3);
    EXPECT_EQ(s.frequency, 4);
    EXPECT_TRUE(s.noButtons && s.vsync && !s.disableScreensaver);
    EXPECT_FALSE(s.letF4SwitchFullscreen || s.letF1ShowInfo || s.letEscEndGame || s.letF5SaveF6Load ||
                 s.letF9Screenshot || s.closeAsEscape);
    EXPECT_EQ(s.priority, 2);
    EXPECT_TRUE(s.freezeOnLoseFocus && s.showProgressBar);
    ASSERT_TRUE(s.progressBarBack.has_value());
    EXPECT_EQ(s.progressBarBack->width, 8);
    // A setting that is not given has no picture.
    EXPECT_FALSE(s.progressBarFront.has_value());
    ASSERT_TRUE(s.loadingImage.has_value());
    EXPECT_EQ(s.loadingImage->width, 6);
    EXPECT_EQ(s.loadingImage->height, 4);
    // The PNG became a 24-bit BMP: pixel (5, 0) is the last of the top row, stored last.
    const std::size_t topRow = 54 + 3 * 20;
    EXPECT_EQ(s.loadingImage->bytes[topRow + 5 * 3 + 2], 200);
    EXPECT_TRUE(s.loadingImageTransparent);
    EXPECT_EQ(s.loadingImageAlpha, 128);
    EXPECT_FALSE(s.scaleProgressBar || s.displayErrors);
    EXPECT_TRUE(s.writeErrorLog && s.abortOnError && s.treatUninitializedAsZero);

    const GameHelp& help = game.help;
    // "#FFFFE0" is turned around like the room colour: blue 0xE0 goes into the high byte.
    EXPECT_EQ(help.backgroundColor, 0xE0FFFF);
    EXPECT_TRUE(help.embed);
    EXPECT_EQ(help.caption, "How to play");
    EXPECT_EQ(help.left, 10);
    EXPECT_EQ(help.top, 20);
    EXPECT_EQ(help.width, 300);
    EXPECT_EQ(help.height, 200);
    EXPECT_FALSE(help.border || help.sizeable || help.pause);
    EXPECT_TRUE(help.stayOnTop);
    const std::string rtf(help.text.begin(), help.text.end());
    EXPECT_TRUE(rtf.starts_with("{\\rtf1")) << rtf;
    EXPECT_NE(rtf.find("Collect \\{coins\\}\\par\nand win\\\\}"), std::string::npos) << rtf;

    ASSERT_EQ(game.constants.size(), 2u);
    EXPECT_EQ(game.constants[0].name, "MAX_LIVES");
    // A numeric value is stored as its text.
    EXPECT_EQ(game.constants[0].value, "3");
    EXPECT_EQ(game.constants[1].value, "\"Demo\"");

    ASSERT_EQ(game.triggers.Count(), 2);
    // The null trigger keeps slot 0, so door is trigger 1.
    EXPECT_FALSE(game.triggers.Exists(0));
    const CTrigger& door = Res(game.triggers, 1);
    EXPECT_EQ(door.name, "door");
    EXPECT_EQ(door.condition, "return x > 10;");
    // The moment "end" is stored as kTriggerEndStep.
    EXPECT_EQ(door.moment, kTriggerEndStep);
    EXPECT_EQ(door.constantName, "tr_door");

    ASSERT_EQ(game.includedFiles.size(), 2u);
    const CDataFile& readme = *game.includedFiles[0];
    EXPECT_EQ(readme.name, "readme.txt");
    EXPECT_EQ(readme.sourcePath, "C:\\docs\\readme.txt");
    // An included file with "file" holds the file's bytes: "hello" is 5.
    EXPECT_TRUE(readme.held && readme.hasData);
    EXPECT_EQ(readme.size, 5);
    EXPECT_EQ(Text(readme.data), "hello");
    // Export kinds map to numbers: temp is 1 and folder is 3.
    EXPECT_EQ(readme.exportKind, 1);
    EXPECT_TRUE(readme.overwrite);
    EXPECT_FALSE(readme.freeAfterExport || readme.removeAtEnd);
    const CDataFile& placeholder = *game.includedFiles[1];
    EXPECT_EQ(placeholder.name, "placeholder.dat");
    // An entry with a name but no file holds no data.
    EXPECT_FALSE(placeholder.held || placeholder.hasData);
    EXPECT_EQ(placeholder.exportKind, 3);
    EXPECT_EQ(placeholder.folder, "data");

    ASSERT_EQ(game.packages.size(), 1u);
    const CExtensionPackage& package = game.packages[0];
    EXPECT_EQ(package.name, "mathx");
    EXPECT_EQ(package.folder, "mathx");
    ASSERT_EQ(package.files.size(), 3u);
    const CExtensionFile& lib = package.files[0];
    EXPECT_EQ(lib.fileName, "lib.txt");
    EXPECT_EQ(lib.kind, kExtCodeFile);
    ASSERT_EQ(lib.functions.size(), 2u);
    EXPECT_EQ(lib.functions[0].name, "double");
    // half claims id 7, so double gets an id above it.
    EXPECT_EQ(lib.functions[0].id, 8); // above the one given id
    EXPECT_EQ(lib.functions[0].argumentCount, 1);
    // The function's code is the text after its #define line, with the trailing carriage return
    // removed.
    EXPECT_EQ(lib.functions[0].code, "return argument0 * 2;");
    const CExtensionFunction& half = lib.functions[1];
    EXPECT_EQ(half.id, 7);
    EXPECT_EQ(half.externalName, "half_ext");
    // stdcall maps to 11, and the result type string maps to 1. Among the argument types, string
    // gives 1 and the integer 2 is kept as it is.
    EXPECT_EQ(half.callType, 11);
    EXPECT_EQ(half.resultType, 1);
    EXPECT_EQ(half.argumentTypes[0], 1);
    EXPECT_EQ(half.argumentTypes[1], 2);
    ASSERT_EQ(lib.constants.size(), 1u);
    EXPECT_EQ(lib.constants[0].name, "MATHX_VERSION");
    EXPECT_EQ(lib.constants[0].value, "2");
    EXPECT_EQ(package.files[1].kind, kExtNativeLibrary);
    // A native library's bytes are copied as they are.
    EXPECT_EQ(Text(package.files[1].contents), "ELF");
    EXPECT_EQ(package.files[2].kind, kExtNoData);

    // Init code given inline and init code read from a file are both kept exactly, including the
    // file's carriage returns.
    EXPECT_EQ(game.libraryInitCodes,
              (std::vector<std::string>{"lib_init = 1;", "#define double\rreturn argument0 * 2;\r"}));
    // Without an order the rooms play as listed, empty slots left out.
    EXPECT_EQ(game.roomOrder, (std::vector<std::int32_t>{0, 2}));
}

} // namespace
} // namespace velto
