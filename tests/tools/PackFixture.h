#pragma once
// Projects made by tests in a private temporary folder, packed by the builder's own entry
// point and read back with the game data reader.

#include "common/Bitmap32.h"
#include "data/GameData.h"
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace velto::test {

// An RGBA colour for test pictures.
struct RColor {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

TBitmap32 MakeImage(int w, int h, const std::function<RColor(int x, int y)>& color);
RColor PixelAt(const TBitmap32& image, int x, int y);

class TempProject {
public:
    TempProject();
    ~TempProject();
    TempProject(const TempProject&) = delete;
    TempProject& operator=(const TempProject&) = delete;

    const std::filesystem::path& Dir() const { return m_dir; }
    std::string Path(const std::string& name) const { return (m_dir / name).string(); }
    void Write(const std::string& name, std::string_view text) const;
    void WriteBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) const;
    void WritePng(const std::string& name, const TBitmap32& image) const;
    void Manifest(std::string_view json) const { Write("project.json", json); }

private:
    std::filesystem::path m_dir;
};

struct RPackRun {
    int status = -1;
    std::string err; // what the builder wrote to standard error
};
// Runs velto-pack's entry point in this process.
RPackRun RunPack(const std::vector<std::string>& args);

// Packs the project into Dir()/game.exe and reads it back; fails the test when either
// step fails.
::testing::AssertionResult PackAndRead(const TempProject& project, CGameData& game);

// Bytes as text, for comparisons.
std::string Text(const std::vector<std::uint8_t>& bytes);

// Loads a whole file.
std::vector<std::uint8_t> ReadAll(const std::string& path);

} // namespace velto::test
