/*
 * Tables the runtime's built-in variables: each row names a variable, its getter, its setter (null
 * when the variable is read-only) and a flag that is true exactly for the rows whose accessors use
 * the index argument. Most accessors are templates over a pointer to member, so one template
 * serves every field of the runtime, the current room's settings, a layer or view, the running
 * event or the instance, while the Load and Store overloads pick the conversion by the field's
 * type. With no runtime or no room, game and room variables read 0 (the empty string for text),
 * and writes to them are dropped but still succeed. The public functions hand out the five tables
 * as spans.
 */
#include "runtime/RuntimeVariables.h"

#include "data/GameData.h"
#include "runtime/Rooms.h"
#include "runtime/RuntimeAccess.h"
#include "runtime/RuntimeMessages.h"
#include "script/Rounding.h"
#include "script/ScriptEngine.h"

#include <algorithm>
#include <string>
#include <type_traits>

namespace velto {
namespace {

// ---- conversions ---------------------------------------------------------------------------------

// Integer state takes the value rounded to nearest, ties to even.
std::int32_t ToInteger(const Value& v) {
    // RoundToInt32 does the rounding: 2.5 gives 2 and 3.5 gives 4.
    return RoundToInt32(v.RealPart());
}

// A flag is set by a value that rounds to 1 or more: 0.5 rounds to 0 and clears it, 0.51 sets it.
bool ToFlag(const Value& v) {
    // Negative values round below 1 too, so -3 clears a flag just like 0 does.
    return ToInteger(v) >= 1;
}

// There is one Store per field type, and the templates below call Store on the member they name,
// so overload resolution picks the conversion; a field of a type with no overload here is rejected
// at compile time.
void Store(bool& field, const Value& v) {
    field = ToFlag(v);
}
void Store(std::int32_t& field, const Value& v) {
    field = ToInteger(v);
}
// Reals are stored as given, with no rounding.
void Store(double& field, const Value& v) {
    field = v.RealPart();
}
void Store(std::string& field, const Value& v) {
    field = v.StringPart();
}

// Flags read back as 1 or 0, and integers read back as reals.
Value Load(bool field) {
    return Value(field ? 1.0 : 0.0);
}
Value Load(std::int32_t field) {
    return Value(static_cast<double>(field));
}
Value Load(double field) {
    return Value(field);
}
// Strings read back as string values; this is the only Load that does not give a real.
Value Load(const std::string& field) {
    return Value::String(field);
}

// What a field reads without a game or a room: the empty string for text, else 0.
template <class Owner, class T> Value Nothing(T Owner::*) {
    // Only the member pointer's type is used: `if constexpr` settles the choice when the template
    // is built, and no field is read.
    if constexpr (std::is_same_v<T, std::string>)
        return Value::EmptyString();
    else
        return Value();
}

// Array variables treat an index outside their range as 0.
std::size_t Slot(std::int32_t index, int count) {
    // With count 8, index 3 gives 3, while 8 and -1 both give 0.
    return index >= 0 && index < count ? static_cast<std::size_t>(index) : 0;
}

// ---- generic access: a field of the game, the room, a layer, a view or the instance -------------
//
// Without a running game (or before its first room) the game and room variables read 0 and
// assignments to them do nothing.

template <auto Field> void GameGet(ScriptEngine& engine, ScriptInstance&, std::int32_t, Value& out) {
    // The member pointer is a template argument, so each instantiation is a plain function that
    // fits a row's getter slot.
    const GameRuntime* rt = RuntimeOf(engine);
    out = rt ? Load(rt->*Field) : Nothing(Field);
}

template <auto Field> bool GameSet(ScriptEngine& engine, ScriptInstance&, std::int32_t, const Value& v) {
    // Returning true even without a runtime makes the assignment count as done.
    if (GameRuntime* rt = RuntimeOf(engine)) Store(rt->*Field, v);
    return true;
}

template <auto Field> void RoomGet(ScriptEngine& engine, ScriptInstance&, std::int32_t, Value& out) {
    // Reads and writes go to the run-time copy, never to the template. A persistent room's kept
    // copy still holds a change when the room is entered again, and whether the copy is kept
    // depends on this copy's persistent field, which room_persistent writes.
    const CRunRoom* r = RoomOf(engine);
    out = r ? Load(r->room.*Field) : Nothing(Field);
}

template <auto Field> bool RoomSet(ScriptEngine& engine, ScriptInstance&, std::int32_t, const Value& v) {
    if (CRunRoom* r = RoomOf(engine)) Store(r->room.*Field, v);
    return true;
}

// One element of the room's layers or views; an index outside them is element 0.
template <auto Array, auto Field>
void ElementGet(ScriptEngine& engine, ScriptInstance&, std::int32_t i, Value& out) {
    // Without a room an element reads the plain 0 of Value(), not the typed value from Nothing.
    const CRunRoom* r = RoomOf(engine);
    if (!r) {
        out = Value();
        return;
    }
    const auto& elements = r->room.*Array;
    // An index outside the array reads element 0: with eight elements, index 8 and index -1 both
    // read element 0.
    out = Load(elements[Slot(i, static_cast<int>(elements.size()))].*Field);
}

template <auto Array, auto Field>
bool ElementSet(ScriptEngine& engine, ScriptInstance&, std::int32_t i, const Value& v) {
    if (CRunRoom* r = RoomOf(engine)) {
        auto& elements = r->room.*Array;
        // Writes follow the same index rule, so an out-of-range index changes element 0.
        Store(elements[Slot(i, static_cast<int>(elements.size()))].*Field, v);
    }
    return true;
}

// These fix the array and leave only the field open, so a row can name, for example,
// LayerGet<&CBack::x>.
template <auto Field> constexpr BuiltinGetter LayerGet = ElementGet<&CRoom::backgrounds, Field>;
template <auto Field> constexpr BuiltinSetter LayerSet = ElementSet<&CRoom::backgrounds, Field>;
template <auto Field> constexpr BuiltinGetter ViewGet = ElementGet<&CRoom::views, Field>;
template <auto Field> constexpr BuiltinSetter ViewSet = ElementSet<&CRoom::views, Field>;

template <auto Field> void EventGet(ScriptEngine& engine, ScriptInstance&, std::int32_t, Value& out) {
    const GameRuntime* rt = RuntimeOf(engine);
    // The fields of rt->context have no setter, and with no runtime they read 0.
    out = rt ? Load(rt->context.*Field) : Value();
}

template <auto Field> void InstanceGet(ScriptEngine&, ScriptInstance& inst, std::int32_t, Value& out) {
    // Instance accessors never look at the runtime or the room; they act on the instance the
    // engine passes in.
    out = Load(AsInstance(inst).*Field);
}

template <auto Field> bool InstanceSet(ScriptEngine&, ScriptInstance& inst, std::int32_t, const Value& v) {
    Store(AsInstance(inst).*Field, v);
    return true;
}

// A value the instance derives from its sprite.
template <auto Getter> void InstanceDerived(ScriptEngine&, ScriptInstance& inst, std::int32_t, Value& out) {
    // The getter's return type picks the Load overload.
    out = Load((AsInstance(inst).*Getter)());
}

// Fields whose setters keep the box or the motion consistent.
template <auto Setter>
bool InstanceRealSetter(ScriptEngine&, ScriptInstance& inst, std::int32_t, const Value& v) {
    (AsInstance(inst).*Setter)(v.RealPart());
    // The real goes to the setter unrounded, while InstanceIntSetter rounds it first: sprite_index
    // = 2.5 calls SetSprite(2).
    return true;
}

template <auto Setter>
bool InstanceIntSetter(ScriptEngine&, ScriptInstance& inst, std::int32_t, const Value& v) {
    (AsInstance(inst).*Setter)(ToInteger(v));
    // The rounding happens here, so SetSprite and SetMask receive whole numbers.
    return true;
}

// ---- the room and the room order ------------------------------------------------------------

void room_get(ScriptEngine& engine, ScriptInstance&, std::int32_t, Value& out) {
    const GameRuntime* rt = RuntimeOf(engine);
    // With no runtime the current room reads 0.
    out = Value(rt ? static_cast<double>(rt->currentRoomIndex) : 0.0);
}

// Assigning a room requests the change to it; a number that names no room is refused the way
// room_goto refuses it, and the game ends instead (it cannot enter a room that is not there, and
// the negative numbers that mean ending, restarting or loading must not be reachable this way).
bool room_set(ScriptEngine& engine, ScriptInstance&, std::int32_t, const Value& v) {
    GameRuntime* rt = RuntimeOf(engine);
    // Without a runtime there is nowhere to send the request, so nothing happens and the
    // assignment still succeeds.
    if (!rt) return true;
    // The value is rounded before the check, so room = 1.6 asks for room 2; the change itself
    // waits until after the step.
    RequestRoom(*rt, ToInteger(v));
    return true;
}

void room_first_get(ScriptEngine& engine, ScriptInstance&, std::int32_t, Value& out) {
    const GameRuntime* rt = RuntimeOf(engine);
    // Both come from the game data, so they read the same in every room.
    out = Value(rt ? static_cast<double>(rt->game.FirstRoom()) : 0.0);
}

void room_last_get(ScriptEngine& engine, ScriptInstance&, std::int32_t, Value& out) {
    const GameRuntime* rt = RuntimeOf(engine);
    out = Value(rt ? static_cast<double>(rt->game.LastRoom()) : 0.0);
}

// A transition takes at least one step.
bool transition_steps_set(ScriptEngine& engine, ScriptInstance&, std::int32_t, const Value& v) {
    // 0 and -5 both become 1, and 2.5 becomes 2.
    if (GameRuntime* rt = RuntimeOf(engine)) rt->transitionSteps = std::max(1, ToInteger(v));
    return true;
}

constexpr BuiltinVariableRow kRoomVariables[] = {
    {"room", room_get, room_set, false},
    {"room_first", room_first_get, nullptr, false},
    {"room_last", room_last_get, nullptr, false},
    {"transition_kind", GameGet<&GameRuntime::transitionKind>, GameSet<&GameRuntime::transitionKind>, false},
    {"transition_steps", GameGet<&GameRuntime::transitionSteps>, transition_steps_set, false},
};

// ---- the instance list and the room's settings ------------------------------------------------

void instance_count_get(ScriptEngine& engine, ScriptInstance&, std::int32_t, Value& out) {
    const CRunRoom* r = RoomOf(engine);
    // Counts the active list only; a destroyed instance still counts until RemoveDestroyed frees
    // it at the end of the step.
    out = Value(r ? static_cast<double>(r->instances.size()) : 0.0);
}

// The id at a position of the instance list; a position outside it gives noone.
void instance_id_get(ScriptEngine& engine, ScriptInstance&, std::int32_t i, Value& out) {
    const CRunRoom* r = RoomOf(engine);
    // A negative index is caught before the cast to size_t. Positions follow `instances`, whose
    // order SortByDepth changes.
    const CInstance* inst = r && i >= 0 ? r->At(static_cast<std::size_t>(i)) : nullptr;
    // An index past the end also gives noone, because At checks the size.
    out = Value(inst ? static_cast<double>(inst->id) : static_cast<double>(kNoone));
}

// A speed below one step per second is refused: the old speed stays and the assignment fails.
bool room_speed_set(ScriptEngine& engine, ScriptInstance&, std::int32_t, const Value& v) {
    // Without a room the assignment is dropped but still succeeds; only a speed that is too low
    // makes it fail.
    CRunRoom* r = RoomOf(engine);
    if (!r) return true;
    const std::int32_t speed = ToInteger(v);
    // The speed is rounded first, so 0.6 is taken as 1, while 0.4 rounds to 0 and is reported.
    if (speed < 1) {
        engine.errors.ReportRuntimeError(msg::kRoomSpeedTooLow, false);
        return false;
    }
    r->room.speed = speed;
    return true;
}

// The size of the layer's background image; 0 when the layer shows no existing background.
const CBackground* LayerBackground(ScriptEngine& engine, std::int32_t i) {
    const GameRuntime* rt = RuntimeOf(engine);
    const CRunRoom* r = RoomOf(engine);
    if (!rt || !r) return nullptr;
    // The layer index goes through Slot, so an index outside the layers reads layer 0. A
    // background index that Get does not resolve gives null, which the two getters read as 0.
    return rt->game.backgrounds.Get(r->room.backgrounds[Slot(i, limits::kRoomLayers)].index);
}

void background_width_get(ScriptEngine& engine, ScriptInstance&, std::int32_t i, Value& out) {
    // background_width[3] reads the width of the background that layer 3 shows, not a size stored
    // in the layer.
    const CBackground* b = LayerBackground(engine, i);
    out = Value(b ? static_cast<double>(b->Width()) : 0.0);
}

void background_height_get(ScriptEngine& engine, ScriptInstance&, std::int32_t i, Value& out) {
    const CBackground* b = LayerBackground(engine, i);
    out = Value(b ? static_cast<double>(b->Height()) : 0.0);
}

// Of the room's own fields only room_width and room_height are read-only; view_current reads the
// runtime's field, not the room's.
constexpr BuiltinVariableRow kRoomStateVariables[] = {
    {"instance_count", instance_count_get, nullptr, false},
    {"instance_id", instance_id_get, nullptr, true},
    {"room_width", RoomGet<&CRoom::width>, nullptr, false},
    {"room_height", RoomGet<&CRoom::height>, nullptr, false},
    {"room_caption", RoomGet<&CRoom::caption>, RoomSet<&CRoom::caption>, false},
    {"room_speed", RoomGet<&CRoom::speed>, room_speed_set, false},
    {"room_persistent", RoomGet<&CRoom::persistent>, RoomSet<&CRoom::persistent>, false},
    {"background_color", RoomGet<&CRoom::backgroundColor>, RoomSet<&CRoom::backgroundColor>, false},
    {"background_showcolor", RoomGet<&CRoom::drawBackgroundColor>, RoomSet<&CRoom::drawBackgroundColor>,
     false},
    {"background_visible", LayerGet<&CBack::visible>, LayerSet<&CBack::visible>, true},
    {"background_foreground", LayerGet<&CBack::foreground>, LayerSet<&CBack::foreground>, true},
    {"background_index", LayerGet<&CBack::index>, LayerSet<&CBack::index>, true},
    {"background_x", LayerGet<&CBack::x>, LayerSet<&CBack::x>, true},
    {"background_y", LayerGet<&CBack::y>, LayerSet<&CBack::y>, true},
    {"background_width", background_width_get, nullptr, true},
    {"background_height", background_height_get, nullptr, true},
    {"background_htiled", LayerGet<&CBack::htiled>, LayerSet<&CBack::htiled>, true},
    {"background_vtiled", LayerGet<&CBack::vtiled>, LayerSet<&CBack::vtiled>, true},
    {"background_xscale", LayerGet<&CBack::xscale>, LayerSet<&CBack::xscale>, true},
    {"background_yscale", LayerGet<&CBack::yscale>, LayerSet<&CBack::yscale>, true},
    {"background_hspeed", LayerGet<&CBack::hspeed>, LayerSet<&CBack::hspeed>, true},
    {"background_vspeed", LayerGet<&CBack::vspeed>, LayerSet<&CBack::vspeed>, true},
    {"background_blend", LayerGet<&CBack::blend>, LayerSet<&CBack::blend>, true},
    {"background_alpha", LayerGet<&CBack::alpha>, LayerSet<&CBack::alpha>, true},
    {"view_enabled", RoomGet<&CRoom::enableViews>, RoomSet<&CRoom::enableViews>, false},
    {"view_current", GameGet<&GameRuntime::viewCurrent>, nullptr, false},
    {"view_visible", ViewGet<&CView::visible>, ViewSet<&CView::visible>, true},
    {"view_xview", ViewGet<&CView::xview>, ViewSet<&CView::xview>, true},
    {"view_yview", ViewGet<&CView::yview>, ViewSet<&CView::yview>, true},
    {"view_wview", ViewGet<&CView::wview>, ViewSet<&CView::wview>, true},
    {"view_hview", ViewGet<&CView::hview>, ViewSet<&CView::hview>, true},
    {"view_xport", ViewGet<&CView::xport>, ViewSet<&CView::xport>, true},
    {"view_yport", ViewGet<&CView::yport>, ViewSet<&CView::yport>, true},
    {"view_wport", ViewGet<&CView::wport>, ViewSet<&CView::wport>, true},
    {"view_hport", ViewGet<&CView::hport>, ViewSet<&CView::hport>, true},
    {"view_angle", ViewGet<&CView::angle>, ViewSet<&CView::angle>, true},
    {"view_hborder", ViewGet<&CView::hborder>, ViewSet<&CView::hborder>, true},
    {"view_vborder", ViewGet<&CView::vborder>, ViewSet<&CView::vborder>, true},
    {"view_hspeed", ViewGet<&CView::hspeed>, ViewSet<&CView::hspeed>, true},
    {"view_vspeed", ViewGet<&CView::vspeed>, ViewSet<&CView::vspeed>, true},
    {"view_object", ViewGet<&CView::object>, ViewSet<&CView::object>, true},
};

// ---- cursor, caption and frame rate ---------------------------------------------------------

// Assigning any of the show flags rebuilds the caption; assigning show_score also makes the
// score show from then on even while it is 0.
bool show_score_set(ScriptEngine& engine, ScriptInstance&, std::int32_t, const Value& v) {
    // All three changes happen together, and only when a runtime exists.
    if (GameRuntime* rt = RuntimeOf(engine)) {
        rt->showScore = ToFlag(v);
        rt->scoreDisplayAssigned = true;
        rt->captionChanged = true;
    }
    return true;
}

// show_lives and show_health use this; unlike show_score they set no extra flag.
template <auto Field> bool ShowSet(ScriptEngine& engine, ScriptInstance&, std::int32_t, const Value& v) {
    if (GameRuntime* rt = RuntimeOf(engine)) {
        // show_lives = 2 shows the lives, as any value that rounds to 1 or more does.
        rt->*Field = ToFlag(v);
        rt->captionChanged = true;
    }
    return true;
}

// fps is the only read-only variable in this table.
constexpr BuiltinVariableRow kDisplayVariables[] = {
    {"cursor_sprite", GameGet<&GameRuntime::cursorSprite>, GameSet<&GameRuntime::cursorSprite>, false},
    {"show_score", GameGet<&GameRuntime::showScore>, show_score_set, false},
    {"show_lives", GameGet<&GameRuntime::showLives>, ShowSet<&GameRuntime::showLives>, false},
    {"show_health", GameGet<&GameRuntime::showHealth>, ShowSet<&GameRuntime::showHealth>, false},
    {"caption_score", GameGet<&GameRuntime::captionScore>, GameSet<&GameRuntime::captionScore>, false},
    {"caption_lives", GameGet<&GameRuntime::captionLives>, GameSet<&GameRuntime::captionLives>, false},
    {"caption_health", GameGet<&GameRuntime::captionHealth>, GameSet<&GameRuntime::captionHealth>, false},
    {"fps", GameGet<&GameRuntime::fps>, nullptr, false},
};

// ---- the running event -----------------------------------------------------------------------

constexpr BuiltinVariableRow kEventVariables[] = {
    {"event_type", EventGet<&EventContext::eventType>, nullptr, false},
    {"event_number", EventGet<&EventContext::eventNumber>, nullptr, false},
    {"event_object", EventGet<&EventContext::eventObject>, nullptr, false},
    {"event_action", EventGet<&EventContext::eventAction>, nullptr, false},
};

// ---- the instance ------------------------------------------------------------------------------

bool x_set(ScriptEngine&, ScriptInstance& inst, std::int32_t, const Value& v) {
    CInstance& i = AsInstance(inst);
    // x and y go through SetPosition with the other coordinate kept, not through a plain store
    // into the field.
    i.SetPosition(v.RealPart(), i.y);
    return true;
}

bool y_set(ScriptEngine&, ScriptInstance& inst, std::int32_t, const Value& v) {
    // Assigning y keeps x as it is, so setting both takes two SetPosition calls.
    CInstance& i = AsInstance(inst);
    i.SetPosition(i.x, v.RealPart());
    return true;
}

void alarm_get(ScriptEngine&, ScriptInstance& inst, std::int32_t i, Value& out) {
    // Alarm indices follow the same rule: alarm[kAlarmCount] and alarm[-1] both read alarm[0].
    out = Load(AsInstance(inst).alarm[Slot(i, kAlarmCount)]);
}

bool alarm_set(ScriptEngine&, ScriptInstance& inst, std::int32_t i, const Value& v) {
    // In the same way, an out-of-range index assigns alarm[0].
    Store(AsInstance(inst).alarm[Slot(i, kAlarmCount)], v);
    return true;
}

// image_single is the frame shown while the animation stands still, -1 while it runs.
void image_single_get(ScriptEngine&, ScriptInstance& inst, std::int32_t, Value& out) {
    const CInstance& i = AsInstance(inst);
    // This is an exact comparison: image_speed 0 with image_index 3 reads 3, while image_speed 0.5
    // reads -1.
    out = Value(i.image_speed == 0 ? i.image_index : -1.0);
}

// A frame of 0 or more stops the animation at that frame; a negative value starts it again.
bool image_single_set(ScriptEngine&, ScriptInstance& inst, std::int32_t, const Value& v) {
    CInstance& i = AsInstance(inst);
    const double frame = v.RealPart();
    // The frame is stored unrounded: 2.7 gives image_index 2.7 and speed 0.
    if (frame >= 0) {
        i.image_index = frame;
        i.image_speed = 0;
    } else {
        // A negative value leaves image_index as it is and sets the speed to 1, whatever the speed
        // was before.
        i.image_speed = 1;
    }
    return true;
}

// Setters handle speed, direction, hspeed, vspeed, sprite_index, mask_index, the image scales and
// image_angle. object_index, id, the bbox values, path_index and the sprite-derived values have no
// setter. Apart from x, y, alarm and image_single, the remaining fields are stored directly.
constexpr BuiltinVariableRow kInstanceVariables[] = {
    {"x", InstanceGet<&CInstance::x>, x_set, false},
    {"y", InstanceGet<&CInstance::y>, y_set, false},
    {"xprevious", InstanceGet<&CInstance::xprevious>, InstanceSet<&CInstance::xprevious>, false},
    {"yprevious", InstanceGet<&CInstance::yprevious>, InstanceSet<&CInstance::yprevious>, false},
    {"xstart", InstanceGet<&CInstance::xstart>, InstanceSet<&CInstance::xstart>, false},
    {"ystart", InstanceGet<&CInstance::ystart>, InstanceSet<&CInstance::ystart>, false},
    {"hspeed", InstanceGet<&CInstance::hspeed>, InstanceRealSetter<&CInstance::SetHspeed>, false},
    {"vspeed", InstanceGet<&CInstance::vspeed>, InstanceRealSetter<&CInstance::SetVspeed>, false},
    {"direction", InstanceGet<&CInstance::direction>, InstanceRealSetter<&CInstance::SetDirection>, false},
    {"speed", InstanceGet<&CInstance::speed>, InstanceRealSetter<&CInstance::SetSpeed>, false},
    {"friction", InstanceGet<&CInstance::friction>, InstanceSet<&CInstance::friction>, false},
    {"gravity", InstanceGet<&CInstance::gravity>, InstanceSet<&CInstance::gravity>, false},
    {"gravity_direction", InstanceGet<&CInstance::gravity_direction>,
     InstanceSet<&CInstance::gravity_direction>, false},
    {"object_index", InstanceGet<&CInstance::object_index>, nullptr, false},
    {"id", InstanceGet<&CInstance::id>, nullptr, false},
    {"alarm", alarm_get, alarm_set, true},
    {"solid", InstanceGet<&CInstance::solid>, InstanceSet<&CInstance::solid>, false},
    {"visible", InstanceGet<&CInstance::visible>, InstanceSet<&CInstance::visible>, false},
    {"persistent", InstanceGet<&CInstance::persistent>, InstanceSet<&CInstance::persistent>, false},
    {"depth", InstanceGet<&CInstance::depth>, InstanceSet<&CInstance::depth>, false},
    {"bbox_left", InstanceGet<&CInstance::bbox_left>, nullptr, false},
    {"bbox_right", InstanceGet<&CInstance::bbox_right>, nullptr, false},
    {"bbox_top", InstanceGet<&CInstance::bbox_top>, nullptr, false},
    {"bbox_bottom", InstanceGet<&CInstance::bbox_bottom>, nullptr, false},
    {"sprite_index", InstanceGet<&CInstance::sprite_index>, InstanceIntSetter<&CInstance::SetSprite>, false},
    {"image_index", InstanceGet<&CInstance::image_index>, InstanceSet<&CInstance::image_index>, false},
    {"image_single", image_single_get, image_single_set, false},
    {"image_number", InstanceDerived<&CInstance::ImageNumber>, nullptr, false},
    {"sprite_width", InstanceDerived<&CInstance::SpriteWidth>, nullptr, false},
    {"sprite_height", InstanceDerived<&CInstance::SpriteHeight>, nullptr, false},
    {"sprite_xoffset", InstanceDerived<&CInstance::SpriteXOffset>, nullptr, false},
    {"sprite_yoffset", InstanceDerived<&CInstance::SpriteYOffset>, nullptr, false},
    {"image_xscale", InstanceGet<&CInstance::image_xscale>, InstanceRealSetter<&CInstance::SetImageXScale>,
     false},
    {"image_yscale", InstanceGet<&CInstance::image_yscale>, InstanceRealSetter<&CInstance::SetImageYScale>,
     false},
    {"image_angle", InstanceGet<&CInstance::image_angle>, InstanceRealSetter<&CInstance::SetImageAngle>,
     false},
    {"image_alpha", InstanceGet<&CInstance::image_alpha>, InstanceSet<&CInstance::image_alpha>, false},
    {"image_blend", InstanceGet<&CInstance::image_blend>, InstanceSet<&CInstance::image_blend>, false},
    {"image_speed", InstanceGet<&CInstance::image_speed>, InstanceSet<&CInstance::image_speed>, false},
    {"mask_index", InstanceGet<&CInstance::mask_index>, InstanceIntSetter<&CInstance::SetMask>, false},
    {"path_index", InstanceGet<&CInstance::path_index>, nullptr, false},
    {"path_position", InstanceGet<&CInstance::path_position>, InstanceSet<&CInstance::path_position>, false},
    {"path_positionprevious", InstanceGet<&CInstance::path_positionprevious>,
     InstanceSet<&CInstance::path_positionprevious>, false},
    {"path_speed", InstanceGet<&CInstance::path_speed>, InstanceSet<&CInstance::path_speed>, false},
    {"path_scale", InstanceGet<&CInstance::path_scale>, InstanceSet<&CInstance::path_scale>, false},
    {"path_orientation", InstanceGet<&CInstance::path_orientation>, InstanceSet<&CInstance::path_orientation>,
     false},
    {"path_endaction", InstanceGet<&CInstance::path_endaction>, InstanceSet<&CInstance::path_endaction>,
     false},
    {"timeline_index", InstanceGet<&CInstance::timeline_index>, InstanceSet<&CInstance::timeline_index>,
     false},
    {"timeline_position", InstanceGet<&CInstance::timeline_position>,
     InstanceSet<&CInstance::timeline_position>, false},
    {"timeline_speed", InstanceGet<&CInstance::timeline_speed>, InstanceSet<&CInstance::timeline_speed>,
     false},
    {"timeline_running", InstanceGet<&CInstance::timeline_running>, InstanceSet<&CInstance::timeline_running>,
     false},
    {"timeline_loop", InstanceGet<&CInstance::timeline_loop>, InstanceSet<&CInstance::timeline_loop>, false},
};

} // namespace

// The arrays have static storage, so the spans stay valid for the whole run.
std::span<const BuiltinVariableRow> RoomVariableRows() {
    return kRoomVariables;
}

// This table holds only the room state rows; AddRuntimeUnits registers the input and display
// tables next to it.
std::span<const BuiltinVariableRow> RoomStateVariableRows() {
    return kRoomStateVariables;
}

std::span<const BuiltinVariableRow> DisplayVariableRows() {
    return kDisplayVariables;
}

std::span<const BuiltinVariableRow> EventVariableRows() {
    return kEventVariables;
}

std::span<const BuiltinVariableRow> InstanceVariableRows() {
    return kInstanceVariables;
}

} // namespace velto
