#pragma once
// FrameStack: the interpreter's stacks of frames (values, loop state, local slots, activations).

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace velto {

// A stack of frames whose storage never moves once handed out, so a running code keeps plain
// pointers into its frame while nested executions take frames above it. Storage comes in
// chunks that are kept for reuse.
template <class T> class FrameStack {
public:
    // Chunks hold at least chunkSize elements. The quick paths are always inlined: the
    // interpreter's dispatch loop is too large for the compiler to do so on its own.
    explicit FrameStack(std::size_t chunkSize = 4096) : m_chunkSize(chunkSize) {}

    struct Mark {
        std::size_t chunk;
        std::size_t used;
    };

    [[gnu::always_inline]] Mark GetMark() const { return {m_chunk, m_used}; }

    // n contiguous elements (left as the last user left them).
    [[gnu::always_inline]] T* Acquire(std::size_t n) {
        if (n <= m_size - m_used) {
            T* p = m_base + m_used;
            m_used += n;
            return p;
        }
        return AcquireInNextChunk(n);
    }

    [[gnu::always_inline]] void Release(Mark mark) {
        if (mark.chunk != m_chunk) {
            m_chunk = mark.chunk;
            m_base = m_chunks[m_chunk].data.get();
            m_size = m_chunks[m_chunk].size;
        }
        m_used = mark.used;
    }

private:
    struct Chunk {
        std::unique_ptr<T[]> data;
        std::size_t size;
    };

    [[gnu::noinline]] T* AcquireInNextChunk(std::size_t n) {
        // Chunks above the current one are unused, so one that is too small is replaced. The
        // first chunk is made on first use.
        if (!m_chunks.empty()) ++m_chunk;
        const std::size_t size = std::max(n, m_chunkSize);
        if (m_chunk == m_chunks.size()) {
            m_chunks.push_back(Chunk{std::make_unique<T[]>(size), size});
        } else if (m_chunks[m_chunk].size < n) {
            m_chunks[m_chunk] = Chunk{std::make_unique<T[]>(size), size};
        }
        m_base = m_chunks[m_chunk].data.get();
        m_size = m_chunks[m_chunk].size;
        m_used = n;
        return m_base;
    }

    std::size_t m_chunkSize;
    std::vector<Chunk> m_chunks;
    std::size_t m_chunk = 0;
    std::size_t m_used = 0;
    // The current chunk's storage and size (none before the first use).
    T* m_base = nullptr;
    std::size_t m_size = 0;
};

} // namespace velto
