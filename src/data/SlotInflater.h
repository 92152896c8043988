#pragma once
// Inflates the slot blocks of a list section ahead of the reader.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <span>
#include <thread>
#include <utility>
#include <vector>

namespace velto {

// Hands out the inflated content of a sequence of compressed blocks in order. When the
// blocks are large enough to be worth it, a second thread inflates up to two blocks ahead
// while the caller reads the current one; the results are the same as inflating them one
// after the other, and at most three inflated blocks exist at a time.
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

    static constexpr std::size_t kAhead = 2;
    std::vector<std::span<const std::uint8_t>> m_blocks;
    std::size_t m_taken = 0;
    bool m_threaded = false;
    std::deque<std::pair<bool, std::vector<std::uint8_t>>> m_ready;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace velto
