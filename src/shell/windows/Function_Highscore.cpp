#include "shell/windows/Function_Highscore.h"

namespace velto {

std::span<const FunctionRow> HighscoreFunctionRows() {
    return {};
}

} // namespace velto
