#pragma once
// FrameStack: the interpreter's stacks of frames (values, loop state, local slots, activations).

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace velto {

// A stack of frames whose storage never moves once handed out, so a running code keeps plain
// pointers into its frame while nested executions take frames above it. Storage comes in
// chunks that are kept for reuse. Released elements keep what they hold until they are handed
// out again or ResetAbove gives every element handed out above a mark a new T.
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
            m_high = std::max(m_high, m_used);
            return p;
        }
        return AcquireInNextChunk(n);
    }

    [[gnu::always_inline]] void Release(Mark mark) {
        if (mark.chunk != m_chunk) SwitchTo(mark.chunk);
        m_used = mark.used;
    }

    // Releases down to the mark and gives every element handed out above it since the last reset
    // a new T (for values: the strings they kept are let go).
    void ResetAbove(Mark mark) {
        Release(mark);
        for (std::size_t c = m_chunks.size(); c-- > mark.chunk;) {
            if (c != m_chunk) SwitchTo(c);
            const std::size_t from = c == mark.chunk ? mark.used : 0;
            std::fill(m_base + from, m_base + std::max(from, m_high), T{});
            m_high = from;
        }
        Release(mark);
    }

private:
    struct Chunk {
        std::unique_ptr<T[]> data;
        std::size_t size;
        std::size_t high; // elements up to here may have been handed out since the last reset
    };

    [[gnu::noinline]] T* AcquireInNextChunk(std::size_t n) {
        // Chunks above the current one are unused, so one that is too small is replaced (its
        // elements are destroyed with it). The first chunk is made on first use.
        const std::size_t next = m_chunks.empty() ? 0 : m_chunk + 1;
        const std::size_t size = std::max(n, m_chunkSize);
        if (next == m_chunks.size()) {
            m_chunks.push_back(Chunk{std::make_unique<T[]>(size), size, 0});
        } else if (m_chunks[next].size < n) {
            m_chunks[next] = Chunk{std::make_unique<T[]>(size), size, 0};
        }
        SwitchTo(next);
        m_used = n;
        m_high = std::max(m_high, m_used);
        return m_base;
    }

    // Makes chunk c the current one, keeping the high-water mark of each.
    void SwitchTo(std::size_t c) {
        if (!m_chunks.empty()) m_chunks[m_chunk].high = m_high;
        m_chunk = c;
        m_base = m_chunks[m_chunk].data.get();
        m_size = m_chunks[m_chunk].size;
        m_high = m_chunks[m_chunk].high;
    }

    std::size_t m_chunkSize;
    std::vector<Chunk> m_chunks;
    std::size_t m_chunk = 0;
    std::size_t m_used = 0;
    // The current chunk's storage and size (none before the first use).
    T* m_base = nullptr;
    std::size_t m_size = 0;
    // The current chunk's high-water mark (kept in the chunk while another one is current).
    std::size_t m_high = 0;
};

} // namespace velto
