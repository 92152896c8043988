// Writes the seed corpus of the loader fuzzer into the folder given: the data of the fixture
// games from the marker on.

#include "support/GameFixture.h"

#include <cstdio>
#include <string>

namespace {

bool Save(const std::string& path, const velto::CGameData& game) {
    velto::CStream out;
    velto::WriteGameData(out, game);
    return out.SaveToFile(path);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: velto_fuzz_seed FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    const bool ok = Save(folder + "/full.bin", velto::fixture::FullGame()) &&
                    Save(folder + "/minimal.bin", velto::fixture::MinimalGame());
    return ok ? 0 : 1;
}
