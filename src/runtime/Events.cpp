/*
 * Looks up which objects react to which events: OwnEvent checks one object, FindInChain walks an
 * object's parent chain until OwnEvent finds something, and FindObjectEvent adds collision events
 * inherited through the other object's ancestors. DispatchLists::Build runs FindObjectEvent for
 * every object and every listed (kind, number), so later dispatch reads fixed lists instead of
 * searching chains.
 */
#include "runtime/Events.h"

#include "data/GameData.h"
#include "runtime/ObjectChain.h"

namespace velto {
namespace {

// The event (kind, number) when the object itself has it with at least one action.
std::shared_ptr<CEvent> OwnEvent(const CObject& obj, std::int32_t kind, std::int32_t number) {
    const auto& byNumber = obj.events[static_cast<std::size_t>(kind)];
    const auto it = byNumber.find(number);
    // An event entry with no actions counts as absent, so the chain search goes on to the next
    // ancestor.
    if (it == byNumber.end() || !it->second || it->second->actions.empty()) return nullptr;
    return it->second;
}

FoundEvent FindInChain(const CGameData& game, std::int32_t object, std::int32_t kind, std::int32_t number) {
    FoundEvent found;
    found.owner = ForEachInChain(game, object, [&](std::int32_t o) {
        if (const CObject* obj = game.objects.Get(o)) found.event = OwnEvent(*obj, kind, number);
        return found.event != nullptr;
    });
    return found;
}

} // namespace

FoundEvent FindObjectEvent(const CGameData& game, std::int32_t object, std::int32_t kind, std::int32_t number) {
    // Out-of-range kinds and negative numbers return an empty FoundEvent before any table is
    // indexed.
    if (kind < 0 || kind >= limits::kEventKinds || number < 0) return {};
    FoundEvent found = FindInChain(game, object, kind, number);
    if (found || kind != ev_collision || !game.objects.Exists(number)) return found;
    // A collision event with an object also reacts to that object's descendants.
    bool self = true;
    // The first object this walk visits is skipped; each later one is tried as the other object of
    // the collision, and the walk stops at the first match.
    ForEachInChain(game, number, [&](std::int32_t ancestor) {
        if (self) {
            self = false;
            return false;
        }
        found = FindInChain(game, object, kind, ancestor);
        return static_cast<bool>(found);
    });
    return found;
}

std::int32_t DispatchLists::LastNumber(std::int32_t kind, std::int32_t triggerCount) {
    switch (kind) {
    case ev_create:
    case ev_destroy:
    case ev_draw: return 0;
    // Numbers run 0 to LastNumber, so lists get LastNumber+1 entries: 13 for alarms, 129 for the
    // default kinds, none for collisions, which use the pairs instead.
    case ev_alarm: return 12;
    case ev_step: return 16;
    case ev_collision: return -1;
    // With no triggers this is -1, and the trigger kind gets no lists.
    case ev_trigger: return triggerCount - 1;
    default: return 128;
    }
}

void DispatchLists::Build(const CGameData& game) {
    const std::int32_t objectCount = game.objects.Count();
    for (std::int32_t kind = 0; kind < limits::kEventKinds; ++kind) {
        auto& lists = m_lists[static_cast<std::size_t>(kind)];
        lists.assign(static_cast<std::size_t>(LastNumber(kind, game.triggers.Count()) + 1), {});
        for (std::size_t n = 0; n < lists.size(); ++n)
            for (std::int32_t o = 0; o < objectCount; ++o)
                if (game.objects.Exists(o) && FindObjectEvent(game, o, kind, static_cast<std::int32_t>(n)))
                    lists[n].push_back(o);
    }
    // j starts at i, so an object colliding with itself is a pair, and both directions are checked
    // so a pair is listed once even if only one side has the event.
    m_pairs.clear();
    for (std::int32_t i = 0; i < objectCount; ++i) {
        if (!game.objects.Exists(i)) continue;
        for (std::int32_t j = i; j < objectCount; ++j) {
            if (!game.objects.Exists(j)) continue;
            if (FindObjectEvent(game, i, ev_collision, j) || FindObjectEvent(game, j, ev_collision, i))
                m_pairs.emplace_back(i, j);
        }
    }
}

const std::vector<std::int32_t>& DispatchLists::Objects(std::int32_t kind, std::int32_t number) const {
    // Out-of-range requests get this shared empty list, so the returned reference stays valid.
    static const std::vector<std::int32_t> none;
    if (kind < 0 || kind >= limits::kEventKinds || number < 0) return none;
    const auto& lists = m_lists[static_cast<std::size_t>(kind)];
    if (static_cast<std::size_t>(number) >= lists.size()) return none;
    return lists[static_cast<std::size_t>(number)];
}

} // namespace velto
