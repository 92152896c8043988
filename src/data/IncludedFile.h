#pragma once
// Included files: arbitrary files the game carries, written out at start as the author chose.

#include "data/Stream.h"

#include <cstdint>
#include <string>
#include <vector>

namespace velto {

class CDataFile {
public:
    std::string name;       // may contain a folder part
    std::string sourcePath; // the author's path; not used
    bool held = false;      // the data is stored and still in memory
    int size = 0;           // as recorded by the authoring tool; not used
    bool hasData = false;
    std::vector<std::uint8_t> data;
    int exportKind = 2; // 0 none, 1 temporary directory, 2 working directory, 3 given folder
    std::string folder;
    bool overwrite = false;
    bool freeAfterExport = true;
    bool removeAtEnd = true;
    // Run time: this run wrote the file at its target, so game end may delete it.
    bool writtenByThisRun = false;

    bool ReadDataFile(CStream& s);
    void WriteDataFile(CStream& s) const;
};

} // namespace velto
