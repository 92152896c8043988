#pragma once
// The sound system of a running game: the engine with its output, the game's sounds at run
// time (made playable while the game is prepared or on first use, discarded and restored,
// loaded from files) and the CD drive. Built-in functions reach it through the script engine.

#include "data/ResourceList.h"
#include "data/Sound.h"
#include "platform/Audio.h"
#include "sound/CdAudio.h"
#include "sound/SoundEngine.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace velto {

// Where the sound goes: the speakers, memory (tests and measurements), or nowhere.
enum class AudioOutput { Device, Loopback, None };

// Opens the output; null when there is none.
using AudioOpener = std::function<std::unique_ptr<AudioDevice>()>;

// What the sound system needs from the runner.
struct SoundHost {
    // Shows a plain message box.
    std::function<void(std::string_view text)> showMessage;
    // Makes a new empty file in the temporary directory whose name ends in suffix (nothing
    // else may have that name) and gives its path; "" when none can be made.
    std::function<std::string(std::string_view suffix)> newTempFile;
    // The host path of a file name a game gives (folders written with backslashes, names in
    // any case); unset: the name as it is.
    std::function<std::string(std::string_view name)> readPath;
};

class SoundSystem {
public:
    static constexpr int kLoopbackRate = 44100;

    SoundSystem(AudioOutput output, SoundHost host);
    // An output of one's own; an empty opener stands for no output at all.
    SoundSystem(AudioOpener opener, SoundHost host);
    ~SoundSystem();
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    // Starts the engine. When an output was asked for and none opens, the message saying so
    // is shown (once) and every sound then plays through the media player, that is not at all.
    void Start();
    // Stops everything and lets the output go; the sounds are no longer playable.
    void Shutdown();
    void SetMasterVolume(double volume);
    // Makes every sound of the list that wants preloading playable, in index order; always
    // true. The list must outlive the system.
    bool PrepareSounds(CResourceList<CSound>& sounds);

    // Keeps the sound flowing and fades moving. With a device a thread of the engine does this
    // too; calling it once per step does no harm.
    void Update();
    // Loopback output: mixes the next frames (interleaved left and right).
    void Render(std::span<float> stereo) { m_engine.Render(stereo); }

    // ---- sounds at run time ----------------------------------------------------------------

    // The sound at index in the prepared list, or null.
    CSound* Sound(int index);
    // The prepared list; null before PrepareSounds.
    CResourceList<CSound>* Sounds() { return m_sounds; }
    // The host path of a file name a game gives.
    std::string ReadPath(std::string_view name) const {
        return m_host.readPath ? m_host.readPath(name) : std::string(name);
    }
    // Playable now when it wants preloading.
    void Prepare(CSound& sound);
    // Loads the sound into the engine: from memory, else (and for kind 3) from a file written
    // into the temporary directory; then its effects, volume and pan.
    void MakePlayable(CSound& sound);
    // The sound's sample id, made playable first when it has none; -1 when it cannot play.
    int Sample(CSound& sound);
    // Stops the sound and frees its sample (its temporary file stays for MakePlayable). Call
    // this before a sound is deleted.
    void Discard(CSound& sound);
    // Replaces the sound with the file at path: its extension and name, its bytes, the kind
    // and the preload setting; then Prepare. False, with the sound unchanged, when the file
    // cannot be read.
    bool LoadFromFile(CSound& sound, const std::string& path, int kind, bool preload);

    // Plays the sound once or repeating.
    void Play(CSound& sound, bool loop);

    SoundEngine& Engine() { return m_engine; }
    CCdAudio& Cd() { return m_cd; }

private:
    AudioOpener m_opener;
    SoundHost m_host;
    SoundEngine m_engine;
    CCdAudio m_cd;
    CResourceList<CSound>* m_sounds = nullptr;
    bool m_toldNoDevice = false;
};

// The opener for an output kind (empty for None).
AudioOpener OpenerFor(AudioOutput output);

} // namespace velto
