#include "shell/windows/Function_Message.h"

namespace velto {

std::span<const FunctionRow> MessageFunctionRows() {
    return {};
}

} // namespace velto
