#include "data/SlotInflater.h"

#include "data/Stream.h"

namespace velto {

namespace {
// Below this much compressed data a second thread costs more than it saves.
constexpr std::size_t kThreadedMinimum = std::size_t{1} << 20;
} // namespace

SlotInflater::SlotInflater(std::vector<std::span<const std::uint8_t>> blocks) : m_blocks(std::move(blocks)) {
    std::size_t total = 0;
    for (const auto& b : m_blocks) total += b.size();
    m_threaded = m_blocks.size() > 1 && total >= kThreadedMinimum && std::thread::hardware_concurrency() > 1;
    if (m_threaded) m_thread = std::thread([this] { Run(); });
}

SlotInflater::~SlotInflater() {
    if (!m_threaded) return;
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void SlotInflater::Run() {
    for (const auto& block : m_blocks) {
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return m_stop || m_ready.size() < kAhead; });
            if (m_stop) return;
        }
        std::vector<std::uint8_t> out;
        const bool ok = InflateZlib(block, out);
        {
            std::lock_guard lock(m_mutex);
            m_ready.emplace_back(ok, std::move(out));
        }
        m_changed.notify_all();
    }
}

bool SlotInflater::Next(std::vector<std::uint8_t>& out) {
    if (m_taken >= m_blocks.size()) return false;
    if (!m_threaded) return InflateZlib(m_blocks[m_taken++], out);
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_ready.empty(); });
    auto [ok, bytes] = std::move(m_ready.front());
    m_ready.pop_front();
    ++m_taken;
    lock.unlock();
    m_changed.notify_all();
    out = std::move(bytes);
    return ok;
}

} // namespace velto
