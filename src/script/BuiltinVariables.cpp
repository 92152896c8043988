/*
 * Implements the getters and setters behind the game-wide built-in variables and groups them into
 * three constant tables of rows, each row naming a variable with its getter and its setter, or
 * null when the variable is read-only. Getters read the engine's GameValues, its error reporter,
 * or the BuiltinServices object behind engine.services. Setters convert the incoming Value and
 * store it, and the lives and health setters also fire the matching service event. The three
 * functions at the end hand the tables out as spans, which BuiltinUnits registers in its fixed
 * order.
 */
#include "script/BuiltinVariables.h"

#include "script/Function_Date.h"
#include "script/Rounding.h"
#include "script/ScriptEngine.h"

namespace velto {

namespace {

// ---- conversions used by setters --------------------------------------------------------------

// Integer state takes the value rounded to nearest, ties to even: 10.5 stores 10, 11.5 stores 12.
std::int32_t ToInteger(const Value& value) {
    return RoundToInt32(value.RealPart());
}

// Boolean getters give the reals 1 and 0, never another value.
Value Flag(bool b) {
    return Value(b ? 1.0 : 0.0);
}

// ---- score, lives, health, the game's identity and directories --------------------------------

void score_get(ScriptEngine& engine, ScriptInstance&, std::int32_t, Value& out) {
    out.SetReal(engine.game.score);
}

bool score_set(ScriptEngine& engine, ScriptInstance&, std::int32_t, const Value& value) {
    // The score is rounded before storing, so assigning 7.5 makes it 8 and a later read gives 8,
    // not 7.5.
    engine.game.score = ToInteger(value);
    return true;
}

void lives_get(ScriptEngine& engine, ScriptInstance&, std::int32_t, Value& out) {
    out.SetReal(engine.game.lives);
}

// Running out of lives is the step from 1 or more to below 1; the event sees the new value.
bool lives_set(ScriptEngine& engine, ScriptInstance&, std::int32_t, const Value& value) {
    // The old value must be read before the store so the comparison sees both sides of the change.
    const std::int32_t before = engine.game.lives;
    engine.game.lives = ToInteger(value);
    // Worked cases: from 1, assigning 0.5 rounds to 0 and fires the event; assigning 0.6 rounds to
    // 1 and does not. From the default of -1 (GameValues), assigning 0 never fires, because the
    // old value was not 1 or more.
    if (before >= 1 && engine.game.lives < 1) engine.services->NoMoreLives();
    return true;
}

void health_get(ScriptEngine& engine, ScriptInstance&, std::int32_t, Value& out) {
    out.SetReal(engine.game.health);
}

// Running out of health is the step from above 0 to 0 or below.
bool health_set(ScriptEngine& engine, ScriptInstance&, std::int32_t, const Value& value) {
    const double before = engine.game.health;
    // Health keeps the full real, with no rounding, so 0.1 still counts as above 0.
    engine.game.health = value.RealPart();
    // From 100, assigning -5 fires the event once. Assigning -10 while health is already 0 does
    // not fire it again, because the old value was not above 0.
    if (before > 0 && engine.game.health <= 0) engine.services->NoMoreHealth();
    return true;
}

void game_id_get(ScriptEngine& engine, ScriptInstance&, std::int32_t, Value& out) {
    out.SetReal(engine.services->GameId());
}

void working_directory_get(ScriptEngine& engine, ScriptInstance&, std::int32_t, Value& out) {
    out.SetString(engine.services->WorkingDirectory());
}

void temp_directory_get(ScriptEngine& engine, ScriptInstance&, std::int32_t, Value& out) {
    out.SetString(engine.services->TempDirectory());
}

void program_directory_get(ScriptEngine& engine, ScriptInstance&, std::int32_t, Value& out) {
    out.SetString(engine.services->ProgramDirectory());
}

// Row order fixes each variable's index: inserting or moving a row shifts the index of every
// variable registered after it. The same holds for the other two tables.
constexpr BuiltinVariableRow kGameValueVariables[] = {
    {"score", score_get, score_set, false},
    {"lives", lives_get, lives_set, false},
    {"health", health_get, health_set, false},
    {"game_id", game_id_get, nullptr, false},
    {"working_directory", working_directory_get, nullptr, false},
    {"temp_directory", temp_directory_get, nullptr, false},
    {"program_directory", program_directory_get, nullptr, false},
};

// ---- the clock ----------------------------------------------------------------------------------

void current_time_get(ScriptEngine& engine, ScriptInstance&, std::int32_t, Value& out) {
    // TickCount is unsigned and wraps at 2^32, so the value read lies between 0 and 4294967295 and
    // drops back to 0 after the wrap.
    out.SetReal(engine.services->TickCount());
}

// One part of the local date and time; a clock that names no day gives 0.
template <class Part> void CurrentPart(ScriptEngine& engine, Value& out, Part part) {
    DateParts now;
    // Each current_* getter asks the services for the time separately, so reading current_minute
    // and then current_second takes two samples of the clock, which may straddle a minute.
    out.SetReal(SplitDate(engine.services->LocalNow(), now) ? static_cast<double>(part(now)) : 0.0);
}

void current_year_get(ScriptEngine& engine, ScriptInstance&, std::int32_t, Value& out) {
    CurrentPart(engine, out, [](const DateParts& p) { return p.year; });
}
void current_month_get(ScriptEngine& engine, ScriptInstance&, std::int32_t, Value& out) {
    CurrentPart(engine, out, [](const DateParts& p) { return p.month; });
}
void current_day_get(ScriptEngine& engine, ScriptInstance&, std::int32_t, Value& out) {
    CurrentPart(engine, out, [](const DateParts& p) { return p.day; });
}
void current_weekday_get(ScriptEngine& engine, ScriptInstance&, std::int32_t, Value& out) {
    CurrentPart(engine, out, [](const DateParts& p) { return p.weekday; });
}
void current_hour_get(ScriptEngine& engine, ScriptInstance&, std::int32_t, Value& out) {
    CurrentPart(engine, out, [](const DateParts& p) { return p.hour; });
}
void current_minute_get(ScriptEngine& engine, ScriptInstance&, std::int32_t, Value& out) {
    CurrentPart(engine, out, [](const DateParts& p) { return p.minute; });
}
void current_second_get(ScriptEngine& engine, ScriptInstance&, std::int32_t, Value& out) {
    CurrentPart(engine, out, [](const DateParts& p) { return p.second; });
}

constexpr BuiltinVariableRow kClockVariables[] = {
    {"current_time", current_time_get, nullptr, false},
    {"current_year", current_year_get, nullptr, false},
    {"current_month", current_month_get, nullptr, false},
    {"current_day", current_day_get, nullptr, false},
    {"current_weekday", current_weekday_get, nullptr, false},
    {"current_hour", current_hour_get, nullptr, false},
    {"current_minute", current_minute_get, nullptr, false},
    {"current_second", current_second_get, nullptr, false},
};

// ---- modes, error state and version ------------------------------------------------------------

void secure_mode_get(ScriptEngine& engine, ScriptInstance&, std::int32_t, Value& out) {
    out = Flag(engine.services->SecureMode());
}

void debug_mode_get(ScriptEngine& engine, ScriptInstance&, std::int32_t, Value& out) {
    out = Flag(engine.services->DebugMode());
}

void error_occurred_get(ScriptEngine& engine, ScriptInstance&, std::int32_t, Value& out) {
    out = Flag(engine.errors.ErrorOccurred());
}

// Unlike other flags, this one is true from 0.5 on, as every truth value of the language is.
bool error_occurred_set(ScriptEngine& engine, ScriptInstance&, std::int32_t, const Value& value) {
    // Worked cases: assigning 0.49 clears the flag, 0.5 sets it, and a negative value clears it.
    engine.errors.SetErrorOccurred(value.RealPart() >= 0.5);
    return true;
}

void error_last_get(ScriptEngine& engine, ScriptInstance&, std::int32_t, Value& out) {
    out.SetString(engine.errors.LastError());
}

bool error_last_set(ScriptEngine& engine, ScriptInstance&, std::int32_t, const Value& value) {
    // Only the string part of the value is kept, copied into the reporter as the new last error
    // text.
    engine.errors.SetLastError(std::string(value.StringPart()));
    return true;
}

void velto_version_get(ScriptEngine&, ScriptInstance&, std::int32_t, Value& out) {
    // A fixed number that no setter can change.
    out.SetReal(800);
}

constexpr BuiltinVariableRow kRunnerStateVariables[] = {
    {"secure_mode", secure_mode_get, nullptr, false},
    {"debug_mode", debug_mode_get, nullptr, false},
    {"error_occurred", error_occurred_get, error_occurred_set, false},
    {"error_last", error_last_get, error_last_set, false},
    {"velto_version", velto_version_get, nullptr, false},
};

} // namespace

// Each span views a namespace-level constexpr array, so it stays valid for the whole program.
std::span<const BuiltinVariableRow> GameValueVariableRows() {
    return kGameValueVariables;
}

std::span<const BuiltinVariableRow> ClockVariableRows() {
    return kClockVariables;
}

std::span<const BuiltinVariableRow> RunnerStateVariableRows() {
    return kRunnerStateVariables;
}

} // namespace velto
