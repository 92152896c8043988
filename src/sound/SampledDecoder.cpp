/*
 * Decodes sampled sound files straight from memory through libsndfile. The virtual file callbacks
 * read from a MemoryFile that each SampledStream owns and passes in as user data, so one shared
 * callback table serves every stream. OpenSampledStream builds a stream and keeps it only when
 * libsndfile opened the bytes and the layout is within the channel and rate limits. Read then
 * decodes frames on demand and rewinds for looped sounds.
 */
#include "sound/SampledDecoder.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>

namespace velto {
namespace {

constexpr int kMinRate = 1000;
constexpr int kMaxRate = 384000;
constexpr int kMaxChannels = 64;

// The file in memory, read through libsndfile's virtual file interface.
struct MemoryFile {
    SoundBytes bytes;
    sf_count_t pos = 0;

    sf_count_t Size() const { return static_cast<sf_count_t>(bytes->size()); }
};

sf_count_t FileLength(void* user) {
    return static_cast<MemoryFile*>(user)->Size();
}

sf_count_t FileSeek(sf_count_t offset, int whence, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    sf_count_t base = 0;
    if (whence == SEEK_CUR) base = f->pos;
    if (whence == SEEK_END) base = f->Size();
    const sf_count_t to = base + offset;
    // A seek outside 0 .. size fails and leaves the position unchanged.
    if (to < 0 || to > f->Size()) return -1;
    f->pos = to;
    return f->pos;
}

sf_count_t FileRead(void* dst, sf_count_t count, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    // Reads never pass the end: with 100 bytes at position 90, a request for 32 gives 10.
    const sf_count_t n = std::clamp<sf_count_t>(count, 0, f->Size() - f->pos);
    if (n > 0) std::memcpy(dst, f->bytes->data() + f->pos, static_cast<std::size_t>(n));
    f->pos += n;
    return n;
}

sf_count_t FileWrite(const void*, sf_count_t, void*) {
    // Writing always reports nothing written; streams are opened only for reading.
    return 0;
}

sf_count_t FileTell(void* user) {
    return static_cast<MemoryFile*>(user)->pos;
}

SF_VIRTUAL_IO g_memoryIo = {FileLength, FileSeek, FileRead, FileWrite, FileTell};

class SampledStream final : public CAudioStream {
public:
    SampledStream(SoundBytes bytes, bool loop) : m_file{std::move(bytes)}, m_loop(loop) {
        // m_file goes to libsndfile as user data, so the stream must stay at one address for its
        // whole life; copying and assigning are deleted.
        m_sf = sf_open_virtual(&g_memoryIo, SFM_READ, &m_info, &m_file);
    }
    ~SampledStream() override {
        // Closed in the destructor body, while m_file and its bytes are still alive.
        if (m_sf) sf_close(m_sf);
    }
    SampledStream(const SampledStream&) = delete;
    SampledStream& operator=(const SampledStream&) = delete;

    bool Usable() const {
        return m_sf && m_info.channels >= 1 && m_info.channels <= kMaxChannels &&
               m_info.samplerate >= kMinRate && m_info.samplerate <= kMaxRate;
    }

    int Channels() const override { return m_info.channels; }
    int SampleRate() const override { return m_info.samplerate; }

    int Read(float* out, int frames) override {
        int done = 0;
        bool rewound = false;
        while (done < frames && !m_over) {
            const sf_count_t n =
                sf_readf_float(m_sf, out + std::size_t(done) * m_info.channels, frames - done);
            if (n > 0) {
                done += static_cast<int>(n);
                rewound = false;
                continue;
            }
            // At the end a looping sound starts again, unless it gave nothing since the last
            // start (an empty recording would loop for ever).
            if (!m_loop || rewound || sf_seek(m_sf, 0, SEEK_SET) != 0) {
                m_over = true;
                break;
            }
            rewound = true;
        }
        return done;
    }

private:
    MemoryFile m_file;
    bool m_loop;
    SF_INFO m_info{};
    SNDFILE* m_sf = nullptr;
    bool m_over = false;
};

} // namespace

std::unique_ptr<CAudioStream> OpenSampledStream(SoundBytes bytes, bool loop) {
    if (!bytes || bytes->empty()) return nullptr;
    auto stream = std::make_unique<SampledStream>(std::move(bytes), loop);
    if (!stream->Usable()) return nullptr;
    return stream;
}

} // namespace velto
