/*
 * Plays MIDI files through FluidSynth, giving each stream a synthesizer of its own from a shared
 * pool. CMidiSynths sets up the settings and holds the Pool through a shared_ptr. Open takes a
 * synthesizer, wraps it in a MidiStream with a player over the file bytes, and starts it. Each
 * stream keeps its own reference to the pool, so on destruction it resets its synthesizer and
 * returns it to the idle list, even after CMidiSynths is gone. Read renders until the player
 * passes the last tick; then ReadTail keeps rendering until the ringing notes fall quiet or the
 * time limit is reached.
 */
#include "sound/MidiSynth.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <unistd.h>
#include <vector>

namespace velto {
namespace {

// After the last note of a piece, its notes die away for at most this long.
constexpr double kMaxTailSeconds = 4;
// Peak level below which the tail counts as silent.
constexpr float kQuiet = 1e-5f;

void SilenceLibraryLog() {
    static std::once_flag once;
    // call_once makes the handlers get removed only once per process, however many pools are made.
    std::call_once(once, [] {
        for (int level = 0; level < LAST_LOG_LEVEL; ++level) fluid_set_log_function(level, nullptr, nullptr);
    });
}

} // namespace

std::string FindSoundFont() {
    static constexpr const char* kCandidates[] = {
        "/usr/share/sounds/sf2/default-GM.sf2",
        "/usr/share/sounds/sf2/TimGM6mb.sf2",
        "/usr/share/sounds/sf2/FluidR3_GM.sf2",
        "/usr/share/soundfonts/default.sf2",
    };
    // The first readable candidate wins, in the listed order.
    for (const char* path : kCandidates)
        if (access(path, R_OK) == 0) return path;
    return {};
}

struct CMidiSynths::Pool {
    fluid_settings_t* settings = nullptr;
    std::string soundFont;
    int rate = 44100;
    std::vector<fluid_synth_t*> idle;

    ~Pool() {
        for (fluid_synth_t* s : idle) delete_fluid_synth(s);
        if (settings) delete_fluid_settings(settings);
    }

    fluid_synth_t* Take() {
        if (!idle.empty()) {
            fluid_synth_t* s = idle.back();
            idle.pop_back();
            return s;
        }
        // With no idle synthesizer, a new one must read the soundfont, which is the slow step that
        // Warm does ahead of time.
        fluid_synth_t* s = new_fluid_synth(settings);
        // A failed load clears the name, so HasSoundFont turns false and later synthesizers do not
        // try again; this one is returned anyway and plays without sound.
        if (s && !soundFont.empty() && fluid_synth_sfload(s, soundFont.c_str(), 1) == FLUID_FAILED)
            soundFont.clear();
        return s;
    }

    void GiveBack(fluid_synth_t* s) {
        // A reset stops any notes still sounding, so the next stream starts from silence.
        fluid_synth_system_reset(s);
        idle.push_back(s);
    }
};

namespace {

class MidiStream final : public CAudioStream {
public:
    MidiStream(std::shared_ptr<CMidiSynths::Pool> pool, fluid_synth_t* synth)
        : m_pool(std::move(pool)), m_synth(synth) {}
    ~MidiStream() override {
        if (m_player) {
            fluid_player_stop(m_player);
            delete_fluid_player(m_player);
        }
        // The player is deleted before the synthesizer it drives is handed back. This also runs
        // when Start failed, with or without a player.
        m_pool->GiveBack(m_synth);
    }
    MidiStream(const MidiStream&) = delete;
    MidiStream& operator=(const MidiStream&) = delete;

    bool Start(const SoundBytes& bytes, bool loop, double tempo) {
        m_loop = loop;
        m_player = new_fluid_player(m_synth);
        if (!m_player || fluid_player_add_mem(m_player, bytes->data(), bytes->size()) != FLUID_OK)
            return false;
        // -1 repeats for ever; 1 plays once.
        fluid_player_set_loop(m_player, loop ? -1 : 1);
        SetTempo(tempo);
        return fluid_player_play(m_player) == FLUID_OK;
    }

    int Channels() const override { return 2; }
    int SampleRate() const override { return m_pool->rate; }

    int Read(float* out, int frames) override {
        if (m_over) return 0;
        // Renders interleaved stereo into out: left at offset 0 and right at offset 1, each with a
        // stride of 2.
        fluid_synth_write_float(m_synth, frames, out, 0, 2, out, 1, 2);
        // The piece is over once its last tick has passed, although the player goes on
        // counting for a while. A looping piece goes on for ever.
        if (m_loop) return frames;
        const int total = fluid_player_get_total_ticks(m_player);
        if (fluid_player_get_status(m_player) != FLUID_PLAYER_PLAYING ||
            (total > 0 && fluid_player_get_current_tick(m_player) >= total)) {
            fluid_player_stop(m_player);
            m_over = true;
        }
        return frames;
    }

    int ReadTail(float* out, int frames) override {
        // The tail is capped at kMaxTailSeconds worth of frames, for example 4 × 44100 = 176400 at
        // 44100 Hz.
        if (frames <= 0 || m_tailFrames >= kMaxTailSeconds * m_pool->rate) return 0;
        fluid_synth_write_float(m_synth, frames, out, 0, 2, out, 1, 2);
        m_tailFrames += frames;
        const float peak = std::abs(*std::max_element(
            out, out + 2 * frames, [](float a, float b) { return std::abs(a) < std::abs(b); }));
        // Returning 0 once the loudest sample in this block is below kQuiet tells the caller that
        // the tail is over.
        return peak < kQuiet ? 0 : frames;
    }

    void SetTempo(double tempo) override {
        fluid_player_set_tempo(m_player, FLUID_PLAYER_TEMPO_INTERNAL, tempo);
    }

private:
    std::shared_ptr<CMidiSynths::Pool> m_pool;
    fluid_synth_t* m_synth;
    fluid_player_t* m_player = nullptr;
    bool m_loop = false;
    bool m_over = false;
    double m_tailFrames = 0;
};

} // namespace

CMidiSynths::CMidiSynths(int sampleRate, const std::string& soundFont) : m_pool(std::make_shared<Pool>()) {
    SilenceLibraryLog();
    m_pool->rate = sampleRate;
    m_pool->soundFont = soundFont;
    m_pool->settings = new_fluid_settings();
    // Without settings the pool stays empty: Warm does nothing and Open returns null.
    if (!m_pool->settings) return;
    fluid_settings_setnum(m_pool->settings, "synth.sample-rate", sampleRate);
    // One thread, and the player's clock is the rendered samples, so music keeps time with
    // what is heard whatever the load of the machine.
    fluid_settings_setint(m_pool->settings, "synth.cpu-cores", 1);
    fluid_settings_setstr(m_pool->settings, "player.timing-source", "sample");
}

CMidiSynths::~CMidiSynths() = default;

void CMidiSynths::Warm() {
    if (m_pool->settings && m_pool->idle.empty())
        if (fluid_synth_t* s = m_pool->Take()) m_pool->idle.push_back(s);
}

bool CMidiSynths::HasSoundFont() const {
    return !m_pool->soundFont.empty();
}

std::unique_ptr<CAudioStream> CMidiSynths::Open(SoundBytes bytes, bool loop, double tempo) {
    if (!m_pool->settings || !bytes) return nullptr;
    fluid_synth_t* synth = m_pool->Take();
    if (!synth) return nullptr;
    auto stream = std::make_unique<MidiStream>(m_pool, synth);
    // On failure the stream is destroyed here, and its destructor hands the synthesizer back to
    // the pool.
    if (!stream->Start(bytes, loop, tempo)) return nullptr;
    return stream;
}

} // namespace velto
