#include "data/Sound.h"

#include <cstdint>

namespace velto {

namespace {

constexpr std::int32_t kSoundVersion = 800;
constexpr std::size_t kMaxExtensionLetters = 8;

bool IsAsciiLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

} // namespace

bool CSound::ReadSound(CStream& s) {
    *this = CSound{};
    if (s.ReadInt() != kSoundVersion) return false;
    kind = s.ReadInt();
    fileType = s.ReadString();
    fileName = s.ReadString();
    hasData = s.ReadBool();
    if (hasData) data = s.ReadRawBlock().TakeBytes();
    effects = s.ReadInt();
    volume = s.ReadDouble();
    pan = s.ReadDouble();
    preload = s.ReadBool();
    return true;
}

void CSound::WriteSound(CStream& s) const {
    s.WriteInt(kSoundVersion);
    s.WriteInt(kind);
    s.WriteString(fileType);
    s.WriteString(fileName);
    s.WriteBool(hasData);
    if (hasData) s.WriteRawBlock(data);
    s.WriteInt(effects);
    s.WriteDouble(volume);
    s.WriteDouble(pan);
    s.WriteBool(preload);
}

std::string CSound::SafeFileType() const {
    // The extension ends up in a file name inside the temporary directory, so anything that
    // could name a folder (separators, "..", drive letters) must not get through.
    if (fileType.size() < 2 || fileType.size() > 1 + kMaxExtensionLetters || fileType[0] != '.') return {};
    for (std::size_t i = 1; i < fileType.size(); ++i)
        if (!IsAsciiLetterOrDigit(fileType[i])) return {};
    return fileType;
}

} // namespace velto
