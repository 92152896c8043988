#pragma once
// CStream: the in-memory byte stream through which every stored record is read and written.
//
// Reading never goes out of bounds. A read that needs more bytes than remain, a damaged
// compressed block or a rejected bitmap sets the sticky error flag and yields zero (or an
// empty result); later reads keep yielding zero. Record readers run to their end and the
// loader tests err() once per record, which stands for the "stream-read failure" that makes
// a game file count as corrupted.

#include "common/Bitmap32.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velto {

// A Windows BMP file as stored in the game data (loading image, progress bar pictures).
// The bytes are kept as they are; the header has been checked to be a BMP we can show.
struct TBitmapFile {
    std::vector<std::uint8_t> bytes;
    int width = 0;
    int height = 0;

    // Checks the file and header and fills width and height; false when it is no BMP.
    bool Parse();
    bool operator==(const TBitmapFile& o) const { return bytes == o.bytes; }
};

class CStream {
public:
    CStream() = default;
    explicit CStream(std::vector<std::uint8_t> bytes) : m_bytes(std::move(bytes)) {}

    // Size, position and error state.
    std::size_t Size() const { return m_bytes.size(); }
    std::size_t Position() const { return m_pos; }
    std::size_t Remaining() const { return m_pos < m_bytes.size() ? m_bytes.size() - m_pos : 0; }
    void Seek(std::size_t pos) { m_pos = pos; }
    bool err() const { return m_error; }
    void SetError() { m_error = true; }
    // Takes over the error of a block stream read from this one.
    void Absorb(const CStream& child) {
        if (child.err()) m_error = true;
    }

    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }
    std::vector<std::uint8_t> TakeBytes() { return std::move(m_bytes); }
    std::span<const std::uint8_t> View() const { return m_bytes; }

    // Whole files. LoadFromFile replaces the content and sets the position to 0.
    bool LoadFromFile(const std::string& path);
    bool SaveToFile(const std::string& path) const;

    // Reading primitives.
    std::int32_t ReadInt();
    double ReadDouble();
    bool ReadBool(); // true exactly when the stored int is greater than 0
    std::string ReadString();
    std::uint8_t ReadByte();
    bool ReadBytes(void* dst, std::size_t n);
    bool Skip(std::size_t n);
    // A count of items of at least minItemSize bytes each: an error-free non-negative count
    // that fits into what remains, else -1 (the stream itself is left without error).
    std::int32_t ReadCount(std::size_t minItemSize = 4);
    CStream ReadRawBlock();
    CStream ReadCompressedBlock();
    // Reads a stored image; false on a wrong version (image untouched) or bad sizes.
    bool ReadImage(TBitmap32& image);
    // Reads the bitmap primitive; none when "present" is false.
    std::optional<TBitmapFile> ReadBitmap();

    // Writing primitives (at the position; the stream grows as needed).
    void WriteInt(std::int32_t v);
    void WriteDouble(double v);
    void WriteBool(bool v) { WriteInt(v ? 1 : 0); }
    void WriteString(std::string_view s);
    void WriteByte(std::uint8_t b);
    void WriteBytes(const void* src, std::size_t n);
    void WriteRawBlock(std::span<const std::uint8_t> data);
    void WriteRawBlock(const CStream& block) { WriteRawBlock(block.View()); }
    void WriteCompressedBlock(std::span<const std::uint8_t> data);
    void WriteCompressedBlock(const CStream& block) { WriteCompressedBlock(block.View()); }
    void WriteImage(const TBitmap32& image);
    void WriteBitmap(const std::optional<TBitmapFile>& bitmap);

private:
    const std::uint8_t* Take(std::size_t n); // nullptr (and error) when n bytes do not remain
    // A length-prefixed block's bytes, in place; none (and error) when they do not fit.
    std::optional<std::span<const std::uint8_t>> TakeBlock();

    std::vector<std::uint8_t> m_bytes;
    std::size_t m_pos = 0;
    bool m_error = false;
};

// Inflates a zlib stream; false when it is damaged or inflates beyond the block limit.
bool InflateZlib(std::span<const std::uint8_t> in, std::vector<std::uint8_t>& out);
// Deflates into a zlib stream (the form of every compressed block).
std::vector<std::uint8_t> DeflateZlib(std::span<const std::uint8_t> in);

// Text form of a stream: two upper-case hexadecimal digits per byte.
std::string StreamToHex(const CStream& stream);
// Replaces the stream's content with the bytes of the text (a trailing odd character is
// ignored) and sets the position to 0. A text with a character that is not a hexadecimal
// digit leaves the stream unchanged and gives false.
bool HexToStream(CStream& stream, std::string_view text);

} // namespace velto
