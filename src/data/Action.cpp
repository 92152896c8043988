#include "data/Object.h"

#include "common/Messages.h"

namespace velto {

namespace {

constexpr std::int32_t kActionVersion = 440;

bool IsArgumentCount(std::int32_t n) {
    return n >= 0 && n <= limits::kMaxActionArguments;
}

int ClampArgumentCount(int n) {
    return n < 0 ? 0 : n > limits::kMaxActionArguments ? limits::kMaxActionArguments : n;
}

} // namespace

bool CAction::ReadAction(CStream& s, const RReadContext& ctx) {
    *this = CAction{};
    if (s.ReadInt() != kActionVersion) return false;
    libraryId = s.ReadInt();
    actionId = s.ReadInt();
    kind = s.ReadInt();
    mayBeRelative = s.ReadBool();
    isQuestion = s.ReadBool();
    usesAppliesTo = s.ReadBool();
    executeType = s.ReadInt();
    functionName = s.ReadString();
    // A name read from damaged data is no name at all: only an intact record may resolve or
    // complain about its function.
    if (!s.err()) {
        if (ctx.resolveFunction) {
            if (const std::optional<int> ref = ctx.resolveFunction(functionName)) functionIndex = *ref;
        }
        // The player hears about an unknown function once, while loading; the game still loads
        // and running the action later does nothing useful.
        if (executeType == 1 && functionIndex < 0 && ctx.showMessage)
            ctx.showMessage(std::string(msg::kLocateActionFunction) + functionName);
    }
    code = s.ReadString();

    // Every count is checked before it is used: an action has at most eight argument slots and
    // later code loops up to argumentCount.
    argumentCount = s.ReadInt();
    if (!IsArgumentCount(argumentCount)) return false;
    const std::int32_t n = s.ReadInt();
    if (!IsArgumentCount(n)) return false;
    storedKindCount = n;
    for (std::int32_t i = 0; i < n; ++i) argumentKind[static_cast<std::size_t>(i)] = s.ReadInt();
    appliesTo = s.ReadInt();
    relative = s.ReadBool();
    const std::int32_t m = s.ReadInt();
    if (!IsArgumentCount(m)) return false;
    storedValueCount = m;
    for (std::int32_t i = 0; i < m; ++i) argumentText[static_cast<std::size_t>(i)] = s.ReadString();
    isNot = s.ReadBool();
    return true;
}

void CAction::WriteAction(CStream& s) const {
    // Counts are kept within 0..8 so that everything written can be read back.
    s.WriteInt(kActionVersion);
    s.WriteInt(libraryId);
    s.WriteInt(actionId);
    s.WriteInt(kind);
    s.WriteBool(mayBeRelative);
    s.WriteBool(isQuestion);
    s.WriteBool(usesAppliesTo);
    s.WriteInt(executeType);
    s.WriteString(functionName);
    s.WriteString(code);
    s.WriteInt(ClampArgumentCount(argumentCount));
    const int n = ClampArgumentCount(storedKindCount);
    s.WriteInt(n);
    for (int i = 0; i < n; ++i) s.WriteInt(argumentKind[static_cast<std::size_t>(i)]);
    s.WriteInt(appliesTo);
    s.WriteBool(relative);
    const int m = ClampArgumentCount(storedValueCount);
    s.WriteInt(m);
    for (int i = 0; i < m; ++i) s.WriteString(argumentText[static_cast<std::size_t>(i)]);
    s.WriteBool(isNot);
}

} // namespace velto
