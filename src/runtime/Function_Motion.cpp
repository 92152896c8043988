#include "runtime/Function_Motion.h"

namespace velto {

std::span<const FunctionRow> MotionFunctionRows() {
    return {};
}

} // namespace velto
