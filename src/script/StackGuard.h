#pragma once
// Tells when the native stack of the running thread is nearly used up, so deep recursion (script
// calls, nested compilation) stops with an error instead of crashing the process.

#include <cstdint>

namespace velto {

class StackGuard {
public:
    // Measures the stack of the calling thread; the guard must be used on that thread.
    StackGuard();

    // True when less than the safety margin (plus reserve bytes) is left below the caller's
    // frame.
    bool Low(std::uintptr_t reserve = 0) const {
        if (m_limit == 0) return false;
        return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) < m_limit + reserve;
    }

private:
    std::uintptr_t m_limit = 0; // lowest frame address still considered safe; 0 when unknown
};

} // namespace velto
