/*
 * Connects the game's sound list to the engine. The constructor picks how the output is opened,
 * and Start passes the opened device, or none, to the engine. Each CSound gets an engine sample
 * either when the list is prepared (if it preloads) or on first use through Sample. MakePlayable
 * first tries the sound's bytes from memory. If that fails, or the sound is multimedia, it writes
 * the bytes into a new temporary file and loads that path. Shutdown closes the engine and sets
 * every sound's sample id back to -1, so the next Sample call rebuilds it.
 */
#include "sound/SoundSystem.h"

#include "data/Stream.h"
#include "sound/SoundMessages.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace velto {
namespace {

// Writes the bytes into the file that was just made for them (never through a link).
bool WriteNewFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    // There is no O_CREAT, so the file must already exist, as newTempFile makes it. O_NOFOLLOW
    // refuses a symbolic link as the last path part, and O_TRUNC empties the file.
    const int fd = open(path.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        // A write interrupted by a signal is retried. An error or a zero-byte write stops the
        // loop, and a partial write just moves forward.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    // The descriptor is closed even after a short write. Success needs both a clean close and
    // every byte written.
    return close(fd) == 0 && done == bytes.size();
}

} // namespace

AudioOpener OpenerFor(AudioOutput output) {
    switch (output) {
    case AudioOutput::Device:
        return [] { return OpenAudioDevice(); };
    case AudioOutput::Loopback:
        return [] { return OpenLoopbackAudioDevice(SoundSystem::kLoopbackRate); };
    case AudioOutput::None:
        return {};
    }
    // This is reached only for a value outside the enumerators, and it acts like None.
    return {};
}

SoundSystem::SoundSystem(AudioOutput output, SoundHost host)
    : SoundSystem(OpenerFor(output), std::move(host)) {}

SoundSystem::SoundSystem(AudioOpener opener, SoundHost host)
    : m_opener(std::move(opener)), m_host(std::move(host)) {}

SoundSystem::~SoundSystem() {
    Shutdown();
}

void SoundSystem::Start() {
    std::unique_ptr<AudioDevice> device = m_opener ? m_opener() : nullptr;
    // The message appears only when an output was asked for and did not open. The flag keeps it to
    // once per SoundSystem, even across repeated Start calls.
    if (m_opener && !device && !m_toldNoDevice) {
        m_toldNoDevice = true;
        if (m_host.showMessage) m_host.showMessage(msg::kNoSoundDevice);
    }
    m_engine.Init(std::move(device));
}

void SoundSystem::Shutdown() {
    m_engine.Close();
    if (!m_sounds) return;
    for (int i = 0; i < m_sounds->Count(); ++i)
        if (CSound* s = m_sounds->Get(i)) s->sample = -1;
}

void SoundSystem::SetMasterVolume(double volume) {
    m_engine.SetMasterVolume(volume);
}

bool SoundSystem::PrepareSounds(CResourceList<CSound>& sounds) {
    m_sounds = &sounds;
    for (int i = 0; i < sounds.Count(); ++i)
        if (CSound* s = sounds.Get(i)) Prepare(*s);
    return true;
}

void SoundSystem::Update() {
    m_engine.Update();
}

CSound* SoundSystem::Sound(int index) {
    return m_sounds ? m_sounds->Get(index) : nullptr;
}

void SoundSystem::Prepare(CSound& sound) {
    if (sound.preload) MakePlayable(sound);
}

void SoundSystem::MakePlayable(CSound& sound) {
    // If loading from memory fails, the kind is changed to multimedia for good, so the file path
    // below runs now and on every later call.
    if (sound.kind >= kSoundNormal && sound.kind <= kSound3D && sound.hasData) {
        sound.sample = m_engine.SampleFromMemory(sound.data, sound.kind);
        if (sound.sample < 0) sound.kind = kSoundMultimedia;
    }
    if (sound.kind == kSoundMultimedia) {
        // The bytes are written only once. After that, the data is dropped and later calls reuse
        // tempFile.
        if (sound.hasData && m_host.newTempFile) {
            // The file's name ends in the sound's extension only when that is a plain one.
            const std::string path = m_host.newTempFile(sound.SafeFileType());
            if (!path.empty() && WriteNewFile(path, sound.data)) {
                sound.tempFile = path;
                sound.hasData = false;
                // Swapping with an empty vector frees the memory, which clear() does not promise
                // to do.
                std::vector<std::uint8_t>().swap(sound.data);
            }
        }
        if (!sound.tempFile.empty()) sound.sample = m_engine.SampleFromFile(sound.tempFile, kSoundMultimedia);
    }
    if (sound.sample < 0) return;
    if (sound.effects > 0) m_engine.SetSampleEffects(sound.sample, sound.effects);
    m_engine.SetSampleVolume(sound.sample, sound.volume, 0);
    m_engine.SetSamplePan(sound.sample, sound.pan);
}

int SoundSystem::Sample(CSound& sound) {
    if (sound.sample < 0) MakePlayable(sound);
    return sound.sample;
}

void SoundSystem::Discard(CSound& sound) {
    // The temporary file and the kind stay as they are, so MakePlayable can load them again.
    if (sound.sample >= 0) m_engine.FreeSample(sound.sample);
    sound.sample = -1;
}

bool SoundSystem::LoadFromFile(CSound& sound, const std::string& path, int kind, bool preload) {
    // The file is read before anything of the sound changes, so a missing file leaves it whole.
    std::error_code ec;
    CStream file;
    if (!std::filesystem::is_regular_file(path, ec) || !file.LoadFromFile(path)) return false;
    Discard(sound);
    // Resetting also forgets tempFile; this code does not delete the old temporary file.
    sound = CSound{};
    const std::string name = std::filesystem::path(path).filename().string();
    const auto dot = name.rfind('.');
    // For example, "music.mid" gives ".mid", "README" gives "", and ".wav" gives ".wav".
    sound.fileType = dot == std::string::npos ? std::string() : name.substr(dot);
    sound.fileName = name;
    sound.data = file.TakeBytes();
    sound.hasData = true;
    sound.kind = kind;
    sound.preload = preload;
    Prepare(sound);
    return true;
}

void SoundSystem::Play(CSound& sound, bool loop) {
    const int id = Sample(sound);
    // A sound with no sample plays nothing and shows no message.
    if (id >= 0 && m_engine.PlaySample(id, loop) == PlayOutcome::NameTooLong && m_host.showMessage)
        m_host.showMessage(msg::kMusicNameTooLong);
}

} // namespace velto
