// Mixing cost: 64 sounds looping at once, eight of them through effects, rendered through the
// loopback device. Prints the processor time spent per second of sound, as a fraction of one
// core (goal: below 5 %).
//
// usage: SoundBench [seconds of sound to render, default 20]

#include "sound/SoundSystem.h"
#include "support/SoundFiles.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

using namespace velto;

namespace {

constexpr int kSounds = 64;
constexpr int kWithEffects = 8;

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

} // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 20;
    if (!(seconds > 0)) {
        std::fprintf(stderr, "usage: SoundBench [seconds]\n");
        return 2;
    }

    CResourceList<CSound> sounds{"__newsound"};
    for (int i = 0; i < kSounds; ++i) {
        auto sound = std::make_unique<CSound>();
        // Mono and stereo recordings of a few seconds, some of them 3D.
        sound->kind = i % 8 == 7 ? kSound3D : kSoundNormal;
        sound->fileType = ".wav";
        sound->hasData = true;
        sound->data = testing::SineWav(110.0 + 7.0 * i, 2.0 + 0.25 * (i % 5), 0.02, i % 2 + 1);
        // One effect each for eight of them (the equaliser inserts two bands).
        if (i < kWithEffects) sound->effects = 1 << i;
        sounds.Append("sound" + std::to_string(i), std::move(sound));
    }

    SoundSystem system(AudioOutput::Loopback, {});
    system.Start();
    if (!system.Engine().HasDevice()) {
        std::fprintf(stderr, "SoundBench: no loopback audio device\n");
        return 1;
    }
    system.SetMasterVolume(1);
    system.PrepareSounds(sounds);
    for (int i = 0; i < kSounds; ++i) system.Play(*sounds.Get(i), true);

    // One game step of sound at a time, as a 60-steps-per-second game would hear it.
    const int rate = SoundSystem::kLoopbackRate;
    std::vector<float> block(2 * static_cast<std::size_t>(rate / 60));
    const long blocks = static_cast<long>(seconds * 60);
    const double cpuStart = ThreadSeconds();
    const auto wallStart = std::chrono::steady_clock::now();
    for (long b = 0; b < blocks; ++b) system.Render(block);
    const double cpu = ThreadSeconds() - cpuStart;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double rendered = double(blocks) * double(block.size() / 2) / rate;

    std::printf("sounds playing: %d (%d with effects)\n", kSounds, kWithEffects);
    std::printf("rendered: %.1f s of sound in %.3f s (%.3f s processor time)\n", rendered, wall, cpu);
    std::printf("mixing cost: %.2f %% of one core (goal < 5 %%)\n", 100 * cpu / rendered);
    return 0;
}
