#include "data/Object.h"

namespace velto {

namespace {

constexpr std::int32_t kEventVersion = 400;
// The smallest action record: sixteen ints, bools and empty strings.
constexpr std::size_t kMinActionRecordSize = 16 * 4;

} // namespace

bool CEvent::ReadEvent(CStream& s, const RReadContext& ctx) {
    if (s.ReadInt() != kEventVersion) return false;
    const std::int32_t count = s.ReadCount(kMinActionRecordSize);
    if (count < 0) return false;
    // The actions are appended: an event listed twice in a record keeps both action lists.
    actions.reserve(actions.size() + static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        auto action = std::make_unique<CAction>();
        // A rejected action leaves the stream in the middle of its record, so nothing after
        // it can be trusted.
        if (!action->ReadAction(s, ctx)) return false;
        actions.push_back(std::move(action));
    }
    return true;
}

void CEvent::WriteEvent(CStream& s) const {
    s.WriteInt(kEventVersion);
    s.WriteInt(ActionCount());
    for (const auto& action : actions) action->WriteAction(s);
}

} // namespace velto
