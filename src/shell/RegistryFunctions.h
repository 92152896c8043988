#pragma once
// The registry functions of games, on the per-user registry store.

#include "script/Functions.h"

#include <span>

namespace velto {

// registry_write_string .. registry_set_root, in registration order.
std::span<const FunctionRow> RegistryFunctionRows();
// The root of the _ext functions back to the current user's, as at program start.
void ResetRegistryRoot();

} // namespace velto
