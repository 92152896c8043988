#pragma once
// The data structure functions (ds_*): stacks, queues, lists, maps, priority queues and grids.

#include "script/Functions.h"

#include <span>

namespace velto {

// The unit's rows, in registration order.
std::span<const FunctionRow> DataStructureFunctionRows();

} // namespace velto
