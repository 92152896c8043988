/*
 * Keeps an INI file as a vector of raw lines and edits it in place. FindSection takes the first
 * header whose name matches, SectionEnd runs to the next header, and FindKey searches only that
 * range, so a repeated section or key is never seen. Write, DeleteKey and DeleteSection reload the
 * file before changing it and save at once. Read and SectionExists use the lines as last loaded.
 */
#include "shell/IniFile.h"
#include "shell/FileWrite.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velto {
namespace {

char AsciiLower(char c) {
    // Only A to Z are folded; bytes of other code pages compare exactly.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The section name of a header line.
std::optional<std::string_view> HeaderName(std::string_view line) {
    line = Trim(line);
    if (line.empty() || line.front() != '[') return std::nullopt;
    const std::size_t close = line.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    // Text after the first ']' is ignored: "[ Main ] ; x" names "Main", and "[]" names the empty
    // section.
    return Trim(line.substr(1, close - 1));
}

bool IsKeyLine(std::string_view line, std::string_view key, std::string_view* value) {
    const std::size_t eq = line.find('=');
    // The key ends at the first '=', so a value may contain '=' but a key cannot.
    if (eq == std::string_view::npos || !SameName(Trim(line.substr(0, eq)), key)) return false;
    if (value) *value = Trim(line.substr(eq + 1));
    return true;
}

} // namespace

IniFile::IniFile(std::string path) : m_path(std::move(path)) {
    Reload();
}

void IniFile::Reload() {
    m_lines.clear();
    FILE* f = std::fopen(m_path.c_str(), "rb");
    if (!f) return;
    std::string text;
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    std::fclose(f);
    std::size_t start = 0;
    while (start < text.size()) {
        // CR, LF and CRLF each end a line, so "a\r\n\r\nb" gives "a", "", "b"; a final line ending
        // adds no empty line.
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        m_lines.push_back(text.substr(start, end - start));
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
        start = end + 1;
    }
}

bool IniFile::Save() const {
    std::string text;
    for (const std::string& line : m_lines) text += line + "\r\n";
    // The new file keeps the old one's permissions (a new INI file gets rw-r--r--).
    struct stat old;
    // Every line is written back with CRLF, and only the permission bits of the old file carry
    // over.
    return ReplaceFile(m_path, text, stat(m_path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);
}

std::optional<std::size_t> IniFile::FindSection(std::string_view section) const {
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const auto name = HeaderName(m_lines[i]);
        if (name && SameName(*name, section)) return i;
    }
    return std::nullopt;
}

std::size_t IniFile::SectionEnd(std::size_t header) const {
    std::size_t i = header + 1;
    while (i < m_lines.size() && !HeaderName(m_lines[i])) ++i;
    return i;
}

std::optional<std::size_t> IniFile::FindKey(std::string_view section, std::string_view key) const {
    const auto header = FindSection(section);
    if (!header) return std::nullopt;
    const std::size_t end = SectionEnd(*header);
    for (std::size_t i = *header + 1; i < end; ++i)
        if (IsKeyLine(m_lines[i], key, nullptr)) return i;
    return std::nullopt;
}

std::optional<std::string> IniFile::Read(std::string_view section, std::string_view key) const {
    const auto line = FindKey(section, key);
    if (!line) return std::nullopt;
    std::string_view value;
    IsKeyLine(m_lines[*line], key, &value);
    // A value in double quotes is given without them.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

bool IniFile::SectionExists(std::string_view section) const {
    return FindSection(section).has_value();
}

bool IniFile::Write(std::string_view section, std::string_view key, std::string_view value) {
    // Reloading first picks up changes made to the file since it was read, so the save does not
    // undo them.
    Reload();
    const std::string line = std::string(key) + "=" + IniValueLine(value);
    if (const auto at = FindKey(section, key)) {
        // The whole line is replaced, so the key takes the spelling given now.
        m_lines[*at] = line;
    } else if (const auto header = FindSection(section)) {
        // After the section's last line that is not empty.
        std::size_t end = SectionEnd(*header);
        while (end > *header + 1 && Trim(m_lines[end - 1]).empty()) --end;
        // Example: for "[a]", "x=1", "", "[b]", SectionEnd is 3 and the blank line moves end to 2.
        // "y=2" then goes between "x=1" and the blank line.
        m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(end), line);
    } else {
        // A blank line separates the new section from the text before it, unless the file is empty
        // or already ends in a blank line.
        if (!m_lines.empty() && !Trim(m_lines.back()).empty()) m_lines.emplace_back();
        m_lines.push_back("[" + std::string(section) + "]");
        m_lines.push_back(line);
    }
    return Save();
}

bool IniFile::DeleteKey(std::string_view section, std::string_view key) {
    Reload();
    const auto at = FindKey(section, key);
    // A missing key leaves the file unsaved and counts as success.
    if (!at) return true;
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(*at));
    return Save();
}

bool IniFile::DeleteSection(std::string_view section) {
    Reload();
    const auto header = FindSection(section);
    if (!header) return true;
    // Removes the header and every line up to the next header, including blank lines; a later
    // section with the same name stays.
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(*header),
                  m_lines.begin() + static_cast<std::ptrdiff_t>(SectionEnd(*header)));
    return Save();
}

bool IsIniName(std::string_view name) {
    return name.find_first_of("\r\n=]") == std::string_view::npos;
}

std::string IniValueLine(std::string_view value) {
    std::string line(value);
    for (char& c : line)
        if (c == '\r' || c == '\n') c = ' ';
    return line;
}

std::string WriteIniNumber(double x) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15G", x);
    std::string text = buffer;
    const std::size_t plus = text.find("E+");
    // %G writes 1e20 as "1E+20", and dropping the '+' gives "1E20".
    if (plus != std::string::npos) text.erase(plus + 1, 1);
    return text;
}

double ReadIniNumber(std::string_view text) {
    double whole = 0, fraction = 0, scale = 0.1, sign = 1;
    double exponent = 0, exponentSign = 1;
    bool inFraction = false, inExponent = false;
    for (char c : text) {
        if (c == '.' || c == ',') {
            if (inFraction || inExponent) break;
            inFraction = true;
        } else if (c == 'E' || c == 'e') {
            if (inExponent) break;
            inExponent = true;
        } else if (c == '-') {
            (inExponent ? exponentSign : sign) *= -1;
        } else if (c >= '0' && c <= '9') {
            const int d = c - '0';
            if (inExponent)
                exponent = exponent * 10 + d;
            else if (inFraction)
                fraction += d * scale, scale /= 10;
            else
                whole = whole * 10 + d;
        } else {
            break;
        }
    }
    // Example: "-2,5E3" gives sign -1, whole 2, fraction 0.5 and exponent 3, so the result is
    // -2500. Each '-' flips a sign, so "--1" reads as 1. A second separator stops the scan, so
    // "1.2.3" reads as 1.2. A leading space or '+' gives 0.
    return sign * (whole + fraction) * std::pow(10.0, exponentSign * exponent);
}

} // namespace velto
