/*
 * Builds the JSON description of a loaded game: a header, the settings, the help window, one array
 * per resource list, then the constants, included files and extension packages. ordered_json keeps
 * the keys in insertion order, so the output follows the order of this code. Every game string
 * goes through InfoWriter::Text, which converts it from the given code page to UTF-8.
 * InfoWriter::List walks a slot list, skips empty slots and lets a lambda add the fields of each
 * type. Images, sounds and other bulk data appear only as counts, sizes or presence flags.
 */
#include "shell/GameInfo.h"

#include "shell/CodePage.h"

#include <nlohmann/json.hpp>

namespace velto {
namespace {

using Json = nlohmann::ordered_json;

// Writes each of the 16 bytes as two lower-case hex digits, high nibble first, with no dashes, so
// the result always has 32 characters; the byte 0x3A gives "3a".
std::string GuidText(const std::array<std::uint8_t, 16>& guid) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string s;
    for (const std::uint8_t b : guid) {
        s.push_back(kDigits[b >> 4]);
        s.push_back(kDigits[b & 15]);
    }
    return s;
}

// Copies the settings field by field under camelCase keys; the three optional images appear only
// as booleans that tell whether each is present.
Json SettingsJson(const GameSettings& g) {
    Json j;
    j["fullScreen"] = g.fullScreen;
    j["interpolate"] = g.interpolate;
    j["noBorder"] = g.noBorder;
    j["showCursor"] = g.showCursor;
    j["scaling"] = g.scaling;
    j["allowResize"] = g.allowResize;
    j["alwaysOnTop"] = g.alwaysOnTop;
    j["colorOutsideRoom"] = g.colorOutsideRoom;
    j["setResolution"] = g.setResolution;
    j["colorDepth"] = g.colorDepth;
    j["resolution"] = g.resolution;
    j["frequency"] = g.frequency;
    j["noButtons"] = g.noButtons;
    j["vsync"] = g.vsync;
    j["disableScreensaver"] = g.disableScreensaver;
    j["letF4SwitchFullscreen"] = g.letF4SwitchFullscreen;
    j["letF1ShowInfo"] = g.letF1ShowInfo;
    j["letEscEndGame"] = g.letEscEndGame;
    j["letF5SaveF6Load"] = g.letF5SaveF6Load;
    j["letF9Screenshot"] = g.letF9Screenshot;
    j["closeAsEscape"] = g.closeAsEscape;
    j["priority"] = g.priority;
    j["freezeOnLoseFocus"] = g.freezeOnLoseFocus;
    j["showProgressBar"] = g.showProgressBar;
    j["progressBarBack"] = g.progressBarBack.has_value();
    j["progressBarFront"] = g.progressBarFront.has_value();
    j["loadingImage"] = g.loadingImage.has_value();
    j["loadingImageTransparent"] = g.loadingImageTransparent;
    j["loadingImageAlpha"] = g.loadingImageAlpha;
    j["scaleProgressBar"] = g.scaleProgressBar;
    j["displayErrors"] = g.displayErrors;
    j["writeErrorLog"] = g.writeErrorLog;
    j["abortOnError"] = g.abortOnError;
    j["treatUninitializedAsZero"] = g.treatUninitializedAsZero;
    return j;
}

class InfoWriter {
public:
    // Holds only the code page, so one writer serves every list of a game.
    explicit InfoWriter(int codepage) : m_codepage(codepage) {}

    std::string Text(std::string_view bytes) const { return CodePageToUtf8(bytes, m_codepage); }

    // One entry per existing slot: index and name, then what describe adds.
    template <class T, class Describe> Json List(const CResourceList<T>& list, Describe describe) const {
        Json array = Json::array();
        for (int i = 0; i < list.Count(); ++i) {
            // Get returns null for an unused slot, and such slots are left out; index values can
            // therefore skip numbers, e.g. filled slots 0 and 2 give entries with index 0 and 2.
            const T* r = list.Get(i);
            if (!r) continue;
            Json e;
            e["index"] = i;
            e["name"] = Text(list.SlotName(i));
            // describe receives the resource and the entry that already holds index and name, and
            // adds its fields after them.
            describe(*r, e);
            array.push_back(std::move(e));
        }
        return array;
    }

private:
    int m_codepage;
};

} // namespace

std::string GameInfoJson(const CGameData& game, int codepage) {
    const InfoWriter w(codepage);
    Json j;
    j["version"] = kGameVersion;
    j["debug"] = game.debugMode;
    j["game_id"] = game.gameId;
    j["guid"] = GuidText(game.guid);
    j["settings"] = SettingsJson(game.settings);

    // Only the size of the help text is written, not the text itself; the caption is converted
    // like every other string.
    const GameHelp& h = game.help;
    j["help"] = {{"backgroundColor", h.backgroundColor},
                 {"embed", h.embed},
                 {"caption", w.Text(h.caption)},
                 {"left", h.left},
                 {"top", h.top},
                 {"width", h.width},
                 {"height", h.height},
                 {"border", h.border},
                 {"sizeable", h.sizeable},
                 {"stayOnTop", h.stayOnTop},
                 {"pause", h.pause},
                 {"text_size", h.text.size()}};
    // Only the number of library init codes is written, while the room order goes out as a whole.
    j["library_init_codes"] = game.libraryInitCodes.size();
    j["room_order"] = game.roomOrder;

    j["sprites"] = w.List(game.sprites, [](const CSprite& s, Json& e) {
        e["subimages"] = s.Count();
        e["width"] = s.Width();
        e["height"] = s.Height();
        e["xorigin"] = s.xOrigin;
        e["yorigin"] = s.yOrigin;
        // The bounding box becomes a four-element array in left, top, right, bottom order.
        e["bbox"] = {s.bbox.left, s.bbox.top, s.bbox.right, s.bbox.bottom};
        e["separate_masks"] = s.separateMasks;
    });
    j["backgrounds"] = w.List(game.backgrounds, [](const CBackground& b, Json& e) {
        e["width"] = b.Width();
        e["height"] = b.Height();
    });
    // Captures the writer by reference to convert the file type and name; lambdas without text
    // fields capture nothing.
    j["sounds"] = w.List(game.sounds, [&w](const CSound& s, Json& e) {
        e["kind"] = s.kind;
        e["file_type"] = w.Text(s.fileType);
        e["file_name"] = w.Text(s.fileName);
        e["effects"] = s.effects;
        e["volume"] = s.volume;
        e["pan"] = s.pan;
        e["preload"] = s.preload;
    });
    j["paths"] = w.List(game.paths, [](const CPath& p, Json& e) {
        e["kind"] = p.kind;
        e["closed"] = p.closed;
        e["precision"] = p.precision;
        e["points"] = p.points.size();
        e["length"] = p.length;
    });
    // Scripts get only index and name, so the lambda adds nothing.
    j["scripts"] = w.List(game.scripts, [](const CScript&, Json&) {});
    j["fonts"] = w.List(game.fonts, [&w](const CFont& f, Json& e) {
        e["font_name"] = w.Text(f.fontName);
        e["size"] = f.size;
        e["bold"] = f.bold;
        e["italic"] = f.italic;
        e["first"] = f.first;
        e["last"] = f.last;
    });
    j["timelines"] =
        w.List(game.timelines, [](const CTimeLine& t, Json& e) { e["moments"] = t.moments.size(); });
    j["objects"] = w.List(game.objects, [](const CObject& o, Json& e) {
        e["sprite"] = o.spriteIndex;
        e["solid"] = o.solid;
        e["visible"] = o.visible;
        e["depth"] = o.depth;
        e["persistent"] = o.persistent;
        e["parent"] = o.parentIndex;
        e["mask"] = o.maskIndex;
        e["events"] = o.EventCount();
    });
    j["rooms"] = w.List(game.rooms, [&w](const CRoom& r, Json& e) {
        e["caption"] = w.Text(r.caption);
        e["width"] = r.width;
        e["height"] = r.height;
        e["speed"] = r.speed;
        e["persistent"] = r.persistent;
        e["instances"] = r.instances.size();
        e["tiles"] = r.tiles.size();
    });
    j["triggers"] = w.List(game.triggers, [&w](const CTrigger& t, Json& e) {
        e["moment"] = t.moment;
        e["constant_name"] = w.Text(t.constantName);
    });

    // Constants, included files and packages are plain sequences rather than slot lists, so their
    // entries carry no index field.
    Json constants = Json::array();
    for (const RConstant& c : game.constants)
        constants.push_back({{"name", w.Text(c.name)}, {"value", w.Text(c.value)}});
    j["constants"] = std::move(constants);

    Json files = Json::array();
    for (const auto& f : game.includedFiles) {
        // Included files are held through pointers, and null entries are skipped like empty slots.
        if (!f) continue;
        files.push_back({{"name", w.Text(f->name)}, {"export_kind", f->exportKind}, {"size", f->size}});
    }
    j["included_files"] = std::move(files);

    Json packages = Json::array();
    for (const CExtensionPackage& p : game.packages)
        packages.push_back({{"name", w.Text(p.name)}, {"files", p.files.size()}});
    j["extension_packages"] = std::move(packages);

    // Every text went through the code page, so it is valid UTF-8; replace keeps dump from throwing anyway.
    return j.dump(2, ' ', false, Json::error_handler_t::replace);
}

} // namespace velto
