#include "data/GameData.h"

#include "data/SlotInflater.h"

#include <algorithm>
#include <limits>
#include <type_traits>
#include <utility>

namespace velto {

namespace {

constexpr std::int32_t kSectionVersion = 800;
constexpr std::int32_t kHelpVersion = 800;
constexpr std::int32_t kLibraryInitVersion = 500;
constexpr std::int32_t kRoomOrderVersion = 700;
// The largest extension function id whose reference (id + 500000) is still an int.
constexpr int kMaxExtensionId = std::numeric_limits<int>::max() - kExtensionFunctionBase;

// ---- the writer's pseudo-random numbers ---------------------------------------------------
//
// The scrambled body needs filler counts, filler words and a permutation table. Any values
// decode, so the writer takes them from a small generator that makes the output a pure
// function of the seed: state = state * 1664525 + 1013904223 (mod 2^32), starting from the
// seed, and each draw is the new state's upper 16 bits. The filler counts c1 and c2 are the
// first two draws modulo 16; the table is the identity shuffled from the top down
// (for i = 255 .. 1: exchange T[i] and T[draw mod (i + 1)]); every filler word is one draw.
class ScrambleRandom {
public:
    explicit ScrambleRandom(std::uint32_t seed) : m_state(seed) {}
    std::uint32_t Draw() {
        m_state = m_state * 1664525u + 1013904223u;
        return m_state >> 16;
    }

private:
    std::uint32_t m_state;
};

// Skips count filler words when 0 <= 4 * count <= what remains. Anything else means the data
// is damaged and sets the stream's error.
bool SkipFiller(CStream& s, std::int32_t count) {
    if (s.err()) return false;
    if (count < 0 || static_cast<std::size_t>(count) > s.Remaining() / 4) {
        s.SetError();
        return false;
    }
    return s.Skip(static_cast<std::size_t>(count) * 4);
}

// A section's outcome from the stream's error flag and the reader's answer. The error flag
// wins: a record that ran past the end of its data is damaged, whatever the reader said.
LoadStatus Outcome(const CStream& s, bool ok, LoadStatus onFalse = LoadStatus::ResourceData) {
    if (s.err()) return LoadStatus::Corrupted;
    return ok ? LoadStatus::Ok : onFalse;
}

// Reads a section's version; Ok when it is the expected one.
LoadStatus ReadVersion(CStream& s, std::int32_t expected) {
    const std::int32_t version = s.ReadInt();
    return Outcome(s, version == expected);
}

// Reads a section's count of items of at least minItemSize bytes each. A negative count or
// one that cannot fit into what remains is a resource-data error; count is -1 then.
LoadStatus ReadSectionCount(CStream& s, std::int32_t& count, std::size_t minItemSize = 4) {
    count = s.ReadCount(minItemSize);
    return Outcome(s, count >= 0);
}

// The list section: version, count, and per slot a compressed block holding "exists" and,
// for an existing slot, the name (not for triggers, whose name is in their record) and the
// record. The list is emptied first and grows slot by slot, so a count that promises more
// slots than the data holds never allocates ahead of the data.
template <class T, class ReadRecord>
LoadStatus ReadListSection(CStream& s, CResourceList<T>& list, ReadRecord readRecord) {
    constexpr bool kNamedInRecord = std::is_same_v<T, CTrigger>;
    list.Clear();
    if (const LoadStatus st = ReadVersion(s, kSectionVersion); st != LoadStatus::Ok) return st;
    std::int32_t count = 0;
    if (const LoadStatus st = ReadSectionCount(s, count); st != LoadStatus::Ok) return st;
    // Find the slots' blocks first, so they can be inflated ahead of the reading. A block
    // that does not fit is reached in slot order, after the slots before it were read.
    std::vector<std::span<const std::uint8_t>> blocks;
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t n = s.ReadInt();
        if (s.err() || n < 0 || static_cast<std::size_t>(n) > s.Remaining()) break;
        blocks.emplace_back(s.Bytes().data() + s.Position(), static_cast<std::size_t>(n));
        s.Skip(static_cast<std::size_t>(n));
    }
    SlotInflater inflater(blocks);
    for (std::int32_t i = 0; i < count; ++i) {
        std::vector<std::uint8_t> inflated;
        if (static_cast<std::size_t>(i) >= blocks.size() || !inflater.Next(inflated)) {
            s.SetError();
            return LoadStatus::Corrupted;
        }
        CStream block(std::move(inflated));
        const bool exists = block.ReadBool();
        if (!exists) {
            s.Absorb(block);
            if (s.err()) return LoadStatus::Corrupted;
            list.Append({}, nullptr);
            continue;
        }
        std::string name;
        if constexpr (!kNamedInRecord) name = block.ReadString();
        auto object = std::make_unique<T>();
        const bool ok = readRecord(*object, block);
        s.Absorb(block);
        if (const LoadStatus st = Outcome(s, ok); st != LoadStatus::Ok) return st;
        if constexpr (kNamedInRecord) name = object->name;
        list.Append(std::move(name), std::move(object));
    }
    return LoadStatus::Ok;
}

template <class T, class WriteRecord>
void WriteListSection(CStream& s, const CResourceList<T>& list, WriteRecord writeRecord) {
    constexpr bool kNamedInRecord = std::is_same_v<T, CTrigger>;
    s.WriteInt(kSectionVersion);
    s.WriteInt(list.Count());
    for (int i = 0; i < list.Count(); ++i) {
        CStream block;
        const T* object = list.Get(i);
        block.WriteBool(object != nullptr);
        if (object) {
            if constexpr (!kNamedInRecord) block.WriteString(list.SlotName(i));
            writeRecord(*object, block);
        }
        s.WriteCompressedBlock(block);
    }
}

LoadStatus ReadConstants(CStream& s, std::vector<RConstant>& constants) {
    constants.clear();
    if (const LoadStatus st = ReadVersion(s, kSectionVersion); st != LoadStatus::Ok) return st;
    std::int32_t count = 0;
    // Each constant is two strings of at least a length each.
    if (const LoadStatus st = ReadSectionCount(s, count, 8); st != LoadStatus::Ok) return st;
    constants.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        RConstant c;
        c.name = s.ReadString();
        c.value = s.ReadString();
        if (s.err()) return LoadStatus::Corrupted;
        constants.push_back(std::move(c));
    }
    return LoadStatus::Ok;
}

LoadStatus ReadIncludedFiles(CStream& s, std::vector<std::unique_ptr<CDataFile>>& files) {
    files.clear();
    if (const LoadStatus st = ReadVersion(s, kSectionVersion); st != LoadStatus::Ok) return st;
    std::int32_t count = 0;
    if (const LoadStatus st = ReadSectionCount(s, count); st != LoadStatus::Ok) return st;
    for (std::int32_t i = 0; i < count; ++i) {
        CStream block = s.ReadCompressedBlock();
        if (s.err()) return LoadStatus::Corrupted;
        auto file = std::make_unique<CDataFile>();
        const bool ok = file->ReadDataFile(block);
        s.Absorb(block);
        if (const LoadStatus st = Outcome(s, ok); st != LoadStatus::Ok) return st;
        files.push_back(std::move(file));
    }
    return LoadStatus::Ok;
}

LoadStatus ReadLibraryInitCodes(CStream& s, std::vector<std::string>& codes) {
    codes.clear();
    if (const LoadStatus st = ReadVersion(s, kLibraryInitVersion); st != LoadStatus::Ok) return st;
    std::int32_t count = 0;
    if (const LoadStatus st = ReadSectionCount(s, count); st != LoadStatus::Ok) return st;
    codes.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        codes.push_back(s.ReadString());
        if (s.err()) return LoadStatus::Corrupted;
    }
    return LoadStatus::Ok;
}

// The room order must start with an existing room, since the game starts there; later
// entries that name no room are dropped, so navigation never lands on a missing room.
LoadStatus ReadRoomOrder(CStream& s, CGameData& game) {
    game.roomOrder.clear();
    if (const LoadStatus st = ReadVersion(s, kRoomOrderVersion); st != LoadStatus::Ok) return st;
    std::int32_t count = 0;
    if (const LoadStatus st = ReadSectionCount(s, count); st != LoadStatus::Ok) return st;
    if (count == 0) return LoadStatus::ResourceData;
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t room = s.ReadInt();
        if (s.err()) return LoadStatus::Corrupted;
        if (i == 0 && !game.rooms.Exists(room)) return LoadStatus::ResourceData;
        if (game.rooms.Exists(room)) game.roomOrder.push_back(room);
    }
    return LoadStatus::Ok;
}

struct Section {
    int percent;
    std::string_view text;
};

// The sections in file order with what the loading window shows before each.
constexpr Section kSections[] = {
    {0, "Loading extension packages"},
    {5, "Loading triggers"},
    {6, "Loading constants"},
    {7, "Loading sounds"},
    {10, "Loading sprites"},
    {23, "Loading backgrounds"},
    {30, "Loading paths"},
    {32, "Loading scripts"},
    {34, "Loading fonts"},
    {36, "Loading time lines"},
    {38, "Loading objects"},
    {40, "Loading rooms"},
    {43, "Loading included files"},
    {45, "Loading help"},
    {47, "Loading library init code"},
    {49, "Loading room order"},
};

LoadStatus ReadSection(int index, CStream& s, CGameData& game, const RReadContext& ctx) {
    switch (index) {
    case 0: {
        const bool ok = ReadExtensionPackages(s, game.packages);
        return Outcome(s, ok, LoadStatus::PackageError);
    }
    case 1:
        return ReadListSection(s, game.triggers, [](CTrigger& t, CStream& b) { return t.ReadTrigger(b); });
    case 2:
        return ReadConstants(s, game.constants);
    case 3:
        return ReadListSection(s, game.sounds, [](CSound& r, CStream& b) { return r.ReadSound(b); });
    case 4:
        return ReadListSection(s, game.sprites, [](CSprite& r, CStream& b) { return r.ReadSprite(b); });
    case 5:
        return ReadListSection(s, game.backgrounds,
                               [](CBackground& r, CStream& b) { return r.ReadBackground(b); });
    case 6:
        return ReadListSection(s, game.paths, [](CPath& r, CStream& b) { return r.ReadPath(b); });
    case 7:
        return ReadListSection(s, game.scripts, [](CScript& r, CStream& b) { return r.ReadScript(b); });
    case 8:
        return ReadListSection(s, game.fonts, [](CFont& r, CStream& b) { return r.ReadFont(b); });
    case 9:
        return ReadListSection(s, game.timelines,
                               [&ctx](CTimeLine& r, CStream& b) { return r.ReadTimeLine(b, ctx); });
    case 10:
        return ReadListSection(s, game.objects,
                               [&ctx](CObject& r, CStream& b) { return r.ReadObject(b, ctx); });
    case 11: {
        const LoadStatus st =
            ReadListSection(s, game.rooms, [&ctx](CRoom& r, CStream& b) { return r.ReadRoom(b, ctx); });
        if (st != LoadStatus::Ok) return st;
        game.lastInstanceId = s.ReadInt();
        game.lastTileId = s.ReadInt();
        return Outcome(s, true);
    }
    case 12:
        return ReadIncludedFiles(s, game.includedFiles);
    case 13: {
        const bool ok = game.help.ReadHelp(s);
        return Outcome(s, ok);
    }
    case 14:
        return ReadLibraryInitCodes(s, game.libraryInitCodes);
    default:
        return ReadRoomOrder(s, game);
    }
}

LoadStatus ReadGameBody(CStream& file, CGameData& game, const LoadObserver& observer) {
    // The body is decoded inside the file's own buffer: only the body is read from here on,
    // and a large game is not held twice while its resources are inflated.
    CStream body = DescrambleBody(file, true);
    if (file.err()) return LoadStatus::Corrupted;
    if (!SkipFiller(body, body.ReadInt())) return LoadStatus::Corrupted;
    game.reserved = body.ReadBool();
    game.gameId = body.ReadInt();
    body.ReadBytes(game.guid.data(), game.guid.size());
    if (body.err()) return LoadStatus::Corrupted;

    // Action function names resolve to scripts first, then extension functions, then the
    // caller's built-in functions. Scripts and packages are read before time lines and
    // objects, so both lists are complete when actions are read.
    RReadContext ctx = observer.context;
    ctx.backgrounds = &game.backgrounds;
    ctx.resolveFunction =
        [&game, builtIn = observer.context.resolveFunction](const std::string& name) -> std::optional<int> {
        if (const int script = game.scripts.Find(name); script >= 0) return script + kScriptFunctionBase;
        // An id too large for a function reference cannot be called; it stays unresolved.
        if (const CExtensionFunction* f = FindExtensionFunction(game.packages, name);
            f && f->id <= kMaxExtensionId)
            return f->id + kExtensionFunctionBase;
        if (builtIn) return builtIn(name);
        return std::nullopt;
    };

    for (int i = 0; i < static_cast<int>(std::size(kSections)); ++i) {
        if (observer.progress) observer.progress(kSections[i].percent, kSections[i].text);
        const LoadStatus st = ReadSection(i, body, game, ctx);
        if (st != LoadStatus::Ok) return st;
    }
    return LoadStatus::Ok;
}

} // namespace

// ---- help ---------------------------------------------------------------------------------

bool GameHelp::ReadHelp(CStream& s) {
    if (s.ReadInt() != kHelpVersion) return false;
    CStream block = s.ReadCompressedBlock();
    backgroundColor = block.ReadInt();
    embed = block.ReadBool();
    caption = block.ReadString();
    left = block.ReadInt();
    top = block.ReadInt();
    width = block.ReadInt();
    height = block.ReadInt();
    border = block.ReadBool();
    sizeable = block.ReadBool();
    stayOnTop = block.ReadBool();
    pause = block.ReadBool();
    text = block.ReadRawBlock().TakeBytes();
    s.Absorb(block);
    return true;
}

void GameHelp::WriteHelp(CStream& s) const {
    s.WriteInt(kHelpVersion);
    CStream block;
    block.WriteInt(backgroundColor);
    block.WriteBool(embed);
    block.WriteString(caption);
    block.WriteInt(left);
    block.WriteInt(top);
    block.WriteInt(width);
    block.WriteInt(height);
    block.WriteBool(border);
    block.WriteBool(sizeable);
    block.WriteBool(stayOnTop);
    block.WriteBool(pause);
    block.WriteRawBlock(text);
    s.WriteCompressedBlock(block);
}

// ---- room order -----------------------------------------------------------------------------

int CGameData::PreviousRoom(int room) const {
    const auto it = std::find(roomOrder.begin(), roomOrder.end(), room);
    if (it == roomOrder.end() || it == roomOrder.begin()) return -1;
    return *(it - 1);
}

int CGameData::NextRoom(int room) const {
    const auto it = std::find(roomOrder.begin(), roomOrder.end(), room);
    if (it == roomOrder.end() || it + 1 == roomOrder.end()) return -1;
    return *(it + 1);
}

// ---- container ------------------------------------------------------------------------------

std::int64_t FindGameData(const CStream& file) {
    const auto& bytes = file.Bytes();
    // A marker needs four whole bytes: a candidate closer than that to the end ends the search.
    for (std::size_t p = kFirstMarkerPosition; p + 4 <= bytes.size(); p += kMarkerStep) {
        const std::uint32_t v = std::uint32_t{bytes[p]} | std::uint32_t{bytes[p + 1]} << 8 |
                                std::uint32_t{bytes[p + 2]} << 16 | std::uint32_t{bytes[p + 3]} << 24;
        if (static_cast<std::int32_t>(v) == kGameMarker) return static_cast<std::int64_t>(p);
    }
    return -1;
}

LoadResult ReadGameData(CStream& file, CGameData& game, const LoadObserver& observer) {
    LoadResult result;
    game = CGameData();
    const std::int64_t marker = FindGameData(file);
    if (marker < 0) {
        result.status = LoadStatus::NotValid;
        return result;
    }
    file.Seek(static_cast<std::size_t>(marker) + 4);

    const std::int32_t version = file.ReadInt();
    if (file.err()) return {LoadStatus::Corrupted, false};
    if (version != kGameVersion) return {LoadStatus::WrongVersion, false};
    game.debugMode = file.ReadBool();
    const bool settingsOk = game.settings.ReadSettings(file);
    if (const LoadStatus st = Outcome(file, settingsOk); st != LoadStatus::Ok) return {st, false};
    if (observer.progress) observer.progress(1, "Reading data");
    if (observer.headerRead) observer.headerRead(game);

    game.d3dxName = file.ReadString();
    game.d3dxLibrary = file.ReadCompressedBlock().TakeBytes();
    if (file.err()) return {LoadStatus::Corrupted, false};
    if (observer.d3dx && !observer.d3dx(game.d3dxName, game.d3dxLibrary))
        return {LoadStatus::ResourceData, true};

    result.status = ReadGameBody(file, game, observer);
    return result;
}

// ---- body scrambling --------------------------------------------------------------------------

CStream DescrambleBody(CStream& s, bool consumeInput) {
    const std::int32_t c1 = s.ReadInt();
    const std::int32_t c2 = s.ReadInt();
    if (!SkipFiller(s, c1)) return {};
    std::array<std::uint8_t, 256> table{};
    s.ReadBytes(table.data(), table.size());
    if (!SkipFiller(s, c2)) return {};
    const std::int32_t n = s.ReadInt();
    if (s.err()) return {};
    if (n < 0 || static_cast<std::size_t>(n) > s.Remaining()) {
        s.SetError();
        return {};
    }
    const std::size_t start = s.Position();
    std::vector<std::uint8_t> b;
    if (consumeInput) {
        // The body is decoded where it lies: the bytes before it are dropped and no second
        // buffer of the body's size is needed.
        b = s.TakeBytes();
        b.erase(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(start));
        b.resize(static_cast<std::size_t>(n));
        s = CStream();
    } else {
        const std::uint8_t* encoded = s.Bytes().data() + start;
        b.assign(encoded, encoded + n);
        s.Skip(static_cast<std::size_t>(n));
    }

    // A table that is not a permutation leaves the byte values it misses mapped to 0.
    std::array<std::uint8_t, 256> inverse{};
    for (std::size_t i = 0; i < 256; ++i) inverse[table[i]] = static_cast<std::uint8_t>(i);

    // Two steps undo the scrambling, both going downwards: first every byte i >= 1 becomes
    // (Inv[b[i]] - b[i - 1] - i) mod 256, with b[i - 1] still encoded; then every byte i is
    // exchanged with byte max(i - T[i mod 256], 0). An exchange at i reaches back at most 255
    // bytes, and the chain step reads one byte back, so running the chain step 256 bytes
    // ahead of the exchanges gives the same result in one pass over the data.
    std::size_t chained = b.size(); // bytes at and above this index have had the chain step
    for (std::size_t i = b.size(); i-- > 0;) {
        const std::size_t low = std::max<std::size_t>(i >= 255 ? i - 255 : 0, 1);
        while (chained > low) {
            --chained;
            b[chained] = static_cast<std::uint8_t>(inverse[b[chained]] - b[chained - 1] -
                                                   static_cast<std::uint8_t>(chained));
        }
        const std::size_t back = table[i % 256];
        const std::size_t j = i >= back ? i - back : 0;
        std::swap(b[i], b[j]);
    }
    return CStream(std::move(b));
}

void ScrambleBody(CStream& out, std::span<const std::uint8_t> body, std::uint32_t seed) {
    ScrambleRandom random(seed);
    const std::uint32_t c1 = random.Draw() % 16;
    const std::uint32_t c2 = random.Draw() % 16;
    std::array<std::uint8_t, 256> table{};
    for (std::size_t i = 0; i < 256; ++i) table[i] = static_cast<std::uint8_t>(i);
    for (std::size_t i = 255; i > 0; --i) std::swap(table[i], table[random.Draw() % (i + 1)]);

    // The exact inverse of DescrambleBody: the exchanges in the opposite order, then the chain
    // upwards, each byte taking the already encoded byte before it.
    std::vector<std::uint8_t> b(body.begin(), body.end());
    for (std::size_t i = 0; i < b.size(); ++i) {
        const std::size_t back = table[i % 256];
        const std::size_t j = i >= back ? i - back : 0;
        std::swap(b[i], b[j]);
    }
    for (std::size_t i = 1; i < b.size(); ++i)
        b[i] = table[static_cast<std::uint8_t>(b[i] + b[i - 1] + static_cast<std::uint8_t>(i))];

    out.WriteInt(static_cast<std::int32_t>(c1));
    out.WriteInt(static_cast<std::int32_t>(c2));
    for (std::uint32_t i = 0; i < c1; ++i) out.WriteInt(static_cast<std::int32_t>(random.Draw()));
    out.WriteBytes(table.data(), table.size());
    for (std::uint32_t i = 0; i < c2; ++i) out.WriteInt(static_cast<std::int32_t>(random.Draw()));
    out.WriteInt(static_cast<std::int32_t>(b.size()));
    out.WriteBytes(b.data(), b.size());
}

// ---- writing ------------------------------------------------------------------------------

void WriteGameHeader(CStream& out, const CGameData& game) {
    out.WriteInt(kGameVersion);
    out.WriteBool(game.debugMode);
    game.settings.WriteSettings(out);
    out.WriteString(game.d3dxName);
    out.WriteCompressedBlock(game.d3dxLibrary);
}

void WriteGameBody(CStream& body, const CGameData& game) {
    body.WriteInt(0); // no filler words
    body.WriteBool(game.reserved);
    body.WriteInt(game.gameId);
    body.WriteBytes(game.guid.data(), game.guid.size());

    WriteExtensionPackages(body, game.packages);
    WriteListSection(body, game.triggers, [](const CTrigger& t, CStream& b) { t.WriteTrigger(b); });
    body.WriteInt(kSectionVersion);
    body.WriteInt(static_cast<std::int32_t>(game.constants.size()));
    for (const RConstant& c : game.constants) {
        body.WriteString(c.name);
        body.WriteString(c.value);
    }
    WriteListSection(body, game.sounds, [](const CSound& r, CStream& b) { r.WriteSound(b); });
    WriteListSection(body, game.sprites, [](const CSprite& r, CStream& b) { r.WriteSprite(b); });
    WriteListSection(body, game.backgrounds, [](const CBackground& r, CStream& b) { r.WriteBackground(b); });
    WriteListSection(body, game.paths, [](const CPath& r, CStream& b) { r.WritePath(b); });
    WriteListSection(body, game.scripts, [](const CScript& r, CStream& b) { r.WriteScript(b); });
    WriteListSection(body, game.fonts, [](const CFont& r, CStream& b) { r.WriteFont(b); });
    WriteListSection(body, game.timelines, [](const CTimeLine& r, CStream& b) { r.WriteTimeLine(b); });
    WriteListSection(body, game.objects, [](const CObject& r, CStream& b) { r.WriteObject(b); });
    WriteListSection(body, game.rooms, [](const CRoom& r, CStream& b) { r.WriteRoom(b); });
    body.WriteInt(game.lastInstanceId);
    body.WriteInt(game.lastTileId);

    body.WriteInt(kSectionVersion);
    body.WriteInt(static_cast<std::int32_t>(game.includedFiles.size()));
    for (const auto& file : game.includedFiles) {
        CStream block;
        if (file)
            file->WriteDataFile(block);
        else
            CDataFile().WriteDataFile(block);
        body.WriteCompressedBlock(block);
    }

    game.help.WriteHelp(body);

    body.WriteInt(kLibraryInitVersion);
    body.WriteInt(static_cast<std::int32_t>(game.libraryInitCodes.size()));
    for (const std::string& code : game.libraryInitCodes) body.WriteString(code);

    body.WriteInt(kRoomOrderVersion);
    body.WriteInt(static_cast<std::int32_t>(game.roomOrder.size()));
    for (const std::int32_t room : game.roomOrder) body.WriteInt(room);
}

void WriteGameData(CStream& out, const CGameData& game, const WriteOptions& options) {
    out.WriteInt(kGameMarker);
    WriteGameHeader(out, game);
    CStream body;
    WriteGameBody(body, game);
    ScrambleBody(out, body.View(), options.scrambleSeed);
}

} // namespace velto
