/*
 * Microsecond readings of the steady clock, whose zero is arbitrary so only differences count, and
 * sleeps measured on it.
 */
#include "platform/SteadyClock.h"

#include <chrono>
#include <thread>

namespace velto {

std::int64_t SteadyMicroseconds() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::microseconds>(now).count();
}

void SteadySleep(std::int64_t microseconds) {
    // Non-positive waits only yield the processor, never block.
    if (microseconds <= 0) {
        std::this_thread::yield();
        return;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
}

} // namespace velto
