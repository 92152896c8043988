#include "platform/Platform.h"
#include "platform/StdErr.h"
#include "platform/SteadyClock.h"

#include <algorithm>
#include <array>
#include <optional>

namespace velto {
namespace {

class NullPlatform final : public Platform {
public:
    // The clock mode is fixed at construction; with Manual, Microseconds returns m_now and never
    // reads the system clock.
    explicit NullPlatform(NullClock clock) : m_manual(clock == NullClock::Manual) {}

    void ShowMessage(std::string_view caption, std::string_view text) override {
        WriteMessageToStdErr(caption, text);
    }

    bool ClipboardHasText() override { return !m_clipboard.empty(); }
    std::string ClipboardText() override { return m_clipboard; }
    void SetClipboardText(std::string_view text) override { m_clipboard = text; }

    // In manual mode successive reads return the same value until Sleep or AdvanceClock moves
    // m_now.
    std::int64_t Microseconds() override { return m_manual ? m_now : SteadyMicroseconds(); }
    void Sleep(std::int64_t microseconds) override {
        // A manual sleep advances by at least one microsecond, so Sleep(0) or a negative value
        // still moves time, and a loop that sleeps while waiting for time to pass always reaches
        // its end.
        if (m_manual)
            m_now += std::max<std::int64_t>(microseconds, 1);
        else
            SteadySleep(microseconds);
    }
    // Only what was posted arrives: tests feed the window's input through PostInput.
    void ProcessMessages() override { m_input.DeliverPosted(); }

    void SetInputSink(InputSink sink) override { m_input.SetSink(std::move(sink)); }
    void PostInput(const InputEvent& event) override { m_input.Post(event); }
    // True only while posted events wait for ProcessMessages, because nothing else feeds this
    // queue.
    bool InputCanArrive() const override { return m_input.HasPosted(); }
    bool NumLock() const override { return m_numLock; }
    void SetNumLock(bool on) override { m_numLock = on; }

    // Both joystick reads leave the output untouched and return false for an empty slot or an
    // index outside 0..1.
    bool ReadJoystick(int index, JoystickState& state) override {
        const Joystick* j = Find(index);
        if (j) state = j->state;
        return j != nullptr;
    }
    bool ReadJoystickCaps(int index, JoystickCaps& caps) override {
        const Joystick* j = Find(index);
        if (j) caps = j->caps;
        return j != nullptr;
    }

    // Adds the value unchanged, with no minimum, and does nothing under the real clock.
    void Advance(std::int64_t microseconds) {
        if (m_manual) m_now += microseconds;
    }
    void Plug(int index, const JoystickCaps* caps, const JoystickState& state) {
        // Two slots match the size of m_joysticks; indices outside 0..1 are ignored.
        if (index < 0 || index >= 2) return;
        auto& slot = m_joysticks[static_cast<std::size_t>(index)];
        // A null caps pointer unplugs the slot and the state is ignored; otherwise the slot is
        // replaced with both values.
        if (caps)
            slot = Joystick{*caps, state};
        else
            slot.reset();
    }

private:
    struct Joystick {
        JoystickCaps caps;
        JoystickState state;
    };
    const Joystick* Find(int index) const {
        if (index < 0 || index >= 2) return nullptr;
        const auto& slot = m_joysticks[static_cast<std::size_t>(index)];
        // An empty optional counts as no joystick in that slot.
        return slot ? &*slot : nullptr;
    }

    InputQueue m_input;
    bool m_numLock = false;
    std::array<std::optional<Joystick>, 2> m_joysticks;
    std::string m_clipboard;
    bool m_manual;
    std::int64_t m_now = 0;
};

} // namespace

std::unique_ptr<Platform> CreateNullPlatform(NullClock clock) {
    return std::make_unique<NullPlatform>(clock);
}

void AdvanceClock(Platform& platform, std::int64_t microseconds) {
    // dynamic_cast yields null for any other Platform, so the call is then a no-op.
    if (auto* null = dynamic_cast<NullPlatform*>(&platform)) null->Advance(microseconds);
}

void SetNullJoystick(Platform& platform, int index, const JoystickCaps* caps, const JoystickState& state) {
    if (auto* null = dynamic_cast<NullPlatform*>(&platform)) null->Plug(index, caps, state);
}

} // namespace velto
