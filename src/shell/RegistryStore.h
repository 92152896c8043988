#pragma once
// The stand-in for the system registry: one file per user,
// $XDG_CONFIG_HOME/velto/registry (or ~/.config/velto/registry), that holds keys as sections
// and typed values within them. Key paths and value names are data: they are escaped into the
// file and compared without regard to ASCII case, and never become paths of the file system.
// Every change rewrites the file beside itself and renames it over the old one.
//
// File format, one line each:
//   [HKEY_CURRENT_USER\Software\Velto\4711]   a key: its root and path
//   s <name>=<text>                           a string value
//   b <name>=<hex bytes>                      a binary value (reals are its 8 bytes)
// Names and texts escape '%', '=', '[', ']' and control bytes as %XX.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velto {

enum class RegistryRoot { CurrentUser, LocalMachine, ClassesRoot, Users };

struct RegistryValue {
    enum class Type { String, Binary };
    Type type = Type::String;
    std::string data; // the text, or the bytes
};

class RegistryStore {
public:
    // The store file; empty when neither XDG_CONFIG_HOME nor HOME gives a folder.
    static std::string DefaultPath();

    explicit RegistryStore(std::string path = DefaultPath()) : m_path(std::move(path)) {}

    std::optional<RegistryValue> Read(RegistryRoot root, std::string_view key, std::string_view name) const;
    // Creates the key when needed; false when the store could not be saved.
    bool Write(RegistryRoot root, std::string_view key, std::string_view name, const RegistryValue& value);
    bool KeyExists(RegistryRoot root, std::string_view key) const;

    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// A real as the registry keeps it: the 8 bytes of the double, least significant first.
std::string RealBytes(double x);
// The real of a binary value of exactly 8 bytes; 0 for any other value.
double RealOf(const std::optional<RegistryValue>& value);

// Secure mode as the registry sets it: the current user's key
// "\Software\Velto\Version 8\Preferences" holds "Warning" reading true and, when
// "VeltoRunning" exists, that reads true too. A value reads true when it is a non-zero number
// (a real or a 4-byte integer) or the text "1" or "true".
bool SecureModeFromRegistry(const RegistryStore& store);

} // namespace velto
