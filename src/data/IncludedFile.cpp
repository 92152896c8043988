/*
 * Reads and writes one included-file record: a version 800 tag, then fixed fields in one order.
 * WriteDataFile mirrors ReadDataFile field for field, so the two must change together.
 */
#include "data/IncludedFile.h"

namespace velto {

namespace {
constexpr std::int32_t kDataFileVersion = 800;
} // namespace

bool CDataFile::ReadDataFile(CStream& s) {
    *this = CDataFile{};
    if (s.ReadInt() != kDataFileVersion) return false;
    name = s.ReadString();
    sourcePath = s.ReadString();
    held = s.ReadBool();
    size = s.ReadInt();
    hasData = s.ReadBool();
    // The data block is stored only for a file whose data the game holds.
    if (held && hasData) data = s.ReadRawBlock().TakeBytes();
    exportKind = s.ReadInt();
    folder = s.ReadString();
    overwrite = s.ReadBool();
    freeAfterExport = s.ReadBool();
    removeAtEnd = s.ReadBool();
    return true;
}

void CDataFile::WriteDataFile(CStream& s) const {
    s.WriteInt(kDataFileVersion);
    s.WriteString(name);
    s.WriteString(sourcePath);
    s.WriteBool(held);
    s.WriteInt(size);
    s.WriteBool(hasData);
    // Same condition as the read, so the block's presence stays in step.
    if (held && hasData) s.WriteRawBlock(data);
    s.WriteInt(exportKind);
    s.WriteString(folder);
    s.WriteBool(overwrite);
    s.WriteBool(freeAfterExport);
    s.WriteBool(removeAtEnd);
}

} // namespace velto
