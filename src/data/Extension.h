#pragma once
// Extension packages: libraries of functions (scripting-language code or native libraries)
// with constants and files, carried in the game data.

#include "data/Stream.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velto {

enum : int { kExtNativeLibrary = 1, kExtCodeFile = 2, kExtNoData = 3, kExtOtherFile = 4 };

class CExtensionFunction {
public:
    std::string name;
    std::string externalName; // the name inside its file; empty means the same as name
    int callType = 12;        // 12 cdecl, anything else stdcall
    int id = 0;
    int argumentCount = 0;               // -1 any
    std::array<int, 17> argumentTypes{}; // 1 string, 2 real
    int resultType = 2;
    std::string code; // filled from kind 2 files

    // The name the function has inside its file.
    const std::string& ExternalName() const { return externalName.empty() ? name : externalName; }
};

class CExtensionConstant {
public:
    std::string name;
    std::string value;
};

class CExtensionFile {
public:
    std::string fileName;
    int kind = kExtCodeFile;
    std::string initFunction;
    std::string finalFunction;
    std::vector<CExtensionFunction> functions;
    std::vector<CExtensionConstant> constants;
    std::vector<std::uint8_t> contents; // the file's bytes (kinds other than 3)
};

class CExtensionPackage {
public:
    std::string name;
    // The package's folder inside the temporary directory. A package stored without a folder
    // name gets "temp" + a number 0..998 derived from its seed (folderGenerated is then set,
    // and the writer stores the empty name again).
    std::string folder;
    bool folderGenerated = false;
    std::vector<CExtensionFile> files;
    std::uint32_t seed = 0; // of the file-data scrambling, kept so the writer can repeat it
};

// The byte-substitution table of package file data, derived from a 32-bit seed. Both the
// reader and the builder use this one function.
std::array<std::uint8_t, 256> ExtensionSubstitutionTable(std::uint32_t seed);
// The bytes of package file data after the seed: encoding replaces every byte but the first
// by its image in the table, decoding by its inverse image.
void EncodeExtensionFileData(std::span<std::uint8_t> bytes, std::uint32_t seed);
void DecodeExtensionFileData(std::span<std::uint8_t> bytes, std::uint32_t seed);

// Reads the extension packages section (version, count, packages). False on a wrong
// version, a negative or repeated function id, a folder or file name that is not one plain
// file name, or damaged file data.
bool ReadExtensionPackages(CStream& s, std::vector<CExtensionPackage>& packages);
void WriteExtensionPackages(CStream& s, const std::vector<CExtensionPackage>& packages);

// Splits the text (contents) of a kind 2 file into functions: "#define name" lines start
// sections; the code of a section goes to every function of the file whose external name
// is name. Lines end at carriage returns; text after the last one belongs to no function.
void SplitCodeFile(CExtensionFile& file);

// The first extension function with exactly this name, in package, file and function order.
const CExtensionFunction* FindExtensionFunction(const std::vector<CExtensionPackage>& packages,
                                                std::string_view name);

// One plain file name: not empty, no '/', '\\', ':' or NUL, and not "." or "..".
bool IsPlainFileName(std::string_view name);

} // namespace velto
