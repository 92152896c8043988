#include "runtime/Function_Instance.h"

namespace velto {

std::span<const FunctionRow> InstanceFunctionRows() {
    return {};
}

} // namespace velto
