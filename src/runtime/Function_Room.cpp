#include "runtime/Function_Room.h"

namespace velto {

std::span<const FunctionRow> RoomFunctionRows() {
    return {};
}

} // namespace velto
