// Loading a large game: time from reading the file to "all sections read", against the bare
// inflation of the same compressed blocks in the same run, and the peak memory of a load
// against the file size plus the decoded data.
//
// usage: LoadBench [megabytes of compressed data, default 64]
//        LoadBench --load-only GAME   (loads once; for profiling)
// With VELTO_BENCH_KEEP set, the generated game file is kept in the temporary folder.

#include "data/GameData.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

using namespace velto;
using Clock = std::chrono::steady_clock;

namespace {

std::uint32_t g_seed = 12345;
std::uint32_t Next() {
    g_seed = g_seed * 134775813u + 1u;
    return g_seed >> 8;
}

// A picture that compresses about as well as real game art: smooth areas with some noise.
TBitmap32 MakePicture(int w, int h) {
    TBitmap32 img;
    img.Resize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &img.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                           static_cast<std::size_t>(x)) * 4];
            const std::uint32_t n = Next();
            p[0] = static_cast<std::uint8_t>(x + (n & 7));
            p[1] = static_cast<std::uint8_t>(y + ((n >> 3) & 7));
            p[2] = static_cast<std::uint8_t>((x ^ y) + ((n >> 6) & 3));
            p[3] = (n & 0x300) ? 255 : 0;
        }
    return img;
}

std::vector<std::uint8_t> MakeSound(std::size_t bytes) {
    std::vector<std::uint8_t> d(bytes);
    double phase = 0;
    for (std::size_t i = 0; i < bytes; ++i) {
        phase += 0.05 + (Next() & 15) * 0.001;
        d[i] = static_cast<std::uint8_t>(128 + 100 * __builtin_sin(phase) + (Next() & 3));
    }
    return d;
}

// Builds the game and returns the compressed slot blocks as the writer makes them.
void BuildGame(CGameData& game, std::size_t targetCompressed, std::vector<std::vector<std::uint8_t>>& blocks) {
    std::size_t total = 0;
    int i = 0;
    while (total < targetCompressed) {
        if (i % 4 == 3) {
            auto snd = std::make_unique<CSound>();
            snd->kind = kSoundNormal;
            snd->fileType = ".wav";
            snd->fileName = "s.wav";
            snd->hasData = true;
            snd->data = MakeSound(1 << 20);
            CStream slot;
            slot.WriteBool(true);
            slot.WriteString("snd" + std::to_string(i));
            snd->WriteSound(slot);
            blocks.push_back(DeflateZlib(slot.View()));
            game.sounds.Append("snd" + std::to_string(i), std::move(snd));
        } else {
            auto spr = std::make_unique<CSprite>();
            for (int f = 0; f < 4; ++f) spr->images.push_back(MakePicture(256, 256));
            spr->CreateMasks(false, kBoxAutomatic, 0, kShapePrecise, {});
            spr->textures.assign(spr->images.size(), -1);
            CStream slot;
            slot.WriteBool(true);
            slot.WriteString("spr" + std::to_string(i));
            spr->WriteSprite(slot);
            blocks.push_back(DeflateZlib(slot.View()));
            game.sprites.Append("spr" + std::to_string(i), std::move(spr));
        }
        total += blocks.back().size();
        ++i;
    }
    auto room = std::make_unique<CRoom>();
    game.rooms.Append("room0", std::move(room));
    game.roomOrder = {0};
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Loads the game once and prints the peak resident size of this process in kilobytes.
int LoadOnly(const char* path) {
    CStream file;
    if (!file.LoadFromFile(path)) return 2;
    CGameData game;
    LoadObserver obs;
    obs.d3dx = [](const std::string&, const std::vector<std::uint8_t>&) { return true; };
    if (ReadGameData(file, game, obs).status != LoadStatus::Ok) return 3;
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return 4;
    char line[256];
    long peak = -1;
    while (std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "VmHWM: %ld kB", &peak) == 1) break;
    std::fclose(status);
    std::printf("%ld\n", peak);
    return 0;
}

// The peak resident size of a fresh process that only loads the game. The child reports its
// own high-water mark: a parent's figures would include the memory it had when it forked.
long PeakKilobytesOfLoad(const std::string& path) {
    const std::string command = "/proc/" + std::to_string(getpid()) + "/exe --load-only '" + path + "'";
    std::FILE* child = popen(command.c_str(), "r");
    if (!child) return -1;
    long peak = -1;
    if (std::fscanf(child, "%ld", &peak) != 1) peak = -1;
    return pclose(child) == 0 ? peak : -1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--load-only") return LoadOnly(argv[2]);
    const std::size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 64;
    CGameData game;
    std::vector<std::vector<std::uint8_t>> blocks;
    BuildGame(game, megabytes << 20, blocks);

    CStream out;
    out.WriteBytes(std::vector<std::uint8_t>(kFirstMarkerPosition).data(), kFirstMarkerPosition);
    WriteGameData(out, game);
    const std::string path = (std::filesystem::temp_directory_path() / "velto-load-bench.exe").string();
    if (!out.SaveToFile(path)) return 1;
    out = CStream{};
    game = CGameData{};

    std::size_t decoded = 0;
    double bestLoad = 1e9, bestInflate = 1e9;
    for (int run = 0; run < 3; ++run) {
        const auto t0 = Clock::now();
        CStream file;
        file.LoadFromFile(path);
        CGameData loaded;
        LoadObserver obs;
        obs.d3dx = [](const std::string&, const std::vector<std::uint8_t>&) { return true; };
        const LoadResult r = ReadGameData(file, loaded, obs);
        const auto t1 = Clock::now();
        if (r.status != LoadStatus::Ok) {
            std::fprintf(stderr, "load failed\n");
            return 1;
        }
        bestLoad = std::min(bestLoad, Seconds(t1 - t0));

        decoded = 0;
        const auto t2 = Clock::now();
        for (const auto& b : blocks) {
            std::vector<std::uint8_t> inflated;
            InflateZlib(b, inflated);
            decoded += inflated.size();
        }
        bestInflate = std::min(bestInflate, Seconds(Clock::now() - t2));
    }

    const std::size_t fileSize = std::filesystem::file_size(path);
    const long peakKb = PeakKilobytesOfLoad(path);
    if (!std::getenv("VELTO_BENCH_KEEP")) std::filesystem::remove(path);

    const double budgetKb = static_cast<double>(fileSize + decoded) * 1.10 / 1024.0;
    std::printf("game file: %.1f MB, compressed blocks: %zu, decoded: %.1f MB\n", fileSize / 1048576.0,
                blocks.size(), decoded / 1048576.0);
    std::printf("load to all sections read: %.3f s; bare inflate: %.3f s; ratio %.2f (goal <= 1.30)\n", bestLoad,
                bestInflate, bestLoad / bestInflate);
    std::printf("peak memory of a load: %.1f MB; file + decoded + 10%%: %.1f MB; ratio %.2f (goal <= 1.00)\n",
                peakKb / 1024.0, budgetKb / 1024.0, peakKb / budgetKb);
    return 0;
}
