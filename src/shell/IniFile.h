#pragma once
// INI files as games use them: "[section]" lines and "key=value" lines, names matched without
// regard to ASCII case, lines that are neither kept as they are. Every change is saved at
// once by writing a new file beside the old one and renaming it over, so a failed save never
// loses what was already there.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velto {

class IniFile {
public:
    // Reads the file; a missing or unreadable file is empty.
    explicit IniFile(std::string path);

    std::optional<std::string> Read(std::string_view section, std::string_view key) const;
    bool SectionExists(std::string_view section) const;
    // Sets the key, adding the section and key when missing; false when the save failed.
    bool Write(std::string_view section, std::string_view key, std::string_view value);
    bool DeleteKey(std::string_view section, std::string_view key);
    bool DeleteSection(std::string_view section);

    const std::string& Path() const { return m_path; }

private:
    // The index of the section's header line, or none.
    std::optional<std::size_t> FindSection(std::string_view section) const;
    // The end of the section whose header is at index header: the next header or the end.
    std::size_t SectionEnd(std::size_t header) const;
    std::optional<std::size_t> FindKey(std::string_view section, std::string_view key) const;
    void Reload();
    bool Save() const;

    std::string m_path;
    std::vector<std::string> m_lines;
};

// Section and key names that cannot add lines or sections to the file: without CR, LF, '='
// and ']'.
bool IsIniName(std::string_view name);
// A value as one line: CR and LF become spaces.
std::string IniValueLine(std::string_view value);

// The INI number format: general format with up to 15 significant digits, '.' as separator and
// an exponent without '+', so the reader gives the number back ("1E20", "-2.5", "1E-7").
std::string WriteIniNumber(double x);
// Reads the whole text: digits, one separator ('.' or ','), one 'E' or 'e' and minus signs
// (the number's, or inside the exponent the exponent's); anything else stops the scan.
double ReadIniNumber(std::string_view text);

} // namespace velto
