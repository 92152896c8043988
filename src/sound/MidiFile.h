#pragma once
// Standard MIDI files: a check of their structure before a synthesizer reads them.

#include <cstdint>
#include <span>

namespace velto {

// True when the bytes begin with a MIDI file header and every track chunk lies within the
// bytes and holds only complete events (delta times, running status, system exclusive and
// meta events of the stated lengths), and there is at least one track.
bool IsMidiFile(std::span<const std::uint8_t> bytes);

} // namespace velto
