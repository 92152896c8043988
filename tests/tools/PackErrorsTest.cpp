// Faults of a project and of the command line: the exact message and the exit status.

#include "tools/PackFixture.h"

#include <gtest/gtest.h>

namespace velto {
namespace {

using test::MakeImage;
using test::RColor;
using test::RunPack;
using test::TempProject;

// A uniform opaque picture. Only its size matters in these tests.
TBitmap32 Plain(int w, int h) {
    return MakeImage(w, h, [](int, int) { return RColor{9, 9, 9, 255}; });
}

// Every manifest fault ends the build with status 1 and a single line. The line locates the fault
// as a path of field names and indices, such as objects[2].events.step, and no game file is
// written.
TEST(PackErrors, ManifestFaultsNameTheirPath) {
    // Each case pairs a manifest with its exact message. Indices count every slot: in the second
    // case, the fourth instance (index 3) is the one that names the unknown object. A rooms list
    // holding only null counts as no rooms at all. Integers must fit 32 signed bits, so 3000000000
    // is refused, and 1.5 is not taken as an integer.
    const struct {
        std::string_view manifest;
        std::string_view message;
    } cases[] = {
        {R"({"objects": [{"name": "a"}, {"name": "b"}, {"name": "c", "events": {"step": {"file": "step.txt"}}}]})",
         "objects[2].events.step: file not found: step.txt"},
        {R"({"objects": [{"name": "player"}], "rooms": [{"name": "r", "instances": [{"object": "player"},
             {"object": "player"}, {"object": "player"}, {"object": "wall"}]}]})",
         "rooms[0].instances[3].object: no object named \"wall\""},
        {R"({"rooms": [{"name": "r", "instances": [{"x": 1}]}]})", "rooms[0].instances[0].object: required"},
        {R"({"sprites": [{"name": "s", "frames": ["a.png"]}]})",
         "sprites[0].frames[0]: file not found: a.png"},
        {R"({"sprites": [{"name": "s", "xorigin": 3}]})", "sprites[0].xorigin: unknown field"},
        {R"({"sprites": [{"name": "s"}, {"name": "s"}]})", "sprites[1].name: duplicate sprite name \"s\""},
        {R"({"sprites": [{"frames": []}]})", "sprites[0].name: required"},
        {R"({"sprites": [{"name": ""}]})", "sprites[0].name: must not be empty"},
        {R"({"sprites": [7]})", "sprites[0]: expected an object (or null for an empty slot)"},
        {R"({"sprites": {}})", "sprites: expected an array"},
        {R"({"sprites": [{"name": "s", "frames": [], "strip": "x.png"}]})",
         "sprites[0]: give either \"frames\" or \"strip\", not both"},
        {R"({"sprites": [{"name": "s", "shape": "circle"}]})",
         "sprites[0].shape: unknown value \"circle\" (expected one of precise, rectangle, ellipse, diamond "
         "or an "
         "integer)"},
        {R"({"sprites": [{"name": "s", "tolerance": 256}]})", "sprites[0].tolerance: must be 0..255"},
        {R"({"objects": [{"name": "o", "sprite": "ghost"}]})",
         "objects[0].sprite: no sprite named \"ghost\""},
        {R"({"objects": [{"name": "o", "parent": true}]})", "objects[0].parent: expected an object name or index"},
        {R"({"objects": [{"name": "o", "depth": "deep"}]})", "objects[0].depth: expected an integer"},
        {R"({"objects": [{"name": "o", "depth": 1.5}]})", "objects[0].depth: expected an integer"},
        {R"({"objects": [{"name": "o", "solid": 1}]})", "objects[0].solid: expected true or false"},
        {R"({"objects": [{"name": "o", "depth": 3000000000}]})",
         "objects[0].depth: must be -2147483648..2147483647"},
        {R"({"objects": [{"name": "o", "events": {"jump": "x = 1;"}}]})",
         "objects[0].events.jump: unknown event \"jump\""},
        {R"({"objects": [{"name": "o", "events": {"keyboard blah": "x = 1;"}}]})",
         "objects[0].events.keyboard blah: unknown key \"blah\""},
        {R"({"objects": [{"name": "o", "events": {"collision floor": "x = 1;"}}]})",
         "objects[0].events.collision floor: no object named \"floor\""},
        {R"({"objects": [{"name": "o", "events": {"step": "", "step normal": ""}}]})",
         "objects[0].events.step normal: the same event as \"step\""},
        {R"({"objects": [{"name": "o", "events": {"draw": 5}}]})",
         "objects[0].events.draw: expected code, {\"file\": NAME} or an array of actions"},
        {R"({"objects": [{"name": "o", "events": {"draw": [{"code": "a", "function": "f"}]}}]})",
         "objects[0].events.draw[0]: an action has either \"code\" or \"function\", not both"},
        {R"({"objects": [{"name": "o", "events": {"draw": [{"relative": true}]}}]})",
         "objects[0].events.draw[0].kind: required"},
        {R"({"objects": [{"name": "o", "events": {"draw": [{"kind": "repeat"}]}}]})",
         "objects[0].events.draw[0]: a repeat action needs its count as argument 0"},
        {R"({"objects": [{"name": "o", "events": {"draw": [{"function": "f", "appliesTo": "wall"}]}}]})",
         "objects[0].events.draw[0].appliesTo: no object named \"wall\""},
        {R"({"objects": [{"name": "o", "events": {"draw": [{"function": "f",
             "arguments": ["1","2","3","4","5","6","7","8","9"]}]}}]})",
         "objects[0].events.draw[0].arguments: an action has at most 8 arguments"},
        {R"({"objects": [{"name": "o", "events": {"draw": [{"code": {"path": "x"}}]}}]})",
         "objects[0].events.draw[0].code: expected code as a string or {\"file\": NAME}"},
        {R"({"rooms": [{"name": "r", "backgrounds": [{},{},{},{},{},{},{},{},{}]}]})",
         "rooms[0].backgrounds: a room has 8 of them at most"},
        {R"({"rooms": [{"name": "r", "instances": [{"object": 0, "id": 5}, {"object": 0, "id": 5}]}]})",
         "rooms[0].instances[1].id: id 5 is used twice"},
        {R"({"rooms": [{"name": "r", "backgroundColor": "#12345"}]})",
         "rooms[0].backgroundColor: expected a colour as \"#RRGGBB\" or an integer"},
        {R"({"rooms": [{"name": "r1"}], "roomOrder": ["r1", "r9"]})", "roomOrder[1]: no room named \"r9\""},
        {R"({"rooms": [{"name": "r1"}], "roomOrder": []})", "roomOrder: must name at least one room"},
        {R"({})", "rooms: a game needs at least one room"},
        {R"({"rooms": [null]})", "rooms: a game needs at least one room"},
        {R"({"rooms": [{"name": "r"}], "sound": []})", "sound: unknown field"},
        {R"([1, 2])", "project.json: expected an object"},
        {"{\"rooms\": [}",
         "project.json: parse error at line 1, column 12: syntax error while parsing value - "
         "unexpected '}'; expected '[', '{', or a literal"},
        {R"({"sounds": [{"name": "s", "kind": "loud"}]})",
         "sounds[0].kind: unknown value \"loud\" (expected one of normal, background, 3d, multimedia or an "
         "integer)"},
        {R"({"sounds": [{"name": "s", "effects": ["echo", "boom"]}]})",
         "sounds[0].effects[1]: unknown value \"boom\" (expected one of chorus, echo, flanger, gargle, "
         "reverb, "
         "compressor, equalizer or an integer)"},
        {R"({"paths": [{"name": "p", "points": [[1]]}]})",
         "paths[0].points[0]: expected [x, y] or [x, y, speed]"},
        {R"({"paths": [{"name": "p", "precision": 9}]})", "paths[0].precision: must be 0..8"},
        {R"({"fonts": [{"name": "f", "first": 100, "last": 50}]})",
         "fonts[0].last: must not be below first (100)"},
        {R"({"fonts": [{"name": "f", "last": 256}]})", "fonts[0].last: must be 0..255"},
        {R"({"timelines": [{"name": "t", "moments": [{"step": 5}, {"step": 5}]}]})",
         "timelines[0].moments[1].step: step 5 appears twice"},
        {R"({"timelines": [{"name": "t", "moments": [{"actions": "a = 1;"}]}]})",
         "timelines[0].moments[0].step: required"},
        {R"({"settings": {"loadingImageAlpha": 300}})", "settings.loadingImageAlpha: must be 0..255"},
        {R"({"settings": {"loadingImage": "missing.png"}})",
         "settings.loadingImage: file not found: missing.png"},
        {R"({"help": {"text": "info.rtf"}})", "help.text: file not found: info.rtf"},
        {R"({"guid": "0123"})", "guid: expected 32 hexadecimal digits"},
        {R"({"constants": [{"name": "A"}]})", "constants[0].value: required"},
        {R"({"triggers": [{"name": "t", "moment": "late"}]})",
         "triggers[0].moment: unknown value \"late\" (expected one of normal, begin, end or an integer)"},
        {R"({"includedFiles": [{"exportKind": 2}]})", "includedFiles[0].name: required"},
        {R"({"extensions": [{"name": "e", "files": [{"name": "a", "functions": [{"name": "f", "id": 3},
             {"name": "g", "id": 3}]}]}]})",
         "extensions[0].files[0].functions[1].id: id 3 is already used by "
         "extensions[0].files[0].functions[0]"},
        {R"({"extensions": [{"name": "e", "files": [{"name": "a", "kind": "none", "file": "a"}]}]})",
         "extensions[0].files[0].file: a file of kind none carries no data"},
    };
    // Error cases in the manifest, or in files it names, are checked one by one against the
    // builder's real output.
    for (const auto& c : cases) {
        // A fresh project for each case, so no file written for one case can affect the next.
        TempProject p;
        p.Manifest(c.manifest);
        // Packs into game.exe inside the project folder. RunPack calls the builder's entry point
        // in this process.
        const test::RPackRun run = RunPack({p.Dir().string(), "-o", p.Path("game.exe")});
        EXPECT_EQ(run.status, 1) << c.message;
        // Standard error must hold exactly the prefixed message and one newline, with nothing
        // before or after it.
        EXPECT_EQ(run.err, "velto-pack: " + std::string(c.message) + "\n");
        // A refused project leaves no partial game file behind.
        EXPECT_FALSE(std::filesystem::exists(p.Path("game.exe"))) << c.message;
    }
}

// Picture faults need real files. One project therefore holds an 8 x 8 and a 4 x 4 picture, a 10 x
// 2 strip, and a text file with a PNG name. Each case writes project.json over the previous one,
// since Write truncates.
TEST(PackErrors, PictureFaults) {
    TempProject p;
    p.WritePng("big.png", Plain(8, 8));
    p.WritePng("small.png", Plain(4, 4));
    p.WritePng("strip.png", Plain(10, 2));
    p.Write("fake.png", "not a picture");
    // Every frame must match the first frame's size. A strip's width must divide evenly by the
    // frame count, and for this 10-pixel-wide strip the count must lie in 1..10. A frame count
    // given alongside separate frames is refused, and an unreadable picture is reported by name.
    const struct {
        std::string_view manifest;
        std::string_view message;
    } cases[] = {
        {R"({"sprites": [{"name": "s", "frames": ["big.png", "small.png"]}]})",
         "sprites[0].frames[1]: size 4x4 differs from the first frame (8x8)"},
        {R"({"sprites": [{"name": "s", "strip": "strip.png", "frameCount": 3}]})",
         "sprites[0].frameCount: the strip's width 10 is not a multiple of 3"},
        {R"({"sprites": [{"name": "s", "strip": "strip.png", "frameCount": 11}]})",
         "sprites[0].frameCount: must be 1..10"},
        {R"({"sprites": [{"name": "s", "frames": ["big.png"], "frameCount": 2}]})",
         "sprites[0].frameCount: only a strip has a frame count"},
        {R"({"backgrounds": [{"name": "b", "image": "fake.png"}]})",
         "backgrounds[0].image: cannot read picture fake.png: "},
    };
    // The same project is reused across cases; only the manifest changes between them.
    for (const auto& c : cases) {
        p.Manifest(c.manifest);
        const test::RPackRun run = RunPack({p.Dir().string(), "-o", p.Path("game.exe")});
        // Picture faults exit with 1, like other project faults.
        EXPECT_EQ(run.status, 1) << c.message;
        // The picture decoder's own words follow the last message.
        EXPECT_TRUE(run.err.starts_with("velto-pack: " + std::string(c.message))) << run.err;
    }
}

// Faults in the arguments themselves exit with 2 rather than 1. The usage text follows the
// message.
TEST(PackErrors, CommandLineFaultsExitWithTwo) {
    // Only one project may be given, so a second positional argument counts as another project. -o
    // may appear once and needs a value, and --runner is accepted only together with --bundle.
    const struct {
        std::vector<std::string> args;
        std::string_view message;
    } cases[] = {
        {{}, "no project given"},
        {{"proj"}, "no output given (-o GAME)"},
        {{"proj", "-o"}, "-o needs a value"},
        {{"proj", "-o", "a", "-o", "b"}, "-o given twice"},
        {{"proj", "other", "-o", "a"}, "more than one project given"},
        {{"proj", "-o", "a", "--fast"}, "unknown option --fast"},
        {{"proj", "-o", "a", "--runner", "r"}, "--runner needs --bundle"},
    };
    for (const auto& c : cases) {
        // RunPack adds the program name itself, so an empty list means no arguments at all.
        const test::RPackRun run = RunPack(c.args);
        EXPECT_EQ(run.status, 2) << c.message;
        // Only the beginning is compared, since the usage text runs on after its first words.
        EXPECT_TRUE(run.err.starts_with("velto-pack: " + std::string(c.message) + "\nusage: velto-pack"))
            << run.err;
    }
}

// File system faults exit with 1 and name the full path that failed.
TEST(PackErrors, MissingProjectAndUnwritableOutput) {
    TempProject p;
    // A project folder that does not exist is reported through its missing project.json.
    test::RPackRun run = RunPack({p.Path("nowhere"), "-o", p.Path("game.exe")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "velto-pack: project.json: file not found: " + p.Path("nowhere/project.json") + "\n");

    p.Manifest(R"({"rooms": [{"name": "r"}]})");
    // The builder does not create missing folders for its output, so writing fails.
    run = RunPack({p.Dir().string(), "-o", p.Path("no/such/folder/game.exe")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "velto-pack: cannot write " + p.Path("no/such/folder/game.exe") + "\n");

    // With --bundle, --runner chooses the runner to copy. If that runner cannot be read, the build
    // stops.
    run = RunPack({p.Dir().string(), "-o", p.Path("game"), "--bundle", "--runner", p.Path("no-runner")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "velto-pack: cannot read the runner " + p.Path("no-runner") + "\n");
}

} // namespace
} // namespace velto
