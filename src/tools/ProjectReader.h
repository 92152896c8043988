#pragma once
// What the readers of a project's manifest share: the first error (with the manifest path
// it belongs to), files of the project folder, resource names, and typed access to the
// fields of one JSON object.

#include "common/Bitmap32.h"
#include "data/GameData.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velto {

// Keys keep the order of the manifest, so errors are found in the order an author reads.
using Json = nlohmann::ordered_json;

enum class ResourceKind {
    Sprite,
    Sound,
    Background,
    Path,
    Script,
    Font,
    TimeLine,
    Object,
    Room,
    Trigger,
    Count
};

// A name and the number it stands for in an enumerated field.
struct RNamedValue {
    std::string_view name;
    int value;
};

class ProjectContext {
public:
    explicit ProjectContext(std::filesystem::path folder) : m_folder(std::move(folder)) {}

    bool Ok() const { return m_error.empty(); }
    const std::string& Error() const { return m_error; }
    // Records "path: message"; only the first error is kept, and readers stop at it.
    void Fail(std::string_view path, std::string_view message);

    // Reads a file named relative to the project folder (or by an absolute path).
    bool ReadFile(std::string_view path, std::string_view name, std::vector<std::uint8_t>& bytes);
    bool ReadText(std::string_view path, std::string_view name, std::string& text);
    bool ReadPicture(std::string_view path, std::string_view name, TBitmap32& image);

    // Resource names by kind, one per manifest list entry (empty for an empty slot).
    std::vector<std::string>& Names(ResourceKind kind) { return m_names[static_cast<std::size_t>(kind)]; }
    // The index of the first resource of that kind with exactly that name, or -1.
    int Find(ResourceKind kind, std::string_view name) const;
    static std::string_view KindName(ResourceKind kind);

private:
    std::filesystem::path m_folder;
    std::string m_error;
    std::array<std::vector<std::string>, static_cast<std::size_t>(ResourceKind::Count)> m_names;
};

// Manifest paths: "objects[2].events.step".
std::string MemberPath(std::string_view path, std::string_view key);
std::string ElementPath(std::string_view path, std::size_t index);

// Typed reads of one JSON value at a manifest path. On a value of the wrong kind they
// record an error and leave out unchanged.
void ReadInt(ProjectContext& ctx, const Json& v, std::string_view path, int& out);
void ReadIntRange(ProjectContext& ctx, const Json& v, std::string_view path, int& out, int min, int max);
void ReadBool(ProjectContext& ctx, const Json& v, std::string_view path, bool& out);
void ReadDouble(ProjectContext& ctx, const Json& v, std::string_view path, double& out);
void ReadString(ProjectContext& ctx, const Json& v, std::string_view path, std::string& out);
// A colour: an integer (0xBBGGRR) or "#RRGGBB".
void ReadColor(ProjectContext& ctx, const Json& v, std::string_view path, int& out);
// Code: the text itself, or {"file": NAME} for the contents of a file.
void ReadCode(ProjectContext& ctx, const Json& v, std::string_view path, std::string& out);
// One of the names (or an integer, taken as it is).
void ReadEnum(ProjectContext& ctx, const Json& v, std::string_view path, int& out,
              std::span<const RNamedValue> names);
// A resource by name; an integer is taken as an index as it is and null means none (-1).
void ReadRef(ProjectContext& ctx, const Json& v, std::string_view path, ResourceKind kind, int& out);

// The fields of one JSON object. Construction checks that the value is an object whose
// keys are all among the allowed ones; an unknown key is an error (a misspelt field would
// otherwise be ignored in silence).
class JsonFields {
public:
    JsonFields(ProjectContext& ctx, const Json& value, std::string path,
               std::initializer_list<std::string_view> allowed);

    bool Valid() const { return m_object != nullptr; }
    const std::string& Path() const { return m_path; }
    std::string Path(std::string_view key) const { return MemberPath(m_path, key); }
    // The value of a key, or nullptr when the key is absent.
    const Json* Get(std::string_view key) const;
    bool Has(std::string_view key) const { return Get(key) != nullptr; }
    // Records "path.key: required" when the key is absent.
    const Json* Require(std::string_view key) const;

    // Absent keys leave out unchanged.
    void Int(std::string_view key, int& out) const;
    void IntRange(std::string_view key, int& out, int min, int max) const;
    void Bool(std::string_view key, bool& out) const;
    void Double(std::string_view key, double& out) const;
    void String(std::string_view key, std::string& out) const;
    void Color(std::string_view key, int& out) const;
    void Code(std::string_view key, std::string& out) const;
    void Enum(std::string_view key, int& out, std::span<const RNamedValue> names) const;
    void Ref(std::string_view key, ResourceKind kind, int& out) const;

    ProjectContext& Context() const { return m_ctx; }

private:
    ProjectContext& m_ctx;
    const Json* m_object = nullptr;
    std::string m_path;
};

// The list at key of the top-level manifest (absent means empty); records an error when
// it is not an array.
const Json* ManifestList(ProjectContext& ctx, const Json& manifest, std::string_view key);

// Section readers, in the order the loader calls them. Names of every resource list are
// collected first (CollectNames), so entries can refer to resources listed after them.
void CollectNames(ProjectContext& ctx, const Json& manifest);
void ReadSprites(ProjectContext& ctx, const Json& manifest, CGameData& game);
void ReadBackgrounds(ProjectContext& ctx, const Json& manifest, CGameData& game);
void ReadSounds(ProjectContext& ctx, const Json& manifest, CGameData& game);
void ReadPaths(ProjectContext& ctx, const Json& manifest, CGameData& game);
void ReadScripts(ProjectContext& ctx, const Json& manifest, CGameData& game);
void ReadFonts(ProjectContext& ctx, const Json& manifest, CGameData& game);
void ReadTimeLines(ProjectContext& ctx, const Json& manifest, CGameData& game);
void ReadObjects(ProjectContext& ctx, const Json& manifest, CGameData& game);
void ReadRooms(ProjectContext& ctx, const Json& manifest, CGameData& game);
void ReadGameSections(ProjectContext& ctx, const Json& manifest, CGameData& game);

// The actions of an event or time line moment: code, {"file": NAME}, or an array of actions.
void ReadActions(ProjectContext& ctx, const Json& value, std::string_view path, CEvent& event);

} // namespace velto
