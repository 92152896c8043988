#include "runtime/Function_Collision.h"

namespace velto {

std::span<const FunctionRow> CollisionFunctionRows() {
    return {};
}

} // namespace velto
