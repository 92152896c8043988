/*
 * Implements the script functions for sounds, their effects, their 3D placement and CD audio, and
 * registers them from one table of name, handler and argument count. Sound handlers turn argument
 * 0 into a sound and then into a sample id through the sound system, and pass the remaining
 * arguments to the audio engine. A missing sound is reported and the call then does nothing. CD
 * handlers go to the system's CD object, or to one shared CCdAudio with no drive when there is no
 * sound system.
 */
#include "sound/Function_Sound.h"

#include "script/ScriptEngine.h"
#include "sound/SoundMessages.h"
#include "sound/SoundSystem.h"

#include <array>

namespace velto {
namespace {

using Args = const FunctionArgs&;

// Without a running game (no sound system) every sound is missing and there is no CD drive.
SoundSystem* System(ScriptEngine& engine) {
    return engine.subsystems.sound;
}

CCdAudio& Cd(ScriptEngine& engine) {
    // This function-local static is built once on first use and shared by every engine without a
    // sound system, so CD handlers need no null checks.
    static CCdAudio noDrive;
    return System(engine) ? System(engine)->Cd() : noDrive;
}

// The sound that argument 0 names; a missing one is reported.
CSound* SoundArg(ScriptEngine& engine, Args args) {
    // A missing sound system and an unknown id both lead to the same report; the id is argument 0
    // read as an integer.
    CSound* sound = System(engine) ? System(engine)->Sound(args.argInt(0)) : nullptr;
    if (!sound) engine.errors.ReportRuntimeError(msg::kSoundDoesNotExist, false);
    return sound;
}

// The sample of the sound that argument 0 names, made playable when it is not; -1 when there
// is none (a missing sound is reported).
int SampleArg(ScriptEngine& engine, Args args) {
    CSound* sound = SoundArg(engine, args);
    // System is not null here, because a non-null sound can only have come from it.
    return sound ? System(engine)->Sample(*sound) : -1;
}

// Arguments first .. first + count - 1 as reals.
template <std::size_t N> std::array<double, N> Reals(Args args, int first) {
    std::array<double, N> v{};
    // Arguments are read in order, so the function's table entry must declare at least first + N
    // arguments, as the effect rows do with kCount + 1.
    for (std::size_t i = 0; i < N; ++i) v[i] = args.argReal(first + static_cast<int>(i));
    return v;
}

AudioVector VectorArg(Args args, int first) {
    const auto v = Reals<3>(args, first);
    // The three reals are narrowed from double to float for the audio engine's vector.
    return {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
}

template <EffectKind kKind, std::size_t kCount>
void SetEffect(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, Args args, Value&) {
    // Argument 0 names the sound and arguments 1 .. kCount carry the effect's values in its
    // parameter order; for example, sound_effect_gargle reads the rate from argument 1 and the
    // waveform from argument 2.
    const int id = SampleArg(engine, args);
    if (id < 0) return;
    const auto values = Reals<kCount>(args, 1);
    // Exactly kCount values are passed; whether the sample's chain contains this effect is left to
    // the engine.
    System(engine)->Engine().SetEffectParams(id, kKind, values);
}

void Play(ScriptEngine& engine, Args args, bool loop) {
    // The loop flag is the only difference between sound_play and sound_loop.
    if (CSound* sound = SoundArg(engine, args)) System(engine)->Play(*sound, loop);
}

// ---- sounds -----------------------------------------------------------------------------------

void sound_play(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, Args args, Value&) {
    Play(engine, args, false);
}

void sound_loop(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, Args args, Value&) {
    Play(engine, args, true);
}

void sound_stop(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, Args args, Value&) {
    const int id = SampleArg(engine, args);
    // A negative id means the sound was missing and has already been reported.
    if (id >= 0) System(engine)->Engine().StopSample(id);
}

void sound_stop_all(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, Args, Value&) {
    // Takes no sound argument, so with no sound system it does nothing and reports no error.
    if (System(engine)) System(engine)->Engine().StopAllSamples();
}

void sound_isplaying(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, Args args, Value& result) {
    // A missing sound is simply not playing.
    CSound* sound = System(engine) ? System(engine)->Sound(args.argInt(0)) : nullptr;
    // Unlike SoundArg, this lookup reports nothing, and the result stays as the caller set it.
    if (!sound) return;
    const int id = System(engine)->Sample(*sound);
    // A sound for which Sample gives -1 counts as not playing and yields 0.
    result.SetReal(id >= 0 && System(engine)->Engine().SamplePlaying(id) ? 1 : 0);
}

void sound_volume(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, Args args, Value&) {
    const int id = SampleArg(engine, args);
    // Makes the same engine call as sound_fade, but passes 0 as the third argument where
    // sound_fade passes argument 2.
    if (id >= 0) System(engine)->Engine().SetSampleVolume(id, args.argReal(1), 0);
}

void sound_fade(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, Args args, Value&) {
    const int id = SampleArg(engine, args);
    if (id >= 0) System(engine)->Engine().SetSampleVolume(id, args.argReal(1), args.argReal(2));
}

void sound_pan(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, Args args, Value&) {
    const int id = SampleArg(engine, args);
    if (id >= 0) System(engine)->Engine().SetSamplePan(id, args.argReal(1));
}

void sound_background_tempo(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, Args args, Value&) {
    // Global settings take no sound argument, so each one only checks that a sound system exists.
    if (System(engine)) System(engine)->Engine().SetMasterTempo(args.argReal(0));
}

void sound_global_volume(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, Args args, Value&) {
    if (System(engine)) System(engine)->Engine().SetMasterVolume(args.argReal(0));
}

void sound_set_search_directory(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, Args args, Value&) {
    // The script string is copied into a std::string before the engine receives it.
    if (System(engine)) System(engine)->Engine().SetSearchDirectory(std::string(args.argString(0)));
}

void sound_effect_set(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, Args args, Value&) {
    const int id = SampleArg(engine, args);
    // Argument 1 is read as an integer and passed to the engine unchanged.
    if (id >= 0) System(engine)->Engine().SetSampleEffects(id, args.argInt(1));
}

void sound_3d_set_sound_position(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, Args args, Value&) {
    const int id = SampleArg(engine, args);
    // Arguments 1, 2 and 3 become the first, second and third components of the position.
    if (id >= 0) System(engine)->Engine().SetSamplePosition(id, VectorArg(args, 1));
}

void sound_3d_set_sound_velocity(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, Args args, Value&) {
    const int id = SampleArg(engine, args);
    if (id >= 0) System(engine)->Engine().SetSampleVelocity(id, VectorArg(args, 1));
}

void sound_3d_set_sound_distance(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, Args args, Value&) {
    const int id = SampleArg(engine, args);
    // Arguments 1 and 2 are passed as reals in the same order.
    if (id >= 0) System(engine)->Engine().SetSampleDistance(id, args.argReal(1), args.argReal(2));
}

void sound_3d_set_sound_cone(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, Args args, Value&) {
    const int id = SampleArg(engine, args);
    // The cone's vector comes from arguments 1 .. 3 and its three further values from arguments 4
    // .. 6, which is why the table gives this function 7 arguments.
    if (id >= 0)
        System(engine)->Engine().SetSampleCone(id, VectorArg(args, 1), args.argReal(4), args.argReal(5),
                                               args.argReal(6));
}

// ---- CD audio ---------------------------------------------------------------------------------

void cd_init(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, Args, Value&) {
    // With no sound system every CD function runs against the shared no-drive object, so each one
    // can be called without a running game.
    Cd(engine).Init();
}

void cd_present(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, Args, Value& result) {
    // Booleans reach scripts as the reals 1 and 0.
    result.SetReal(Cd(engine).Present() ? 1 : 0);
}

void cd_number(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, Args, Value& result) {
    result.SetReal(Cd(engine).Number());
}

void cd_playing(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, Args, Value& result) {
    result.SetReal(Cd(engine).Playing() ? 1 : 0);
}

void cd_paused(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, Args, Value& result) {
    result.SetReal(Cd(engine).Paused() ? 1 : 0);
}

void cd_track(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, Args, Value& result) {
    result.SetReal(Cd(engine).Track());
}

void cd_length(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, Args, Value& result) {
    result.SetReal(Cd(engine).Length());
}

void cd_track_length(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, Args args, Value& result) {
    // The track number is argument 0 read as an integer.
    result.SetReal(Cd(engine).TrackLength(args.argInt(0)));
}

void cd_position(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, Args, Value& result) {
    result.SetReal(Cd(engine).Position());
}

void cd_track_position(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, Args, Value& result) {
    result.SetReal(Cd(engine).TrackPosition());
}

void cd_play(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, Args args, Value&) {
    // Arguments 0 and 1 are read as integers and passed in that order.
    Cd(engine).Play(args.argInt(0), args.argInt(1));
}

void cd_stop(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, Args, Value&) {
    Cd(engine).Stop();
}

void cd_pause(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, Args, Value&) {
    Cd(engine).Pause();
}

void cd_resume(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, Args, Value&) {
    Cd(engine).Resume();
}

void cd_set_position(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, Args args, Value&) {
    Cd(engine).SetPosition(args.argInt(0));
}

void cd_set_track_position(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, Args args, Value&) {
    Cd(engine).SetTrackPosition(args.argInt(0));
}

void cd_open_door(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, Args, Value&) {
    Cd(engine).OpenDoor();
}

void cd_close_door(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, Args, Value&) {
    Cd(engine).CloseDoor();
}

void MCI_command(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, Args args, Value& result) {
    // In secure mode no command string reaches a device.
    result.SetString(engine.services->SecureMode() ? std::string() : Cd(engine).Command(args.argString(0)));
}

// The last value in each row is the argument count. For the effect rows it is one more than the
// template's value count, to allow for the sound id in argument 0.
constexpr FunctionRow kSoundFunctions[] = {
    {"sound_play", sound_play, 1},
    {"sound_loop", sound_loop, 1},
    {"sound_stop", sound_stop, 1},
    {"sound_stop_all", sound_stop_all, 0},
    {"sound_isplaying", sound_isplaying, 1},
    {"sound_volume", sound_volume, 2},
    {"sound_fade", sound_fade, 3},
    {"sound_pan", sound_pan, 2},
    {"sound_background_tempo", sound_background_tempo, 1},
    {"sound_global_volume", sound_global_volume, 1},
    {"sound_set_search_directory", sound_set_search_directory, 1},
    {"sound_effect_set", sound_effect_set, 2},
    {"sound_effect_chorus", SetEffect<EffectKind::Chorus, 7>, 8},
    {"sound_effect_compressor", SetEffect<EffectKind::Compressor, 6>, 7},
    {"sound_effect_echo", SetEffect<EffectKind::Echo, 5>, 6},
    {"sound_effect_flanger", SetEffect<EffectKind::Flanger, 7>, 8},
    {"sound_effect_gargle", SetEffect<EffectKind::Gargle, 2>, 3},
    {"sound_effect_equalizer", SetEffect<EffectKind::Equalizer, 3>, 4},
    {"sound_effect_reverb", SetEffect<EffectKind::Reverb, 4>, 5},
    {"sound_3d_set_sound_position", sound_3d_set_sound_position, 4},
    {"sound_3d_set_sound_velocity", sound_3d_set_sound_velocity, 4},
    {"sound_3d_set_sound_distance", sound_3d_set_sound_distance, 3},
    {"sound_3d_set_sound_cone", sound_3d_set_sound_cone, 7},
    {"cd_init", cd_init, 0},
    {"cd_present", cd_present, 0},
    {"cd_number", cd_number, 0},
    {"cd_playing", cd_playing, 0},
    {"cd_paused", cd_paused, 0},
    {"cd_track", cd_track, 0},
    {"cd_length", cd_length, 0},
    {"cd_track_length", cd_track_length, 1},
    {"cd_position", cd_position, 0},
    {"cd_track_position", cd_track_position, 0},
    {"cd_play", cd_play, 2},
    {"cd_stop", cd_stop, 0},
    {"cd_pause", cd_pause, 0},
    {"cd_resume", cd_resume, 0},
    {"cd_set_position", cd_set_position, 1},
    {"cd_set_track_position", cd_set_track_position, 1},
    {"cd_open_door", cd_open_door, 0},
    {"cd_close_door", cd_close_door, 0},
    {"MCI_command", MCI_command, 1},
};

} // namespace

std::span<const FunctionRow> SoundFunctionRows() {
    // The span refers to the static table, so it stays valid for the whole program.
    return kSoundFunctions;
}

void RegisterSoundUnit(ScriptEngine& engine) {
    // Registers every row of the table in one call.
    engine.functions.Register(SoundFunctionRows());
}

} // namespace velto
