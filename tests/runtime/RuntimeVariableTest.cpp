// The runtime's built-in variables: instance fields with their setters and conversions, the
// room, its layers and views, the running event, and what they do without a room.

#include "RuntimeFixture.h"

#include "runtime/RuntimeMessages.h"
#include "script/ScriptMessages.h"
#include "support/TestFiles.h"

namespace velto::test {
namespace {

// A program and the exact string Run must return for it.
struct Case {
    const char* code;
    std::string expected;
};

// The error Run appends when a program assigns a read-only variable.
const std::string kCannotAssign = " ! " + std::string(msg::kCannotAssign);

TEST(RuntimeVariables, InstanceFieldsConvertAndKeepTheirStateConsistent) {
    RuntimeGame g;
    // The sprite is 10 x 6 with two opaque frames and origin (2, 3). At (100, 50) its box is left
    // 98, top 47, right 98 + 10 - 1 = 107 and bottom 47 + 6 - 1 = 52, as the first case expects.
    const std::int32_t sprite = g.Sprite(10, 6, 2, 2, 3);
    // Object 0 uses the sprite; object 1 has none, for the no-box checks.
    g.Object(-1, sprite);
    g.Object();
    g.Start();
    CInstance& s = g.Add(0, 100, 50);
    CInstance& bare = g.Add(1, 7, 8);

    // The cases run in sequence on the same instance, so each one sees what the earlier ones left.
    // After x = 10.5, y = -3 the box follows to (8, -6), while xprevious and xstart still read
    // 100. Later scale cases start from that position.
    const Case cases[] = {
        {"trace(bbox_left, bbox_top, bbox_right, bbox_bottom)", "98,47,107,52"},
        {"x = 10.5; y = -3; trace(x, y, bbox_left, bbox_top, xprevious, xstart)", "10.5,-3,8,-6,100,100"},
        {"direction = 370; trace(direction)", "10"},
        {"direction = -90; trace(direction)", "270"},
        {"speed = 2; direction = 180; trace(hspeed, vspeed == 0)", "-2,1"},
        {"hspeed = 0; vspeed = -3; trace(speed, direction)", "3,90"},
        {"visible = 0.5; trace(visible)", "0"},
        {"visible = 0.51; trace(visible)", "1"},
        {"solid = 1.5; persistent = 0.49; trace(solid, persistent)", "1,0"},
        {"alarm[3] = 4.5; trace(alarm[3], alarm[0], alarm[2])", "4,-1,-1"},
        {"alarm[12] = 7; trace(alarm[0], alarm[12])", "7,7"},
        {"image_xscale = 2; trace(bbox_left, bbox_right, sprite_width, sprite_xoffset)", "6,26,20,4"},
        {"image_single = 1; trace(image_index, image_speed, image_single)", "1,0,1"},
        {"image_single = -1; trace(image_index, image_speed, image_single)", "1,1,-1"},
        {"trace(image_number, sprite_height, sprite_yoffset, object_index, id)", "2,6,3,0,100001"},
        {"mask_index = 99; trace(bbox_left)", "-100000"},
        {"mask_index = -1; depth = -7.5; image_blend = 255.5; trace(depth, image_blend)", "-7.5,256"},
        {"timeline_index = 3; timeline_running = 1; path_endaction = 2.5; trace(timeline_index, "
         "timeline_running, "
         "path_endaction)",
         "3,1,2"},
        {"path_index = 1", kCannotAssign},
        {"id = 5", kCannotAssign},
        {"bbox_left = 5", kCannotAssign},
    };
    // A failing case reports its program.
    for (const Case& c : cases) EXPECT_EQ(g.Run(c.code, s), c.expected) << c.code;
    // Without a sprite or mask the box is -100000 on every side.
    EXPECT_EQ(g.Run("trace(bbox_left, bbox_top, bbox_right, bbox_bottom, image_number, sprite_width)", bare),
              "-100000,-100000,-100000,-100000,0,0");
    // With bare as other, other.x writes and reads bare's x.
    EXPECT_EQ(g.Run("other.x = 3; trace(other.x)", s, bare), "3");
}

TEST(RuntimeVariables, RoomLayersViewsAndTheGame) {
    RuntimeGame g;
    // A 48 x 16 background at index 0, which background_index[2] selects later.
    auto background = std::make_unique<CBackground>();
    background->image.Resize(48, 16);
    g.game.backgrounds.Append("bg", std::move(background));
    g.game.rooms.Get(0)->caption = "Start";
    // A second room makes room_last 1 and gives room = 1 a target.
    g.game.rooms.Append("second", std::make_unique<CRoom>());
    g.game.roomOrder = {0, 1};
    g.Object();
    g.Start();
    CInstance& s = g.Add(0);
    // Two instances give instance_count 2 and ids 100001 and 100002; instance_id[2] is past the
    // count and reads -4.
    g.Add(0);

    // These cases share one room as well. The speed of 60 set by the second case survives the
    // rejected 0.4, which reports kRoomSpeedTooLow followed by the cannot-assign error.
    const Case cases[] = {
        {"trace(room, room_first, room_last, room_width, room_height, room_caption, room_speed)",
         "0,0,1,640,480,Start,30"},
        {"room_caption = 'Level'; room_speed = 60.5; room_persistent = 1; trace(room_caption, room_speed, "
         "room_persistent)",
         "Level,60,1"},
        {"room_speed = 0.4", " ! " + std::string(msg::kRoomSpeedTooLow) + kCannotAssign},
        {"trace(room_speed)", "60"},
        {"trace(instance_count, instance_id[0], instance_id[1], instance_id[2])", "2,100001,100002,-4"},
        {"view_xview[0] = 5; trace(view_xview[9], view_xview[0, 9], view_wview[3])", "5,5,640"},
        {"view_xview[9] = 12; view_angle[7] = 1.5; trace(view_xview[0], view_angle[7], view_hspeed[7])",
         "12,1.5,-1"},
        {"view_enabled = 1; view_visible[1] = 1; view_object[1] = 100001; trace(view_enabled, "
         "view_visible[1], "
         "view_object[1], view_current)",
         "1,1,100001,0"},
        {"trace(background_width[2], background_height[2])", "0,0"},
        {"background_index[2] = 0; background_x[2] = 3.5; background_alpha[2] = 0.25; "
         "trace(background_width[2], background_height[2], background_x[2], background_alpha[2])",
         "48,16,3.5,0.25"},
        {"background_visible[8] = 1; background_blend[1] = 255.5; trace(background_visible[0], "
         "background_blend[1], "
         "background_htiled[3])",
         "1,256,1"},
        {"background_color = 255; background_showcolor = 0; trace(background_color, background_showcolor)",
         "255,0"},
        {"background_width[2] = 5", kCannotAssign},
        {"transition_kind = 3; transition_steps = 0; trace(transition_kind, transition_steps)", "3,1"},
        {"cursor_sprite = 2; caption_lives = 'L: '; trace(cursor_sprite, caption_lives, caption_score, fps)",
         "2,L: ,Score: ,0"},
        {"score = 10.5; trace(score); score = 11.5; trace(score)", "10 12"},
        {"argument[20] = 1; trace(argument0, argument[20])", "1,1"},
        {"trace(event_type, event_number, event_object, event_action)", "-1,-1,-1,-1"},
        {"view_current = 1", kCannotAssign},
        {"instance_count = 1", kCannotAssign},
    };
    for (const Case& c : cases) EXPECT_EQ(g.Run(c.code, s), c.expected) << c.code;
    // Room().room is the running room, which holds the new caption.
    EXPECT_EQ(g.Room().room.caption, "Level");
    EXPECT_EQ(g.game.rooms.Get(0)->caption, "Start"); // the template stays as it was

    // Nothing has assigned show_score yet; the assignment below sets the flag, marks the caption
    // as changed and stores both values.
    EXPECT_FALSE(g.rt->scoreDisplayAssigned);
    g.Run("show_score = 0; show_health = 1", s);
    EXPECT_TRUE(g.rt->scoreDisplayAssigned && g.rt->captionChanged && g.rt->showHealth && !g.rt->showScore);

    // Assigning a room asks for the change; a number that names no room ends the game instead.
    EXPECT_EQ(g.Run("room = 1", s), "");
    // Assigning room only records the change; no error is shown and the trace stays empty.
    EXPECT_EQ(g.rt->pendingChange, 1);
    for (const char* bad : {"room = 2", "room = -100", "room = -1"}) {
        // Each case resets pendingChange first, so the check sees what this assignment wrote. n is
        // the text after "room = ", such as "-100", which ends the expected message.
        g.rt->pendingChange = kNoChange;
        const std::string n = std::string(bad).substr(7);
        EXPECT_EQ(g.Run(bad, s), " ! " + std::string(msg::kUnexistingRoom) + n) << bad;
        EXPECT_EQ(g.rt->pendingChange, kChangeEndAfterError) << bad;
    }
}

// Before the first room (and without a running game at all) the room and game variables read 0,
// assignments to them do nothing, and the instance functions find and make nothing.
TEST(RuntimeVariables, WithoutARoomNothingHappens) {
    RuntimeGame g;
    g.Object();
    CInstance self;
    // No Start and no runtime: self is made directly with id 100001 at (4, 5).
    self.Create(g.game, 100001, 4, 5, 0);
    // Reads give 0 and assignments are kept nowhere. instance_create and instance_find give -4,
    // and destroying, performing an event and deactivating leave self at 4, 5.
    const Case withoutRuntime[] = {
        {"trace(room, room_first, room_width, instance_count, view_xview[0], background_width[0], fps)",
         "0,0,0,0,0,0,0"},
        {"room = 5; room_speed = 0; view_xview[0] = 3; trace(room, view_xview[0])", "0,0"},
        {"trace(instance_create(0, 0, 0), instance_number(all), instance_find(all, 0), position_empty(4, 5))",
         "-4,0,-4,1"},
        {"instance_destroy(); event_perform(ev_step, 0); instance_deactivate_all(false); trace(x, y)", "4,5"},
    };
    for (const Case& c : withoutRuntime) EXPECT_EQ(g.Run(c.code, self), c.expected) << c.code;

    // A runtime now exists but no room has been entered, so room reads -1 and room_caption reads
    // empty.
    g.rt = std::make_unique<GameRuntime>(g.game, g.engine);
    const Case beforeTheFirstRoom[] = {
        {"trace(room, room_first, room_last, room_width, instance_count, instance_id[0])", "-1,0,0,0,0,-4"},
        {"room_caption = 'x'; trace(room_caption, instance_create(0, 0, 0), instance_exists(self))", ",-4,1"},
    };
    for (const Case& c : beforeTheFirstRoom) EXPECT_EQ(g.Run(c.code, self), c.expected) << c.code;
    // lastInstanceId still equals 100000, so the failed instance_create handed out no id.
    EXPECT_EQ(g.rt->lastInstanceId, 100000);
}

// The built-in variables with the runtime registered, in index order and marked W when they can
// be assigned, against the list checked in beside this test: a variable's index is its
// position, which compiled code depends on.
TEST(RuntimeVariables, RegistrationOrder) {
    RuntimeGame g;
    std::string names;
    // Indices without a variable come back null and are skipped. Each name gets " W" when it can
    // be assigned, then a newline.
    for (std::size_t i = 0; i < g.engine.variables.BuiltinCount(); ++i) {
        const BuiltinVariable* v = g.engine.variables.Builtin(static_cast<std::int32_t>(i));
        if (v) names += v->name + (v->CanAssign() ? " W" : "") + "\n";
    }
    EXPECT_EQ(names, testing::ReadFile(VELTO_SOURCE_DIR "/tests/runtime/data/variables.txt"));
}

} // namespace
} // namespace velto::test
