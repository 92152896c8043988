/*
 * Implements SlotInflater. The constructor decides whether to use worker threads. Each worker
 * claims the next block index under the mutex, inflates that block outside the lock and stores the
 * result in the block's slot. Next waits for the slot of the block the caller takes next, moves
 * its bytes out and frees the slot. Without threads, Next simply inflates each block in turn.
 */
#include "data/SlotInflater.h"

#include "data/Stream.h"

#include <algorithm>

namespace velto {

namespace {
// Below this much compressed data a second thread costs more than it saves.
constexpr std::size_t kThreadedMinimum = std::size_t{1} << 20;
} // namespace

SlotInflater::SlotInflater(std::vector<std::span<const std::uint8_t>> blocks) : m_blocks(std::move(blocks)) {
    std::size_t total = 0;
    for (const auto& b : m_blocks) total += b.size();
    const unsigned cores = std::thread::hardware_concurrency();
    // Threads are used only with more than one block, at least 1 MiB compressed in total and more
    // than one core; a hardware_concurrency of 0 counts as one core.
    m_threaded = m_blocks.size() > 1 && total >= kThreadedMinimum && cores > 1;
    if (!m_threaded) return;
    m_inflated.resize(m_blocks.size());
    const unsigned workers = std::min<unsigned>(cores, 4);
    for (unsigned i = 0; i < workers; ++i) m_workers.emplace_back([this] { Run(); });
}

SlotInflater::~SlotInflater() {
    if (!m_threaded) return;
    {
        std::lock_guard lock(m_mutex);
        // The stop flag is set under the lock so that a worker cannot check the predicate and then
        // miss the notify. Workers quit even when blocks are left unclaimed.
        m_stop = true;
    }
    m_changed.notify_all();
    for (std::thread& t : m_workers) t.join();
}

void SlotInflater::Run() {
    for (;;) {
        std::size_t index = 0;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] {
                // A worker may claim at most kAhead blocks past the caller. With m_taken at 0 it
                // takes indices 0, 1 and 2, then waits on index 3 until Next hands out block 0.
                return m_stop || m_claimed == m_blocks.size() || m_claimed < m_taken + kAhead;
            });
            if (m_stop || m_claimed == m_blocks.size()) return;
            index = m_claimed++;
        }
        std::vector<std::uint8_t> out;
        // Inflating happens without the lock so that workers run in parallel; each worker writes
        // only the slot it claimed.
        const bool ok = InflateZlib(m_blocks[index], out);
        {
            std::lock_guard lock(m_mutex);
            m_inflated[index] = {true, ok, std::move(out)};
        }
        m_changed.notify_all();
    }
}

bool SlotInflater::Next(std::vector<std::uint8_t>& out) {
    if (m_taken >= m_blocks.size()) return false;
    if (!m_threaded) return InflateZlib(m_blocks[m_taken++], out);
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_inflated[m_taken].done; });
    RInflated& slot = m_inflated[m_taken++];
    out = std::move(slot.bytes);
    const bool ok = slot.ok;
    // Resetting the slot frees its memory and clears done. The notify after unlocking wakes a
    // worker, because m_taken advancing allows one more claim.
    slot = RInflated{};
    lock.unlock();
    m_changed.notify_all();
    return ok;
}

} // namespace velto
