/*
 * Checks the structure of a Standard MIDI File without playing it. A bounds-checked Reader walks
 * the header and the chunks, and TrackIsWhole steps through every event of each track chunk. Each
 * Reader read fails instead of moving past the end, so a truncated file or a length larger than
 * the data gives a false result rather than a read outside the bytes.
 */
#include "sound/MidiFile.h"

#include <cstring>

namespace velto {
namespace {

// A cursor over the bytes. Tag and the other reads leave the position unchanged when they fail,
// except Vlq, which may stop part way.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> b) : m_b(b) {}

    bool AtEnd() const { return m_pos >= m_b.size(); }
    std::size_t Left() const { return m_b.size() - m_pos; }
    bool Byte(std::uint8_t& out) {
        if (AtEnd()) return false;
        out = m_b[m_pos++];
        return true;
    }
    bool Peek(std::uint8_t& out) const {
        if (AtEnd()) return false;
        out = m_b[m_pos];
        return true;
    }
    bool Skip(std::size_t n) {
        if (n > Left()) return false;
        m_pos += n;
        return true;
    }
    bool Big32(std::uint32_t& out) {
        if (Left() < 4) return false;
        out = std::uint32_t(m_b[m_pos]) << 24 | std::uint32_t(m_b[m_pos + 1]) << 16 |
              std::uint32_t(m_b[m_pos + 2]) << 8 | m_b[m_pos + 3];
        m_pos += 4;
        return true;
    }
    bool Tag(const char* tag) {
        if (Left() < 4 || std::memcmp(m_b.data() + m_pos, tag, 4) != 0) return false;
        m_pos += 4;
        return true;
    }
    // A variable-length quantity: at most four bytes of seven bits, high bit set on all but
    // the last.
    bool Vlq(std::uint32_t& out) {
        out = 0;
        for (int i = 0; i < 4; ++i) {
            std::uint8_t b = 0;
            if (!Byte(b)) return false;
            // Example: 0x81 0x00 gives (1 << 7) | 0 = 128. If the fourth byte still has its high
            // bit set, the quantity is rejected.
            out = (out << 7) | (b & 0x7Fu);
            if (!(b & 0x80)) return true;
        }
        return false;
    }
    // Precondition: n is at most Left(). IsMidiFile compares every length with Left before it
    // takes that many bytes.
    std::span<const std::uint8_t> Take(std::size_t n) {
        const auto part = m_b.subspan(m_pos, n);
        m_pos += n;
        return part;
    }

private:
    std::span<const std::uint8_t> m_b;
    std::size_t m_pos = 0;
};

// Data bytes that follow a channel status byte.
int DataBytes(std::uint8_t status) {
    const int kind = status >> 4;
    // Channel kinds 0xC and 0xD carry one data byte; all other kinds carry two.
    return kind == 0xC || kind == 0xD ? 1 : 2;
}

bool TrackIsWhole(std::span<const std::uint8_t> track) {
    Reader r(track);
    // Zero means no channel status has been seen yet in this track, so a track that starts with a
    // data byte is rejected.
    std::uint8_t running = 0;
    while (!r.AtEnd()) {
        std::uint32_t delta = 0, length = 0;
        std::uint8_t status = 0;
        if (!r.Vlq(delta) || !r.Peek(status)) return false;
        if (status & 0x80) {
            // The status byte was only peeked, so it is consumed here; under running status the
            // byte stays to be read as data.
            r.Skip(1);
        } else {
            // Running status: the previous channel status applies to these data bytes.
            if (!running) return false;
            status = running;
        }
        if (status == 0xFF) {
            std::uint8_t type = 0;
            if (!r.Byte(type) || !r.Vlq(length) || !r.Skip(length)) return false;
            if (type == 0x2F) return true; // end of track
        } else if (status == 0xF0 || status == 0xF7) {
            if (!r.Vlq(length) || !r.Skip(length)) return false;
        } else if (status >= 0xF0) {
            return false; // system common and real-time messages do not belong in files
        } else {
            running = status;
            for (int i = 0; i < DataBytes(status); ++i) {
                std::uint8_t data = 0;
                // Data bytes must have the high bit clear; one with it set means the event is cut
                // short.
                if (!r.Byte(data) || (data & 0x80)) return false;
            }
        }
    }
    // Running off the chunk's end without an end-of-track event still counts as whole.
    return true;
}

} // namespace

bool IsMidiFile(std::span<const std::uint8_t> bytes) {
    Reader r(bytes);
    std::uint32_t headerLength = 0;
    // The header length must be at least 6 for the three 16-bit fields read below, and it must fit
    // in what remains.
    if (!r.Tag("MThd") || !r.Big32(headerLength) || headerLength < 6 || headerLength > r.Left()) return false;
    const auto header = r.Take(headerLength);
    const int format = header[0] << 8 | header[1];
    const int division = header[4] << 8 | header[5];
    if (format > 2 || division == 0) return false;
    int tracks = 0;
    // Trailing bytes too few for a chunk header (8) are ignored.
    while (r.Left() >= 8) {
        const bool isTrack = r.Tag("MTrk");
        // Tag does not advance on a mismatch, so an unknown chunk's four-byte tag is skipped here
        // instead.
        if (!isTrack && !r.Skip(4)) return false;
        std::uint32_t length = 0;
        if (!r.Big32(length) || length > r.Left()) return false;
        const auto chunk = r.Take(length);
        if (!isTrack) continue; // chunks of unknown kinds are skipped, as readers must
        if (!TrackIsWhole(chunk)) return false;
        ++tracks;
    }
    // A file whose chunks are all of unknown kinds is rejected.
    return tracks > 0;
}

} // namespace velto
