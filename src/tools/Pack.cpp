#include "tools/Pack.h"

namespace velto {

int PackMain(int, char**) { return 1; }

} // namespace velto
