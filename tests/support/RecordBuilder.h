#pragma once
// Lays out stored records field by field, independently of the writers under test.

#include "data/Stream.h"

#include <cstdint>
#include <string_view>
#include <utility>

namespace velto::test {

struct Rec {
    CStream s;
    Rec& i(std::int32_t v) {
        s.WriteInt(v);
        return *this;
    }
    Rec& str(std::string_view v) {
        s.WriteString(v);
        return *this;
    }
    // The finished record, positioned at its start.
    CStream done() {
        s.Seek(0);
        return std::move(s);
    }
};

} // namespace velto::test
