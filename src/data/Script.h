#pragma once
// Scripts: named source code of the scripting language.

#include "data/Stream.h"

#include <string>

namespace velto {

class CScript {
public:
    std::string code;

    bool ReadScript(CStream& s);
    void WriteScript(CStream& s) const;
};

} // namespace velto
