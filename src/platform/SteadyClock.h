#pragma once
// The real clock and sleep, shared by the platform implementations.

#include <cstdint>

namespace velto {

// Microseconds of the monotonic system clock.
std::int64_t SteadyMicroseconds();
// Sleeps at least that long; 0 or less yields the processor once.
void SteadySleep(std::int64_t microseconds);

} // namespace velto
