#include "runtime/Function_Event.h"

namespace velto {

std::span<const FunctionRow> EventFunctionRows() {
    return {};
}

} // namespace velto
