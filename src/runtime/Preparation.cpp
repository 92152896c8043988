/*
 * Turns the loaded game into code the script engine can run: scripts registered, constants
 * evaluated, trigger conditions compiled and stored in rt.triggerConditions by trigger index, and
 * object and time line action lists prepared. Every step reports through rt.engine or
 * rt.scriptHost, and action compiling sets rt.context so that messages name the event being
 * prepared.
 */
#include "runtime/Preparation.h"

#include "data/GameData.h"
#include "runtime/GameRuntime.h"
#include "runtime/RuntimeMessages.h"
#include "runtime/TemporaryInstance.h"
#include "script/ScriptEngine.h"

#include <string>

namespace velto {
namespace {

// Without blanks and control characters at either end.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
    // Every byte up to and including the space counts as blank, so tabs and line ends go too: "
    // score\t" gives "score".
    return s;
}

bool IsIdentifier(std::string_view s) {
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    if (s.empty() || !letter(s.front())) return false;
    for (char c : s)
        if (!letter(c) && !(c >= '0' && c <= '9')) return false;
    // A first letter or underscore, then letters, digits or underscores: "_a1" passes, while "2x",
    // "my-var" and the empty name fail.
    return true;
}

// Prepares one action list with the event context set for its messages.
bool CompileList(GameRuntime& rt, std::int32_t object, std::int32_t kind, std::int32_t number, CEvent& list) {
    rt.context = EventContext{object, kind, number, 0};
    const bool ok = rt.Actions().PrepareList(list);
    // The context is reset so that later messages do not name this event.
    rt.context = EventContext{};
    return ok;
}

} // namespace

void AddGameScripts(GameRuntime& rt) {
    for (int i = 0; i < rt.game.scripts.Count(); ++i) {
        const CScript* script = rt.game.scripts.Get(i);
        // A missing slot still takes a place, so the scripts after it keep their indices.
        if (script)
            rt.engine.AddScript(rt.game.scripts.Name(i), script->code);
        else
            rt.engine.AddMissingScript();
    }
}

bool DefineConstant(GameRuntime& rt, std::string_view rawName, std::string_view valueText) {
    ScriptEngine& engine = rt.engine;
    const std::string name(Trim(rawName));
    if (!IsIdentifier(name)) {
        rt.scriptHost.ShowMessageBox(std::string(msg::kConstantName) + name + std::string(msg::kNotValid));
        return false;
    }
    CCode code(valueText, true);
    // The temporary instance acts as both self and other while the value is evaluated.
    CInstance temp = TemporaryInstance(rt.game);
    Value value;
    engine.errors.ClearRecorded();
    if (!code.Compile(engine) || !engine.Execute(code, &temp, &temp, value)) {
        // The error is cleared again so that it does not linger into later steps; the message box
        // alone reports it.
        engine.errors.ClearRecorded();
        rt.scriptHost.ShowMessageBox(std::string(msg::kConstantValue) + name + std::string(msg::kNotValid));
        return false;
    }
    engine.constants.Add(name, std::move(value));
    return true;
}

bool PrepareExtensionPackages(GameRuntime& rt) {
    for (const CExtensionPackage& package : rt.game.packages)
        for (const CExtensionFile& file : package.files)
            for (const CExtensionConstant& constant : file.constants)
                DefineConstant(rt, constant.name, constant.value);
    // A constant that fails is skipped, not fatal; only the compiling of functions decides the
    // result.
    return rt.scriptHost.CompileFunctions();
}

bool DefineConstants(GameRuntime& rt) {
    for (const RConstant& constant : rt.game.constants)
        if (!DefineConstant(rt, constant.name, constant.value)) return false;
    return true;
}

bool PrepareTriggers(GameRuntime& rt) {
    ScriptEngine& engine = rt.engine;
    const int count = rt.game.triggers.Count();
    rt.triggerConditions.clear();
    // One slot per trigger index, so a missing trigger leaves an empty entry at its own index.
    rt.triggerConditions.resize(static_cast<std::size_t>(count));
    for (int t = 0; t < count; ++t) {
        const CTrigger* trigger = rt.game.triggers.Get(t);
        if (!trigger) continue;
        auto code = std::make_unique<CCode>(trigger->condition, false);
        engine.errors.ClearRecorded();
        if (!code->Compile(engine)) {
            engine.errors.ReportRuntimeError(std::string(msg::kCompilationErrorTrigger) + trigger->name +
                                                 "\r" + engine.errors.RecordedMessage(),
                                             true);
            // The first failure stops the step, and the triggers after it stay uncompiled.
            return false;
        }
        rt.triggerConditions[static_cast<std::size_t>(t)] = std::move(code);
    }
    return true;
}

bool CompileScripts(GameRuntime& rt) {
    return rt.engine.CompileScripts();
}

bool CompileTimeLineActions(GameRuntime& rt) {
    for (int l = 0; l < rt.game.timelines.Count(); ++l) {
        CTimeLine* tl = rt.game.timelines.Get(l);
        if (!tl) continue;
        for (RMoment& m : tl->moments)
            if (m.event && !CompileList(rt, l, kTimeLineEventType, m.step, *m.event)) return false;
    }
    return true;
}

bool CompileObjectActions(GameRuntime& rt) {
    for (int o = 0; o < rt.game.objects.Count(); ++o) {
        CObject* obj = rt.game.objects.Get(o);
        if (!obj) continue;
        // Each event kind, then each numbered event of that kind; empty entries are skipped.
        for (std::int32_t kind = 0; kind < limits::kEventKinds; ++kind)
            for (auto& [number, event] : obj->events[static_cast<std::size_t>(kind)])
                if (event && !CompileList(rt, o, kind, number, *event)) return false;
    }
    return true;
}

} // namespace velto
