#pragma once
// Triggers (named conditions that raise trigger events) and the game's constants.

#include "data/Stream.h"

#include <string>

namespace velto {

enum : int { kTriggerNormalStep = 0, kTriggerBeginStep = 1, kTriggerEndStep = 2 };

class CTrigger {
public:
    std::string name;
    std::string condition;
    int moment = kTriggerNormalStep;
    std::string constantName;

    // The record inside a trigger slot (after the exists flag).
    bool ReadTrigger(CStream& s);
    void WriteTrigger(CStream& s) const;
};

struct RConstant {
    std::string name;
    std::string value; // value text: an expression of the scripting language
};

} // namespace velto
