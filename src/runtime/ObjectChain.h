#pragma once
// Walks up an object's parent chain. Game data may hold a parent cycle; every walk stops after
// as many objects as the game has, so a cycle ends the walk instead of looping for ever.

#include "data/GameData.h"

#include <cstdint>

namespace velto {

// Calls visit(o) for the object itself and then each ancestor while the parent index names an
// existing object; stops early when visit returns true. Returns the object at which visit
// returned true, or -1.
template <class Visit>
std::int32_t ForEachInChain(const CGameData& game, std::int32_t object, Visit&& visit) {
    std::int32_t o = object;
    for (int steps = 0; steps <= game.objects.Count(); ++steps) {
        const CObject* obj = game.objects.Get(o);
        if (!obj) break;
        if (visit(o)) return o;
        o = obj->parentIndex;
    }
    return -1;
}

// True when ancestor is object's parent, grandparent, ... (not the object itself).
inline bool IsAncestor(const CGameData& game, std::int32_t ancestor, std::int32_t object) {
    bool first = true;
    return ForEachInChain(game, object, [&](std::int32_t o) {
               if (first) {
                   first = false;
                   return false;
               }
               return o == ancestor;
           }) >= 0;
}

} // namespace velto
