#pragma once
// The event model at run time: the event context that built-in variables and error messages
// read, the result of looking an event up through the parent chain, and the dispatch lists
// that name, per event, the objects that react to it.

#include "data/Object.h"

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace velto {

class CGameData;

// The event kind of a running time line moment.
inline constexpr std::int32_t kTimeLineEventType = 100000;

// Event numbers of the other, step and mouse kinds the runtime raises itself.
enum : std::int32_t {
    ev_step_normal = 0,
    ev_step_begin = 1,
    ev_step_end = 2,
    ev_outside = 0,
    ev_boundary = 1,
    ev_game_start = 2,
    ev_game_end = 3,
    ev_room_start = 4,
    ev_room_end = 5,
    ev_no_more_lives = 6,
    ev_animation_end = 7,
    ev_end_of_path = 8,
    ev_no_more_health = 9,
    ev_user0 = 10,
    ev_close_button = 30,
    ev_outside_view0 = 40,
    ev_boundary_view0 = 50,
};

struct EventContext {
    std::int32_t eventObject = -1;
    std::int32_t eventType = -1;
    std::int32_t eventNumber = -1;
    std::int32_t eventAction = -1;
};

struct FoundEvent {
    // Shared, so that an event changed by the game while it runs stays alive until it ends.
    std::shared_ptr<CEvent> event;
    std::int32_t owner = -1;
    explicit operator bool() const { return event != nullptr; }
};

// The object lists per (kind, number), ascending by object index, and the collision pairs.
class DispatchLists {
public:
    void Build(const CGameData& game);

    // The objects that react to (kind, number); empty outside the listed ranges.
    const std::vector<std::int32_t>& Objects(std::int32_t kind, std::int32_t number) const;
    // Pairs (i, j), i <= j, where i or j has a collision event with the other; ordered by i, j.
    const std::vector<std::pair<std::int32_t, std::int32_t>>& CollisionPairs() const { return m_pairs; }

    // The highest number listed for each kind.
    static std::int32_t LastNumber(std::int32_t kind, std::int32_t triggerCount);

private:
    std::array<std::vector<std::vector<std::int32_t>>, 12> m_lists;
    std::vector<std::pair<std::int32_t, std::int32_t>> m_pairs;
};

// The event (kind, number) of object, found through its parent chain; for a collision event
// also through the ancestors of the other object.
FoundEvent FindObjectEvent(const CGameData& game, std::int32_t object, std::int32_t kind, std::int32_t number);

} // namespace velto
