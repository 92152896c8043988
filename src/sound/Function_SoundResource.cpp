/*
 * Script built-ins over the running game's sound list. Each one looks a sound up by index through
 * the sound system, then reads, frees, restores, loads or deletes it. Lookups go through Sounds
 * and SoundAt, which give null when there is no sound system, so every function still has a
 * defined answer without a game (-1, 0 or a string). The table at the end binds script names to
 * these functions with the number of arguments each reads, and both entry points hand out or
 * register that table.
 */
#include "sound/Function_SoundResource.h"

#include "script/ScriptEngine.h"
#include "sound/SoundMessages.h"
#include "sound/SoundSystem.h"

namespace velto {
namespace {

using Args = const FunctionArgs&;

// Without a running game (no sound system) there are no sounds.
CResourceList<CSound>* Sounds(ScriptEngine& engine) {
    return engine.subsystems.sound ? engine.subsystems.sound->Sounds() : nullptr;
}

// Null both without a sound system and when the list has nothing at index; every function below
// treats the two cases alike.
CSound* SoundAt(ScriptEngine& engine, int index) {
    CResourceList<CSound>* sounds = Sounds(engine);
    return sounds ? sounds->Get(index) : nullptr;
}

void sound_name(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, Args args, Value& result) {
    // Without a sound system the name comes from this list, made once from these two strings, so
    // the call still yields a string.
    static const CResourceList<CSound> kNone{"", "<undefined>"};
    const CResourceList<CSound>* sounds = Sounds(engine);
    result = Value::String((sounds ? *sounds : kNone).Name(args.argInt(0)));
}

void sound_exists(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, Args args, Value& result) {
    result = Value(SoundAt(engine, args.argInt(0)) ? 1.0 : 0.0);
}

void sound_get_kind(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, Args args, Value& result) {
    const CSound* sound = SoundAt(engine, args.argInt(0));
    // A missing sound answers -1; a present one gives its kind as a number.
    result = Value(sound ? static_cast<double>(sound->kind) : -1.0);
}

void sound_get_preload(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, Args args, Value& result) {
    const CSound* sound = SoundAt(engine, args.argInt(0));
    // Three answers: 1 preloaded, 0 not preloaded, -1 no such sound.
    result = Value(sound ? (sound->preload ? 1.0 : 0.0) : -1.0);
}

void sound_discard(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, Args args, Value&) {
    // The sound system pointer is not checked again: SoundAt found a sound, so a sound system
    // exists.
    if (CSound* sound = SoundAt(engine, args.argInt(0))) engine.subsystems.sound->Discard(*sound);
}

void sound_restore(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, Args args, Value&) {
    if (CSound* sound = SoundAt(engine, args.argInt(0))) engine.subsystems.sound->MakePlayable(*sound);
}

// Loads the file that arguments first .. first + 2 name (file name, kind, preload) into sound.
bool LoadArgs(SoundSystem& system, CSound& sound, Args args, int first) {
    // sound_add starts at argument 0, sound_replace at 1 because its argument 0 is the index; the
    // name is turned into a path by ReadPath before loading.
    return system.LoadFromFile(sound, system.ReadPath(args.argString(first)), args.argInt(first + 1),
                               args.argBool(first + 2));
}

void sound_add(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, Args args, Value& result) {
    result = Value(-1.0);
    CResourceList<CSound>* sounds = Sounds(engine);
    if (!sounds) return;
    SoundSystem& system = *engine.subsystems.sound;
    // Add creates the new entry and runs the loader on it; the index it returns becomes the script
    // result as it is.
    const int index = sounds->Add([&](CSound& sound) { return LoadArgs(system, sound, args, 0); });
    result = Value(static_cast<double>(index));
}

void sound_replace(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, Args args, Value& result) {
    CSound* sound = SoundAt(engine, args.argInt(0));
    if (!sound) {
        // A missing sound is reported as a runtime error, and the result is left as the caller
        // gave it.
        engine.errors.ReportRuntimeError(msg::kReplaceMissingSound, false);
        return;
    }
    result = Value(LoadArgs(*engine.subsystems.sound, *sound, args, 1) ? 1.0 : 0.0);
}

void sound_delete(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, Args args, Value& result) {
    const int index = args.argInt(0);
    CSound* sound = SoundAt(engine, index);
    if (!sound) {
        engine.errors.ReportRuntimeError(msg::kDeleteMissingSound, false);
        return;
    }
    // The sample goes first, so nothing plays from a sound that no longer exists.
    engine.subsystems.sound->Discard(*sound);
    // Sounds cannot be null here, since SoundAt found a sound in it.
    result = Value(Sounds(engine)->Delete(index) ? 1.0 : 0.0);
}

// Each row gives the script name, the function and the number of arguments it reads; sound_name
// serves both sound_name and sound_get_name.
constexpr FunctionRow kSoundResourceFunctions[] = {
    {"sound_name", sound_name, 1},
    {"sound_exists", sound_exists, 1},
    {"sound_get_name", sound_name, 1},
    {"sound_get_kind", sound_get_kind, 1},
    {"sound_get_preload", sound_get_preload, 1},
    {"sound_discard", sound_discard, 1},
    {"sound_restore", sound_restore, 1},
    {"sound_add", sound_add, 3},
    {"sound_replace", sound_replace, 4},
    {"sound_delete", sound_delete, 1},
};

} // namespace

std::span<const FunctionRow> SoundResourceFunctionRows() {
    return kSoundResourceFunctions;
}

void RegisterSoundResourceUnit(ScriptEngine& engine) {
    engine.functions.Register(SoundResourceFunctionRows());
}

} // namespace velto
