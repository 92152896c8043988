/*
 * Reads and writes the extension packages section: nested records of packages, files, functions
 * and constants, each tagged with a version. After each package's file records comes a raw block:
 * a seed, then the scrambled, compressed contents of each file that has data. All functions of all
 * packages share one set of ids, so a repeated id anywhere fails the whole section. Counts are
 * checked against minimum record sizes before anything is allocated. Names that become paths must
 * pass IsPlainFileName. The writers emit the same fields in the same order.
 */
#include "data/Extension.h"

#include <set>

namespace velto {

namespace {

// Every record (section, package, file, function, constant) starts with this value, and the
// readers reject any other.
constexpr std::int32_t kExtensionVersion = 700;
// One stored int per argument type slot, matching the seventeen entries of argumentTypes.
constexpr std::size_t kArgumentTypes = 17;
constexpr int kTypeString = 1;
constexpr int kTypeReal = 2;
// Functions with this many arguments or more take reals only.
constexpr int kRealOnlyArgumentCount = 5;
// A package's folder, when none is stored, is "temp" + a number below this.
constexpr std::uint32_t kDefaultFolderNumbers = 999;
// The smallest stored records (ints and empty strings), to check counts against what remains.
constexpr std::size_t kMinPackageSize = 5 * 4;
// Version, file name length, kind, two string lengths and two counts: seven ints.
constexpr std::size_t kMinFileSize = 7 * 4;
// Six ints, seventeen argument types and the result type: 24 ints, so 96 bytes per function.
constexpr std::size_t kMinFunctionSize = (6 + kArgumentTypes + 1) * 4;
// Version plus the lengths of two empty strings.
constexpr std::size_t kMinConstantSize = 3 * 4;

// Files without data have no block in the file-data area, so the reader and writer skip them alike
// to keep blocks paired with the right files.
bool HasFileData(const CExtensionFile& file) {
    return file.kind != kExtNoData;
}

// Reads every field before one error check. It then normalises the types: a result type that is
// neither string nor real becomes real, and with five or more arguments every type slot becomes
// real. For example, argumentCount 6 with types {1, 1, ...} ends as all 2; argumentCount -1 is
// below five, so its types are kept.
bool ReadFunction(CStream& s, CExtensionFunction& f, std::set<int>& ids) {
    if (s.ReadInt() != kExtensionVersion) return false;
    f.name = s.ReadString();
    f.externalName = s.ReadString();
    f.callType = s.ReadInt();
    f.id = s.ReadInt();
    f.argumentCount = s.ReadInt();
    for (int& type : f.argumentTypes) type = s.ReadInt();
    f.resultType = s.ReadInt();
    if (s.err()) return false;
    // Ids index the tables of compiled code and native functions: each must name one function.
    if (f.id < 0 || !ids.insert(f.id).second) return false;
    if (f.resultType != kTypeString && f.resultType != kTypeReal) f.resultType = kTypeReal;
    if (f.argumentCount >= kRealOnlyArgumentCount) f.argumentTypes.fill(kTypeReal);
    return true;
}

bool ReadFile(CStream& s, CExtensionFile& file, std::set<int>& ids) {
    if (s.ReadInt() != kExtensionVersion) return false;
    file.fileName = s.ReadString();
    file.kind = s.ReadInt();
    file.initFunction = s.ReadString();
    file.finalFunction = s.ReadString();
    // The file name becomes part of a path inside the temporary directory.
    if (!IsPlainFileName(file.fileName)) return false;
    const std::int32_t functionCount = s.ReadCount(kMinFunctionSize);
    if (functionCount < 0) return false;
    file.functions.resize(static_cast<std::size_t>(functionCount));
    for (CExtensionFunction& f : file.functions)
        if (!ReadFunction(s, f, ids)) return false;
    const std::int32_t constantCount = s.ReadCount(kMinConstantSize);
    if (constantCount < 0) return false;
    file.constants.resize(static_cast<std::size_t>(constantCount));
    for (CExtensionConstant& c : file.constants) {
        if (s.ReadInt() != kExtensionVersion) return false;
        c.name = s.ReadString();
        c.value = s.ReadString();
    }
    // Constant reads are not checked one by one; this single check catches any read past the end.
    return !s.err();
}

// The raw block after the files: the seed, then the scrambled compressed contents of every
// file that has data, in file order.
bool ReadFileData(CStream& s, CExtensionPackage& package) {
    CStream block = s.ReadRawBlock();
    if (s.err()) return false;
    std::vector<std::uint8_t> bytes = block.TakeBytes();
    // The seed is the first four bytes, least significant first: bytes 01 02 03 04 give
    // 0x04030201. With fewer than four bytes the seed keeps its earlier value and there is nothing
    // to read.
    if (bytes.size() >= 4) {
        package.seed = std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 |
                       std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[3]} << 24;
        bytes.erase(bytes.begin(), bytes.begin() + 4);
    } else {
        bytes.clear();
    }
    // The first byte after the seed stays as stored; every later byte goes through the inverse
    // table.
    DecodeExtensionFileData(bytes, package.seed);
    CStream contents(std::move(bytes));
    for (CExtensionFile& file : package.files) {
        if (!HasFileData(file)) continue;
        // Each file with data takes the next compressed block in file order; bytes after the last
        // block are not read.
        file.contents = contents.ReadCompressedBlock().TakeBytes();
        if (contents.err()) return false;
        // Splitting needs the contents, so it runs only after they are inflated.
        if (file.kind == kExtCodeFile) SplitCodeFile(file);
    }
    return true;
}

bool ReadPackage(CStream& s, CExtensionPackage& package, std::set<int>& ids) {
    if (s.ReadInt() != kExtensionVersion) return false;
    package.name = s.ReadString();
    package.folder = s.ReadString();
    const std::int32_t fileCount = s.ReadCount(kMinFileSize);
    if (fileCount < 0) return false;
    package.files.resize(static_cast<std::size_t>(fileCount));
    for (CExtensionFile& file : package.files)
        if (!ReadFile(s, file, ids)) return false;
    if (!ReadFileData(s, package)) return false;
    // This must follow ReadFileData, because the generated name depends on the seed: seed 1000
    // gives "temp1".
    if (package.folder.empty()) {
        package.folder = "temp" + std::to_string(package.seed % kDefaultFolderNumbers);
        package.folderGenerated = true;
    } else if (!IsPlainFileName(package.folder)) {
        // The folder name becomes a path component inside the temporary directory.
        return false;
    }
    return true;
}

// Writes the fields in ReadFunction's order; values normalised when read are written back as
// normalised.
void WriteFunction(CStream& s, const CExtensionFunction& f) {
    s.WriteInt(kExtensionVersion);
    s.WriteString(f.name);
    s.WriteString(f.externalName);
    s.WriteInt(f.callType);
    s.WriteInt(f.id);
    s.WriteInt(f.argumentCount);
    for (int type : f.argumentTypes) s.WriteInt(type);
    s.WriteInt(f.resultType);
}

void WriteFile(CStream& s, const CExtensionFile& file) {
    s.WriteInt(kExtensionVersion);
    s.WriteString(file.fileName);
    s.WriteInt(file.kind);
    s.WriteString(file.initFunction);
    s.WriteString(file.finalFunction);
    s.WriteInt(static_cast<std::int32_t>(file.functions.size()));
    for (const CExtensionFunction& f : file.functions) WriteFunction(s, f);
    s.WriteInt(static_cast<std::int32_t>(file.constants.size()));
    for (const CExtensionConstant& c : file.constants) {
        s.WriteInt(kExtensionVersion);
        s.WriteString(c.name);
        s.WriteString(c.value);
    }
}

// Repeats the reader's layout: the seed first, then the compressed blocks, encoded with the
// package's own seed. The seed is kept, so a regenerated folder name comes out the same when read
// back.
void WriteFileData(CStream& s, const CExtensionPackage& package) {
    CStream contents;
    for (const CExtensionFile& file : package.files)
        if (HasFileData(file)) contents.WriteCompressedBlock(file.contents);
    std::vector<std::uint8_t> bytes = contents.TakeBytes();
    EncodeExtensionFileData(bytes, package.seed);
    CStream block;
    block.WriteInt(static_cast<std::int32_t>(package.seed));
    block.WriteBytes(bytes.data(), bytes.size());
    s.WriteRawBlock(block);
}

} // namespace

// Linear search. Names are not checked to be unique, so an earlier package hides later functions
// of the same name. The pointer points into packages and lasts only while those vectors are
// unchanged.
const CExtensionFunction* FindExtensionFunction(const std::vector<CExtensionPackage>& packages,
                                                std::string_view name) {
    for (const CExtensionPackage& package : packages)
        for (const CExtensionFile& file : package.files)
            for (const CExtensionFunction& function : file.functions)
                if (function.name == name) return &function;
    return nullptr;
}

bool IsPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The view is built with an explicit length of four, so the NUL is one of the characters
    // searched for; a plain literal would end at it.
    return name.find_first_of(std::string_view("/\\:\0", 4)) == std::string_view::npos;
}

bool ReadExtensionPackages(CStream& s, std::vector<CExtensionPackage>& packages) {
    // On failure the vector keeps the packages read so far, followed by default-constructed ones
    // up to count.
    packages.clear();
    if (s.ReadInt() != kExtensionVersion) return false;
    const std::int32_t count = s.ReadCount(kMinPackageSize);
    if (count < 0) return false;
    std::set<int> ids; // function ids are unique across all packages
    packages.resize(static_cast<std::size_t>(count));
    for (CExtensionPackage& package : packages)
        if (!ReadPackage(s, package, ids)) return false;
    return true;
}

void WriteExtensionPackages(CStream& s, const std::vector<CExtensionPackage>& packages) {
    s.WriteInt(kExtensionVersion);
    s.WriteInt(static_cast<std::int32_t>(packages.size()));
    for (const CExtensionPackage& package : packages) {
        s.WriteInt(kExtensionVersion);
        s.WriteString(package.name);
        // A generated folder is stored empty, so reading it back derives the same name from the
        // same seed.
        s.WriteString(package.folderGenerated ? std::string() : package.folder);
        s.WriteInt(static_cast<std::int32_t>(package.files.size()));
        for (const CExtensionFile& file : package.files) WriteFile(s, file);
        WriteFileData(s, package);
    }
}

} // namespace velto
