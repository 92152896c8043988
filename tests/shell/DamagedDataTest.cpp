// Many damaged versions of the fixture game go through the loader: every one must end with a
// status, never with a crash, an out-of-bounds access or a leak (the sanitizer build checks).

#include "data/GameData.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <map>

namespace velto {
namespace {

class Mutator {
public:
    explicit Mutator(std::uint32_t seed) : m_state(seed) {}
    std::uint32_t Next() {
        m_state = m_state * 1103515245u + 12345u;
        return m_state >> 8;
    }
    // Changes one to four bytes: a bit flip, a random byte, or an extreme int.
    void Damage(std::vector<std::uint8_t>& bytes, std::size_t from) {
        if (bytes.size() <= from + 4) return;
        const std::size_t at = from + Next() % (bytes.size() - from - 4);
        switch (Next() % 4) {
        case 0: bytes[at] ^= static_cast<std::uint8_t>(1u << (Next() % 8)); break;
        case 1: bytes[at] = static_cast<std::uint8_t>(Next()); break;
        case 2: fixture::PutInt(bytes, at, -1); break;
        default: fixture::PutInt(bytes, at, static_cast<std::int32_t>(0x7FFFFFF0u + Next() % 16)); break;
        }
    }

private:
    std::uint32_t m_state;
};

void Load(std::vector<std::uint8_t> bytes, std::map<LoadStatus, int>& seen) {
    CStream file(std::move(bytes));
    CGameData game;
    LoadObserver observer;
    observer.context.showMessage = [](const std::string&) {};
    const LoadResult r = ReadGameData(file, game, observer);
    ++seen[r.status];
}

TEST(DamagedGameData, EveryTruncationAndByteChangeEndsWithAStatus) {
    const CGameData game = fixture::FullGame();
    const std::vector<std::uint8_t> file = fixture::GameFile(game);
    const std::vector<std::uint8_t> header = fixture::HeaderBytes(game);
    const std::vector<std::uint8_t> body = fixture::BodyBytes(game);
    const std::size_t data = fixture::kFixtureDataPosition;
    std::map<LoadStatus, int> seen;

    // Cut everywhere in the header, then every few bytes to the end.
    for (std::size_t end = data; end < file.size(); end += end < data + header.size() + 300 ? 1 : 13)
        Load(std::vector<std::uint8_t>(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(end)), seen);

    // Damage the file as stored, and the decoded body before it is scrambled, so that the
    // changes reach the sections' own fields.
    Mutator m(2024);
    for (int i = 0; i < 1500; ++i) {
        std::vector<std::uint8_t> bytes = file;
        for (std::uint32_t k = 0, n = 1 + m.Next() % 3; k < n; ++k) m.Damage(bytes, data);
        Load(std::move(bytes), seen);
    }
    for (int i = 0; i < 3000; ++i) {
        std::vector<std::uint8_t> changed = body;
        for (std::uint32_t k = 0, n = 1 + m.Next() % 3; k < n; ++k) m.Damage(changed, 0);
        Load(fixture::GameFileFromParts(header, changed), seen);
    }

    // The damage reached every kind of outcome, so the loops exercised the checks.
    EXPECT_GT(seen[LoadStatus::Ok], 0);
    EXPECT_GT(seen[LoadStatus::Corrupted], 0);
    EXPECT_GT(seen[LoadStatus::ResourceData], 0);
    EXPECT_GT(seen[LoadStatus::WrongVersion], 0);
}

} // namespace
} // namespace velto
