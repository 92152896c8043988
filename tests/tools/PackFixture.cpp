/*
 * Helpers for the pack tests. They build BGRA pictures pixel by pixel, give each TempProject its
 * own temporary folder and remove it when the object goes away, and run velto-pack's entry point
 * inside this process while capturing what it writes to standard error. PackAndRead chains those
 * steps: the test writes the project files first, then the project is packed into game.exe and
 * read back through ReadGameData.
 */
#include "tools/PackFixture.h"

#include "tools/Pack.h"
#include "tools/Picture.h"

#include <fstream>
#include <unistd.h>

namespace velto::test {

// color is called once for each pixel, row by row, and the result is written into the bitmap's
// storage.
TBitmap32 MakeImage(int w, int h, const std::function<RColor(int x, int y)>& color) {
    TBitmap32 image;
    image.Resize(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const RColor c = color(x, y);
            // Pixels are stored by rows, four bytes each, in blue, green, red, alpha order. For
            // example, (1, 2) in a picture 4 wide starts at (2 * 4 + 1) * 4 = 36.
            std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                             static_cast<std::size_t>(x)) *
                                            4];
            p[0] = c.b;
            p[1] = c.g;
            p[2] = c.r;
            p[3] = c.a;
        }
    }
    return image;
}

RColor PixelAt(const TBitmap32& image, int x, int y) {
    const std::uint8_t* p =
        &image.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                       static_cast<std::size_t>(x)) *
                      4];
    // Reverses MakeImage's byte order back into red, green, blue, alpha.
    return RColor{p[2], p[1], p[0], p[3]};
}

TempProject::TempProject() {
    // The process id and a counter that rises with each TempProject keep folder names distinct
    // within one run and across runs. remove_all first clears any leftover folder with the same
    // name.
    static int counter = 0;
    m_dir = std::filesystem::temp_directory_path() /
            ("velto_pack_test_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(m_dir);
    std::filesystem::create_directories(m_dir);
}

TempProject::~TempProject() {
    std::error_code ec;
    // The error_code overload reports failure through ec instead of throwing, so the destructor
    // cannot throw.
    std::filesystem::remove_all(m_dir, ec);
}

void TempProject::Write(const std::string& name, std::string_view text) const {
    WriteBytes(name, std::vector<std::uint8_t>(text.begin(), text.end()));
}

void TempProject::WriteBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    const std::filesystem::path path = m_dir / name;
    // Creates any subfolders so names such as img/sky.png work. trunc makes a rewritten file, like
    // project.json, replace the old contents.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void TempProject::WritePng(const std::string& name, const TBitmap32& image) const {
    WriteBytes(name, EncodePng(image));
}

RPackRun RunPack(const std::vector<std::string>& args) {
    std::vector<std::string> storage;
    storage.reserve(args.size() + 1);
    // The entry point expects argv[0] to be the program name, and argv ends with a null pointer.
    // The pointers refer into storage's strings, so storage must stay alive until PackMain
    // returns.
    storage.emplace_back("velto-pack");
    for (const std::string& a : args) storage.push_back(a);
    std::vector<char*> argv;
    for (std::string& s : storage) argv.push_back(s.data());
    argv.push_back(nullptr);
    RPackRun run;
    ::testing::internal::CaptureStderr();
    run.status = PackMain(static_cast<int>(storage.size()), argv.data());
    const std::string captured = ::testing::internal::GetCapturedStderr();
    run.err.assign(captured.data(), captured.size());
    return run;
}

std::string Text(const std::vector<std::uint8_t>& bytes) {
    std::string text(bytes.size(), '\0');
    std::copy(bytes.begin(), bytes.end(), text.begin());
    return text;
}

std::vector<std::uint8_t> ReadAll(const std::string& path) {
    CStream s;
    // A file that cannot be loaded gives an empty vector.
    if (!s.LoadFromFile(path)) return {};
    return s.TakeBytes();
}

::testing::AssertionResult PackAndRead(const TempProject& project, CGameData& game) {
    const std::string output = project.Path("game.exe");
    const RPackRun run = RunPack({project.Dir().string(), "-o", output});
    // A failed pack carries the builder's error text into the test's failure message.
    if (run.status != 0) return ::testing::AssertionFailure() << "velto-pack failed: " << run.err;
    CStream file;
    if (!file.LoadFromFile(output)) return ::testing::AssertionFailure() << "no game file";
    LoadObserver observer;
    const LoadResult result = ReadGameData(file, game, observer);
    // Any status other than Ok is reported by its numeric value.
    if (result.status != LoadStatus::Ok)
        return ::testing::AssertionFailure()
               << "reading the game data failed: " << static_cast<int>(result.status);
    return ::testing::AssertionSuccess();
}

} // namespace velto::test
