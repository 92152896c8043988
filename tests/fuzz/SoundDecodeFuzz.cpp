// Fuzzes the sound decoders. An input is a sound file as a game stores it: it is checked as a
// MIDI file and opened as a sampled sound file, and whatever opens is decoded to its end (or
// to a bound, as a long recording could take minutes). Any bytes must end without a crash,
// a sanitizer report or a leak; a rejected file simply does not open.

#include "sound/MidiFile.h"
#include "sound/SampledDecoder.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Ten seconds of CD-quality sound.
constexpr long kMaxFrames = 441000;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto bytes = std::make_shared<const std::vector<std::uint8_t>>(data, data + size);
    velto::IsMidiFile(*bytes);
    for (bool loop : {false, true}) {
        const std::unique_ptr<velto::CAudioStream> stream = velto::OpenSampledStream(bytes, loop);
        if (!stream) return 0;
        std::vector<float> block(static_cast<std::size_t>(stream->Channels()) * 1024);
        for (long frames = 0; frames < kMaxFrames;) {
            const int n = stream->Read(block.data(), 1024);
            if (n <= 0) break;
            frames += n;
        }
    }
    return 0;
}
