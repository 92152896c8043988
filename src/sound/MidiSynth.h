#pragma once
// MIDI files played through FluidSynth with the system's General MIDI soundfont. Without a
// soundfont the files still play, in time, but silently.

#include "sound/AudioStream.h"

#include <memory>
#include <string>

namespace velto {

// The installed General MIDI soundfont (the system's chosen default first), or "" when none.
std::string FindSoundFont();

// A pool of synthesizers at one sample rate: each playing MIDI stream has one to itself, and
// gives it back when it ends, so the soundfont is read only as often as streams overlap.
class CMidiSynths {
public:
    explicit CMidiSynths(int sampleRate, const std::string& soundFont = FindSoundFont());
    ~CMidiSynths();
    CMidiSynths(const CMidiSynths&) = delete;
    CMidiSynths& operator=(const CMidiSynths&) = delete;

    bool HasSoundFont() const;
    // Has a synthesizer ready (reading the soundfont takes a moment), so that the first
    // piece starts at once.
    void Warm();
    // A stream playing the MIDI file in bytes (which must have passed IsMidiFile) at the
    // tempo factor; null when no synthesizer can be made. A stream may outlive the pool.
    std::unique_ptr<CAudioStream> Open(SoundBytes bytes, bool loop, double tempo);

    // The synthesizers, shared with the streams that use one.
    struct Pool;

private:
    std::shared_ptr<Pool> m_pool;
};

} // namespace velto
