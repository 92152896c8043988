// libFuzzer target for INI files: one input is the text of an INI file a game opens. Any bytes
// must read, answer lookups and take changes without failing.

#include "shell/IniFile.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velto;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    static const std::string path = "/tmp/velto_ini_fuzz_" + std::to_string(getpid()) + ".ini";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    (void)ReadIniNumber(text);

    // Names and values taken from the input itself, so that they meet its own lines.
    const std::size_t cut = size / 3;
    const std::string section(text.substr(0, cut));
    const std::string key(text.substr(cut, cut));
    const std::string value(text.substr(2 * cut));

    IniFile ini(path);
    (void)ini.Read(section, key);
    (void)ini.SectionExists(section);
    if (IsIniName(section) && IsIniName(key)) {
        const std::string line = IniValueLine(value);
        if (ini.Write(section, key, line)) (void)IniFile(path).Read(section, key);
        ini.DeleteKey(section, key);
        ini.DeleteSection(section);
    }
    return 0;
}
