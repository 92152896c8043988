#pragma once
// Sampled sound files (WAV, OGG, FLAC, MP3 and the other formats libsndfile reads), decoded
// from memory while they play.

#include "sound/AudioStream.h"

namespace velto {

// A stream over the file in bytes; null when the bytes are no readable sound file or hold a
// layout no device can play (no channels, a sample rate outside 1000 .. 384000 Hz).
std::unique_ptr<CAudioStream> OpenSampledStream(SoundBytes bytes, bool loop);

} // namespace velto
