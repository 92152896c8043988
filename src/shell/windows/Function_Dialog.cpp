#include "shell/windows/Function_Dialog.h"

namespace velto {

std::span<const FunctionRow> DialogFunctionRows() {
    return {};
}

} // namespace velto
