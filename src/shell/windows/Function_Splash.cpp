#include "shell/windows/Function_Splash.h"

namespace velto {

std::span<const FunctionRow> SplashFunctionRows() {
    return {};
}

} // namespace velto
