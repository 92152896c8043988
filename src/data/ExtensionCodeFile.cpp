#include "data/Extension.h"

#include <string>
#include <vector>

namespace velto {

namespace {

// Removes leading and trailing blanks and control characters.
std::string Trim(std::string_view s) {
    std::size_t begin = 0;
    std::size_t end = s.size();
    while (begin < end && static_cast<unsigned char>(s[begin]) <= ' ') ++begin;
    while (end > begin && static_cast<unsigned char>(s[end - 1]) <= ' ') --end;
    return std::string(s.substr(begin, end - begin));
}

// The lines of the text: a line ends at a carriage return, line feeds are dropped wherever
// they are, and text after the last carriage return is no line.
std::vector<std::string> CarriageReturnLines(const std::vector<std::uint8_t>& text) {
    std::vector<std::string> lines;
    std::string line;
    for (std::uint8_t c : text) {
        if (c == '\n') continue;
        if (c == '\r') {
            lines.push_back(std::move(line));
            line.clear();
        } else {
            line.push_back(static_cast<char>(c));
        }
    }
    return lines;
}

} // namespace

void SplitCodeFile(CExtensionFile& file) {
    static constexpr std::string_view kDefine = "#define";
    for (CExtensionFunction& f : file.functions) f.code.clear();

    const std::vector<std::string> lines = CarriageReturnLines(file.contents);
    bool inSection = false; // lines before the first "#define" belong to nothing
    std::string sectionName;
    std::string sectionCode;
    bool sectionEmpty = true;
    const auto finishSection = [&] {
        if (!inSection) return;
        for (CExtensionFunction& f : file.functions)
            if (f.ExternalName() == sectionName) f.code = sectionCode;
    };
    for (const std::string& line : lines) {
        if (line.starts_with(kDefine)) {
            finishSection();
            inSection = true;
            sectionName = Trim(std::string_view(line).substr(kDefine.size()));
            sectionCode.clear();
            sectionEmpty = true;
        } else if (inSection) {
            if (!sectionEmpty) sectionCode += "\r\n";
            sectionCode += line;
            sectionEmpty = false;
        }
    }
    finishSection();
}

} // namespace velto
