#pragma once
// Inflates the slot blocks of a list section ahead of the reader.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <span>
#include <thread>
#include <utility>
#include <vector>

namespace velto {

// Hands out the inflated content of a sequence of compressed blocks in order. When the
// blocks are large enough to be worth it, worker threads (one per core, at most four) inflate
// the blocks ahead of the caller while it reads the current one; the results are the same as
// inflating them one after the other, and at most kAhead + 1 inflated blocks exist at a time.
class SlotInflater {
public:
    explicit SlotInflater(std::vector<std::span<const std::uint8_t>> blocks);
    ~SlotInflater();
    SlotInflater(const SlotInflater&) = delete;
    SlotInflater& operator=(const SlotInflater&) = delete;

    // The next block's inflated bytes; false when that block is damaged.
    bool Next(std::vector<std::uint8_t>& out);

private:
    void Run();

    struct RInflated {
        bool done = false;
        bool ok = false;
        std::vector<std::uint8_t> bytes;
    };
    static constexpr std::size_t kAhead = 3;
    std::vector<std::span<const std::uint8_t>> m_blocks;
    std::vector<RInflated> m_inflated; // by block index
    std::size_t m_taken = 0;           // blocks handed to the caller
    std::size_t m_claimed = 0;         // blocks a worker has started on
    bool m_threaded = false;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_stop = false;
    std::vector<std::thread> m_workers;
};

} // namespace velto
