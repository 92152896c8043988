/*
 * Tests SlotInflater, which takes a list of zlib-compressed blocks and returns them decompressed,
 * one per Next call, in their listed order. Blocks makes the input. Its Spans point into the
 * compressed vectors, so the Blocks object must outlive the inflater.
 */
#include "data/SlotInflater.h"
#include "data/Stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace velto {
namespace {

// Blocks large enough for the worker threads: incompressible bytes, each block different.
struct Blocks {
    std::vector<std::vector<std::uint8_t>> plain, compressed;
    explicit Blocks(int count) {
        std::uint32_t seed = 7;
        for (int b = 0; b < count; ++b) {
            // Lengths grow by 1000 bytes per block, and the bytes come from a pseudo-random
            // sequence, so deflate cannot shrink them much.
            std::vector<std::uint8_t> p(200000 + static_cast<std::size_t>(b) * 1000);
            for (auto& byte : p) {
                seed = seed * 134775813u + 1u;
                byte = static_cast<std::uint8_t>(seed >> 24);
            }
            compressed.push_back(DeflateZlib(p));
            plain.push_back(std::move(p));
        }
    }
    std::vector<std::span<const std::uint8_t>> Spans() const {
        return {compressed.begin(), compressed.end()};
    }
};

TEST(SlotInflater, HandsOutBlocksInOrderAndFlagsADamagedOne) {
    Blocks blocks(12);
    // The damaged block makes only its own Next call return false; the blocks after it still come
    // out intact.
    blocks.compressed[5].resize(blocks.compressed[5].size() / 2); // cut short
    SlotInflater inflater(blocks.Spans());
    for (std::size_t i = 0; i < blocks.plain.size(); ++i) {
        std::vector<std::uint8_t> out;
        const bool ok = inflater.Next(out);
        EXPECT_EQ(ok, i != 5) << i;
        if (i != 5) {
            EXPECT_EQ(out, blocks.plain[i]) << i;
        }
    }
    std::vector<std::uint8_t> none;
    EXPECT_FALSE(inflater.Next(none)); // past the last block
}

TEST(SlotInflater, StopsCleanlyWhenTheReaderGivesUpEarly) {
    Blocks blocks(10);
    // Nine blocks are still undelivered when the inflater goes out of scope.
    SlotInflater inflater(blocks.Spans());
    std::vector<std::uint8_t> out;
    ASSERT_TRUE(inflater.Next(out));
    EXPECT_EQ(out, blocks.plain[0]);
    // The destructor stops the workers with blocks still pending.
}

} // namespace
} // namespace velto
