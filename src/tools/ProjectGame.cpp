// The manifest as a whole and the parts of the game data that are no resource list:
// settings, game information, constants, triggers, included files, extension packages,
// library initialisation code and the room order.

#include "tools/Picture.h"
#include "tools/Project.h"
#include "tools/ProjectReader.h"

#include <array>
#include <map>
#include <memory>

namespace velto {
namespace {

// Text spellings accepted for trigger moments, export kinds, extension file kinds, call types and
// value types, each paired with the number stored in the game data.
constexpr std::array<RNamedValue, 3> kTriggerMoments = {
    {{"normal", kTriggerNormalStep}, {"begin", kTriggerBeginStep}, {"end", kTriggerEndStep}}};
constexpr std::array<RNamedValue, 4> kExportKinds = {
    {{"none", 0}, {"temp", 1}, {"working", 2}, {"folder", 3}}};
constexpr std::array<RNamedValue, 4> kExtensionFileKinds = {
    {{"native", kExtNativeLibrary}, {"code", kExtCodeFile}, {"none", kExtNoData}, {"other", kExtOtherFile}}};
constexpr std::array<RNamedValue, 2> kCallTypes = {{{"cdecl", 12}, {"stdcall", 11}}};
constexpr std::array<RNamedValue, 2> kValueTypes = {{{"string", 1}, {"real", 2}}};

// The seed of a package's file-data scrambling when the project gives none.
constexpr std::uint32_t kDefaultPackageSeed = 1234567;

// A loading-window picture: a PNG file is turned into a BMP; a BMP file is stored as it is.
void ReadBitmapSetting(ProjectContext& ctx, const JsonFields& f, std::string_view key,
                       std::optional<TBitmapFile>& bitmap) {
    const Json* v = f.Get(key);
    // An absent or null key leaves the optional empty, so the setting stays unset.
    if (!v || v->is_null()) return;
    std::string name;
    ReadString(ctx, *v, f.Path(key), name);
    if (!ctx.Ok()) return;
    TBitmapFile file;
    // The extension alone picks the format, in all-lower or all-upper case. A name such as
    // "bar.Bmp" goes down the PNG path.
    if (name.size() >= 4 && (name.ends_with(".bmp") || name.ends_with(".BMP"))) {
        if (!ctx.ReadFile(f.Path(key), name, file.bytes)) return;
        // A BMP is parsed here, so a file the runner cannot show is refused while the project
        // loads.
        if (!file.Parse()) {
            ctx.Fail(f.Path(key), "not a BMP picture the runner can show: " + name);
            return;
        }
    } else {
        TBitmap32 image;
        if (!ctx.ReadPicture(f.Path(key), name, image)) return;
        // A PNG is re-encoded with EncodeBmp, which drops alpha, and then parsed like a BMP read
        // from disk.
        file.bytes = EncodeBmp(image);
        file.Parse();
    }
    // The setting is assigned only after every step succeeded; each early return leaves it
    // untouched.
    bitmap = std::move(file);
}

void ReadSettings(ProjectContext& ctx, const Json& v, GameSettings& s) {
    JsonFields f(ctx, v, "settings",
                 {"fullScreen",
                  "interpolate",
                  "noBorder",
                  "showCursor",
                  "scaling",
                  "allowResize",
                  "alwaysOnTop",
                  "colorOutsideRoom",
                  "setResolution",
                  "colorDepth",
                  "resolution",
                  "frequency",
                  "noButtons",
                  "vsync",
                  "disableScreensaver",
                  "letF4SwitchFullscreen",
                  "letF1ShowInfo",
                  "letEscEndGame",
                  "letF5SaveF6Load",
                  "letF9Screenshot",
                  "closeAsEscape",
                  "priority",
                  "freezeOnLoseFocus",
                  "showProgressBar",
                  "progressBarBack",
                  "progressBarFront",
                  "loadingImage",
                  "loadingImageTransparent",
                  "loadingImageAlpha",
                  "scaleProgressBar",
                  "displayErrors",
                  "writeErrorLog",
                  "abortOnError",
                  "treatUninitializedAsZero"});
    f.Bool("fullScreen", s.fullScreen);
    f.Bool("interpolate", s.interpolate);
    f.Bool("noBorder", s.noBorder);
    f.Bool("showCursor", s.showCursor);
    f.Int("scaling", s.scaling);
    f.Bool("allowResize", s.allowResize);
    f.Bool("alwaysOnTop", s.alwaysOnTop);
    f.Color("colorOutsideRoom", s.colorOutsideRoom);
    f.Bool("setResolution", s.setResolution);
    f.Int("colorDepth", s.colorDepth);
    f.Int("resolution", s.resolution);
    f.Int("frequency", s.frequency);
    f.Bool("noButtons", s.noButtons);
    f.Bool("vsync", s.vsync);
    f.Bool("disableScreensaver", s.disableScreensaver);
    f.Bool("letF4SwitchFullscreen", s.letF4SwitchFullscreen);
    f.Bool("letF1ShowInfo", s.letF1ShowInfo);
    f.Bool("letEscEndGame", s.letEscEndGame);
    f.Bool("letF5SaveF6Load", s.letF5SaveF6Load);
    f.Bool("letF9Screenshot", s.letF9Screenshot);
    f.Bool("closeAsEscape", s.closeAsEscape);
    f.Int("priority", s.priority);
    f.Bool("freezeOnLoseFocus", s.freezeOnLoseFocus);
    f.Bool("showProgressBar", s.showProgressBar);
    ReadBitmapSetting(ctx, f, "progressBarBack", s.progressBarBack);
    ReadBitmapSetting(ctx, f, "progressBarFront", s.progressBarFront);
    ReadBitmapSetting(ctx, f, "loadingImage", s.loadingImage);
    f.Bool("loadingImageTransparent", s.loadingImageTransparent);
    f.IntRange("loadingImageAlpha", s.loadingImageAlpha, 0, 255);
    f.Bool("scaleProgressBar", s.scaleProgressBar);
    f.Bool("displayErrors", s.displayErrors);
    f.Bool("writeErrorLog", s.writeErrorLog);
    f.Bool("abortOnError", s.abortOnError);
    f.Bool("treatUninitializedAsZero", s.treatUninitializedAsZero);
    // Checked last, after both picture keys are read, and only when nothing failed before.
    if (ctx.Ok() && !s.showProgressBar && (s.progressBarBack || s.progressBarFront))
        ctx.Fail("settings.showProgressBar", "the progress bar pictures need showProgressBar");
}

// Plain text becomes a rich-text document: one paragraph per line, in a plain font.
std::vector<std::uint8_t> PlainTextToRtf(const std::vector<std::uint8_t>& text) {
    // The header declares code page 1252 and one Arial font. \fs counts half-points, so \fs24 is
    // 12 points.
    std::string rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 ";
    static constexpr char kHex[] = "0123456789abcdef";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::uint8_t c = text[i];
        // A carriage return followed by a line feed is skipped, so the pair makes one paragraph
        // break, while a lone carriage return still makes one. For example, "a\r\nb" becomes
        // "a\par\nb".
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        if (c == '\n' || c == '\r')
            rtf += "\\par\n";
        else if (c == '\\' || c == '{' || c == '}')
            (rtf += '\\') += static_cast<char>(c);
        else if (c >= 0x80)
            ((rtf += "\\'") += kHex[c >> 4]) += kHex[c & 15];
        else
            rtf += static_cast<char>(c);
    }
    // Closes the group opened by the header.
    rtf += "}";
    return {rtf.begin(), rtf.end()};
}

void ReadHelp(ProjectContext& ctx, const Json& v, GameHelp& help) {
    JsonFields f(ctx, v, "help",
                 {"backgroundColor", "embed", "caption", "left", "top", "width", "height", "border",
                  "sizeable", "stayOnTop", "pause", "text"});
    f.Color("backgroundColor", help.backgroundColor);
    f.Bool("embed", help.embed);
    f.String("caption", help.caption);
    f.Int("left", help.left);
    f.Int("top", help.top);
    f.Int("width", help.width);
    f.Int("height", help.height);
    f.Bool("border", help.border);
    f.Bool("sizeable", help.sizeable);
    f.Bool("stayOnTop", help.stayOnTop);
    f.Bool("pause", help.pause);
    // The help text always comes from a file. A file that already starts with {\rtf is stored
    // unchanged; any other file is wrapped as plain text.
    if (const Json* text = f.Get("text")) {
        std::string name;
        ReadString(ctx, *text, f.Path("text"), name);
        std::vector<std::uint8_t> bytes;
        // A failed read leaves help.text as it was.
        if (!ctx.Ok() || !ctx.ReadFile(f.Path("text"), name, bytes)) return;
        static constexpr std::string_view kRtfStart = "{\\rtf";
        const bool isRtf =
            bytes.size() >= kRtfStart.size() && std::equal(kRtfStart.begin(), kRtfStart.end(), bytes.begin());
        help.text = isRtf ? std::move(bytes) : PlainTextToRtf(bytes);
    }
}

// A constant's name and value text; a number is written as its JSON text.
void ReadConstantFields(const JsonFields& f, std::string& name, std::string& value) {
    // Both keys are required. A number value keeps its JSON spelling, so 3.5 is stored as "3.5"
    // and 10 as "10".
    if (f.Require("name")) f.String("name", name);
    if (const Json* v = f.Require("value")) {
        if (v->is_number())
            value = v->dump();
        else
            f.String("value", value);
    }
}

void ReadConstants(ProjectContext& ctx, const Json& manifest, CGameData& game) {
    const Json* list = ManifestList(ctx, manifest, "constants");
    // The loop stops at the first failure. The element that failed is still appended, but the load
    // as a whole then returns false.
    for (std::size_t i = 0; list && ctx.Ok() && i < list->size(); ++i) {
        JsonFields f(ctx, (*list)[i], ElementPath("constants", i), {"name", "value"});
        RConstant constant;
        ReadConstantFields(f, constant.name, constant.value);
        game.constants.push_back(std::move(constant));
    }
}

void ReadTriggers(ProjectContext& ctx, const Json& manifest, CGameData& game) {
    const Json* list = ManifestList(ctx, manifest, "triggers");
    for (std::size_t i = 0; list && ctx.Ok() && i < list->size(); ++i) {
        const Json& entry = (*list)[i];
        // A null entry keeps its place with an empty name and no trigger, so later triggers stay
        // at the indices under which their names were collected.
        if (entry.is_null()) {
            game.triggers.Append("", nullptr);
            continue;
        }
        JsonFields f(ctx, entry, ElementPath("triggers", i), {"name", "condition", "moment", "constant"});
        auto trigger = std::make_unique<CTrigger>();
        // The name is taken from the names collected before any resource was read, at the same
        // index, not from this entry's fields.
        trigger->name = ctx.Names(ResourceKind::Trigger)[i];
        f.Code("condition", trigger->condition);
        f.Enum("moment", trigger->moment, kTriggerMoments);
        f.String("constant", trigger->constantName);
        std::string name = trigger->name;
        // The name is copied first because trigger is moved in the same call.
        game.triggers.Append(std::move(name), std::move(trigger));
    }
}

void ReadIncludedFiles(ProjectContext& ctx, const Json& manifest, CGameData& game) {
    const Json* list = ManifestList(ctx, manifest, "includedFiles");
    for (std::size_t i = 0; list && ctx.Ok() && i < list->size(); ++i) {
        JsonFields f(ctx, (*list)[i], ElementPath("includedFiles", i),
                     {"name", "file", "sourcePath", "held", "size", "hasData", "exportKind", "folder",
                      "overwrite", "freeAfterExport", "removeAtEnd"});
        auto file = std::make_unique<CDataFile>();
        // With a file key, the contents are read and name, held, hasData and size follow from
        // them. The fields read afterwards can still override each of these.
        if (const Json* source = f.Get("file")) {
            std::string name;
            ReadString(ctx, *source, f.Path("file"), name);
            if (ctx.Ok() && ctx.ReadFile(f.Path("file"), name, file->data)) {
                // The file travels under its own name unless the project names it.
                file->name = std::filesystem::path(name).filename().string();
                file->held = true;
                file->hasData = true;
                // The size is capped at INT32_MAX for data too large for an int.
                file->size = static_cast<int>(std::min<std::size_t>(file->data.size(), INT32_MAX));
            }
        } else if (f.Valid() && !f.Has("name")) {
            f.Require("name");
        }
        f.String("name", file->name);
        f.String("sourcePath", file->sourcePath);
        f.Bool("held", file->held);
        f.Int("size", file->size);
        f.Bool("hasData", file->hasData);
        f.Enum("exportKind", file->exportKind, kExportKinds);
        f.String("folder", file->folder);
        f.Bool("overwrite", file->overwrite);
        f.Bool("freeAfterExport", file->freeAfterExport);
        f.Bool("removeAtEnd", file->removeAtEnd);
        game.includedFiles.push_back(std::move(file));
    }
}

void ReadValueTypes(ProjectContext& ctx, const JsonFields& f, CExtensionFunction& function) {
    const Json* types = f.Get("argumentTypes");
    if (!types) return;
    const std::string path = f.Path("argumentTypes");
    // The list may be no longer than the fixed argumentTypes array. A shorter list fills the first
    // slots, and the rest keep the real type (2) set before this call.
    if (!types->is_array() || types->size() > function.argumentTypes.size()) {
        ctx.Fail(path, "expected an array of at most 17 types");
        return;
    }
    for (std::size_t i = 0; ctx.Ok() && i < types->size(); ++i)
        ReadEnum(ctx, (*types)[i], ElementPath(path, i), function.argumentTypes[i], kValueTypes);
}

// Collects id slots across every package. pending holds the functions that gave no id, to be
// numbered at the end. used maps each given id to the manifest path that claimed it, for duplicate
// messages.
struct RFunctionIds {
    std::vector<int*> pending;
    std::map<int, std::string> used; // id -> manifest path
};

void ReadExtensionFunction(ProjectContext& ctx, const Json& v, const std::string& path,
                           CExtensionFunction& function, RFunctionIds& ids) {
    JsonFields f(ctx, v, path,
                 {"name", "externalName", "callType", "id", "argumentCount", "argumentTypes", "resultType"});
    if (f.Require("name")) f.String("name", function.name);
    f.String("externalName", function.externalName);
    f.Enum("callType", function.callType, kCallTypes);
    f.IntRange("argumentCount", function.argumentCount, -1, 17);
    // Arguments are real numbers unless the project says otherwise.
    function.argumentTypes.fill(2);
    ReadValueTypes(ctx, f, function);
    f.Enum("resultType", function.resultType, kValueTypes);
    // A function without an id is only remembered here; its id is set after every package is read.
    if (!f.Has("id")) {
        ids.pending.push_back(&function.id);
        return;
    }
    f.IntRange("id", function.id, 0, INT32_MAX);
    if (!ctx.Ok()) return;
    // Ids must be unique across all packages, not only within one file.
    if (const auto it = ids.used.find(function.id); it != ids.used.end())
        ctx.Fail(f.Path("id"), "id " + std::to_string(function.id) + " is already used by " + it->second);
    else
        ids.used.emplace(function.id, path);
}

void ReadExtensionFile(ProjectContext& ctx, const Json& v, const std::string& path, CExtensionFile& file,
                       RFunctionIds& ids) {
    JsonFields f(ctx, v, path, {"name", "kind", "file", "init", "final", "functions", "constants"});
    if (f.Require("name")) f.String("name", file.fileName);
    // The kind is read before the file, so a file of kind none that names a file is refused.
    f.Enum("kind", file.kind, kExtensionFileKinds);
    if (const Json* source = f.Get("file")) {
        if (file.kind == kExtNoData) {
            ctx.Fail(f.Path("file"), "a file of kind none carries no data");
            return;
        }
        std::string name;
        ReadString(ctx, *source, f.Path("file"), name);
        if (ctx.Ok()) ctx.ReadFile(f.Path("file"), name, file.contents);
    }
    f.String("init", file.initFunction);
    f.String("final", file.finalFunction);
    if (const Json* functions = f.Get("functions")) {
        const std::string fpath = f.Path("functions");
        if (!functions->is_array()) ctx.Fail(fpath, "expected an array");
        // Ids are numbered only after every package is read; the vector must not move.
        else
            file.functions.resize(functions->size());
        // When functions is not an array nothing was resized, so this loop runs zero times.
        for (std::size_t i = 0; ctx.Ok() && i < file.functions.size(); ++i)
            ReadExtensionFunction(ctx, (*functions)[i], ElementPath(fpath, i), file.functions[i], ids);
    }
    if (const Json* constants = f.Get("constants")) {
        const std::string cpath = f.Path("constants");
        if (!constants->is_array()) ctx.Fail(cpath, "expected an array");
        // Constants hold no ids that point into them, so they are appended one by one rather than
        // sized first.
        for (std::size_t i = 0; ctx.Ok() && constants->is_array() && i < constants->size(); ++i) {
            JsonFields c(ctx, (*constants)[i], ElementPath(cpath, i), {"name", "value"});
            CExtensionConstant constant;
            ReadConstantFields(c, constant.name, constant.value);
            file.constants.push_back(std::move(constant));
        }
    }
}

void ReadExtensions(ProjectContext& ctx, const Json& manifest, CGameData& game) {
    const Json* list = ManifestList(ctx, manifest, "extensions");
    if (!list) return;
    RFunctionIds ids;
    // Function ids point into the files, so every vector is sized before it is filled.
    game.packages.resize(list->size());
    for (std::size_t i = 0; ctx.Ok() && i < list->size(); ++i) {
        const std::string path = ElementPath("extensions", i);
        JsonFields f(ctx, (*list)[i], path, {"name", "folder", "seed", "files"});
        CExtensionPackage& package = game.packages[i];
        if (f.Require("name")) f.String("name", package.name);
        f.String("folder", package.folder);
        package.seed = kDefaultPackageSeed;
        if (const Json* seed = f.Get("seed")) {
            // Only a non-negative integer up to UINT32_MAX is taken; a negative number or a
            // fraction fails.
            if (seed->is_number_unsigned() && seed->get<std::uint64_t>() <= UINT32_MAX)
                package.seed = static_cast<std::uint32_t>(seed->get<std::uint64_t>());
            else
                ctx.Fail(f.Path("seed"), "must be 0..4294967295");
        }
        if (const Json* files = f.Get("files")) {
            const std::string fpath = f.Path("files");
            if (!files->is_array())
                ctx.Fail(fpath, "expected an array");
            else
                package.files.resize(files->size());
            for (std::size_t k = 0; ctx.Ok() && k < package.files.size(); ++k)
                ReadExtensionFile(ctx, (*files)[k], ElementPath(fpath, k), package.files[k], ids);
        }
    }
    // Functions without an id get the next ones above every id the project gives.
    int next = ids.used.empty() ? 0 : ids.used.rbegin()->first + 1;
    // Pending ids are handed out in reading order. With given ids 3 and 7, the first function
    // without one gets 8 and the next gets 9. Gaps such as 0..2 stay unused.
    for (int* id : ids.pending) *id = next++;
}

void ReadLibraryInitCode(ProjectContext& ctx, const Json& manifest, CGameData& game) {
    const Json* list = ManifestList(ctx, manifest, "libraryInitCode");
    for (std::size_t i = 0; list && ctx.Ok() && i < list->size(); ++i) {
        std::string code;
        // One string per entry, in manifest order.
        ReadCode(ctx, (*list)[i], ElementPath("libraryInitCode", i), code);
        game.libraryInitCodes.push_back(std::move(code));
    }
}

void ReadRoomOrder(ProjectContext& ctx, const Json& manifest, CGameData& game) {
    if (const Json* list = ManifestList(ctx, manifest, "roomOrder")) {
        for (std::size_t i = 0; ctx.Ok() && i < list->size(); ++i) {
            int room = -1;
            ReadRef(ctx, (*list)[i], ElementPath("roomOrder", i), ResourceKind::Room, room);
            game.roomOrder.push_back(room);
        }
        // An explicit empty list is an error; it does not fall back to the manifest's room order.
        if (ctx.Ok() && game.roomOrder.empty()) ctx.Fail("roomOrder", "must name at least one room");
        return;
    }
    // Without an order the game plays the rooms as the manifest lists them.
    for (int r = 0; r < game.rooms.Count(); ++r)
        if (game.rooms.Exists(r)) game.roomOrder.push_back(r);
    if (ctx.Ok() && game.roomOrder.empty()) ctx.Fail("rooms", "a game needs at least one room");
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// 32 hexadecimal digits; dashes and braces are allowed between them.
bool ParseGuid(std::string_view text, std::array<std::uint8_t, 16>& guid) {
    // Braces and dashes are dropped wherever they appear, so a braced, dashed form and a bare run
    // of 32 digits are both accepted.
    std::vector<int> digits;
    for (char c : text) {
        if (c == '-' || c == '{' || c == '}') continue;
        const int d = HexValue(c);
        // Any other character, a space included, refuses the whole text.
        if (d < 0) return false;
        digits.push_back(d);
    }
    if (digits.size() != 32) return false;
    // Digits pair up in written order, the first being the high half: "0a1b..." gives guid[0] =
    // 0x0a and guid[1] = 0x1b. No bytes are reordered, and guid is written only once all 32 digits
    // are found.
    for (std::size_t i = 0; i < 16; ++i)
        guid[i] = static_cast<std::uint8_t>(digits[i * 2] * 16 + digits[i * 2 + 1]);
    return true;
}

} // namespace

// Called after every resource list is read, because ReadRoomOrder falls back to the rooms already
// in game.
void ReadGameSections(ProjectContext& ctx, const Json& manifest, CGameData& game) {
    // Settings and help are read only when their keys exist; otherwise game keeps what it already
    // holds.
    if (const auto it = manifest.find("settings"); it != manifest.end())
        ReadSettings(ctx, *it, game.settings);
    if (const auto it = manifest.find("help"); it != manifest.end()) ReadHelp(ctx, *it, game.help);
    ReadConstants(ctx, manifest, game);
    ReadTriggers(ctx, manifest, game);
    ReadIncludedFiles(ctx, manifest, game);
    ReadExtensions(ctx, manifest, game);
    ReadLibraryInitCode(ctx, manifest, game);
    ReadRoomOrder(ctx, manifest, game);
}

bool LoadProject(const std::filesystem::path& folder, CGameData& game, std::string& error) {
    ProjectContext ctx(folder);
    std::string text;
    const std::filesystem::path manifestPath = folder / kManifestName;
    std::error_code ec;
    // A missing or unreadable manifest is reported straight into error, without going through the
    // context.
    if (!std::filesystem::is_regular_file(manifestPath, ec)) {
        error = std::string(kManifestName) + ": file not found: " + manifestPath.string();
        return false;
    }
    CStream file;
    if (!file.LoadFromFile(manifestPath.string())) {
        error = std::string(kManifestName) + ": cannot read file: " + manifestPath.string();
        return false;
    }
    text.assign(file.Bytes().begin(), file.Bytes().end());
    Json manifest;
    try {
        // Comments (// and /* */) are allowed, so authors can explain their manifest.
        manifest = Json::parse(text, nullptr, true, true);
    } catch (const Json::parse_error& e) {
        // The library's message begins with its own error id in brackets; the rest tells
        // the line and column.
        std::string message = e.what();
        // Only a message of the form "[id] text" is trimmed; any other message is kept whole.
        if (const std::size_t close = message.find("] ");
            message.starts_with("[") && close != std::string::npos)
            message.erase(0, close + 2);
        error = std::string(kManifestName) + ": " + message;
        return false;
    }
    if (!manifest.is_object()) {
        error = std::string(kManifestName) + ": expected an object";
        return false;
    }
    JsonFields top(ctx, manifest, "", {"gameId",      "guid",
                                       "debug",       "reserved",
                                       "d3dxName",    "lastInstanceId",
                                       "lastTileId",  "settings",
                                       "help",        "constants",
                                       "triggers",    "includedFiles",
                                       "extensions",  "libraryInitCode",
                                       "sprites",     "sounds",
                                       "backgrounds", "paths",
                                       "scripts",     "fonts",
                                       "timelines",   "objects",
                                       "rooms",       "roomOrder"});
    // Top-level values are read before the resource lists. Their failures go to the same context
    // and end the load at the final check.
    top.Int("gameId", game.gameId);
    if (const Json* guid = top.Get("guid")) {
        std::string guidText;
        ReadString(ctx, *guid, "guid", guidText);
        // A bad guid leaves game.guid as it was, because ParseGuid writes nothing until all 32
        // digits are found.
        if (ctx.Ok() && !ParseGuid(guidText, game.guid)) ctx.Fail("guid", "expected 32 hexadecimal digits");
    }
    top.Bool("debug", game.debugMode);
    top.Bool("reserved", game.reserved);
    top.String("d3dxName", game.d3dxName);

    // Names are collected before any resource is read. Readers such as ReadTriggers take names
    // from ctx.Names by index.
    CollectNames(ctx, manifest);
    ReadSprites(ctx, manifest, game);
    ReadBackgrounds(ctx, manifest, game);
    ReadSounds(ctx, manifest, game);
    ReadPaths(ctx, manifest, game);
    ReadScripts(ctx, manifest, game);
    ReadFonts(ctx, manifest, game);
    ReadTimeLines(ctx, manifest, game);
    ReadObjects(ctx, manifest, game);
    ReadRooms(ctx, manifest, game);
    // Runs after ReadRooms, because the room order falls back to game.rooms when the manifest
    // gives none.
    ReadGameSections(ctx, manifest, game);
    // The id counters follow the placed instances and tiles unless the project sets them.
    top.Int("lastInstanceId", game.lastInstanceId);
    top.Int("lastTileId", game.lastTileId);
    // Any failure recorded in the context during reading turns into false here, with the context's
    // message.
    if (!ctx.Ok()) {
        error = ctx.Error();
        return false;
    }
    return true;
}

} // namespace velto
