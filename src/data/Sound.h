#pragma once
// Sound resources: the sound file's bytes and how to play them.

#include "data/Stream.h"

#include <cstdint>
#include <string>
#include <vector>

namespace velto {

enum : int { kSoundNormal = 0, kSoundBackground = 1, kSound3D = 2, kSoundMultimedia = 3 };

class CSound {
public:
    int kind = -1;
    std::string fileType; // extension with its dot, e.g. ".wav"
    std::string fileName; // without folder
    bool hasData = false;
    std::vector<std::uint8_t> data; // the complete sound file when hasData
    int effects = 0;
    double volume = 1.0;
    double pan = 0.0;
    bool preload = true;
    // Run time.
    int sample = -1;
    std::string tempFile;

    // Resets every field to its default, then reads the sound record; false on a wrong version.
    bool ReadSound(CStream& s);
    void WriteSound(CStream& s) const;
    // fileType when it is a dot followed by 1 to 8 ASCII letters or digits, else empty: the
    // only form that may become part of a temporary file's name.
    std::string SafeFileType() const;
};

} // namespace velto
