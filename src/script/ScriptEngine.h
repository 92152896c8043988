#pragma once
// ScriptEngine: everything the scripting language keeps for one game run. The tables that names
// resolve against (built-in variables, variable names, constants, functions, scripts), the
// global scope and argument variables, the error reporter, and the interpreter that runs
// compiled code for instances.
//
// The game runtime connects it to the running room (world), to the game's resources and
// extension functions (host) and to the error window (errors.presenter). The engine belongs to
// one thread.

#include "script/BuiltinServices.h"
#include "script/BuiltinVariables.h"
#include "script/Code.h"
#include "script/ErrorReporter.h"
#include "script/FrameStack.h"
#include "script/Functions.h"
#include "script/GlobalScope.h"
#include "script/Instance.h"
#include "script/ListWorld.h"
#include "script/ScriptLimits.h"
#include "script/StackGuard.h"
#include "script/Value.h"
#include "script/VariableTable.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velto {

class GameRuntime;
class GraphicsSystem;
class SoundSystem;
class WindowSystem;

// The subsystems of a running game that built-in functions reach through the engine; each is
// null until the runner connects it (code run outside a game sees none).
struct GameSubsystems {
    GameRuntime* runtime = nullptr;
    SoundSystem* sound = nullptr;
    GraphicsSystem* graphics = nullptr;
    // Message boxes, dialogs, splash screens, game information and highscores.
    WindowSystem* windows = nullptr;
};

// The game's resources and extension functions, as the compiler and interpreter see them.
// The defaults describe a game that has none.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    // The index of the resource of that name: objects, sprites, sounds, backgrounds, paths,
    // fonts, time lines, scripts, rooms, then trigger constants, first hit wins.
    virtual std::optional<double> FindResourceConstant(std::string_view) { return std::nullopt; }
    // The number e of the extension function of that name (its function index is 500000 + e).
    virtual std::optional<std::int32_t> FindExtensionFunction(std::string_view) { return std::nullopt; }
    virtual int ExtensionArgumentCount(std::int32_t) { return kNoSuchFunction; }
    // Calls extension function e; false when the call failed (the error is recorded).
    virtual bool CallExtensionFunction(std::int32_t, ScriptInstance&, ScriptInstance&, const FunctionArgs&,
                                       Value&) {
        return false;
    }
    // A plain message box (internal errors at start-up).
    virtual void ShowMessageBox(std::string_view) {}
};

struct ScriptSettings {
    // Reading a missing variable or element gives the real 0 instead of an error.
    bool treatUninitializedAsZero = false;
};

class ScriptEngine {
public:
    // Registers the language's constants and the built-in variables that belong to the
    // language itself (the argument variables).
    ScriptEngine();
    ~ScriptEngine();
    ScriptEngine(const ScriptEngine&) = delete;
    ScriptEngine& operator=(const ScriptEngine&) = delete;

    // ---- tables --------------------------------------------------------------------------------

    VariableTable variables;
    ConstantTable constants;
    FunctionRegistry functions;

    // Appends built-in variables in order; a full table shows "INTERNAL ERROR: Adding too many
    // variables" and drops the rest.
    void RegisterBuiltinVariables(std::span<const BuiltinVariableRow> rows);

    // Game scripts, numbered in the order added. A missing slot stands for a deleted script.
    std::int32_t AddScript(std::string_view name, std::string_view text);
    std::int32_t AddMissingScript();
    bool ScriptExists(std::int32_t number) const;
    // The name, or "<undefined>".
    std::string ScriptName(std::int32_t number) const;
    const CCode* ScriptCode(std::int32_t number) const {
        if (number < 0 || static_cast<std::size_t>(number) >= m_scripts.size()) return nullptr;
        const auto& script = m_scripts[static_cast<std::size_t>(number)];
        return script ? &script->code : nullptr;
    }
    // Compiles every script in order; the first failure is reported as a fatal error
    // ("COMPILATION ERROR in Script: " name, CR, the compile message) and gives false.
    bool CompileScripts();

    // Function lookup by name: scripts, then extension functions, then built-in functions.
    std::optional<std::int32_t> FindFunction(std::string_view name) const;
    // -1 for scripts (any count), the declared count otherwise, -100 for no function.
    int ArgumentCount(std::int32_t index) const;
    // A resource name or a constant (the newest definition wins).
    std::optional<Value> FindConstant(std::string_view name) const;

    // ---- state ---------------------------------------------------------------------------------

    CGlobalScope globals;
    // argument0 .. argument15 of the running script call (slot below kMaxCallArguments).
    const Value& Argument(std::size_t slot) const {
        return slot < m_argumentCount ? m_arguments[slot] : kArgumentZero;
    }
    void SetArgument(std::size_t slot, Value value);
    class ArgumentWindow;
    // The relative flag of the action being executed (`argument_relative`).
    bool argumentRelative = false;
    ScriptSettings settings;
    ErrorReporter errors;
    // Score, lives and health.
    GameValues game;

    // The instances of the running room; an empty set unless the runtime connects one.
    InstanceWorld* world;
    ScriptHost* host;
    // What the shell, runtime and platform tell built-in variables and functions.
    BuiltinServices* services = &m_noServices;
    GameSubsystems subsystems;

    // ---- execution -----------------------------------------------------------------------------

    // Runs code for self and other, the value going to result (which `return` and bare call
    // statements set). Clears the recorded error first; on failure the error is recorded. The
    // code must stay alive until it has finished running.
    bool Execute(const CCode& code, ScriptInstance* self, ScriptInstance* other, Value& result);
    // As Execute; a failure is reported as a non-fatal run-time error and then forgotten.
    bool ExecuteAndReport(const CCode& code, ScriptInstance* self, ScriptInstance* other, Value& result);
    // As Execute; a failure sets the result to the string "ERROR".
    bool ExecuteOrMark(const CCode& code, ScriptInstance* self, ScriptInstance* other, Value& result);

    // Runs script `number` with the arguments in argument0.., the caller's argument variables
    // saved around the call. A failure makes the result "ERROR" and puts "In script " name ":"
    // CR in front of the recorded message. A missing script fails without a message.
    bool CallScript(std::int32_t number, ScriptInstance& self, ScriptInstance& other, Value& result,
                    std::span<const Value> args);

    // Nested executions (code runs, `with` bodies) now active.
    int ExecutionDepth() const { return m_depth; }
    const StackGuard& Stack() const { return m_stack; }

    // Variable access by instance specifier. The locals are those of the running execution
    // (null when it has none yet; a write to `local` creates them). Read fails when the
    // variable or instance is missing; write fails when the specifier allows no write or a
    // built-in variable refuses it. No messages.
    bool ReadVariable(ScriptInstance& self, ScriptInstance& other, const CVariableList* locals,
                      std::int32_t spec, std::int32_t var, std::int32_t combined, Value& out);
    bool WriteVariable(ScriptInstance& self, ScriptInstance& other, std::unique_ptr<CVariableList>& locals,
                       std::int32_t spec, std::int32_t var, std::int32_t combined, const Value& value);

    // The message for a failed read: "Unknown variable " name, plus " or array index out of
    // bounds" when an element was read.
    std::string UnknownVariableMessage(std::int32_t var, std::int32_t combined) const;

private:
    struct Script {
        std::string name;
        CCode code;
    };
    struct LoopSlot;
    struct Frame;
    struct Activation;

    bool Run(const CCode& code, ScriptInstance& self, ScriptInstance& other, Value& result);
    // The start of an activation that runs code, with extraValues values after its stack (where
    // a call keeps its arguments), and its end.
    Activation* BeginActivation(const CCode& code, ScriptInstance& self, ScriptInstance& other,
                                std::size_t extraValues);
    void EndActivation(Activation* a);
    // Puts "In script " name ":" CR in front of the recorded message of a failed call.
    void NameFailedScript(std::int32_t number);
    // The dispatch loop's general paths: a read that may fail with "Unknown variable", and an
    // assignment of any kind. False with the frame's error set.
    bool ReadOrFail(Frame& f, std::int32_t spec, std::int32_t var, std::int32_t combined, std::int32_t position,
                    Value& out);
    bool Assign(Frame& f, std::int32_t spec, std::int32_t var, std::int32_t combined, AssignOp kind, Value& value,
                std::int32_t targetPosition, std::int32_t valuePosition);
    // Counts one more nested execution; at the limit, or with the stack nearly used up, the
    // game ends with a fatal error and false is returned.
    bool EnterExecution(const CCode& code, std::int32_t position);
    bool ReadFrom(ScriptInstance& inst, std::int32_t var, std::int32_t combined, Value& out);
    bool WriteTo(ScriptInstance& inst, std::int32_t var, std::int32_t combined, const Value& value);

    std::vector<std::unique_ptr<Script>> m_scripts;
    std::unordered_map<std::string, std::int32_t> m_scriptByName;

    ListWorld m_noInstances;
    ScriptHost m_noHost;
    BuiltinServices m_noServices;
    StackGuard m_stack;
    int m_depth = 0;
    // The argument slots are a window of kMaxCallArguments values: the engine's own outside
    // script calls, one in its frame for each call, so a call saves and puts back nothing. Only
    // the first m_argumentCount slots were written since the window opened; the others read as
    // the real 0 and are made so when a slot above them is written.
    static const Value kArgumentZero;
    std::array<Value, kMaxCallArguments> m_baseArguments;
    Value* m_arguments = m_baseArguments.data();
    std::size_t m_argumentCount = 0;

    // Interpreter storage reused by every execution: values, loop state, the local slots and
    // the activations live in frames that never move once handed out; `with` keeps its chosen
    // instances in one growing list.
    FrameStack<Value> m_values;
    FrameStack<LoopSlot> m_loops;
    FrameStack<Value*> m_localSlots;
    FrameStack<Activation> m_activations;
    std::vector<ScriptInstance*> m_withInstances;
};

// While it lives, the argument slots are a new window holding args (the first
// kMaxCallArguments of them; the other slots the real 0), as for a script call; the window
// before comes back when it goes. For code run with arguments of its own.
class ScriptEngine::ArgumentWindow {
public:
    ArgumentWindow(ScriptEngine& engine, std::span<const Value> args);
    ~ArgumentWindow();
    ArgumentWindow(const ArgumentWindow&) = delete;
    ArgumentWindow& operator=(const ArgumentWindow&) = delete;

private:
    ScriptEngine& m_engine;
    FrameStack<Value>::Mark m_mark;
    Value* m_window;
    Value* m_callerArguments;
    std::size_t m_callerCount;
};

} // namespace velto
