#pragma once
// Built-in functions: finding, creating, changing, destroying and (de)activating instances (instance_find .. instance_activate_region).

#include "script/Functions.h"

#include <span>

namespace velto {

std::span<const FunctionRow> InstanceFunctionRows();

} // namespace velto
