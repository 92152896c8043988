#include "platform/Platform.h"
#include "platform/StdErr.h"
#include "platform/SteadyClock.h"

#include <algorithm>

namespace velto {
namespace {

class NullPlatform final : public Platform {
public:
    explicit NullPlatform(NullClock clock) : m_manual(clock == NullClock::Manual) {}

    void ShowMessage(std::string_view caption, std::string_view text) override {
        WriteMessageToStdErr(caption, text);
    }

    bool ClipboardHasText() override { return !m_clipboard.empty(); }
    std::string ClipboardText() override { return m_clipboard; }
    void SetClipboardText(std::string_view text) override { m_clipboard = text; }

    std::int64_t Microseconds() override { return m_manual ? m_now : SteadyMicroseconds(); }
    void Sleep(std::int64_t microseconds) override {
        if (m_manual)
            m_now += std::max<std::int64_t>(microseconds, 1);
        else
            SteadySleep(microseconds);
    }
    void ProcessMessages() override {}

    void Advance(std::int64_t microseconds) {
        if (m_manual) m_now += microseconds;
    }

private:
    std::string m_clipboard;
    bool m_manual;
    std::int64_t m_now = 0;
};

} // namespace

std::unique_ptr<Platform> CreateNullPlatform(NullClock clock) {
    return std::make_unique<NullPlatform>(clock);
}

void AdvanceClock(Platform& platform, std::int64_t microseconds) {
    if (auto* null = dynamic_cast<NullPlatform*>(&platform)) null->Advance(microseconds);
}

} // namespace velto
