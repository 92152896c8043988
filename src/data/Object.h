#pragma once
// Objects, their events and actions.

#include "common/Limits.h"
#include "data/ReadContext.h"
#include "data/Stream.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace velto {

struct RPreparedAction;

// Function references: 0..99999 built-in, 100000..499999 script, 500000.. extension function.
inline constexpr int kScriptFunctionBase = 100000;
inline constexpr int kExtensionFunctionBase = 500000;

class CAction {
public:
    int libraryId = 0;
    int actionId = 0;
    int kind = 0; // 0 normal, 1 begin block, 2 end block, 3 else, 4 exit, 5 repeat, 6 variable, 7 code
    bool mayBeRelative = false;
    bool isQuestion = false;
    bool usesAppliesTo = false;
    int executeType = 0;      // 0 nothing, 1 call a function, 2 run code
    std::string functionName; // as stored; resolved into functionIndex
    int functionIndex = -1;
    std::string code;
    int argumentCount = 0;
    std::array<int, limits::kMaxActionArguments> argumentKind{};
    int appliesTo = -1; // object index, or -1 self, -2 other
    bool relative = false;
    std::array<std::string, limits::kMaxActionArguments> argumentText;
    bool isNot = false; // the NOT box of a question ("not" is a C++ keyword)
    // How many argument kinds and values the record stored (each at most 8); the writer
    // stores exactly that many, so a builder sets them along with the arguments.
    int storedKindCount = 0;
    int storedValueCount = 0;
    // The compiled code and arguments, made once by the runtime when the game is prepared
    // (the record itself stays as stored).
    std::shared_ptr<RPreparedAction> prepared;

    // Resets the action, then reads the record and resolves the function name through
    // ctx.resolveFunction; an unknown function of an action that calls one (executeType 1) is
    // announced through ctx.showMessage. False on a wrong version or counts outside 0..8.
    bool ReadAction(CStream& s, const RReadContext& ctx);
    void WriteAction(CStream& s) const;
};

class CEvent {
public:
    std::vector<std::unique_ptr<CAction>> actions;

    int ActionCount() const { return static_cast<int>(actions.size()); }
    // Appends the actions of the record; false on a wrong version, a count that cannot fit
    // into what remains, or a rejected action.
    bool ReadEvent(CStream& s, const RReadContext& ctx);
    void WriteEvent(CStream& s) const;
};

class CObject {
public:
    int spriteIndex = -1;
    bool solid = false;
    bool visible = true;
    int depth = 0;
    bool persistent = false;
    int parentIndex = -1;
    int maskIndex = -1;
    // The events of each kind 0..11 by event number. Only numbers that were stored or
    // created are present; an event with no actions counts as absent.
    std::array<std::map<int, std::shared_ptr<CEvent>>, limits::kEventKinds> events;
    // The last event kind the record listed (the writer lists kinds 0..lastKind).
    int lastKind = limits::kEventKinds - 1;

    // The event (kind, number), created empty when absent; nullptr for a kind outside 0..11
    // or a negative number.
    CEvent* GetOrCreateEvent(int kind, int number);
    // The event when it exists (with or without actions), else nullptr.
    CEvent* FindEvent(int kind, int number) const;
    // Number of stored event entries over all kinds.
    int EventCount() const;

    // False on a wrong version, an event kind above 11 or a rejected event.
    bool ReadObject(CStream& s, const RReadContext& ctx);
    void WriteObject(CStream& s) const;
};

// Event kinds.
enum : int {
    ev_create = 0,
    ev_destroy = 1,
    ev_alarm = 2,
    ev_step = 3,
    ev_collision = 4,
    ev_keyboard = 5,
    ev_mouse = 6,
    ev_other = 7,
    ev_draw = 8,
    ev_keypress = 9,
    ev_keyrelease = 10,
    ev_trigger = 11
};

// Display name of an event (kind, number) for messages. objectName and triggerName give
// the names of the object of a collision event and of a trigger ("<Deleted>" when missing).
std::string EventName(int kind, int number, const std::function<std::string(int)>& objectName,
                      const std::function<std::string(int)>& triggerName);
std::string KeyName(int code);
std::string MouseEventName(int number);
std::string OtherEventName(int number);

} // namespace velto
