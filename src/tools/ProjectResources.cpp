// Sprites, backgrounds, sounds, paths, scripts, fonts and time lines of a project.

#include "tools/ProjectReader.h"

#include "graphics/FontBuild.h"
#include "platform/FontRasterizer.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>

namespace velto {
namespace {

// The names an author may give for "shape"; ReadEnum also takes a plain integer as it stands, so
// these four names are the only spellings, not the only values.
constexpr std::array<RNamedValue, 4> kShapes = {{{"precise", kShapePrecise},
                                                 {"rectangle", kShapeRectangle},
                                                 {"ellipse", kShapeEllipse},
                                                 {"diamond", kShapeDiamond}}};
constexpr std::array<RNamedValue, 3> kBoxKinds = {
    {{"automatic", kBoxAutomatic}, {"full", kBoxFullImage}, {"manual", kBoxManual}}};
constexpr std::array<RNamedValue, 4> kSoundKinds = {{{"normal", kSoundNormal},
                                                     {"background", kSoundBackground},
                                                     {"3d", kSound3D},
                                                     {"multimedia", kSoundMultimedia}}};
// Each effect is its own bit, so a list of names is ORed into one mask: ["echo", "reverb"] gives 2
// | 16 = 18.
constexpr std::array<RNamedValue, 7> kSoundEffects = {{{"chorus", 1},
                                                       {"echo", 2},
                                                       {"flanger", 4},
                                                       {"gargle", 8},
                                                       {"reverb", 16},
                                                       {"compressor", 32},
                                                       {"equalizer", 64}}};
constexpr std::array<RNamedValue, 2> kPathKinds = {{{"straight", 0}, {"smooth", 1}}};

// Wraps a name in double quotes for error messages, e.g. the duplicate-name error in CollectNames.
std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Formats a picture's size as "WIDTHxHEIGHT", e.g. "32x16", for the frame-size mismatch message.
std::string SizeText(const TBitmap32& image) {
    return std::to_string(image.width) + "x" + std::to_string(image.height);
}

// Calls read(entry, path, index) for each entry of a manifest list; null entries are the
// empty slots, which each reader appends itself.
template <class Read>
void ForEachEntry(ProjectContext& ctx, const Json& manifest, std::string_view key, Read read) {
    // ManifestList returns null for an absent list (nothing to read) or after recording a
    // non-array error; in both cases there are no entries.
    const Json* list = ManifestList(ctx, manifest, key);
    if (!list) return;
    // Each entry gets a path such as "sprites[3]"; the loop stops at the first recorded error, so
    // later entries are never read once one fails.
    for (std::size_t i = 0; i < list->size() && ctx.Ok(); ++i) read((*list)[i], ElementPath(key, i));
}

// Gives an empty string when "name" is absent or not a string, so it never throws; CollectNames
// has already reported bad names. On a non-object entry, find returns end().
std::string EntryName(const Json& entry) {
    const auto it = entry.find("name");
    return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// An absent key leaves the box as it was constructed; otherwise the value must be an object, and
// each of its four sides is optional.
void ReadBox(const JsonFields& fields, std::string_view key, TBox& box) {
    const Json* v = fields.Get(key);
    if (!v) return;
    JsonFields b(fields.Context(), *v, fields.Path(key), {"left", "top", "right", "bottom"});
    b.Int("left", box.left);
    b.Int("top", box.top);
    b.Int("right", box.right);
    b.Int("bottom", box.bottom);
}

// Frames come either from separate picture files or from one strip; mixing them, or giving
// frameCount without a strip, is rejected before any file is read.
void ReadSprite(ProjectContext& ctx, const JsonFields& f, CSprite& sprite) {
    if (f.Has("frames") && f.Has("strip")) {
        ctx.Fail(f.Path(), "give either \"frames\" or \"strip\", not both");
        return;
    }
    if (f.Has("frameCount") && !f.Has("strip")) {
        ctx.Fail(f.Path("frameCount"), "only a strip has a frame count");
        return;
    }
    if (const Json* frames = f.Get("frames")) {
        const std::string path = f.Path("frames");
        if (!frames->is_array()) {
            ctx.Fail(path, "expected an array of picture files");
            return;
        }
        // The first frame fixes the sprite's size, and every later file must match it exactly.
        for (std::size_t i = 0; i < frames->size() && ctx.Ok(); ++i) {
            std::string name;
            ReadString(ctx, (*frames)[i], ElementPath(path, i), name);
            TBitmap32 image;
            // The loop stops when the element is not a string or the picture cannot be read, so no
            // frame is appended for a failed file.
            if (!ctx.Ok() || !ctx.ReadPicture(ElementPath(path, i), name, image)) return;
            if (!sprite.images.empty() &&
                (image.width != sprite.images[0].width || image.height != sprite.images[0].height)) {
                ctx.Fail(ElementPath(path, i), "size " + SizeText(image) + " differs from the first frame (" +
                                                   SizeText(sprite.images[0]) + ")");
                return;
            }
            sprite.images.push_back(std::move(image));
        }
    }
    if (const Json* strip = f.Get("strip")) {
        std::string name;
        ReadString(ctx, *strip, f.Path("strip"), name);
        TBitmap32 image;
        if (!ctx.Ok() || !ctx.ReadPicture(f.Path("strip"), name, image)) return;
        // frameCount defaults to 1, so a strip without it becomes a single frame. Its range starts
        // at 1, so the width division below never divides by zero.
        int count = 1;
        f.IntRange("frameCount", count, 1, image.width);
        if (!ctx.Ok()) return;
        // The strip must split evenly. For example, a width of 100 with frameCount 3 leaves 1 and
        // fails, while a width of 96 gives three frames of 32.
        if (image.width % count != 0) {
            ctx.Fail(f.Path("frameCount"), "the strip's width " + std::to_string(image.width) +
                                               " is not a multiple of " + std::to_string(count));
            return;
        }
        // The frames are cut side by side from the strip, left to right.
        const int w = image.width / count;
        // Pixels are 4 bytes each, and frame k starts k*w columns into each row. With width 96 and
        // w 32, row 1 of frame 2 starts at (1*96 + 2*32)*4 = 640 bytes.
        for (int k = 0; k < count; ++k) {
            TBitmap32 frame;
            frame.Resize(w, image.height);
            for (int y = 0; y < image.height; ++y) {
                const auto src =
                    image.pixels.begin() +
                    (static_cast<std::ptrdiff_t>(y) * image.width + static_cast<std::ptrdiff_t>(k) * w) * 4;
                std::copy(src, src + static_cast<std::ptrdiff_t>(w) * 4,
                          frame.pixels.begin() + static_cast<std::ptrdiff_t>(y) * w * 4);
            }
            sprite.images.push_back(std::move(frame));
        }
    }
    // Mask settings are read into locals with defaults (precise shape, tolerance 0, automatic
    // box); masks are built once, from all of them, after the frames exist.
    f.Int("xOrigin", sprite.xOrigin);
    f.Int("yOrigin", sprite.yOrigin);
    bool separate = false;
    int shape = kShapePrecise, tolerance = 0, boxKind = kBoxAutomatic;
    TBox manual;
    f.Bool("separateMasks", separate);
    f.Enum("shape", shape, kShapes);
    f.IntRange("tolerance", tolerance, 0, 255);
    f.Enum("boxKind", boxKind, kBoxKinds);
    ReadBox(f, "box", manual);
    // CreateMasks runs only when every field above was read without error.
    if (!ctx.Ok()) return;
    sprite.CreateMasks(separate, boxKind, tolerance, shape, manual);
}

// The kind is reset before any field is read, so an absent "kind" always yields a normal sound.
void ReadSoundFields(ProjectContext& ctx, const JsonFields& f, CSound& sound) {
    // A sound made from a file plays as a normal sound unless the project says otherwise.
    sound.kind = kSoundNormal;
    // The file's name supplies fileName and fileType. For "sfx/jump.wav" these are "jump.wav" and
    // ".wav". The explicit fields read below come later and so override both.
    if (const Json* file = f.Get("file")) {
        std::string name;
        ReadString(ctx, *file, f.Path("file"), name);
        if (!ctx.Ok() || !ctx.ReadFile(f.Path("file"), name, sound.data)) return;
        const std::filesystem::path p(name);
        sound.fileName = p.filename().string();
        sound.fileType = p.extension().string();
        sound.hasData = true;
    }
    f.Enum("kind", sound.kind, kSoundKinds);
    f.String("fileType", sound.fileType);
    f.String("fileName", sound.fileName);
    // "effects" is either an array of effect names, whose bits are ORed into a mask that starts
    // from 0, or an integer mask taken as it is.
    if (const Json* effects = f.Get("effects")) {
        if (effects->is_array()) {
            sound.effects = 0;
            for (std::size_t i = 0; i < effects->size() && ctx.Ok(); ++i) {
                int bit = 0;
                ReadEnum(ctx, (*effects)[i], ElementPath(f.Path("effects"), i), bit, kSoundEffects);
                sound.effects |= bit;
            }
        } else {
            f.Int("effects", sound.effects);
        }
    }
    f.Double("volume", sound.volume);
    f.Double("pan", sound.pan);
    f.Bool("preload", sound.preload);
}

// A point is either an array, [x, y] or [x, y, speed], or an object whose three fields are all
// optional; the short array form leaves speed as the point already had it.
void ReadPathPoint(ProjectContext& ctx, const Json& v, const std::string& path, RPathPoint& point) {
    if (v.is_array()) {
        if (v.size() != 2 && v.size() != 3) {
            ctx.Fail(path, "expected [x, y] or [x, y, speed]");
            return;
        }
        ReadDouble(ctx, v[0], ElementPath(path, 0), point.x);
        ReadDouble(ctx, v[1], ElementPath(path, 1), point.y);
        if (v.size() == 3) ReadDouble(ctx, v[2], ElementPath(path, 2), point.speed);
        return;
    }
    JsonFields p(ctx, v, path, {"x", "y", "speed"});
    p.Double("x", point.x);
    p.Double("y", point.y);
    p.Double("speed", point.speed);
}

// Size is limited to 1..1000 and the character range to 0..255. The glyphs are built only after
// every field is read and the range is checked.
void RenderFont(ProjectContext& ctx, const JsonFields& f, CFont& font) {
    f.String("font", font.fontName);
    f.IntRange("size", font.size, 1, 1000);
    f.Bool("bold", font.bold);
    f.Bool("italic", font.italic);
    f.IntRange("first", font.first, 0, 255);
    f.IntRange("last", font.last, 0, 255);
    if (!ctx.Ok()) return;
    // first equal to last is allowed and gives a one-character font; the error is recorded at
    // "last".
    if (font.first > font.last) {
        ctx.Fail(f.Path("last"), "must not be below first (" + std::to_string(font.first) + ")");
        return;
    }
    std::string error;
    // BuildSystemFont reports its failure through error, which is recorded at the font entry's own
    // path.
    if (!BuildSystemFont(font, Windows1252(), limits::kMaxImageSide, error)) ctx.Fail(f.Path(), error);
}

} // namespace

// Every list is scanned here before any reader runs, so a name's index equals its position in its
// manifest list. That lets Find resolve references to entries listed later.
void CollectNames(ProjectContext& ctx, const Json& manifest) {
    struct RList {
        std::string_view key;
        ResourceKind kind;
    };
    constexpr std::array kLists = {
        RList{"sprites", ResourceKind::Sprite},
        RList{"sounds", ResourceKind::Sound},
        RList{"backgrounds", ResourceKind::Background},
        RList{"paths", ResourceKind::Path},
        RList{"scripts", ResourceKind::Script},
        RList{"fonts", ResourceKind::Font},
        RList{"timelines", ResourceKind::TimeLine},
        RList{"objects", ResourceKind::Object},
        RList{"rooms", ResourceKind::Room},
        RList{"triggers", ResourceKind::Trigger},
    };
    // After an error, each remaining ForEachEntry reads no entries, and only the first error is
    // kept, so this outer loop needs no check of its own.
    for (const RList& list : kLists) {
        auto& names = ctx.Names(list.kind);
        ForEachEntry(ctx, manifest, list.key, [&](const Json& entry, const std::string& path) {
            // A null slot still takes an index, with an empty name. That keeps later indices
            // aligned with list positions, and it cannot collide with a real name because empty
            // names are rejected.
            if (entry.is_null()) {
                names.emplace_back();
                return;
            }
            if (!entry.is_object()) {
                ctx.Fail(path, "expected an object (or null for an empty slot)");
                return;
            }
            const std::string namePath = MemberPath(path, "name");
            const auto it = entry.find("name");
            if (it == entry.end()) {
                ctx.Fail(namePath, "required");
                return;
            }
            std::string name;
            ReadString(ctx, *it, namePath, name);
            if (!ctx.Ok()) return;
            if (name.empty()) {
                ctx.Fail(namePath, "must not be empty");
                return;
            }
            // Find sees only the names pushed so far, so the second of two equal names is the one
            // reported.
            if (ctx.Find(list.kind, name) >= 0) {
                ctx.Fail(namePath, "duplicate " + std::string(ProjectContext::KindName(list.kind)) +
                                       " name " + Quoted(name));
                return;
            }
            names.push_back(name);
        });
    }
}

// Each reader appends exactly one item per manifest entry (nullptr for a null slot), so the game's
// lists keep the same indices as the names CollectNames gathered.
void ReadSprites(ProjectContext& ctx, const Json& manifest, CGameData& game) {
    ForEachEntry(ctx, manifest, "sprites", [&](const Json& entry, const std::string& path) {
        if (entry.is_null()) {
            game.sprites.Append("", nullptr);
            return;
        }
        // "name" is allowed here only so it is not reported as unknown; its value comes through
        // EntryName.
        JsonFields f(ctx, entry, path,
                     {"name", "frames", "strip", "frameCount", "xOrigin", "yOrigin", "separateMasks", "shape",
                      "tolerance", "boxKind", "box"});
        auto sprite = std::make_unique<CSprite>();
        ReadSprite(ctx, f, *sprite);
        // The sprite is appended even when reading it failed; ForEachEntry then stops, so no later
        // entry is read.
        game.sprites.Append(EntryName(entry), std::move(sprite));
    });
}

void ReadBackgrounds(ProjectContext& ctx, const Json& manifest, CGameData& game) {
    ForEachEntry(ctx, manifest, "backgrounds", [&](const Json& entry, const std::string& path) {
        if (entry.is_null()) {
            game.backgrounds.Append("", nullptr);
            return;
        }
        JsonFields f(ctx, entry, path, {"name", "image"});
        auto background = std::make_unique<CBackground>();
        std::string file;
        f.String("image", file);
        // The picture is read only when "image" is present and is a string; without it the
        // background keeps its default image.
        if (ctx.Ok() && f.Has("image")) ctx.ReadPicture(f.Path("image"), file, background->image);
        game.backgrounds.Append(EntryName(entry), std::move(background));
    });
}

void ReadSounds(ProjectContext& ctx, const Json& manifest, CGameData& game) {
    ForEachEntry(ctx, manifest, "sounds", [&](const Json& entry, const std::string& path) {
        if (entry.is_null()) {
            game.sounds.Append("", nullptr);
            return;
        }
        JsonFields f(ctx, entry, path,
                     {"name", "file", "kind", "fileType", "fileName", "effects", "volume", "pan", "preload"});
        auto sound = std::make_unique<CSound>();
        // The sound's fields are read only when the entry is a valid object; otherwise only the
        // construction error from JsonFields remains.
        if (f.Valid()) ReadSoundFields(ctx, f, *sound);
        game.sounds.Append(EntryName(entry), std::move(sound));
    });
}

void ReadPaths(ProjectContext& ctx, const Json& manifest, CGameData& game) {
    ForEachEntry(ctx, manifest, "paths", [&](const Json& entry, const std::string& path) {
        if (entry.is_null()) {
            game.paths.Append("", nullptr);
            return;
        }
        JsonFields f(ctx, entry, path, {"name", "kind", "closed", "precision", "points"});
        auto p = std::make_unique<CPath>();
        f.Enum("kind", p->kind, kPathKinds);
        f.Bool("closed", p->closed);
        // Precision is limited to 0..kMaxPathPrecision; the path's default is kept when the key is
        // absent.
        f.IntRange("precision", p->precision, 0, limits::kMaxPathPrecision);
        if (const Json* points = f.Get("points")) {
            const std::string pointsPath = f.Path("points");
            // For a non-array "points" value the error is recorded, and the loop's ctx.Ok() check
            // then keeps it from running.
            if (!points->is_array()) ctx.Fail(pointsPath, "expected an array of points");
            for (std::size_t i = 0; ctx.Ok() && i < points->size(); ++i) {
                RPathPoint point;
                ReadPathPoint(ctx, (*points)[i], ElementPath(pointsPath, i), point);
                p->points.push_back(point);
            }
        }
        game.paths.Append(EntryName(entry), std::move(p));
    });
}

void ReadScripts(ProjectContext& ctx, const Json& manifest, CGameData& game) {
    ForEachEntry(ctx, manifest, "scripts", [&](const Json& entry, const std::string& path) {
        if (entry.is_null()) {
            game.scripts.Append("", nullptr);
            return;
        }
        JsonFields f(ctx, entry, path, {"name", "code"});
        auto script = std::make_unique<CScript>();
        // The script's code is either inline text or the contents of {"file": NAME}, as ReadCode
        // accepts.
        f.Code("code", script->code);
        game.scripts.Append(EntryName(entry), std::move(script));
    });
}

void ReadFonts(ProjectContext& ctx, const Json& manifest, CGameData& game) {
    ForEachEntry(ctx, manifest, "fonts", [&](const Json& entry, const std::string& path) {
        if (entry.is_null()) {
            game.fonts.Append("", nullptr);
            return;
        }
        JsonFields f(ctx, entry, path, {"name", "font", "size", "bold", "italic", "first", "last"});
        auto font = std::make_unique<CFont>();
        // The glyphs are built only for a valid object, so an invalid entry never reaches
        // BuildSystemFont.
        if (f.Valid()) RenderFont(ctx, f, *font);
        game.fonts.Append(EntryName(entry), std::move(font));
    });
}

void ReadTimeLines(ProjectContext& ctx, const Json& manifest, CGameData& game) {
    ForEachEntry(ctx, manifest, "timelines", [&](const Json& entry, const std::string& path) {
        if (entry.is_null()) {
            game.timelines.Append("", nullptr);
            return;
        }
        JsonFields f(ctx, entry, path, {"name", "moments"});
        auto timeline = std::make_unique<CTimeLine>();
        if (const Json* moments = f.Get("moments")) {
            const std::string momentsPath = f.Path("moments");
            // For a non-array "moments" value the error is recorded, and the loop guard keeps it
            // from iterating.
            if (!moments->is_array()) ctx.Fail(momentsPath, "expected an array of moments");
            for (std::size_t i = 0; ctx.Ok() && i < moments->size(); ++i) {
                JsonFields m(ctx, (*moments)[i], ElementPath(momentsPath, i), {"step", "actions"});
                RMoment moment;
                moment.event = std::make_shared<CEvent>();
                // A step is required and must be at least 0; an absent step records "required" and
                // stops the loop at the check below.
                if (m.Require("step")) m.IntRange("step", moment.step, 0, INT32_MAX);
                if (const Json* actions = m.Get("actions"))
                    ReadActions(ctx, *actions, m.Path("actions"), *moment.event);
                // The loop stops before the duplicate check, so a failed moment's unread step is
                // never compared with others.
                if (!ctx.Ok()) break;
                // Checking every earlier moment makes a repeated step an error, not a silent
                // second event at the same time.
                for (const RMoment& other : timeline->moments) {
                    if (other.step == moment.step) {
                        ctx.Fail(m.Path("step"), "step " + std::to_string(moment.step) + " appears twice");
                        break;
                    }
                }
                timeline->moments.push_back(std::move(moment));
            }
        }
        // Moments run in ascending order of step.
        std::stable_sort(timeline->moments.begin(), timeline->moments.end(),
                         [](const RMoment& a, const RMoment& b) { return a.step < b.step; });
        // After the stable sort, steps written as 30, 0, 10 are stored as 0, 10, 30.
        game.timelines.Append(EntryName(entry), std::move(timeline));
    });
}

} // namespace velto
