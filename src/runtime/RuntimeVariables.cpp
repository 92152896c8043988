#include "runtime/RuntimeVariables.h"

namespace velto {

std::span<const BuiltinVariableRow> RoomVariableRows() {
    return {};
}

std::span<const BuiltinVariableRow> RoomStateVariableRows() {
    return {};
}

std::span<const BuiltinVariableRow> EventVariableRows() {
    return {};
}

std::span<const BuiltinVariableRow> InstanceVariableRows() {
    return {};
}

} // namespace velto
