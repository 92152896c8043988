#include "script/StackGuard.h"

#include <pthread.h>

#include <algorithm>
#include <cstddef>

namespace velto {

namespace {
// A quarter of the stack (at least this much) stays free: enough for the deepest work done
// between two checks, such as compiling a maximally nested text or a built-in function.
constexpr std::size_t kMinimumMargin = 512 * 1024;
} // namespace

StackGuard::StackGuard() {
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) != 0) return;
    void* low = nullptr;
    std::size_t size = 0;
    if (pthread_attr_getstack(&attr, &low, &size) == 0 && low != nullptr && size > 0) {
        // The stack grows downwards from low + size.
        const std::size_t margin = std::max(kMinimumMargin, size / 4);
        if (margin < size) m_limit = reinterpret_cast<std::uintptr_t>(low) + margin;
    }
    pthread_attr_destroy(&attr);
}

} // namespace velto
