/*
 * Loads and saves an object record and holds its events in one map per kind, keyed by event
 * number. ReadObject resets the object, checks the version, and reads the fixed fields. For each
 * kind from 0 to lastKind, it then reads numbered events until a negative number. WriteObject
 * writes the same layout, raising the last kind when a later kind has gained events.
 */
#include "data/Object.h"

namespace velto {

namespace {
constexpr std::int32_t kObjectVersion = 430;
} // namespace

CEvent* CObject::GetOrCreateEvent(int kind, int number) {
    if (kind < 0 || kind >= limits::kEventKinds || number < 0) return nullptr;
    // For a new number, operator[] inserts an empty pointer, which the next line fills, so a valid
    // kind and number never yield nullptr.
    std::shared_ptr<CEvent>& slot = events[static_cast<std::size_t>(kind)][number];
    if (!slot) slot = std::make_shared<CEvent>();
    return slot.get();
}

CEvent* CObject::FindEvent(int kind, int number) const {
    if (kind < 0 || kind >= limits::kEventKinds) return nullptr;
    const auto& byNumber = events[static_cast<std::size_t>(kind)];
    const auto it = byNumber.find(number);
    return it == byNumber.end() ? nullptr : it->second.get();
}

int CObject::EventCount() const {
    std::size_t n = 0;
    for (const auto& byNumber : events) n += byNumber.size();
    return static_cast<int>(n);
}

bool CObject::ReadObject(CStream& s, const RReadContext& ctx) {
    *this = CObject{};
    if (s.ReadInt() != kObjectVersion) return false;
    spriteIndex = s.ReadInt();
    solid = s.ReadBool();
    visible = s.ReadBool();
    depth = s.ReadInt();
    persistent = s.ReadBool();
    parentIndex = s.ReadInt();
    maskIndex = s.ReadInt();
    // Kinds 0..K follow; an object has only the twelve kinds 0..11, so a record that lists
    // more describes events that cannot exist.
    lastKind = s.ReadInt();
    // A negative lastKind skips the loop, so no events are read.
    if (lastKind >= limits::kEventKinds) return false;
    for (int kind = 0; kind <= lastKind; ++kind) {
        for (;;) {
            const std::int32_t number = s.ReadInt();
            if (s.err()) return false;
            if (number < 0) break;
            // A repeated number reuses the existing event, and ReadEvent appends the new actions
            // to it.
            if (!GetOrCreateEvent(kind, number)->ReadEvent(s, ctx)) return false;
        }
    }
    return true;
}

void CObject::WriteObject(CStream& s) const {
    s.WriteInt(kObjectVersion);
    s.WriteInt(spriteIndex);
    s.WriteBool(solid);
    s.WriteBool(visible);
    s.WriteInt(depth);
    s.WriteBool(persistent);
    s.WriteInt(parentIndex);
    s.WriteInt(maskIndex);
    // The stored last kind is repeated, unless events were added to a later kind since.
    int last = lastKind;
    // With lastKind 5 and events only in kind 9, last becomes 9, and kinds 6 to 8 are written as a
    // bare -1.
    for (int kind = limits::kEventKinds - 1; kind >= 0 && kind > last; --kind) {
        if (!events[static_cast<std::size_t>(kind)].empty()) {
            last = kind;
            break;
        }
    }
    s.WriteInt(last);
    for (int kind = 0; kind <= last; ++kind) {
        for (const auto& [number, event] : events[static_cast<std::size_t>(kind)]) {
            s.WriteInt(number);
            event->WriteEvent(s);
        }
        // This terminator is the negative number that ends each kind's loop in ReadObject.
        s.WriteInt(-1);
    }
}

} // namespace velto
