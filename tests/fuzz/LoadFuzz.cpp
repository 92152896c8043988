// Fuzzes the game data loader. An input is the game data from the marker on; it is placed
// at the first position where the runner looks for it. Whatever the bytes, loading must end
// with a status. A game that loads must write back into data that loads again.

#include "data/GameData.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

velto::LoadResult Load(std::vector<std::uint8_t> bytes, velto::CGameData& game) {
    velto::CStream file(std::move(bytes));
    velto::LoadObserver observer;
    observer.context.showMessage = [](const std::string&) {};
    return velto::ReadGameData(file, game, observer);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> bytes(velto::kFirstMarkerPosition, 0);
    bytes.insert(bytes.end(), data, data + size);
    velto::CGameData game;
    if (Load(std::move(bytes), game).status != velto::LoadStatus::Ok) return 0;

    velto::CStream again(std::vector<std::uint8_t>(velto::kFirstMarkerPosition, 0));
    again.Seek(velto::kFirstMarkerPosition);
    velto::WriteGameData(again, game);
    velto::CGameData reread;
    if (Load(again.TakeBytes(), reread).status != velto::LoadStatus::Ok) std::abort();
    return 0;
}
