// Many damaged versions of the fixture game go through the loader: every one must end with a
// status, never with a crash, an out-of-bounds access or a leak (the sanitizer build checks).

#include "data/GameData.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <functional>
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
        case 0:
            bytes[at] ^= static_cast<std::uint8_t>(1u << (Next() % 8));
            break;
        case 1:
            bytes[at] = static_cast<std::uint8_t>(Next());
            break;
        case 2:
            fixture::PutInt(bytes, at, -1);
            break;
        default:
            fixture::PutInt(bytes, at, static_cast<std::int32_t>(0x7FFFFFF0u + Next() % 16));
            break;
        }
    }

private:
    std::uint32_t m_state;
};

// Loads damaged copies of one game file. The copies reuse one buffer, so that thousands of
// loads of a file of 700 KB stay quick under the sanitizers.
class DamageRunner {
public:
    explicit DamageRunner(const CGameData& game)
        : m_file(fixture::GameFile(game)), m_header(fixture::HeaderBytes(game)),
          m_body(fixture::BodyBytes(game)) {}

    std::size_t FileSize() const { return m_file.size(); }
    std::size_t HeaderEnd() const { return fixture::kFixtureDataPosition + 4 + m_header.size(); }
    const std::vector<std::uint8_t>& Body() const { return m_body; }

    // The stored file cut at end, or damaged by edit.
    void LoadFile(std::size_t end, const std::function<void(std::vector<std::uint8_t>&)>& edit = {}) {
        m_work.assign(m_file.begin(), m_file.begin() + static_cast<std::ptrdiff_t>(end));
        if (edit) edit(m_work);
        CStream file(std::move(m_work));
        Load(file);
    }

    // The stored header followed by this decoded body, scrambled.
    void LoadBody(const std::vector<std::uint8_t>& body) {
        m_work.assign(m_file.begin(), m_file.begin() + static_cast<std::ptrdiff_t>(HeaderEnd()));
        CStream file(std::move(m_work));
        file.Seek(file.Size());
        ScrambleBody(file, body, 1);
        Load(file);
    }

    std::map<LoadStatus, int> seen;

private:
    void Load(CStream& file) {
        CGameData game;
        LoadObserver observer;
        observer.context.showMessage = [](const std::string&) {};
        ++seen[ReadGameData(file, game, observer).status];
        m_work = file.TakeBytes(); // keep the buffer for the next copy
    }

    std::vector<std::uint8_t> m_file, m_header, m_body, m_work;
};

TEST(DamagedGameData, EveryTruncationAndByteChangeEndsWithAStatus) {
    DamageRunner runner(fixture::FullGame());
    const std::size_t data = fixture::kFixtureDataPosition;

    // Cut everywhere in the header and the start of the body, then every few bytes.
    for (std::size_t end = data; end < runner.FileSize(); end += end < runner.HeaderEnd() + 300 ? 1 : 13)
        runner.LoadFile(end);

    // Damage the file as stored, and the decoded body before it is scrambled, so that the
    // changes reach the sections' own fields.
    Mutator m(2024);
    for (int i = 0; i < 1500; ++i)
        runner.LoadFile(runner.FileSize(), [&m, data](std::vector<std::uint8_t>& bytes) {
            for (std::uint32_t k = 0, n = 1 + m.Next() % 3; k < n; ++k) m.Damage(bytes, data);
        });
    for (int i = 0; i < 3000; ++i) {
        std::vector<std::uint8_t> changed = runner.Body();
        for (std::uint32_t k = 0, n = 1 + m.Next() % 3; k < n; ++k) m.Damage(changed, 0);
        runner.LoadBody(changed);
    }

    // The damage reached every kind of outcome, so the loops exercised the checks.
    EXPECT_GT(runner.seen[LoadStatus::Ok], 0);
    EXPECT_GT(runner.seen[LoadStatus::Corrupted], 0);
    EXPECT_GT(runner.seen[LoadStatus::ResourceData], 0);
    EXPECT_GT(runner.seen[LoadStatus::WrongVersion], 0);
    EXPECT_GT(runner.seen[LoadStatus::NotValid], 0);
}

} // namespace
} // namespace velto
