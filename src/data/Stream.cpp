/*
 * Implements CStream, a byte buffer with one position that both reads and writes little-endian
 * records, plus the zlib, BMP-header and hex helpers those records need. Every read goes through
 * Take. A failed Take sets a sticky error flag and parks the position at the end, so every later
 * read yields zeros or empty values and a caller can check for errors once after a whole record. A
 * block is an int32 length followed by that many bytes, raw or zlib-compressed; a compressed block
 * becomes a new stream that is read on its own.
 */
#include "data/Stream.h"

#include "common/Limits.h"

#include <sys/mman.h>
#include <zlib.h>

#include <bit>
#include <cstring>
#include <fstream>

namespace velto {

// ReadDouble and WriteDouble copy raw native bytes, so the little-endian file format needs a
// little-endian machine; ints are assembled byte by byte either way.
static_assert(std::endian::native == std::endian::little, "stored numbers are little-endian");

namespace {

constexpr std::int32_t kImageVersion = 800;

std::uint32_t Le32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
           std::uint32_t{p[3]} << 24;
}

// A whole game file is tens of megabytes; touching it page by page costs more than reading
// it. Large pages for the buffer (where the system offers them on request) save that.
void AdviseHugePages(void* data, std::size_t size) {
    constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
    // At 4 MiB or more, the rounded range always holds at least one whole 2 MiB page.
    if (size < 2 * kHuge) return;
    // Rounds the start up and the end down to 2 MiB boundaries. Data at 0x201000 with size
    // 0x500000 advises 0x400000 to 0x600000.
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + kHuge - 1) & ~(kHuge - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(kHuge - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

} // namespace

// ---- files -------------------------------------------------------------------------------

bool CStream::LoadFromFile(const std::string& path) {
    // Opening at the end lets tellg report the file size.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    if (size < 0) return false;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(size));
    // Advised after reserve but before resize, so the pages are marked before resize first touches
    // them; the result of madvise is ignored.
    AdviseHugePages(bytes.data(), bytes.capacity());
    bytes.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) return false;
    // The stream is replaced only after a complete read, so a failed load leaves it unchanged.
    m_bytes = std::move(bytes);
    m_pos = 0;
    m_error = false;
    return true;
}

bool CStream::SaveToFile(const std::string& path) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(m_bytes.data()), static_cast<std::streamsize>(m_bytes.size()));
    out.close();
    // The whole buffer is written whatever the position; checking after close also catches a
    // failed final flush.
    return static_cast<bool>(out);
}

// ---- reading -----------------------------------------------------------------------------

const std::uint8_t* CStream::Take(std::size_t n) {
    // Once a read fails, every later Take fails too and the position stays at the end.
    if (m_error || n > Remaining()) {
        m_error = true;
        m_pos = m_bytes.size();
        return nullptr;
    }
    const std::uint8_t* p = m_bytes.data() + m_pos;
    m_pos += n;
    return p;
}

std::int32_t CStream::ReadInt() {
    const std::uint8_t* p = Take(4);
    return p ? static_cast<std::int32_t>(Le32(p)) : 0;
}

double CStream::ReadDouble() {
    const std::uint8_t* p = Take(8);
    if (!p) return 0.0;
    double v;
    std::memcpy(&v, p, 8);
    return v;
}

// Only a positive int counts as true; 0, negative values and a failed read all give false.
bool CStream::ReadBool() { return ReadInt() > 0; }

std::string CStream::ReadString() {
    const std::int32_t n = ReadInt();
    // A zero or negative length gives an empty string without setting the error flag.
    if (n <= 0) return {};
    const std::uint8_t* p = Take(static_cast<std::size_t>(n));
    return p ? std::string(reinterpret_cast<const char*>(p), static_cast<std::size_t>(n)) : std::string{};
}

std::uint8_t CStream::ReadByte() {
    const std::uint8_t* p = Take(1);
    return p ? *p : 0;
}

bool CStream::ReadBytes(void* dst, std::size_t n) {
    const std::uint8_t* p = Take(n);
    if (!p) return false;
    if (n) std::memcpy(dst, p, n);
    return true;
}

bool CStream::Skip(std::size_t n) { return Take(n) != nullptr; }

std::int32_t CStream::ReadCount(std::size_t minItemSize) {
    const std::int32_t n = ReadInt();
    // A negative count gives -1 but, unlike a short read, does not set the error flag.
    if (m_error || n < 0) return -1;
    // Rejects huge counts from damaged data before the caller allocates anything. With 100 bytes
    // left and minItemSize 12, any count above 8 gives -1.
    if (minItemSize > 0 && static_cast<std::size_t>(n) > Remaining() / minItemSize) return -1;
    return n;
}

std::optional<std::span<const std::uint8_t>> CStream::TakeBlock() {
    const std::int32_t n = ReadInt();
    // A negative length sets the error first, so the following Take fails instead of using the
    // size the cast produces.
    if (n < 0) m_error = true;
    const std::uint8_t* p = Take(static_cast<std::size_t>(n));
    if (!p) return std::nullopt;
    return std::span<const std::uint8_t>(p, static_cast<std::size_t>(n));
}

CStream CStream::ReadRawBlock() {
    const auto block = TakeBlock();
    if (!block) return {};
    return CStream(std::vector<std::uint8_t>(block->begin(), block->end()));
}

CStream CStream::ReadCompressedBlock() {
    const auto block = TakeBlock();
    if (!block) return {};
    std::vector<std::uint8_t> out;
    // A block that does not inflate marks the outer stream as failed, the same as a short read
    // would.
    if (!InflateZlib(*block, out)) {
        m_error = true;
        return {};
    }
    return CStream(std::move(out));
}

bool CStream::ReadImage(TBitmap32& image) {
    if (ReadInt() != kImageVersion || m_error) return false;
    // Cleared only after the version matches, so a wrong version leaves image as it was.
    image.Clear();
    const std::int32_t w = ReadInt();
    const std::int32_t h = ReadInt();
    if (m_error || w < 0 || h < 0 || w > limits::kMaxImageSide || h > limits::kMaxImageSide) return false;
    const std::size_t size = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u;
    // An image with width or height 0 has no pixel block, matching WriteImage, which writes one
    // only when both are positive. Such an image keeps its stated sizes.
    if (size == 0) {
        image.width = w;
        image.height = h;
        return true;
    }
    // The pixels are copied straight out of the raw block; extra bytes in it are skipped.
    const auto block = TakeBlock();
    // A block shorter than w * h * 4 bytes rejects the image; for example, a 2 x 3 image needs 24
    // bytes.
    if (!block || block->size() < size) return false;
    image.width = w;
    image.height = h;
    image.pixels.assign(block->begin(), block->begin() + static_cast<std::ptrdiff_t>(size));
    return true;
}

std::optional<TBitmapFile> CStream::ReadBitmap() {
    // A false flag means no bitmap and is not an error.
    if (!ReadBool()) return std::nullopt;
    CStream block = ReadCompressedBlock();
    if (m_error) return std::nullopt;
    TBitmapFile bmp;
    bmp.bytes = block.TakeBytes();
    // Only the header is checked; a header that fails makes the whole stream fail.
    if (!bmp.Parse()) {
        m_error = true;
        return std::nullopt;
    }
    return bmp;
}

// ---- writing -----------------------------------------------------------------------------

void CStream::WriteBytes(const void* src, std::size_t n) {
    if (n == 0) return;
    // Writes at the current position, overwriting existing bytes and growing the buffer only past
    // its end.
    if (m_pos + n > m_bytes.size()) m_bytes.resize(m_pos + n);
    std::memcpy(m_bytes.data() + m_pos, src, n);
    m_pos += n;
}

void CStream::WriteByte(std::uint8_t b) { WriteBytes(&b, 1); }

void CStream::WriteInt(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    // Bytes are laid out low first, the order Le32 reads back.
    const std::uint8_t b[4] = {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
                               static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)};
    WriteBytes(b, 4);
}

void CStream::WriteDouble(double v) { WriteBytes(&v, 8); }

void CStream::WriteString(std::string_view s) {
    // Length, then the bytes, with no terminator; ReadString reads the same layout.
    WriteInt(static_cast<std::int32_t>(s.size()));
    WriteBytes(s.data(), s.size());
}

void CStream::WriteRawBlock(std::span<const std::uint8_t> data) {
    WriteInt(static_cast<std::int32_t>(data.size()));
    WriteBytes(data.data(), data.size());
}

void CStream::WriteCompressedBlock(std::span<const std::uint8_t> data) {
    const std::vector<std::uint8_t> z = DeflateZlib(data);
    WriteRawBlock(z);
}

void CStream::WriteImage(const TBitmap32& image) {
    WriteInt(kImageVersion);
    WriteInt(image.width);
    WriteInt(image.height);
    // No block for an empty image, matching the zero-size case in ReadImage.
    if (image.width > 0 && image.height > 0) WriteRawBlock(image.pixels);
}

void CStream::WriteBitmap(const std::optional<TBitmapFile>& bitmap) {
    WriteBool(bitmap.has_value());
    if (bitmap) WriteCompressedBlock(bitmap->bytes);
}

// ---- BMP check ---------------------------------------------------------------------------

bool TBitmapFile::Parse() {
    // File header (14 bytes) then an info header of at least 12 bytes.
    if (bytes.size() < 26 || bytes[0] != 'B' || bytes[1] != 'M') return false;
    // dataOffset sits at byte 10 of the file header and the info header's size at byte 14; that
    // size tells the two layouts apart.
    const std::uint32_t dataOffset = Le32(&bytes[10]);
    const std::uint32_t headerSize = Le32(&bytes[14]);
    // Held in 64 bits so that negating a height of INT32_MIN cannot overflow.
    std::int64_t w = 0, h = 0;
    std::uint16_t bpp = 0;
    // The 12-byte core header has 16-bit sizes and bpp at 24. Headers of 40 bytes or more have
    // signed 32-bit sizes at 18 and 22 and bpp at 28, and need at least 54 bytes.
    if (headerSize == 12) {
        w = bytes[18] | bytes[19] << 8;
        h = bytes[20] | bytes[21] << 8;
        bpp = static_cast<std::uint16_t>(bytes[24] | bytes[25] << 8);
    } else if (headerSize >= 40 && bytes.size() >= 14u + 40u) {
        w = static_cast<std::int32_t>(Le32(&bytes[18]));
        h = static_cast<std::int32_t>(Le32(&bytes[22]));
        bpp = static_cast<std::uint16_t>(bytes[28] | bytes[29] << 8);
    } else {
        return false;
    }
    if (h < 0) h = -h; // top-down rows
    if (w <= 0 || h <= 0 || w > limits::kMaxImageSide || h > limits::kMaxImageSide) return false;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
    // The pixel offset only has to lie within the file; the pixel data itself is not checked.
    if (dataOffset > bytes.size()) return false;
    // width and height change only after every check has passed.
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// ---- zlib --------------------------------------------------------------------------------

bool InflateZlib(std::span<const std::uint8_t> in, std::vector<std::uint8_t>& out) {
    // The inflated size is not stored, so each block is inflated into a scratch buffer that
    // stays allocated between blocks (no zeroing, no fresh pages per block) and then copied
    // into a buffer of exactly its size. A scratch buffer grown by an unusually large block
    // is released afterwards so it does not stay resident for the rest of the run.
    constexpr std::size_t kKeptScratch = std::size_t{16} << 20;
    // thread_local gives each calling thread, such as each SlotInflater worker, its own scratch
    // buffer.
    thread_local std::vector<std::uint8_t> scratch;
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return false;
    z.next_in = const_cast<Bytef*>(in.data());
    z.avail_in = static_cast<uInt>(in.size());
    // The first guess is four times the input plus 256, capped. A 1000-byte block starts with 4256
    // bytes of room.
    std::size_t wanted = in.size() * 4 + 256;
    if (wanted > limits::kMaxInflatedBlock) wanted = limits::kMaxInflatedBlock;
    if (scratch.size() < wanted) scratch.resize(wanted);
    std::size_t produced = 0;
    int rc = Z_OK;
    for (;;) {
        if (produced == scratch.size()) {
            // Output that would outgrow kMaxInflatedBlock fails the block instead of growing the
            // buffer further.
            if (scratch.size() >= limits::kMaxInflatedBlock) {
                rc = Z_MEM_ERROR;
                break;
            }
            std::size_t grown = scratch.size() * 2;
            if (grown > limits::kMaxInflatedBlock) grown = limits::kMaxInflatedBlock;
            scratch.resize(grown);
        }
        z.next_out = scratch.data() + produced;
        const std::size_t room = scratch.size() - produced;
        // The room handed to zlib per call is capped at 1 GiB so that it fits avail_out's uInt.
        z.avail_out = static_cast<uInt>(room > 0x40000000u ? 0x40000000u : room);
        const uInt before = z.avail_out;
        rc = inflate(&z, Z_NO_FLUSH);
        produced += before - z.avail_out;
        // Z_STREAM_END ends the loop as success; any other code, such as Z_BUF_ERROR or
        // Z_DATA_ERROR, ends it as failure.
        if (rc != Z_OK) break;
        // All input used with room to spare and still no stream end means the compressed data was
        // cut short.
        if (z.avail_in == 0 && z.avail_out != 0) {
            rc = Z_DATA_ERROR; // input ended before the stream did
            break;
        }
    }
    inflateEnd(&z);
    // The result is copied into a buffer of exactly the produced size; on failure out is emptied.
    if (rc == Z_STREAM_END) out.assign(scratch.begin(), scratch.begin() + static_cast<std::ptrdiff_t>(produced));
    else out.clear();
    if (scratch.size() > kKeptScratch) std::vector<std::uint8_t>().swap(scratch);
    return rc == Z_STREAM_END;
}

std::vector<std::uint8_t> DeflateZlib(std::span<const std::uint8_t> in) {
    // compressBound gives the worst-case size, so one call is enough; the result is then trimmed
    // to the real size.
    uLongf size = compressBound(static_cast<uLong>(in.size()));
    std::vector<std::uint8_t> out(size);
    if (compress2(out.data(), &size, in.data(), static_cast<uLong>(in.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
        return {};
    out.resize(size);
    return out;
}

// ---- text form ---------------------------------------------------------------------------

std::string StreamToHex(const CStream& stream) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string s;
    s.reserve(stream.Size() * 2);
    // Two uppercase digits per byte, high nibble first, over the whole buffer whatever the
    // position; 0x3A becomes 3A.
    for (std::uint8_t b : stream.Bytes()) {
        s.push_back(kDigits[b >> 4]);
        s.push_back(kDigits[b & 15]);
    }
    return s;
}

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // Both lowercase and uppercase digits are accepted.
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

bool HexToStream(CStream& stream, std::string_view text) {
    // An odd last character is ignored, so 3a7 gives the single byte 0x3A.
    const std::size_t pairs = text.size() / 2;
    std::vector<std::uint8_t> bytes(pairs);
    for (std::size_t i = 0; i < pairs; ++i) {
        const int hi = HexDigit(text[2 * i]);
        const int lo = HexDigit(text[2 * i + 1]);
        // Any non-hex character fails and leaves the stream unchanged.
        if (hi < 0 || lo < 0) return false;
        bytes[i] = static_cast<std::uint8_t>(hi << 4 | lo);
    }
    stream = CStream(std::move(bytes));
    return true;
}

} // namespace velto
