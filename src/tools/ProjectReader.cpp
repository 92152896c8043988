/*
 * Shared reading layer for project files: a ProjectContext that holds the project folder, the
 * resource name tables and the first error, plus readers that turn JSON values into ints, bools,
 * doubles, strings, colours, code, enums and resource indices. Each reader returns early once the
 * context is no longer Ok. On bad input a reader records one error, prefixed by a path built with
 * MemberPath and ElementPath, so callers can chain reads and check once at the end. JsonFields
 * wraps one JSON object, rejects keys outside an allowed list, and passes each present field to
 * the matching reader.
 */
#include "tools/ProjectReader.h"

#include "tools/Picture.h"

#include <algorithm>
#include <climits>

namespace velto {
namespace {

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Parses "#RRGGBB" with hex digits in either case and swaps the red and blue bytes, so "#FF8000"
// gives rgb 0xFF8000 and bgr 0x0080FF. A wrong length, a missing '#' or a non-hex digit returns
// false and leaves bgr unchanged.
bool ParseHexColor(std::string_view text, int& bgr) {
    if (text.size() != 7 || text[0] != '#') return false;
    int rgb = 0;
    for (char c : text.substr(1)) {
        int d = -1;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        if (d < 0) return false;
        rgb = rgb * 16 + d;
    }
    // Colours are stored with red in the low byte.
    bgr = ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
    return true;
}

} // namespace

// Keeps only the first failure, so later messages never replace the error that caused them. For
// example, Fail("objects[2].sprite", "required") stores "objects[2].sprite: required"; an empty
// path stores the message alone.
void ProjectContext::Fail(std::string_view path, std::string_view message) {
    if (!m_error.empty()) return;
    m_error = path.empty() ? std::string(message) : std::string(path) + ": " + std::string(message);
}

// Resolves name against the project folder. The error_code overload keeps a filesystem error from
// throwing: it is reported as not found, and so is a directory.
bool ProjectContext::ReadFile(std::string_view path, std::string_view name,
                              std::vector<std::uint8_t>& bytes) {
    if (!Ok()) return false;
    if (name.empty()) {
        Fail(path, "empty file name");
        return false;
    }
    const std::filesystem::path file = m_folder / std::filesystem::path(std::string(name));
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        Fail(path, "file not found: " + std::string(name));
        return false;
    }
    CStream stream;
    if (!stream.LoadFromFile(file.string())) {
        Fail(path, "cannot read file: " + std::string(name));
        return false;
    }
    bytes = stream.TakeBytes();
    return true;
}

// The bytes are copied one to one into text, with no decoding.
bool ProjectContext::ReadText(std::string_view path, std::string_view name, std::string& text) {
    std::vector<std::uint8_t> bytes;
    if (!ReadFile(path, name, bytes)) return false;
    text.assign(bytes.begin(), bytes.end());
    return true;
}

bool ProjectContext::ReadPicture(std::string_view path, std::string_view name, TBitmap32& image) {
    std::vector<std::uint8_t> bytes;
    if (!ReadFile(path, name, bytes)) return false;
    std::string error;
    if (!DecodePng(bytes, image, error)) {
        Fail(path, "cannot read picture " + std::string(name) + ": " + error);
        return false;
    }
    return true;
}

// Searches the names of one kind linearly and returns the first match, or -1 when there is none.
// Empty names, used for null slots, never match.
int ProjectContext::Find(ResourceKind kind, std::string_view name) const {
    const auto& names = m_names[static_cast<std::size_t>(kind)];
    for (std::size_t i = 0; i < names.size(); ++i)
        if (!names[i].empty() && names[i] == name) return static_cast<int>(i);
    return -1;
}

// Gives the lower-case kind name used in messages; Count and any unlisted value give "resource".
std::string_view ProjectContext::KindName(ResourceKind kind) {
    switch (kind) {
    case ResourceKind::Sprite:
        return "sprite";
    case ResourceKind::Sound:
        return "sound";
    case ResourceKind::Background:
        return "background";
    case ResourceKind::Path:
        return "path";
    case ResourceKind::Script:
        return "script";
    case ResourceKind::Font:
        return "font";
    case ResourceKind::TimeLine:
        return "time line";
    case ResourceKind::Object:
        return "object";
    case ResourceKind::Room:
        return "room";
    case ResourceKind::Trigger:
        return "trigger";
    case ResourceKind::Count:
        break;
    }
    return "resource";
}

// ("", "objects") gives "objects", and ("objects[0]", "sprite") gives "objects[0].sprite".
std::string MemberPath(std::string_view path, std::string_view key) {
    return path.empty() ? std::string(key) : std::string(path) + "." + std::string(key);
}

// ElementPath("objects", 2) gives "objects[2]".
std::string ElementPath(std::string_view path, std::size_t index) {
    return std::string(path) + "[" + std::to_string(index) + "]";
}

void ReadInt(ProjectContext& ctx, const Json& v, std::string_view path, int& out) {
    ReadIntRange(ctx, v, path, out, INT_MIN, INT_MAX);
}

// Only JSON integers are accepted, so 2.0 fails. The value is compared as 64-bit before narrowing:
// 9 with a range of 0..8 fails with "must be 0..8" and leaves out unchanged.
void ReadIntRange(ProjectContext& ctx, const Json& v, std::string_view path, int& out, int min, int max) {
    if (!ctx.Ok()) return;
    if (!v.is_number_integer()) {
        ctx.Fail(path, "expected an integer");
        return;
    }
    // Unsigned JSON numbers above the signed 64-bit range are out of range as well.
    if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT_MAX)) {
        ctx.Fail(path, "must be " + std::to_string(min) + ".." + std::to_string(max));
        return;
    }
    const std::int64_t n = v.get<std::int64_t>();
    if (n < min || n > max) {
        ctx.Fail(path, "must be " + std::to_string(min) + ".." + std::to_string(max));
        return;
    }
    out = static_cast<int>(n);
}

void ReadBool(ProjectContext& ctx, const Json& v, std::string_view path, bool& out) {
    if (!ctx.Ok()) return;
    if (!v.is_boolean()) {
        ctx.Fail(path, "expected true or false");
        return;
    }
    out = v.get<bool>();
}

void ReadDouble(ProjectContext& ctx, const Json& v, std::string_view path, double& out) {
    if (!ctx.Ok()) return;
    if (!v.is_number()) {
        ctx.Fail(path, "expected a number");
        return;
    }
    out = v.get<double>();
}

void ReadString(ProjectContext& ctx, const Json& v, std::string_view path, std::string& out) {
    if (!ctx.Ok()) return;
    if (!v.is_string()) {
        ctx.Fail(path, "expected a string");
        return;
    }
    out = v.get<std::string>();
}

// Takes "#RRGGBB", stored with red in the low byte, or an integer, stored as given with no byte
// swap. Floats and any other strings fail.
void ReadColor(ProjectContext& ctx, const Json& v, std::string_view path, int& out) {
    if (!ctx.Ok()) return;
    if (v.is_string()) {
        if (!ParseHexColor(v.get_ref<const std::string&>(), out))
            ctx.Fail(path, "expected a colour as \"#RRGGBB\" or an integer");
        return;
    }
    if (!v.is_number_integer()) {
        ctx.Fail(path, "expected a colour as \"#RRGGBB\" or an integer");
        return;
    }
    ReadInt(ctx, v, path, out);
}

// Code is either an inline string or an object whose only key is a string "file"; in the second
// case ReadText reads the code from that file in the project folder.
void ReadCode(ProjectContext& ctx, const Json& v, std::string_view path, std::string& out) {
    if (!ctx.Ok()) return;
    if (v.is_string()) {
        out = v.get<std::string>();
        return;
    }
    if (v.is_object() && v.size() == 1 && v.contains("file") && v["file"].is_string()) {
        ctx.ReadText(path, v["file"].get_ref<const std::string&>(), out);
        return;
    }
    ctx.Fail(path, "expected code as a string or {\"file\": NAME}");
}

// An integer is taken as it is, without checking it against names. A string must match a name
// exactly, case included. The error message lists the choices, for example "none, function, code".
void ReadEnum(ProjectContext& ctx, const Json& v, std::string_view path, int& out,
              std::span<const RNamedValue> names) {
    if (!ctx.Ok()) return;
    if (v.is_number_integer()) {
        ReadInt(ctx, v, path, out);
        return;
    }
    std::string choices;
    for (const RNamedValue& n : names) choices += (choices.empty() ? "" : ", ") + std::string(n.name);
    if (!v.is_string()) {
        ctx.Fail(path, "expected one of " + choices + " or an integer");
        return;
    }
    const std::string& text = v.get_ref<const std::string&>();
    for (const RNamedValue& n : names) {
        if (n.name == text) {
            out = n.value;
            return;
        }
    }
    ctx.Fail(path, "unknown value " + Quoted(text) + " (expected one of " + choices + " or an integer)");
}

// Null gives -1, an integer is taken as the index, and a string is looked up with Find. The
// article in the error follows the kind's first letter: "expected an object" but "expected a
// sprite".
void ReadRef(ProjectContext& ctx, const Json& v, std::string_view path, ResourceKind kind, int& out) {
    if (!ctx.Ok()) return;
    if (v.is_null()) {
        out = -1;
        return;
    }
    if (v.is_number_integer()) {
        ReadInt(ctx, v, path, out);
        return;
    }
    if (!v.is_string()) {
        const std::string_view name = ProjectContext::KindName(kind);
        const bool vowel = name.find_first_of("aeiou") == 0;
        ctx.Fail(path, std::string(vowel ? "expected an " : "expected a ") + std::string(name) + " name or index");
        return;
    }
    const std::string& name = v.get_ref<const std::string&>();
    const int index = ctx.Find(kind, name);
    if (index < 0) {
        ctx.Fail(path, "no " + std::string(ProjectContext::KindName(kind)) + " named " + Quoted(name));
        return;
    }
    out = index;
}

// m_object is set only when value is an object and all its keys are allowed. On failure, Get
// returns null and every field reader does nothing.
JsonFields::JsonFields(ProjectContext& ctx, const Json& value, std::string path,
                       std::initializer_list<std::string_view> allowed)
    : m_ctx(ctx), m_path(std::move(path)) {
    if (!ctx.Ok()) return;
    if (!value.is_object()) {
        ctx.Fail(m_path, "expected an object");
        return;
    }
    for (const auto& [key, field] : value.items()) {
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
            ctx.Fail(MemberPath(m_path, key), "unknown field");
            return;
        }
    }
    m_object = &value;
}

const Json* JsonFields::Get(std::string_view key) const {
    if (!m_object) return nullptr;
    const auto it = m_object->find(std::string(key));
    return it == m_object->end() ? nullptr : &*it;
}

// Fails only when the object itself was accepted, so a rejected object reports one error instead
// of one for each required field.
const Json* JsonFields::Require(std::string_view key) const {
    const Json* v = Get(key);
    if (!v && m_object) m_ctx.Fail(Path(key), "required");
    return v;
}

// Each reader here leaves out unchanged when its key is absent, so the caller's default stays.
void JsonFields::Int(std::string_view key, int& out) const {
    if (const Json* v = Get(key)) ReadInt(m_ctx, *v, Path(key), out);
}
void JsonFields::IntRange(std::string_view key, int& out, int min, int max) const {
    if (const Json* v = Get(key)) ReadIntRange(m_ctx, *v, Path(key), out, min, max);
}
void JsonFields::Bool(std::string_view key, bool& out) const {
    if (const Json* v = Get(key)) ReadBool(m_ctx, *v, Path(key), out);
}
void JsonFields::Double(std::string_view key, double& out) const {
    if (const Json* v = Get(key)) ReadDouble(m_ctx, *v, Path(key), out);
}
void JsonFields::String(std::string_view key, std::string& out) const {
    if (const Json* v = Get(key)) ReadString(m_ctx, *v, Path(key), out);
}
void JsonFields::Color(std::string_view key, int& out) const {
    if (const Json* v = Get(key)) ReadColor(m_ctx, *v, Path(key), out);
}
void JsonFields::Code(std::string_view key, std::string& out) const {
    if (const Json* v = Get(key)) ReadCode(m_ctx, *v, Path(key), out);
}
void JsonFields::Enum(std::string_view key, int& out, std::span<const RNamedValue> names) const {
    if (const Json* v = Get(key)) ReadEnum(m_ctx, *v, Path(key), out, names);
}
void JsonFields::Ref(std::string_view key, ResourceKind kind, int& out) const {
    if (const Json* v = Get(key)) ReadRef(m_ctx, *v, Path(key), kind, out);
}

// A missing list is not an error and gives null; a present key that is not an array fails.
const Json* ManifestList(ProjectContext& ctx, const Json& manifest, std::string_view key) {
    const auto it = manifest.find(std::string(key));
    if (it == manifest.end()) return nullptr;
    if (!it->is_array()) {
        ctx.Fail(key, "expected an array");
        return nullptr;
    }
    return &*it;
}

} // namespace velto
