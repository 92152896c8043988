/*
 * Builds in-memory game data for tests and turns it into game-file bytes. MinimalGame and FullGame
 * fill a CGameData. FullGame leaves null slots in triggers and objects and links records to each
 * other by list index. GameFile writes the whole game after a zero-filled prefix.
 * GameFileFromParts writes the marker, a raw header and a scrambled body separately, so that tests
 * can alter HeaderBytes or BodyBytes output first. PutInt and GetInt then patch or read
 * little-endian ints in the resulting bytes.
 */
#pragma once
// A small game with at least one record of every kind, and helpers that turn game data into
// game files. Used by the shell tests and by the fuzzing seed.

#include "data/GameData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace velto::fixture {

// A picture of one colour with a transparent first column.
inline TBitmap32 Picture(int w, int h, std::uint8_t shade) {
    TBitmap32 image;
    image.Resize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Pixels are stored four bytes each, row by row, so pixel (x, y) starts at (y*w+x)*4.
            // For example, (1, 2) in a width-4 image starts at byte 36. The casts to size_t come
            // before the multiplications.
            std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                             static_cast<std::size_t>(x)) *
                                            4u];
            p[0] = shade;
            p[1] = static_cast<std::uint8_t>(shade / 2);
            p[2] = 200;
            // Column 0 gets the fourth byte 0, and every other column gets 255.
            p[3] = x == 0 ? 0 : 255;
        }
    return image;
}

// Copies the characters as bytes, with no terminator.
inline std::vector<std::uint8_t> Bytes(std::string_view s) {
    return {s.begin(), s.end()};
}

// Carries the code text as its single argument, with argument kind 1, one stored kind and one
// stored value. The library, action, kind and execute-type numbers are fixed.
inline std::unique_ptr<CAction> CodeAction(const std::string& code) {
    auto a = std::make_unique<CAction>();
    a->libraryId = 1;
    a->actionId = 603;
    a->kind = 7;
    a->executeType = 2;
    a->argumentCount = 1;
    a->argumentKind[0] = 1;
    a->argumentText[0] = code;
    a->storedKindCount = 1;
    a->storedValueCount = 1;
    return a;
}

// Names a function and passes one argument text with argument kind 0, unlike CodeAction's 1.
inline std::unique_ptr<CAction> CallAction(const std::string& function, const std::string& argument) {
    auto a = std::make_unique<CAction>();
    a->libraryId = 1;
    a->actionId = 101;
    a->executeType = 1;
    a->functionName = function;
    a->argumentCount = 1;
    a->argumentKind[0] = 0;
    a->argumentText[0] = argument;
    a->storedKindCount = 1;
    a->storedValueCount = 1;
    return a;
}

// The smallest game that loads: every list empty, one room that the order starts with.
inline CGameData MinimalGame() {
    CGameData game;
    game.rooms.Append("room0", std::make_unique<CRoom>());
    // The only index in the order is the room appended just above.
    game.roomOrder = {0};
    return game;
}

// One record of every kind, some empty slots, a name with a Windows-1252 letter (0xE9).
inline CGameData FullGame() {
    CGameData game;
    game.settings.scaling = 0;
    game.d3dxLibrary = Bytes("not really a library");
    game.gameId = 4242;
    // Writes an ascending pattern starting at 0xA0 into the guid. The cast wraps each value to a
    // byte.
    for (std::size_t i = 0; i < game.guid.size(); ++i) game.guid[i] = static_cast<std::uint8_t>(0xA0 + i);

    CExtensionPackage package;
    package.name = "tools";
    package.folder = "toolsdir";
    package.seed = 99;
    // One code file declares ext_add with two arguments and every argument-type slot set to 2,
    // plus one constant. Its contents use CRLF line endings.
    CExtensionFile code;
    code.fileName = "code.vlc";
    code.kind = kExtCodeFile;
    CExtensionFunction add;
    add.name = "ext_add";
    add.externalName = "ext_add";
    add.id = 3;
    add.argumentCount = 2;
    add.argumentTypes.fill(2);
    code.functions.push_back(add);
    code.constants.push_back({"EXT_LIMIT", "10"});
    code.contents = Bytes("#define ext_add\r\nreturn argument0 + argument1\r\n");
    CExtensionFile other;
    other.fileName = "notes.txt";
    other.kind = kExtOtherFile;
    other.contents = Bytes("package notes");
    package.files.push_back(std::move(code));
    package.files.push_back(std::move(other));
    game.packages.push_back(std::move(package));

    auto trigger = std::make_unique<CTrigger>();
    trigger->name = "at_edge";
    trigger->condition = "return x > 100";
    trigger->moment = kTriggerBeginStep;
    trigger->constantName = "TRIG_EDGE";
    game.triggers.Append("at_edge", std::move(trigger));
    // An empty name with a null record leaves slot 1 of the trigger list empty.
    game.triggers.Append("", nullptr);

    game.constants.push_back({"MAX_LIVES", "3"});

    auto sound = std::make_unique<CSound>();
    sound->kind = kSoundNormal;
    sound->fileType = ".wav";
    sound->fileName = "beep.wav";
    sound->hasData = true;
    sound->data = Bytes("RIFF....WAVE");
    sound->volume = 0.5;
    sound->pan = -0.25;
    game.sounds.Append("snd_beep", std::move(sound));

    auto sprite = std::make_unique<CSprite>();
    sprite->images = {Picture(4, 3, 10), Picture(4, 3, 20)};
    sprite->xOrigin = 1;
    sprite->yOrigin = 2;
    sprite->CreateMasks(false, kBoxAutomatic, 0, kShapePrecise, {});
    game.sprites.Append("spr_h\xE9ro", std::move(sprite));

    auto background = std::make_unique<CBackground>();
    background->image = Picture(8, 4, 30);
    game.backgrounds.Append("bg_sky", std::move(background));

    auto path = std::make_unique<CPath>();
    path->closed = false;
    path->points = {{0, 0, 100}, {100, 0, 100}, {100, 50, 50}};
    path->ComputeShape();
    game.paths.Append("pth_walk", std::move(path));

    auto script = std::make_unique<CScript>();
    script->code = "return argument0 * 2";
    game.scripts.Append("scr_double", std::move(script));

    auto font = std::make_unique<CFont>();
    font->fontName = "Arial";
    font->first = 32;
    font->last = 127;
    font->sheetWidth = 4;
    font->sheetHeight = 2;
    // Eight alpha bytes, matching sheetWidth times sheetHeight (4 by 2).
    font->sheet = {0, 255, 255, 0, 0, 128, 128, 0};
    // Fills the glyph entry for character code 65.
    font->glyphs[65] = {0, 0, 2, 2, 3, 0};
    game.fonts.Append("fnt_main", std::move(font));

    auto timeline = std::make_unique<CTimeLine>();
    // MomentAt(5) supplies the moment whose action list receives the code action.
    timeline->MomentAt(5).actions.push_back(CodeAction("x += 1;"));
    game.timelines.Append("tl_intro", std::move(timeline));

    auto player = std::make_unique<CObject>();
    player->spriteIndex = 0;
    player->solid = true;
    player->depth = -5;
    CEvent* create = player->GetOrCreateEvent(ev_create, 0);
    create->actions.push_back(CodeAction("hp = 3;"));
    // These calls name the script scr_double and the extension function ext_add defined earlier in
    // this function.
    create->actions.push_back(CallAction("scr_double", "4"));
    create->actions.push_back(CallAction("ext_add", "1"));
    player->GetOrCreateEvent(ev_alarm, 2)->actions.push_back(CodeAction("instance_destroy();"));
    game.objects.Append("obj_player", std::move(player));
    // The null slot at index 1 places obj_wall at index 2.
    game.objects.Append("", nullptr);
    auto wall = std::make_unique<CObject>();
    // Index 0 is obj_player.
    wall->parentIndex = 0;
    wall->visible = false;
    game.objects.Append("obj_wall", std::move(wall));

    auto room = std::make_unique<CRoom>();
    room->caption = "First room";
    room->speed = 60;
    room->creationCode = "score = 0;";
    room->backgrounds[0].visible = true;
    room->backgrounds[0].index = 0;
    room->instances.push_back({32, 48, 0, 100001, "hp = 5;"});
    room->instances.push_back({64, 48, 2, 100002, ""});
    RTile tile;
    tile.x = 16;
    tile.y = 16;
    tile.background = 0;
    tile.width = 4;
    tile.height = 4;
    tile.depth = 1000;
    tile.id = 1000001;
    room->tiles.push_back(tile);
    game.rooms.Append("rm_first", std::move(room));
    auto second = std::make_unique<CRoom>();
    second->width = 320;
    second->height = 240;
    game.rooms.Append("rm_second", std::move(second));
    // These equal the largest instance id and tile id used in the rooms above.
    game.lastInstanceId = 100002;
    game.lastTileId = 1000001;

    auto file = std::make_unique<CDataFile>();
    file->name = "readme.txt";
    file->sourcePath = "C:\\work\\readme.txt";
    file->held = true;
    file->hasData = true;
    file->data = Bytes("read me");
    file->size = static_cast<int>(file->data.size());
    file->exportKind = 0;
    game.includedFiles.push_back(std::move(file));

    game.help.caption = "About the game";
    game.help.text = Bytes("{\\rtf1 Collect the coins.}");
    game.libraryInitCodes = {"global.lib_ready = true;"};
    // Lists both rooms, rm_first at 0 and rm_second at 1.
    game.roomOrder = {0, 1};
    return game;
}

// Position of the game data in fixture files: the fourth candidate position.
inline constexpr std::size_t kFixtureDataPosition = kFirstMarkerPosition + 3 * kMarkerStep;

// A game file: zero bytes up to the data position, then the game data.
inline std::vector<std::uint8_t> GameFile(const CGameData& game,
                                          std::size_t position = kFixtureDataPosition) {
    // The stream starts as position zero bytes, and the seek puts the game data right after that
    // padding. TakeBytes returns the whole buffer, padding included.
    CStream out(std::vector<std::uint8_t>(position, 0));
    out.Seek(position);
    WriteGameData(out, game);
    return out.TakeBytes();
}

// A game file from a header and a decoded body given as bytes, so that tests can damage
// either before the body is scrambled.
inline std::vector<std::uint8_t> GameFileFromParts(std::span<const std::uint8_t> header,
                                                   std::span<const std::uint8_t> body,
                                                   std::size_t position = kFixtureDataPosition) {
    // Writes kGameMarker, then the header bytes exactly as given, then the body passed through
    // ScrambleBody with the argument 1.
    CStream out(std::vector<std::uint8_t>(position, 0));
    out.Seek(position);
    out.WriteInt(kGameMarker);
    out.WriteBytes(header.data(), header.size());
    ScrambleBody(out, body, 1);
    return out.TakeBytes();
}

inline std::vector<std::uint8_t> HeaderBytes(const CGameData& game) {
    CStream s;
    WriteGameHeader(s, game);
    return s.TakeBytes();
}

inline std::vector<std::uint8_t> BodyBytes(const CGameData& game) {
    CStream s;
    WriteGameBody(s, game);
    return s.TakeBytes();
}

// Stores a little-endian int into bytes at position.
inline void PutInt(std::vector<std::uint8_t>& bytes, std::size_t position, std::int32_t value) {
    // Byte i receives bits 8i to 8i+7, so -2 is stored as FE FF FF FF. at() throws out_of_range
    // when position+3 lies past the end.
    const auto u = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        bytes.at(position + static_cast<std::size_t>(i)) = static_cast<std::uint8_t>(u >> (8 * i));
}
// Reverses PutInt. Byte 3 becomes the top bits, and the final cast restores negative values.
inline std::int32_t GetInt(const std::vector<std::uint8_t>& bytes, std::size_t position) {
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= std::uint32_t{bytes.at(position + static_cast<std::size_t>(i))} << (8 * i);
    return static_cast<std::int32_t>(u);
}

} // namespace velto::fixture
