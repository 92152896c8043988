#pragma once
// Built-in functions: finding, creating, changing, destroying and (de)activating instances (instance_find ..
// instance_activate_region).

#include "script/Functions.h"

#include <cstdint>
#include <span>

namespace velto {

class CInstance;
class CRunRoom;

std::span<const FunctionRow> InstanceFunctionRows();

// instance_place: self is moved to (x, y), the first instance of obj (`all`, an id or an object
// family) that collides with it is taken, and self is moved back. Null when none collides.
CInstance* InstancePlace(CRunRoom& room, CInstance& self, double x, double y, std::int32_t obj);

} // namespace velto
