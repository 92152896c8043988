#pragma once
// The whole game data: header, scrambled body and its sixteen sections, read into and
// written from one CGameData.

#include "data/Extension.h"
#include "data/Font.h"
#include "data/IncludedFile.h"
#include "data/Object.h"
#include "data/Path.h"
#include "data/ResourceList.h"
#include "data/Room.h"
#include "data/Script.h"
#include "data/Settings.h"
#include "data/Sound.h"
#include "data/Sprite.h"
#include "data/Stream.h"
#include "data/TimeLine.h"
#include "data/Trigger.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velto {

inline constexpr std::int32_t kGameMarker = 1234321;
inline constexpr std::size_t kFirstMarkerPosition = 697344;
inline constexpr std::size_t kMarkerStep = 10000;
inline constexpr std::int32_t kGameVersion = 800;

// Settings of the game information window.
struct GameHelp {
    int backgroundColor = 0xFFFFFF;
    bool embed = false;
    std::string caption = "Game Information";
    int left = -1, top = -1, width = 600, height = 400;
    bool border = true;
    bool sizeable = true;
    bool stayOnTop = false;
    bool pause = true;
    std::vector<std::uint8_t> text; // rich text (RTF)

    bool ReadHelp(CStream& s);
    void WriteHelp(CStream& s) const;
};

class CGameData {
public:
    // Header.
    bool debugMode = false;
    GameSettings settings;
    std::string d3dxName = "D3DX8.dll";
    std::vector<std::uint8_t> d3dxLibrary;
    // Body.
    bool reserved = false;
    std::int32_t gameId = 0;
    std::array<std::uint8_t, 16> guid{};
    std::vector<CExtensionPackage> packages;
    CResourceList<CTrigger> triggers{"", "<Deleted>"};
    std::vector<RConstant> constants;
    CResourceList<CSound> sounds{"__newsound"};
    CResourceList<CSprite> sprites{"__newsprite"};
    CResourceList<CBackground> backgrounds{"__newbackground"};
    CResourceList<CPath> paths{"__newpath"};
    CResourceList<CScript> scripts{""};
    CResourceList<CFont> fonts{"__newfont"};
    CResourceList<CTimeLine> timelines{"__newtimeline"};
    CResourceList<CObject> objects{"__newobject"};
    CResourceList<CRoom> rooms{"__newroom"};
    std::int32_t lastInstanceId = 100000;
    std::int32_t lastTileId = 1000000;
    std::vector<std::unique_ptr<CDataFile>> includedFiles;
    GameHelp help;
    std::vector<std::string> libraryInitCodes;
    std::vector<std::int32_t> roomOrder;

    // Room order queries: -1 when there is no such room.
    int FirstRoom() const { return roomOrder.empty() ? -1 : roomOrder.front(); }
    int LastRoom() const { return roomOrder.empty() ? -1 : roomOrder.back(); }
    int PreviousRoom(int room) const;
    int NextRoom(int room) const;
};

// How reading the game data ended.
enum class LoadStatus {
    Ok,
    NotValid,     // no marker
    WrongVersion, // header version not 800
    ResourceData, // a reader rejected its record (wrong version, bad count, ...)
    PackageError, // the extension packages section failed ("Error in loading extension packages.")
    Corrupted,    // read past the end, damaged compressed block, rejected bitmap
};

// Progress and side effects of loading, supplied by the runner's shell.
struct LoadObserver {
    // Before each section: the loading window's percentage and text.
    std::function<void(int percent, std::string_view text)> progress;
    // After the header is read (settings known), before the body: shows the loading window.
    std::function<void(const CGameData&)> headerRead;
    // The D3DX block; false makes loading fail with "Error: Failed to initialize D3DX.".
    std::function<bool(const std::string& name, const std::vector<std::uint8_t>& bytes)> d3dx;
    RReadContext context; // resolver and message box for action functions
};

// Finds the marker: the first position 697344 + k * 10000 holding 1234321; -1 when none.
std::int64_t FindGameData(const CStream& file);

// Reads the game data from the whole file held in the stream: finds the marker, reads the
// header and the sixteen sections into game (which starts from its defaults). A stream error
// (read past the end, damaged compressed block) gives Corrupted, whatever the reader said.
// On D3DX failure returns LoadStatus::ResourceData with d3dxFailed set. Once the body is
// decoded the file stream is emptied: the whole file is not held while resources are read.
struct LoadResult {
    LoadStatus status = LoadStatus::Ok;
    bool d3dxFailed = false;
};
LoadResult ReadGameData(CStream& file, CGameData& game, const LoadObserver& observer);

// Scrambles body bytes the way DescrambleBody reverses them, with the table and filler
// counts derived from seed.
void ScrambleBody(CStream& out, std::span<const std::uint8_t> body, std::uint32_t seed);
// Reads c1, c2, the table, the fillers and n at the stream's position and returns the
// decoded body; an error flag is set on the input when the counts do not fit.
// With consumeInput the input's buffer becomes the result (the input is left empty, with its
// error flag).
CStream DescrambleBody(CStream& s, bool consumeInput = false);

// The header after the marker (version, debug flag, settings, D3DX name and block).
void WriteGameHeader(CStream& out, const CGameData& game);
// The decoded body: no filler words, reserved flag, game id, GUID and the sixteen sections.
void WriteGameBody(CStream& body, const CGameData& game);

// Writes a complete game data block (marker, header, scrambled body) to out at its position.
struct WriteOptions {
    std::uint32_t scrambleSeed = 1;
};
void WriteGameData(CStream& out, const CGameData& game, const WriteOptions& options = {});

} // namespace velto
