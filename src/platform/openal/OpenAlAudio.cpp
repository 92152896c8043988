/*
 * Plays sound through the OpenAL library, either on the default output device or on a loopback
 * device whose mixed output the caller pulls with Render. Both openers build the same context
 * attributes and hand the device to MakeDevice, which creates the context and wraps it in
 * OpenAlDevice. The device hands out numbered voices. Each voice is one OpenAL source plus the
 * ordered list of buffers queued on it. Buffers that have played or been stopped go into a shared
 * free list and are reused by later Queue calls. Only the destructor deletes them. The library has
 * one current context per process, so every path that issues AL calls first makes this device's
 * context current.
 */
#include "platform/Audio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <unordered_map>
#include <vector>

namespace velto {
namespace {

// The rate requested for the real output device; the loopback device uses the caller's rate
// instead.
constexpr int kDeviceRate = 44100;
// Requested as both the mono and the stereo source count, so up to this many voices of each layout
// can be asked for.
constexpr ALCint kVoicesOfEachLayout = 128;
// The library's output backend that plays nothing; having only that counts as having no device.
constexpr const char* kSilentBackendName = "No Output";

struct LoopbackFunctions {
    LPALCLOOPBACKOPENDEVICESOFT open = nullptr;
    LPALCISRENDERFORMATSUPPORTEDSOFT supported = nullptr;
    LPALCRENDERSAMPLESSOFT render = nullptr;
};

// Returns either all three extension entry points or an empty struct. A caller may therefore test
// only open and rely on the other two being set.
LoopbackFunctions FindLoopbackFunctions() {
    LoopbackFunctions f;
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return f;
    f.open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    f.supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    f.render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!f.open || !f.supported || !f.render) return {};
    return f;
}

class OpenAlDevice final : public AudioDevice {
public:
    // The context must be current before the extension queries and listener settings, because
    // those AL calls act on the current context.
    OpenAlDevice(ALCdevice* device, ALCcontext* context, int rate, LPALCRENDERSAMPLESSOFT render)
        : m_device(device), m_context(context), m_rate(rate), m_render(render) {
        MakeCurrent();
        m_directChannels = alIsExtensionPresent("AL_SOFT_direct_channels");
        m_floatBuffers = alIsExtensionPresent("AL_EXT_FLOAT32");
        // Clamped inverse distance: at or below a voice's reference distance the gain is full,
        // beyond it the gain falls off, and past the maximum distance it stops falling.
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
        // The listener stands at the origin looking along +z of the game's space, which is -z
        // of the library's right-handed space.
        const ALfloat orientation[6] = {0, 0, -1, 0, 1, 0};
        alListenerfv(AL_ORIENTATION, orientation);
    }

    // Buffers still queued on each source join the free list, and the whole list is then deleted
    // in one call. The context is unset before it is destroyed, and the device is closed last.
    ~OpenAlDevice() override {
        MakeCurrent();
        for (auto& [id, voice] : m_voices) {
            alSourceStop(voice.source);
            alSourcei(voice.source, AL_BUFFER, 0);
            alDeleteSources(1, &voice.source);
            for (ALuint b : voice.queued) m_freeBuffers.push_back(b);
        }
        if (!m_freeBuffers.empty())
            alDeleteBuffers(static_cast<ALsizei>(m_freeBuffers.size()), m_freeBuffers.data());
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(m_context);
        alcCloseDevice(m_device);
    }

    int SampleRate() const override { return m_rate; }
    bool IsLoopback() const override { return m_render != nullptr; }

    // Has an effect only on a loopback device. The span holds interleaved left-right floats, so
    // the frame count is half its size; with 512 floats, 256 frames are rendered.
    void Render(std::span<float> stereo) override {
        if (!m_render) return;
        MakeCurrent();
        m_render(m_device, stereo.data(), static_cast<ALCsizei>(stereo.size() / 2));
    }

    // Returns 0 on failure. Ids start at 1 because of the pre-increment, so 0 never names a voice.
    // The first alGetError clears any older error so that the check sees only alGenSources.
    Voice CreateVoice(bool spatial) override {
        MakeCurrent();
        alGetError();
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) return 0;
        // A spatial voice is placed in world space. Its gain follows the inverse distance model
        // from a reference distance of 1, and the huge maximum distance means the fall-off
        // practically never stops.
        if (spatial) {
            alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
            alSourcef(source, AL_ROLLOFF_FACTOR, 1.0f);
            alSourcef(source, AL_REFERENCE_DISTANCE, 1.0f);
            alSourcef(source, AL_MAX_DISTANCE, 1e9f);
        } else {
            // Stereo chunks go to the left and right outputs as they are, unplaced.
            alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
            // Relative to the listener at the origin with no rolloff, so the voice always plays at
            // full level wherever the listener moves.
            alSource3f(source, AL_POSITION, 0, 0, 0);
            alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
            if (m_directChannels) alSourcei(source, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
        }
        // The counter only grows, so a destroyed voice's id is not handed out again.
        const Voice id = ++m_lastVoice;
        m_voices.emplace(id, VoiceState{source, spatial, {}});
        return id;
    }

    // Stop runs first so that the source's buffers are detached and returned to the free list
    // before the source is deleted.
    void DestroyVoice(Voice voice) override {
        VoiceState* v = Find(voice);
        if (!v) return;
        Stop(voice);
        alDeleteSources(1, &v->source);
        m_voices.erase(voice);
    }

    // For a spatial voice the samples are mono; for a plain voice they are interleaved stereo. The
    // format chosen below follows that flag. Returns false for an unknown voice, no samples or a
    // rate of 0 or less.
    bool Queue(Voice voice, std::span<const float> samples, int sampleRate) override {
        VoiceState* v = Find(voice);
        if (!v || samples.empty() || sampleRate <= 0) return false;
        // Without float buffers the library takes 16-bit samples.
        const void* data = samples.data();
        ALsizei bytes = static_cast<ALsizei>(samples.size_bytes());
        // Each sample is clamped to -1..1, scaled by 32767 and rounded half away from zero. For
        // example, 0.5 gives 16383.5 and then 16384, and -1 gives -32767.5, which truncates to
        // -32767. m_pcm is reused as scratch space across calls.
        if (!m_floatBuffers) {
            m_pcm.resize(samples.size());
            for (std::size_t i = 0; i < samples.size(); ++i) {
                const float s = std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f;
                m_pcm[i] = static_cast<std::int16_t>(s + (s < 0 ? -0.5f : 0.5f));
            }
            data = m_pcm.data();
            bytes = static_cast<ALsizei>(m_pcm.size() * sizeof(std::int16_t));
        }
        alGetError();
        ALuint buffer = 0;
        // A played buffer is reused before a new one is generated. alBufferData replaces its old
        // contents.
        if (!m_freeBuffers.empty()) {
            buffer = m_freeBuffers.back();
            m_freeBuffers.pop_back();
        } else {
            alGenBuffers(1, &buffer);
            if (alGetError() != AL_NO_ERROR) return false;
        }
        const ALenum format = m_floatBuffers
                                  ? (v->spatial ? AL_FORMAT_MONO_FLOAT32 : AL_FORMAT_STEREO_FLOAT32)
                                  : (v->spatial ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16);
        alBufferData(buffer, format, data, bytes, sampleRate);
        alSourceQueueBuffers(v->source, 1, &buffer);
        // On failure the buffer goes back to the free list rather than being lost, and it is not
        // recorded as queued.
        if (alGetError() != AL_NO_ERROR) {
            m_freeBuffers.push_back(buffer);
            return false;
        }
        v->queued.push_back(buffer);
        return true;
    }

    // The library unqueues processed buffers oldest first, and queued is kept in the same order,
    // so popping its front tracks each unqueued id. The return value is the count the library
    // reported.
    int TakePlayed(Voice voice) override {
        VoiceState* v = Find(voice);
        if (!v) return 0;
        ALint processed = 0;
        alGetSourcei(v->source, AL_BUFFERS_PROCESSED, &processed);
        for (ALint i = 0; i < processed && !v->queued.empty(); ++i) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(v->source, 1, &buffer);
            v->queued.pop_front();
            m_freeBuffers.push_back(buffer);
        }
        return processed;
    }

    // Starts the source only when it is not already playing, since alSourcePlay on a playing
    // source would restart it from the beginning.
    void Play(Voice voice) override {
        VoiceState* v = Find(voice);
        if (!v) return;
        ALint state = 0;
        alGetSourcei(v->source, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING) alSourcePlay(v->source);
    }

    // Clearing AL_BUFFER after the stop detaches every queued buffer, including ones not yet
    // played, so all of them can be returned to the free list together.
    void Stop(Voice voice) override {
        VoiceState* v = Find(voice);
        if (!v) return;
        alSourceStop(v->source);
        alSourcei(v->source, AL_BUFFER, 0);
        for (ALuint b : v->queued) m_freeBuffers.push_back(b);
        v->queued.clear();
    }

    bool IsPlaying(Voice voice) override {
        VoiceState* v = Find(voice);
        if (!v) return false;
        ALint state = 0;
        alGetSourcei(v->source, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING;
    }

    void SetGain(Voice voice, float gain) override {
        if (VoiceState* v = Find(voice)) alSourcef(v->source, AL_GAIN, gain);
    }

    // z is negated to turn the game's +z forward into the library's -z. The same flip is applied
    // to velocity and cone direction, and all three are ignored for non-spatial voices.
    void SetPosition(Voice voice, AudioVector p) override {
        if (VoiceState* v = Spatial(voice)) alSource3f(v->source, AL_POSITION, p.x, p.y, -p.z);
    }

    void SetVelocity(Voice voice, AudioVector p) override {
        if (VoiceState* v = Spatial(voice)) alSource3f(v->source, AL_VELOCITY, p.x, p.y, -p.z);
    }

    void SetDistance(Voice voice, float minDistance, float maxDistance) override {
        if (VoiceState* v = Spatial(voice)) {
            alSourcef(v->source, AL_REFERENCE_DISTANCE, minDistance);
            alSourcef(v->source, AL_MAX_DISTANCE, maxDistance);
        }
    }

    // OpenAL takes the cone angles in degrees; outsideGain applies beyond the outer angle.
    void SetCone(Voice voice, AudioVector d, float insideAngle, float outsideAngle,
                 float outsideGain) override {
        if (VoiceState* v = Spatial(voice)) {
            alSource3f(v->source, AL_DIRECTION, d.x, d.y, -d.z);
            alSourcef(v->source, AL_CONE_INNER_ANGLE, insideAngle);
            alSourcef(v->source, AL_CONE_OUTER_ANGLE, outsideAngle);
            alSourcef(v->source, AL_CONE_OUTER_GAIN, outsideGain);
        }
    }

private:
    // queued holds the buffer ids in the order they were queued on the source.
    struct VoiceState {
        ALuint source = 0;
        bool spatial = false;
        std::deque<ALuint> queued;
    };

    // The library keeps one current context per process; another device may have taken it.
    void MakeCurrent() {
        if (alcGetCurrentContext() != m_context) alcMakeContextCurrent(m_context);
    }

    // Also makes the context current, so callers can issue AL calls on the returned voice straight
    // away.
    VoiceState* Find(Voice voice) {
        const auto it = m_voices.find(voice);
        if (it == m_voices.end()) return nullptr;
        MakeCurrent();
        return &it->second;
    }

    // Null both for unknown voices and for non-spatial ones, so the placement setters do nothing
    // on plain voices.
    VoiceState* Spatial(Voice voice) {
        VoiceState* v = Find(voice);
        return v && v->spatial ? v : nullptr;
    }

    ALCdevice* m_device;
    ALCcontext* m_context;
    int m_rate;
    LPALCRENDERSAMPLESSOFT m_render;
    bool m_directChannels = false;
    bool m_floatBuffers = false;
    std::vector<std::int16_t> m_pcm;
    std::unordered_map<Voice, VoiceState> m_voices;
    // Buffers not attached to any source; they are reused by Queue and deleted only in the
    // destructor.
    std::vector<ALuint> m_freeBuffers;
    Voice m_lastVoice = 0;
};

// Attributes shared by both kinds of device: the rate, room for voices of both layouts and no
// head-related filtering, so that left stays left and levels stay as set.
std::vector<ALCint> ContextAttributes(int rate) {
    // Key-value pairs without the closing 0, so that the loopback opener can append its format
    // keys first; MakeDevice adds the terminator.
    return {ALC_FREQUENCY,       rate,          ALC_MONO_SOURCES, kVoicesOfEachLayout,     ALC_STEREO_SOURCES,
            kVoicesOfEachLayout, ALC_HRTF_SOFT, ALC_FALSE,        ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE};
}

// Takes ownership of device: it is closed here when the context cannot be created, and otherwise
// by the returned object.
std::unique_ptr<AudioDevice> MakeDevice(ALCdevice* device, std::vector<ALCint> attributes, int rate,
                                        LPALCRENDERSAMPLESSOFT render) {
    attributes.push_back(0);
    ALCcontext* context = alcCreateContext(device, attributes.data());
    if (!context) {
        alcCloseDevice(device);
        return nullptr;
    }
    // The frequency is read only after the context is current, since the device may have settled
    // on another rate than the one asked for. A non-positive answer falls back to the requested
    // rate.
    alcMakeContextCurrent(context);
    // The device may have chosen another rate than the one asked for.
    ALCint actual = rate;
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &actual);
    return std::make_unique<OpenAlDevice>(device, context, actual > 0 ? actual : rate, render);
}

} // namespace

// Returns null when there is no default device or when the only device is the silent backend, so
// callers treat silence as having no audio.
std::unique_ptr<AudioDevice> OpenAudioDevice() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return nullptr;
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    if (name && std::strcmp(name, kSilentBackendName) == 0) {
        alcCloseDevice(device);
        return nullptr;
    }
    return MakeDevice(device, ContextAttributes(kDeviceRate), kDeviceRate, nullptr);
}

std::unique_ptr<AudioDevice> OpenLoopbackAudioDevice(int sampleRate) {
    const LoopbackFunctions f = FindLoopbackFunctions();
    // Testing open is enough, because FindLoopbackFunctions returns all three functions or none.
    if (!f.open) return nullptr;
    ALCdevice* device = f.open(nullptr);
    if (!device) return nullptr;
    // The device is rejected unless it can render interleaved stereo floats at the requested rate,
    // which is the layout Render writes into.
    if (!f.supported(device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        alcCloseDevice(device);
        return nullptr;
    }
    std::vector<ALCint> attributes = ContextAttributes(sampleRate);
    attributes.insert(attributes.end(),
                      {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT});
    return MakeDevice(device, std::move(attributes), sampleRate, f.render);
}

} // namespace velto
