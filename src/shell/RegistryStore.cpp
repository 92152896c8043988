/*
 * Implements the file-backed registry. Each Read, KeyExists or Write loads the whole file into a
 * list of keys with their values and searches it, and Write saves the whole list back. FullKey
 * joins a key path to its root's name, and key and value names are compared after folding ASCII
 * letters to lower case. Names and strings are percent-escaped and binary data hex-encoded, so
 * each entry fits on one line. RealBytes and RealOf fix the byte order of stored reals, and
 * SecureModeFromRegistry reads two preference values through the same store.
 */
#include "shell/RegistryStore.h"
#include "shell/FileWrite.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velto {
namespace {

// Indexed by RegistryRoot's value, so the order must match the enum, with CurrentUser first.
constexpr std::string_view kRootNames[] = {"HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_CLASSES_ROOT",
                                           "HKEY_USERS"};
// Upper-case digits are written; HexDigit also accepts lower case when reading.
constexpr char kHex[] = "0123456789ABCDEF";

// Only A to Z are folded, whatever the locale, so bytes of UTF-8 text are compared unchanged.
char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string Folded(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = AsciiLower(c);
    return out;
}

std::string Escape(std::string_view s) {
    std::string out;
    for (char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        // Newlines and carriage returns are escaped, so a value never splits a line. '=' becomes
        // "%3D", so the first '=' on a value line always separates name from data. Bytes from 0x80
        // up pass unchanged.
        if (c < 0x20 || c == 0x7F || c == '%' || c == '=' || c == '[' || c == ']') {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::optional<std::string> Unescape(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        // A '%' needs two more characters: "a%4" fails, and the whole text is rejected rather than
        // cut short.
        if (i + 2 >= s.size()) return std::nullopt;
        const int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // "%3D" gives 3 * 16 + 13 = 61, the byte '='.
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return out;
}

std::string ToHex(std::string_view bytes) {
    std::string out;
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
    return out;
}

std::optional<std::string> FromHex(std::string_view hex) {
    // An odd length or a non-hex digit rejects the whole value: "0F3" fails, while "0F" gives the
    // one byte 15.
    if (hex.size() % 2 != 0) return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
    }
    return out;
}

// The full name of a key: its root and the path with empty parts dropped, so "\Software\X\"
// and "Software\\X" name the same key.
std::string FullKey(RegistryRoot root, std::string_view key) {
    std::string out(kRootNames[static_cast<int>(root)]);
    std::size_t start = 0;
    // Using <= lets the part after the last backslash be taken; a trailing backslash then yields
    // an empty part, which is skipped like doubled backslashes.
    while (start <= key.size()) {
        std::size_t end = key.find('\\', start);
        if (end == std::string_view::npos) end = key.size();
        if (end > start) out += "\\" + std::string(key.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// The name is kept as written in the file, case included; lookups fold it only for comparing.
struct StoredValue {
    std::string name;
    RegistryValue value;
};
struct StoredKey {
    std::string name;
    std::vector<StoredValue> values;
};

// Reads the store; lines that do not parse are left out.
std::vector<StoredKey> Load(const std::string& path) {
    std::vector<StoredKey> keys;
    // A missing file or an empty path gives no keys, so reads find nothing and a write starts a
    // new file.
    FILE* f = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
    if (!f) return keys;
    std::string text;
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    std::fclose(f);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string_view line = std::string_view(text).substr(start, end - start);
        start = end + 1;
        // Also accepts files with CRLF line ends.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // A section line starts a new key; the value lines after it belong to it until the next
        // section.
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            if (auto name = Unescape(line.substr(1, line.size() - 2))) keys.push_back({std::move(*name), {}});
            continue;
        }
        const std::size_t eq = line.find('=');
        // Value lines before any section, shorter than two bytes, without a space after the type
        // letter or without '=' are skipped. For "s Name=abc", eq is 6, so the name is "Name" and
        // the data "abc".
        if (keys.empty() || line.size() < 2 || line[1] != ' ' || eq == std::string_view::npos) continue;
        auto name = Unescape(line.substr(2, eq - 2));
        const std::string_view data = line.substr(eq + 1);
        std::optional<std::string> bytes;
        RegistryValue::Type type;
        if (line[0] == 's') {
            type = RegistryValue::Type::String;
            bytes = Unescape(data);
        } else if (line[0] == 'b') {
            type = RegistryValue::Type::Binary;
            bytes = FromHex(data);
        } else {
            continue;
        }
        // A line whose name or data fails to decode is dropped by itself; the rest of the file
        // still loads.
        if (name && bytes) keys.back().values.push_back({std::move(*name), {type, std::move(*bytes)}});
    }
    return keys;
}

bool Save(const std::string& path, const std::vector<StoredKey>& keys) {
    // Without a path nothing is written and the write reports failure.
    if (path.empty()) return false;
    // The folder is made for this user alone; its parents as usual.
    const std::size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0) {
        const std::string folder = path.substr(0, slash);
        // Parents are made one by one from the root down, and mkdir errors are ignored, so
        // existing folders pass. For "/h/u/.config/velto/registry" this makes /h, /h/u and
        // /h/u/.config, then velto with 0700.
        for (std::size_t i = folder.find('/', 1); i != std::string::npos; i = folder.find('/', i + 1))
            mkdir(folder.substr(0, i).c_str(), 0755);
        mkdir(folder.c_str(), 0700);
    }
    std::string text;
    for (const StoredKey& key : keys) {
        text += "[" + Escape(key.name) + "]\n";
        for (const StoredValue& v : key.values) {
            const bool isString = v.value.type == RegistryValue::Type::String;
            text += isString ? "s " : "b ";
            // Strings are escaped and binary data hex-encoded, each after a one-letter type and a
            // space, matching what Load parses.
            text += Escape(v.name) + "=" + (isString ? Escape(v.value.data) : ToHex(v.value.data)) + "\n";
        }
    }
    // Only this user may read the store.
    return ReplaceFile(path, text, 0600);
}

// Linear search; if the file holds the same key twice in different case, only the first is found.
StoredKey* FindKey(std::vector<StoredKey>& keys, const std::string& full) {
    const std::string folded = Folded(full);
    for (StoredKey& key : keys)
        if (Folded(key.name) == folded) return &key;
    return nullptr;
}

} // namespace

std::string RegistryStore::DefaultPath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // Only absolute values count; a relative XDG_CONFIG_HOME falls back to HOME.
    if (config && config[0] == '/') return std::string(config) + "/velto/registry";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.config/velto/registry";
    return {};
}

std::optional<RegistryValue> RegistryStore::Read(RegistryRoot root, std::string_view key,
                                                 std::string_view name) const {
    // There is no cache: each call rereads the file, so writes made through other stores are seen.
    std::vector<StoredKey> keys = Load(m_path);
    const StoredKey* stored = FindKey(keys, FullKey(root, key));
    if (!stored) return std::nullopt;
    const std::string folded = Folded(name);
    for (const StoredValue& v : stored->values)
        if (Folded(v.name) == folded) return v.value;
    return std::nullopt;
}

bool RegistryStore::KeyExists(RegistryRoot root, std::string_view key) const {
    std::vector<StoredKey> keys = Load(m_path);
    return FindKey(keys, FullKey(root, key)) != nullptr;
}

bool RegistryStore::Write(RegistryRoot root, std::string_view key, std::string_view name,
                          const RegistryValue& value) {
    std::vector<StoredKey> keys = Load(m_path);
    const std::string full = FullKey(root, key);
    StoredKey* stored = FindKey(keys, full);
    // A new key is stored under its full name as built, keeping the caller's case.
    if (!stored) stored = &keys.emplace_back(StoredKey{full, {}});
    const std::string folded = Folded(name);
    bool replaced = false;
    for (StoredValue& v : stored->values) {
        if (Folded(v.name) == folded) {
            // Only the value changes; the name keeps the case of its first write.
            v.value = value;
            replaced = true;
            break;
        }
    }
    if (!replaced) stored->values.push_back({std::string(name), value});
    // Loading, changing and saving all happen within this one call; the result is Save's.
    return Save(m_path, keys);
}

std::string RealBytes(double x) {
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    std::string bytes(8, '\0');
    // Byte i holds bits 8i to 8i+7, least significant first, whatever the host order: 1.0 (bits
    // 0x3FF0000000000000) is stored as hex "000000000000F03F".
    for (int i = 0; i < 8; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    return bytes;
}

double RealOf(const std::optional<RegistryValue>& value) {
    if (!value || value->type != RegistryValue::Type::Binary || value->data.size() != 8) return 0;
    std::uint64_t bits = 0;
    // Rebuilds the bits from the last byte down, undoing RealBytes's order.
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | static_cast<unsigned char>(value->data[static_cast<std::size_t>(i)]);
    double x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

namespace {
bool ReadsTrue(const RegistryValue& value) {
    // "TRUE" and "True" count as well, since the text is folded first.
    if (value.type == RegistryValue::Type::String) return value.data == "1" || Folded(value.data) == "true";
    // An 8-byte binary is read as a real; a 4-byte one is true when any byte is non-zero; other
    // lengths read false.
    if (value.data.size() == 8) return RealOf(value) != 0;
    return value.data.size() == 4 && value.data != std::string(4, '\0');
}
} // namespace

bool SecureModeFromRegistry(const RegistryStore& store) {
    constexpr std::string_view key = "\\Software\\Velto\\Version 8\\Preferences";
    const auto warning = store.Read(RegistryRoot::CurrentUser, key, "Warning");
    // A missing or false "Warning" means no secure mode, whatever "VeltoRunning" holds.
    if (!warning || !ReadsTrue(*warning)) return false;
    const auto running = store.Read(RegistryRoot::CurrentUser, key, "VeltoRunning");
    // With "Warning" true, a missing "VeltoRunning" means secure mode, and one that is present
    // decides.
    return !running || ReadsTrue(*running);
}

} // namespace velto
