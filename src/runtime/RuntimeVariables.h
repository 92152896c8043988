#pragma once
// Built-in variables of the running game: the room and its settings, the instance list, the
// running event, and the fields of the instance code runs for.

#include "script/VariableTable.h"

#include <span>

namespace velto {

// room, room_first, room_last, transition_kind, transition_steps.
std::span<const BuiltinVariableRow> RoomVariableRows();
// instance_count, instance_id, room_width .. view_object.
std::span<const BuiltinVariableRow> RoomStateVariableRows();
// cursor_sprite, show_score .. caption_health, fps (they follow the input variables).
std::span<const BuiltinVariableRow> DisplayVariableRows();
// event_type, event_number, event_object, event_action.
std::span<const BuiltinVariableRow> EventVariableRows();
// x, y .. timeline_loop.
std::span<const BuiltinVariableRow> InstanceVariableRows();

} // namespace velto
