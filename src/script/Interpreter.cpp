// The interpreter: the execution entry points, script calls, variable access by instance
// specifier, and the one dispatch loop that runs compiled code (Opcodes.h).

#include "script/LanguageBuiltins.h"
#include "script/Operators.h"
#include "script/Rounding.h"
#include "script/ScriptEngine.h"
#include "script/ScriptMessages.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace velto {

// ---- interpreter storage -----------------------------------------------------------------------

// The state of one `repeat` or `with` loop of a running code.
struct ScriptEngine::LoopSlot {
    std::int64_t remaining = 0; // repeat: rounds still to run
    // with: the chosen instances are m_withInstances[first .. end), next is the one to visit.
    std::size_t first = 0;
    std::size_t end = 0;
    std::size_t next = 0;
    bool skipDestroyed = false;
    ScriptInstance* savedSelf = nullptr;
    ScriptInstance* savedOther = nullptr;
};

ScriptEngine::ScriptEngine() : world(&m_noInstances), host(&m_noHost), m_activations(64) {
    RegisterLanguageConstants(constants);
    RegisterBuiltinVariables(ArgumentVariableRows());
}

ScriptEngine::~ScriptEngine() = default;

// ---- entry points -------------------------------------------------------------------------------

namespace {

// The stack check out of line: taking the frame address in the dispatch loop itself would cost
// the loop a register for the frame pointer.
[[gnu::noinline]] bool StackLow(const StackGuard& stack) {
    return stack.Low();
}

} // namespace

bool ScriptEngine::Execute(const CCode& code, ScriptInstance* self, ScriptInstance* other, Value& result) {
    errors.ClearRecorded();
    if (!code.Compiled()) {
        errors.Record(code, 0, msg::kExecutingNonCompiled);
        return false;
    }
    if (code.kind() == CCode::kConstantExpression) {
        result = code.ConstantValue();
        return true;
    }
    if (!self || !other) {
        errors.Record(code, 0, msg::kNilInstance);
        return false;
    }
    if (!EnterExecution(code, 0)) return false;
    const bool ok = Run(code, *self, *other, result);
    --m_depth;
    return ok;
}

bool ScriptEngine::ExecuteAndReport(const CCode& code, ScriptInstance* self, ScriptInstance* other,
                                    Value& result) {
    const bool ok = Execute(code, self, other, result);
    if (!ok) {
        errors.ReportRuntimeError(errors.RecordedMessage(), false);
        errors.ClearRecorded();
    }
    return ok;
}

bool ScriptEngine::ExecuteOrMark(const CCode& code, ScriptInstance* self, ScriptInstance* other,
                                 Value& result) {
    const bool ok = Execute(code, self, other, result);
    if (!ok) result = Value::String(msg::kScriptResultError);
    return ok;
}

bool ScriptEngine::EnterExecution(const CCode& code, std::int32_t position) {
    if (m_depth >= kMaxExecutionDepth || StackLow(m_stack)) {
        // The game ends; the record makes every enclosing execution unwind as failed.
        errors.ReportRuntimeError(msg::kTooManyNestedCalls, true);
        errors.Record(code, position, msg::kTooManyNestedCalls);
        return false;
    }
    ++m_depth;
    return true;
}

const Value ScriptEngine::kArgumentZero;

void ScriptEngine::SetArgument(std::size_t slot, Value value) {
    // Slots at or above the count hold whatever an earlier window left there.
    for (std::size_t i = m_argumentCount; i < slot; ++i) m_arguments[i].SetReal(0.0);
    m_argumentCount = std::max(m_argumentCount, slot + 1);
    m_arguments[slot] = std::move(value);
}

ScriptEngine::ArgumentWindow::ArgumentWindow(ScriptEngine& engine, std::span<const Value> args)
    : m_engine(engine), m_mark(engine.m_values.GetMark()),
      m_window(engine.m_values.Acquire(kMaxCallArguments)), m_callerArguments(engine.m_arguments),
      m_callerCount(engine.m_argumentCount) {
    const std::size_t count = std::min(args.size(), static_cast<std::size_t>(kMaxCallArguments));
    std::copy_n(args.begin(), count, m_window);
    engine.m_arguments = m_window;
    engine.m_argumentCount = count;
}

ScriptEngine::ArgumentWindow::~ArgumentWindow() {
    // The strings the window holds are let go now; nothing else releases them soon.
    std::fill_n(m_window, m_engine.m_argumentCount, Value());
    m_engine.m_arguments = m_callerArguments;
    m_engine.m_argumentCount = m_callerCount;
    m_engine.m_values.Release(m_mark);
}

bool ScriptEngine::CallScript(std::int32_t number, ScriptInstance& self, ScriptInstance& other, Value& result,
                              std::span<const Value> args) {
    const CCode* code = ScriptCode(number);
    if (!code) return false;
    const ArgumentWindow window(*this, args);
    result = Value();
    const bool ok = ExecuteOrMark(*code, &self, &other, result);
    if (!ok) NameFailedScript(number);
    return ok;
}

void ScriptEngine::NameFailedScript(std::int32_t number) {
    // Each failed level puts its script's name in front, so nested failures stack. Once the
    // game is ending nothing is shown any more, so the (possibly very deep) stacking is skipped.
    if (!errors.Aborting()) {
        errors.SetRecordedMessage(std::string(msg::kInScript) + ScriptName(number) + ":\r" +
                                  errors.RecordedMessage());
    }
}

// ---- variables ----------------------------------------------------------------------------------

bool ScriptEngine::ReadFrom(ScriptInstance& inst, std::int32_t var, std::int32_t combined, Value& out) {
    if (VariableTable::IsBuiltinIndex(var)) {
        const BuiltinVariable* builtin = variables.Builtin(var);
        if (!builtin) return false;
        builtin->get(*this, inst, combined, out);
        return true;
    }
    const Value* v = inst.localVariables.Find(var, combined);
    if (!v) return false;
    out = *v;
    return true;
}

bool ScriptEngine::WriteTo(ScriptInstance& inst, std::int32_t var, std::int32_t combined,
                           const Value& value) {
    if (VariableTable::IsBuiltinIndex(var)) {
        const BuiltinVariable* builtin = variables.Builtin(var);
        if (!builtin || !builtin->CanAssign()) return false;
        return builtin->set(*this, inst, combined, value);
    }
    inst.localVariables.Set(var, combined, value);
    return true;
}

bool ScriptEngine::ReadVariable(ScriptInstance& self, ScriptInstance& other, const CVariableList* locals,
                                std::int32_t spec, std::int32_t var, std::int32_t combined, Value& out) {
    // `global` and `local` are plain lists: a built-in variable's index is an entry like any
    // other there, independent of the built-in variable.
    const CVariableList* list = nullptr;
    ScriptInstance* inst = nullptr;
    switch (spec) {
    case kNoSpecifier:
        if (globals.IsDeclaredGlobal(var)) {
            list = &globals.Variables();
        } else {
            inst = &self;
        }
        break;
    case kSelf:
        inst = &self;
        break;
    case kOther:
        inst = &other;
        break;
    case kAll:
        inst = world->FirstInstance();
        break;
    case kGlobal:
        list = &globals.Variables();
        break;
    case kLocal:
        if (!locals) return false;
        list = locals;
        break;
    default:
        if (spec >= kFirstInstanceId) {
            inst = world->FindInstance(spec);
        } else if (spec >= 0) {
            inst = world->FirstObjectInstance(spec);
        }
        break; // noone and anything below local: nothing
    }
    if (list) {
        const Value* v = list->Find(var, combined);
        if (!v) return false;
        out = *v;
        return true;
    }
    return inst && ReadFrom(*inst, var, combined, out);
}

bool ScriptEngine::WriteVariable(ScriptInstance& self, ScriptInstance& other,
                                 std::unique_ptr<CVariableList>& locals, std::int32_t spec, std::int32_t var,
                                 std::int32_t combined, const Value& value) {
    switch (spec) {
    case kNoSpecifier:
        if (globals.IsDeclaredGlobal(var)) {
            globals.Variables().Set(var, combined, value);
            return true;
        }
        return WriteTo(self, var, combined, value);
    case kSelf:
        return WriteTo(self, var, combined, value);
    case kOther:
        return WriteTo(other, var, combined, value);
    case kGlobal:
        globals.Variables().Set(var, combined, value);
        return true;
    case kLocal:
        if (!locals) locals = std::make_unique<CVariableList>();
        locals->Set(var, combined, value);
        return true;
    case kAll: {
        // Every live instance; with none this succeeds, otherwise the last write decides.
        bool ok = true;
        const std::size_t n = world->InstanceCount();
        for (std::size_t i = 0; i < n; ++i) {
            ScriptInstance* inst = world->InstanceAt(i);
            if (inst && !inst->destroyed) ok = WriteTo(*inst, var, combined, value);
        }
        return ok;
    }
    default:
        break;
    }
    if (spec >= kFirstInstanceId) {
        // Writing to an instance that does not exist does nothing and counts as success.
        ScriptInstance* inst = world->FindInstance(spec);
        return inst ? WriteTo(*inst, var, combined, value) : true;
    }
    if (spec >= 0) {
        bool ok = true;
        const std::size_t n = world->ObjectInstanceCount(spec);
        for (std::size_t i = 0; i < n; ++i) {
            ScriptInstance* inst = world->ObjectInstanceAt(spec, i);
            if (inst && !inst->destroyed) ok = WriteTo(*inst, var, combined, value);
        }
        return ok;
    }
    return false; // noone and anything below local
}

// ---- the dispatch loop --------------------------------------------------------------------------

// The small helpers of the dispatch loop are always inlined: the loop is too large for the
// compiler to do so on its own, and a call costs more than they do.
#define VELTO_INLINE __attribute__((always_inline))

// What one running execution keeps besides its value stack: the instances, the `var` locals
// (created by the first write) and the error that ends it.
//
// The local slots hold, per local named in the code, its plain value in the locals list once
// found there, else null. The entries of the list move only when a new variable makes it
// grow, and only the general assignment adds variables, so that is where they are forgotten.
struct ScriptEngine::Frame {
    ScriptInstance* self;
    ScriptInstance* other;
    std::unique_ptr<CVariableList> locals;
    Value** localSlots;
    std::size_t localSlotCount;
    std::string_view error; // may view errorText
    std::int32_t errorPosition = 0;
    std::string errorText;

    bool Fail(std::int32_t position, std::string_view message) {
        errorPosition = position;
        error = message;
        return false;
    }
};

// One running code: the code Run was given, or a script called from running code. A called
// script runs in the same dispatch loop as its caller (not through a nested Run), so calls cost
// no native stack and little setup. Activations are reused, so their members keep storage.
struct ScriptEngine::Activation {
    Frame f;
    const CCode* code = nullptr;
    Value* stack = nullptr;
    std::size_t stackSize = 0;
    LoopSlot* loops = nullptr;
    Value* result = nullptr; // where `return` and call statements put the result
    FrameStack<Activation>::Mark activationMark{};
    FrameStack<Value>::Mark valueMark{};
    FrameStack<LoopSlot>::Mark loopMark{};
    FrameStack<Value*>::Mark localSlotMark{};
    std::size_t withMark = 0;
    int depthMark = 0;
    // A called script: its number (-1 for the code Run was given), the caller's window of
    // argument slots, and the caller with the places it goes on from (returnSp holds the result).
    std::int32_t script = -1;
    Value* callerArguments = nullptr;
    std::size_t callerArgumentCount = 0;
    Activation* caller = nullptr;
    const Instruction* returnIp = nullptr;
    Value* returnSp = nullptr;
};

// Inlined into the dispatch loop, where a script call begins and ends an activation.
[[gnu::always_inline]] inline ScriptEngine::Activation*
ScriptEngine::BeginActivation(const CCode& code, ScriptInstance& self, ScriptInstance& other,
                              std::size_t extraValues) {
    const auto activationMark = m_activations.GetMark();
    Activation* a = m_activations.Acquire(1);
    a->activationMark = activationMark;
    const CodeProgram& program = code.Program();
    a->code = &code;
    a->valueMark = m_values.GetMark();
    a->stackSize = static_cast<std::size_t>(program.maxStack);
    a->stack = m_values.Acquire(a->stackSize + extraValues);
    // Loop and local slots only for code that has them (most scripts have neither).
    a->loops = nullptr;
    if (program.loopSlots > 0) {
        a->loopMark = m_loops.GetMark();
        a->loops = m_loops.Acquire(static_cast<std::size_t>(program.loopSlots));
    }
    a->withMark = m_withInstances.size();
    a->depthMark = m_depth;
    Frame& f = a->f;
    f.self = &self;
    f.other = &other;
    // f.locals is null: a new activation has none and EndActivation drops them.
    f.localSlotCount = static_cast<std::size_t>(program.localSlots);
    f.localSlots = nullptr;
    if (f.localSlotCount > 0) {
        a->localSlotMark = m_localSlots.GetMark();
        f.localSlots = m_localSlots.Acquire(f.localSlotCount);
        std::fill_n(f.localSlots, f.localSlotCount, nullptr);
    }
    f.error = {};
    f.errorPosition = 0;
    a->script = -1;
    return a;
}

[[gnu::always_inline]] inline void ScriptEngine::EndActivation(Activation* a) {
    // Values left above the top of a stack (operands that were used) keep their strings until
    // the slots are used again, or until the code Run was given ends, which lets go of all of
    // them at once; script calls end without that work.
    if (a->script < 0) {
        m_values.ResetAbove(a->valueMark);
    } else {
        m_values.Release(a->valueMark);
    }
    if (a->loops) m_loops.Release(a->loopMark);
    if (a->f.localSlots) m_localSlots.Release(a->localSlotMark);
    if (m_withInstances.size() != a->withMark) m_withInstances.resize(a->withMark);
    m_depth = a->depthMark;
    a->f.locals.reset();
    m_activations.Release(a->activationMark);
}

namespace {

// The combined array index of 0 to 2 checked indexes.
std::int32_t CombinedIndex(const Value* indexes, int count) {
    if (count == 0) return 0;
    const auto i = static_cast<std::int32_t>(indexes[0].RealPart());
    if (count == 1) return i;
    return i * kArraySide + static_cast<std::int32_t>(indexes[1].RealPart());
}

constexpr BinaryOp kAssignOperators[] = {BinaryOp::Add, BinaryOp::Add,   BinaryOp::Sub,    BinaryOp::Mul,
                                         BinaryOp::Div, BinaryOp::BitOr, BinaryOp::BitAnd, BinaryOp::BitXor};

// The whole number an array index rounds to; an error message when it is no real or outside
// 0 .. 31999.
VELTO_INLINE inline std::string_view IndexOf(const Value& x, std::int32_t& index) {
    if (x.IsString()) return msg::kWrongArrayIndexType;
    // OPTIMIZATION: an index that is already a whole number in range needs no rounding.
    if (const double d = x.RealPart(); d >= 0.0 && d < kArraySide && d == static_cast<std::int32_t>(d)) {
        index = static_cast<std::int32_t>(d);
        return {};
    }
    std::int64_t i;
    // A real without an integer fails the check on the side it lies (NaN counts as too large).
    if (!RoundToInt64(x.RealPart(), i))
        return x.RealPart() < 0 ? msg::kNegativeArrayIndex : msg::kArrayIndexTooLarge;
    if (i < 0) return msg::kNegativeArrayIndex;
    if (i >= kArraySide) return msg::kArrayIndexTooLarge;
    index = static_cast<std::int32_t>(i);
    return {};
}

// Checks an array index and makes it the whole number it rounds to.
VELTO_INLINE inline std::string_view CheckIndex(Value& x) {
    std::int32_t i = 0;
    const std::string_view e = IndexOf(x, i);
    if (e.empty() && x.RealPart() != i) x.SetReal(i);
    return e;
}

// Combines the current value of a variable with the assigned value in place; an operator error
// leaves it as it was.
VELTO_INLINE inline std::string_view Combine(AssignOp kind, Value& current, const Value& value) {
    if (current.IsReal() && value.IsReal()) {
        const double x = current.RealPart(), y = value.RealPart();
        switch (kind) {
        case AssignOp::Add:
            current.SetReal(x + y);
            return {};
        case AssignOp::Sub:
            current.SetReal(x - y);
            return {};
        case AssignOp::Mul:
            current.SetReal(x * y);
            return {};
        default:
            break;
        }
    }
    return ApplyBinary(kAssignOperators[static_cast<std::size_t>(kind)], current, value, current);
}

} // namespace

bool ScriptEngine::ReadOrFail(Frame& f, std::int32_t spec, std::int32_t var, std::int32_t combined,
                              std::int32_t position, Value& out) {
    if (ReadVariable(*f.self, *f.other, f.locals.get(), spec, var, combined, out)) return true;
    if (!settings.treatUninitializedAsZero) {
        f.errorText = UnknownVariableMessage(var, combined);
        return f.Fail(position, f.errorText);
    }
    out.SetReal(0.0);
    return true;
}

bool ScriptEngine::Assign(Frame& f, std::int32_t spec, std::int32_t var, std::int32_t combined, AssignOp kind,
                          Value& value, std::int32_t targetPosition, std::int32_t valuePosition) {
    if (kind != AssignOp::Set) {
        // The current value is read after the right side was evaluated; an operator error
        // leaves the variable as it was.
        Value current;
        if (!ReadOrFail(f, spec, var, combined, targetPosition, current)) return false;
        const std::string_view error =
            ApplyBinary(kAssignOperators[static_cast<std::size_t>(kind)], current, value, value);
        if (!error.empty()) return f.Fail(valuePosition, error);
    }
    const CVariableList::Entry* entries = f.locals ? f.locals->Entries().data() : nullptr;
    const bool written = WriteVariable(*f.self, *f.other, f.locals, spec, var, combined, value);
    if (f.locals && f.locals->Entries().data() != entries)
        std::fill_n(f.localSlots, f.localSlotCount, nullptr);
    return written || f.Fail(targetPosition, msg::kCannotAssign);
}

// The dispatch table takes the addresses of labels and jumps through them, an extension of the
// language that GCC and Clang both have.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
bool ScriptEngine::Run(const CCode& code, ScriptInstance& self, ScriptInstance& other, Value& result) {
    Activation* act = BeginActivation(code, self, other, 0);
    act->result = &result;

    // The running activation's state, kept at hand.
    Frame* fr;
    const Instruction* instructions;
    const Value* pool;
    Value** localSlots;
    LoopSlot* loops;
    auto enter = [&](Activation* a) VELTO_INLINE {
        act = a;
        fr = &a->f;
        instructions = a->code->Program().code.data();
        pool = a->code->Program().constants.data();
        localSlots = a->f.localSlots;
        loops = a->loops;
    };
    enter(act);
    Value* sp = act->stack;
    // The running instruction; Operands instructions that belong to it follow it directly.
    const Instruction* in = instructions;
    bool ok = true;

    // OPTIMIZATION: the list that holds a user variable when the specifier names exactly one
    // list (the common case); null sends the access through the general rules.
    auto directList = [&](std::int32_t spec, std::int32_t var) VELTO_INLINE -> CVariableList* {
        if (VariableTable::IsBuiltinIndex(var)) return nullptr;
        // The two common specifiers first.
        if (spec == kNoSpecifier)
            return globals.IsDeclaredGlobal(var) ? &globals.Variables() : &fr->self->localVariables;
        if (spec == kLocal) return fr->locals.get();
        switch (spec) {
        case kSelf:
            return &fr->self->localVariables;
        case kOther:
            return &fr->other->localVariables;
        case kGlobal:
            return &globals.Variables();
        default:
            return nullptr;
        }
    };

    // Reads a variable or element onto out; false with the error set.
    auto read = [&](std::int32_t spec, std::int32_t var, std::int32_t combined, std::int32_t position,
                    Value& out) VELTO_INLINE -> bool {
        if (const CVariableList* list = directList(spec, var)) {
            if (const Value* v = list->Find(var, combined)) {
                out = *v;
                return true;
            }
        }
        return ReadOrFail(*fr, spec, var, combined, position, out);
    };

    // Assigns value (which may be consumed) to a variable or element; false with the error set.
    // An existing variable of a plain list changes in place.
    auto assign = [&](std::int32_t spec, std::int32_t var, std::int32_t combined, AssignOp kind, Value& value,
                      std::int32_t targetPosition, std::int32_t valuePosition) VELTO_INLINE -> bool {
        if (CVariableList* list = directList(spec, var)) {
            if (Value* current = list->Find(var, combined)) {
                if (kind == AssignOp::Set) {
                    *current = std::move(value);
                    return true;
                }
                const std::string_view e = Combine(kind, *current, value);
                return e.empty() || fr->Fail(valuePosition, e);
            }
        }
        return Assign(*fr, spec, var, combined, kind, value, targetPosition, valuePosition);
    };

    // The plain value of a local: through its slot (filled on first use), else read by the
    // general rules into scratch. Null with the error set when the read fails.
    Value scratch;
    auto local = [&](std::int32_t var, std::int32_t slot, std::int32_t position)
                     VELTO_INLINE -> const Value* {
        Value*& p = localSlots[slot];
        if (!p && fr->locals) p = fr->locals->Find(var, 0);
        if (p) return p;
        return ReadOrFail(*fr, kLocal, var, 0, position, scratch) ? &scratch : nullptr;
    };

    auto nextWithInstance = [this](LoopSlot& l) -> ScriptInstance* {
        while (l.next < l.end) {
            ScriptInstance* inst = m_withInstances[l.next++];
            if (inst && !(l.skipDestroyed && inst->destroyed)) return inst;
        }
        return nullptr;
    };

#define VELTO_CASE(name)                                                                                     \
    case Op::name:                                                                                           \
        velto_op_##name:
#define VELTO_DISPATCH goto* kDispatch[static_cast<std::size_t>(in->op)]
// On to the next instruction; VELTO_SKIP passes the Operands instruction of the running one too.
#define VELTO_NEXT                                                                                           \
    do {                                                                                                     \
        ++in;                                                                                                \
        VELTO_DISPATCH;                                                                                      \
    } while (0)
#define VELTO_SKIP                                                                                           \
    do {                                                                                                     \
        in += 2;                                                                                             \
        VELTO_DISPATCH;                                                                                      \
    } while (0)
#define VELTO_JUMP(target)                                                                                   \
    do {                                                                                                     \
        in = instructions + (target);                                                                        \
        VELTO_DISPATCH;                                                                                      \
    } while (0)

#define VELTO_FAIL(position, message)                                                                        \
    do {                                                                                                     \
        fr->Fail((position), (message));                                                                     \
        goto fail;                                                                                           \
    } while (0)

// Both operands real (and the condition met): the result comes from the expression on l
// and r; otherwise the general operator decides (strings, errors). The K forms take the right
// operand from the constants, the L forms from a local (fetched by the prologue).
#define VELTO_REAL_OPERATOR(label, name, prologue, left, right, pops, condition, expr)                       \
    VELTO_CASE(label) {                                                                                      \
        prologue Value& a = left;                                                                            \
        const Value& b = right;                                                                              \
        if (a.IsReal() && b.IsReal() && (condition)) {                                                       \
            const double l = a.RealPart(), r = b.RealPart();                                                 \
            a.SetReal(expr);                                                                                 \
        } else if (const std::string_view e = ApplyBinary(BinaryOp::name, a, b, a); !e.empty()) {            \
            VELTO_FAIL(in->pos, e);                                                                          \
        }                                                                                                    \
        sp -= (pops);                                                                                        \
        VELTO_NEXT;                                                                                          \
    }
// The local var in slot as `operand`; a failed read ends the execution.
#define VELTO_LOCAL_OPERAND(var, slot, position)                                                             \
    const Value* operand = local(var, slot, position);                                                       \
    if (!operand) goto fail;
#define VELTO_REAL_BINARY(name, condition, expr)                                                             \
    VELTO_REAL_OPERATOR(name, name, , sp[-2], sp[-1], 1, condition, expr)                                    \
    VELTO_REAL_OPERATOR(name##K, name, , sp[-1], pool[in->a], 0, condition, expr)
#define VELTO_ARITHMETIC(name, condition, expr)                                                              \
    VELTO_REAL_BINARY(name, condition, expr)                                                                 \
    VELTO_REAL_OPERATOR(name##L, name, VELTO_LOCAL_OPERAND(in->a, in->b, in->pos), sp[-1], *operand, 0,      \
                        condition, expr)
#define VELTO_BINARY(name)                                                                                   \
    VELTO_CASE(name)                                                                                         \
    if (const std::string_view e = ApplyBinary(BinaryOp::name, sp[-2], sp[-1], sp[-2]); !e.empty())          \
        VELTO_FAIL(in->pos, e);                                                                              \
    --sp;                                                                                                    \
    VELTO_NEXT;
#define VELTO_UNARY(name, op)                                                                                \
    VELTO_CASE(name)                                                                                         \
    if (const std::string_view e = ApplyUnary(op, sp[-1], sp[-1]); !e.empty()) VELTO_FAIL(in->pos, e);       \
    VELTO_NEXT;
// A comparison that decides a condition: jump to a when whether it holds is c.
#define VELTO_COMPARE_JUMP_FORM(label, name, prologue, left, right, pops, operands, expr)                    \
    VELTO_CASE(label) {                                                                                      \
        prologue const Value& a = left;                                                                      \
        const Value& b = right;                                                                              \
        bool holds;                                                                                          \
        if (a.IsReal() && b.IsReal()) {                                                                      \
            const double d = a.RealPart() - b.RealPart();                                                    \
            holds = (expr);                                                                                  \
        } else {                                                                                             \
            Value out;                                                                                       \
            if (const std::string_view e = ApplyBinary(BinaryOp::name, a, b, out); !e.empty())               \
                VELTO_FAIL(in->pos, e);                                                                      \
            holds = out.IsTrue();                                                                            \
        }                                                                                                    \
        sp -= (pops);                                                                                        \
        in = holds == (in->c != 0) ? instructions + in->a : in + 1 + (operands);                             \
        VELTO_DISPATCH;                                                                                      \
    }
// The LK forms compare the local of the Operands instruction that follows with a constant.
#define VELTO_COMPARE_JUMP(name, expr)                                                                       \
    VELTO_COMPARE_JUMP_FORM(Jump##name, name, , sp[-2], sp[-1], 2, 0, expr)                                  \
    VELTO_COMPARE_JUMP_FORM(Jump##name##K, name, , sp[-1], pool[in->b], 1, 0, expr)                          \
    VELTO_COMPARE_JUMP_FORM(Jump##name##LK, name, const Instruction& more = in[1];                           \
                            VELTO_LOCAL_OPERAND(more.a, more.b, more.pos), *operand, pool[in->b], 0, 1,      \
                            expr)                                                                            \
    /* the step and the test that follow (four instructions) at once, for a local real */                    \
    VELTO_CASE(Loop##name) {                                                                                 \
        if (Value* v = localSlots[in->pos]; v && v->IsReal()) {                                              \
            const double x = v->RealPart() + pool[in->b].RealPart();                                         \
            v->SetReal(x);                                                                                   \
            const double d = x - pool[in->b + 1].RealPart();                                                 \
            in = (expr) ? instructions + in->a : in + 5;                                                     \
            VELTO_DISPATCH;                                                                                  \
        }                                                                                                    \
        VELTO_NEXT;                                                                                          \
    }

    // Each instruction's code ends by jumping straight to the next one's through this table
    // (VELTO_NEXT), so every instruction has its own indirect jump, which the processor predicts
    // far better than the single jump of a plain switch.
    static const void* const kDispatch[] = {
#define VELTO_OPCODE_LABEL(name, doc) &&velto_op_##name,
        VELTO_ENUMERATE_OPCODES(VELTO_OPCODE_LABEL)
#undef VELTO_OPCODE_LABEL
    };

    // Entered once; from then on every instruction jumps to the next one itself.
    switch (in->op) {
        VELTO_CASE(PushConst)
        *sp++ = pool[in->a];
        VELTO_NEXT;

        VELTO_CASE(GetVar)
        if (in->a < kFirstUserVariable && (in->b == kNoSpecifier || in->b == kSelf)) {
            // A built-in variable of self (never a declared global).
            if (const BuiltinVariable* builtin = variables.Builtin(in->a)) {
                builtin->get(*this, *fr->self, 0, *sp++);
                VELTO_NEXT;
            }
        }
        if (!read(in->b, in->a, 0, in->pos, *sp)) goto fail;
        ++sp;
        VELTO_NEXT;

        VELTO_CASE(GetArgument)
        *sp++ = Argument(static_cast<std::size_t>(in->a));
        VELTO_NEXT;

        VELTO_CASE(GetLocal) {
            const Value* v = local(in->a, in->b, in->pos);
            if (!v) goto fail;
            *sp++ = *v;
            VELTO_NEXT;
        }

        VELTO_CASE(GetLocalIndex) {
            const Value* v = local(in->a, in->b, in[1].pos);
            if (!v) goto fail;
            *sp++ = *v;
            if (const std::string_view e = CheckIndex(sp[-1]); !e.empty()) VELTO_FAIL(in->pos, e);
            VELTO_SKIP;
        }

        VELTO_CASE(GetBare)
        if (!read(kNoSpecifier, in->a, 0, in->pos, *sp)) goto fail;
        ++sp;
        VELTO_NEXT;

        VELTO_CASE(GetVarComputed) {
            Value* base = sp - 1 - in->c;
            const auto spec = static_cast<std::int32_t>(base[0].RealPart());
            if (!read(spec, in->a, CombinedIndex(base + 1, in->c), in->pos, base[0])) goto fail;
            sp = base + 1;
            VELTO_NEXT;
        }

        VELTO_CASE(GetElement) {
            Value* base = sp - in->c;
            if (const std::string_view e = CheckIndex(sp[-1]); !e.empty()) VELTO_FAIL(in->pos, e);
            if (!read(in->b, in->a, CombinedIndex(base, in->c), in->pos, base[0])) goto fail;
            sp = base + 1;
            VELTO_NEXT;
        }

        VELTO_CASE(GetElementL) {
            // The indexes before the last are on the stack (checked); the last is the local.
            const Instruction& more = in[1];
            const Value* last = local(more.a, more.b, more.pos);
            if (!last) goto fail;
            std::int32_t combined = 0;
            if (const std::string_view e = IndexOf(*last, combined); !e.empty()) VELTO_FAIL(in->pos, e);
            Value* base = sp - (in->c - 1);
            if (in->c == 2) combined += static_cast<std::int32_t>(base[0].RealPart()) * kArraySide;
            if (!read(in->b, in->a, combined, in->pos, base[0])) goto fail;
            sp = base + 1;
            VELTO_SKIP;
        }

        VELTO_CASE(CheckSpecifier) {
            Value& x = sp[-1];
            if (x.IsString()) VELTO_FAIL(in->pos, msg::kWrongVariableIndexType);
            x.SetReal(RoundToInt32(x.RealPart()));
            VELTO_NEXT;
        }

        VELTO_CASE(CheckIndex)
        if (const std::string_view e = CheckIndex(sp[-1]); !e.empty()) VELTO_FAIL(in->pos, e);
        VELTO_NEXT;

        // A jump through the table leaves a block without running destructors, so every
        // value an instruction keeps for itself lives in an inner block that ends first.
        VELTO_CASE(CallBuiltin) {
            {
                Value* args = sp - in->c;
                Value r;
                functions.At(in->a).handler(*this, *fr->self, *fr->other, FunctionArgs({args, in->c}), r);
                sp = args;
                *sp++ = std::move(r);
            }
            VELTO_NEXT;
        }

        VELTO_CASE(CallScript)
        // A script that will run (as Execute would let it) becomes the running activation;
        // anything else takes the general way below. The activation takes no native stack,
        // so only the nesting limit applies.
        if (const CCode* callee = ScriptCode(in->a); callee && callee->Compiled() &&
                                                     callee->kind() == CCode::kProgram &&
                                                     m_depth < kMaxExecutionDepth) {
            Value* args = sp - in->c;
            errors.ClearRecorded();
            ++m_depth;
            // The script's argument slots follow its stack.
            Activation* a = BeginActivation(*callee, *fr->self, *fr->other, kMaxCallArguments);
            Value* window = a->stack + a->stackSize;
            for (int i = 0; i < in->c; ++i) window[i] = std::move(args[i]);
            a->callerArguments = m_arguments;
            a->callerArgumentCount = m_argumentCount;
            m_arguments = window;
            m_argumentCount = static_cast<std::size_t>(in->c);
            a->script = in->a;
            // The result goes straight to where the caller expects it, in place of the
            // arguments (moved out by now); it is the real 0 until the script sets it.
            args->SetReal(0.0);
            a->result = args;
            a->caller = act;
            a->returnIp = in + 1;
            a->returnSp = args;
            enter(a);
            sp = a->stack;
            in = instructions;
            VELTO_DISPATCH;
        }
        [[fallthrough]];
        VELTO_CASE(CallExtension) {
            {
                Value* args = sp - in->c;
                Value r;
                const bool called = in->op == Op::CallScript
                                        ? CallScript(in->a, *fr->self, *fr->other, r, {args, in->c})
                                        : host->CallExtensionFunction(in->a, *fr->self, *fr->other,
                                                                      FunctionArgs({args, in->c}), r);
                sp = args;
                *sp++ = std::move(r);
                if (!called) {
                    // The error is already recorded by the call.
                    ok = false;
                    goto done;
                }
            }
            VELTO_NEXT;
        }

        VELTO_UNARY(Not, UnaryOp::Not)
        VELTO_UNARY(Plus, UnaryOp::Plus)
        VELTO_UNARY(BitNot, UnaryOp::BitNot)
        VELTO_CASE(Neg)
        if (sp[-1].IsReal()) {
            sp[-1].SetReal(-sp[-1].RealPart());
        } else {
            VELTO_FAIL(in->pos, msg::kWrongUnaryType);
        }
        VELTO_NEXT;

        VELTO_ARITHMETIC(Add, true, l + r)
        VELTO_ARITHMETIC(Sub, true, l - r)
        VELTO_ARITHMETIC(Mul, true, l * r)
        // A divisor of 0 is an error, which the general operator reports.
        VELTO_ARITHMETIC(Div, b.RealPart() != 0.0, l / r)
        // Truncated toward zero in double precision, so quotients beyond 32 bits stay right.
        VELTO_ARITHMETIC(IntDiv, b.RealPart() != 0.0, std::trunc(l / r))
        // l - t * r with t the quotient truncated toward zero.
        VELTO_ARITHMETIC(Mod, b.RealPart() != 0.0, l - std::trunc(l / r) * r)
        VELTO_REAL_OPERATOR(And, And, , sp[-2], sp[-1], 1, true, (l >= 0.5 && r >= 0.5) ? 1.0 : 0.0)
        VELTO_REAL_OPERATOR(Or, Or, , sp[-2], sp[-1], 1, true, (l >= 0.5 || r >= 0.5) ? 1.0 : 0.0)
        VELTO_BINARY(Xor)
        VELTO_BINARY(BitOr)
        VELTO_BINARY(BitAnd)
        VELTO_BINARY(BitXor)
        VELTO_BINARY(Shl)
        VELTO_BINARY(Shr)
        VELTO_REAL_BINARY(Lt, true, (l - r < -kCompareTolerance) ? 1.0 : 0.0)
        VELTO_REAL_BINARY(Le, true, (l - r <= kCompareTolerance) ? 1.0 : 0.0)
        VELTO_REAL_BINARY(Eq, true, (l - r > -kCompareTolerance && l - r < kCompareTolerance) ? 1.0 : 0.0)
        VELTO_REAL_BINARY(Ne, true, (l - r < -kCompareTolerance || l - r > kCompareTolerance) ? 1.0 : 0.0)
        VELTO_REAL_BINARY(Ge, true, (l - r >= -kCompareTolerance) ? 1.0 : 0.0)
        VELTO_REAL_BINARY(Gt, true, (l - r > kCompareTolerance) ? 1.0 : 0.0)

        VELTO_CASE(Pop)
        --sp;
        VELTO_NEXT;

        VELTO_CASE(StoreResult)
        *act->result = std::move(*--sp);
        VELTO_NEXT;

        VELTO_CASE(Return)
        *act->result = std::move(*--sp);
        goto done;

        VELTO_CASE(Exit)
        goto done;

        VELTO_CASE(Jump)
        VELTO_JUMP(in->a);

        VELTO_CASE(JumpIfFalse)
        VELTO_CASE(JumpIfTrue) {
            const Value& x = *--sp;
            if (x.IsString()) VELTO_FAIL(in->pos, ErrorTextMessage(static_cast<ErrorText>(in->c)));
            if ((x.RealPart() >= 0.5) == (in->op == Op::JumpIfTrue)) VELTO_JUMP(in->a);
            VELTO_NEXT;
        }

        VELTO_COMPARE_JUMP(Lt, d < -kCompareTolerance)
        VELTO_COMPARE_JUMP(Le, d <= kCompareTolerance)
        VELTO_COMPARE_JUMP(Eq, d > -kCompareTolerance && d < kCompareTolerance)
        VELTO_COMPARE_JUMP(Ne, d < -kCompareTolerance || d > kCompareTolerance)
        VELTO_COMPARE_JUMP(Ge, d >= -kCompareTolerance)
        VELTO_COMPARE_JUMP(Gt, d > kCompareTolerance)

        VELTO_CASE(SetVar)
        --sp;
        if (!assign(in->b, in->a, 0, AssignOp::Set, *sp, in->pos, in->pos)) goto fail;
        VELTO_NEXT;

        VELTO_CASE(SetLocal) {
            --sp;
            // A local that exists is found once, also when the code only writes it.
            Value*& slot = localSlots[in->b];
            if (!slot && fr->locals) slot = fr->locals->Find(in->a, 0);
            if (slot) {
                *slot = std::move(*sp);
                VELTO_NEXT;
            }
            if (!assign(kLocal, in->a, 0, AssignOp::Set, *sp, in->pos, in->pos)) goto fail;
            VELTO_NEXT;
        }

        VELTO_CASE(SetBare)
        --sp;
        if (!assign(kNoSpecifier, in->a, 0, AssignOp::Set, *sp, in->pos, in->pos)) goto fail;
        VELTO_NEXT;

        VELTO_CASE(ModifyVar) {
            --sp;
            if (!assign(in->b, in->a, 0, static_cast<AssignOp>(in->c), *sp, in->pos, in[1].pos)) goto fail;
            VELTO_SKIP;
        }

        VELTO_CASE(ModifyVarK) {
            {
                const Instruction& more = in[1];
                Value value = pool[more.a];
                if (!assign(in->b, in->a, 0, static_cast<AssignOp>(in->c), value, in->pos, more.pos))
                    goto fail;
            }
            VELTO_SKIP;
        }

        VELTO_CASE(ModifyLocal)
        VELTO_CASE(ModifyLocalK) {
            const Instruction& more = in[1];
            const Value& value = in->op == Op::ModifyLocal ? *--sp : pool[more.a];
            Value*& slot = localSlots[in->b];
            if (!slot && fr->locals) slot = fr->locals->Find(in->a, 0);
            if (slot) {
                if (const std::string_view e = Combine(static_cast<AssignOp>(in->c), *slot, value);
                    !e.empty()) {
                    VELTO_FAIL(more.pos, e);
                }
                VELTO_SKIP;
            }
            {
                Value copy = value;
                if (!Assign(*fr, kLocal, in->a, 0, static_cast<AssignOp>(in->c), copy, in->pos, more.pos))
                    goto fail;
            }
            VELTO_SKIP;
        }

        VELTO_CASE(SetElement) {
            const int count = in->c / 8;
            Value* base = sp - 1 - count;
            sp = base;
            if (!assign(in->b, in->a, CombinedIndex(base, count), static_cast<AssignOp>(in->c % 8),
                        base[count], in->pos, in[1].pos)) {
                goto fail;
            }
            VELTO_SKIP;
        }

        // Passed over by the instruction it belongs to.
        VELTO_CASE(Operands)
        VELTO_NEXT;

        VELTO_CASE(ResolveTarget) {
            Value* base = sp - 1 - in->c;
            const std::int32_t combined = CombinedIndex(base + 1, in->c);
            base[1].SetReal(combined);
            sp = base + 2;
            VELTO_NEXT;
        }

        VELTO_CASE(SetTarget) {
            Value* base = sp - 3;
            sp = base;
            const auto spec = static_cast<std::int32_t>(base[0].RealPart());
            const auto combined = static_cast<std::int32_t>(base[1].RealPart());
            if (!assign(spec, in->a, combined, static_cast<AssignOp>(in->c), base[2], in->pos, in->b))
                goto fail;
            VELTO_NEXT;
        }

        VELTO_CASE(RepeatStart) {
            const Value& x = *--sp;
            if (x.IsString()) VELTO_FAIL(in->pos, msg::kRepeatCountNumber);
            // Ties round to even: repeat (2.5) runs twice. A count without an integer runs none.
            std::int64_t n;
            if (!RoundToInt64(x.RealPart(), n)) n = 0;
            loops[in->a].remaining = n;
            VELTO_NEXT;
        }

        VELTO_CASE(RepeatNext) {
            LoopSlot& l = loops[in->a];
            if (l.remaining < 1) VELTO_JUMP(in->b);
            --l.remaining;
            VELTO_NEXT;
        }

        VELTO_CASE(WithStart) {
            const Value& x = *--sp;
            if (x.IsString()) VELTO_FAIL(in->pos, msg::kObjectIdExpected);
            const std::int32_t s = RoundToInt32(x.RealPart());
            if (s == kGlobal) VELTO_FAIL(in->pos, msg::kWithGlobal);
            if (s == kLocal) VELTO_FAIL(in->pos, msg::kWithLocal);
            if (!EnterExecution(*act->code, in->pos)) {
                ok = false;
                goto done;
            }
            LoopSlot& l = loops[in->a];
            l.savedSelf = fr->self;
            l.savedOther = fr->other;
            l.first = m_withInstances.size();
            // The instances are chosen now: ones created by the body are not visited. Ones
            // destroyed before their turn are skipped (self and other are always visited).
            l.skipDestroyed = true;
            if (s == kSelf || s == kNoSpecifier) {
                m_withInstances.push_back(fr->self);
                l.skipDestroyed = false;
            } else if (s == kOther) {
                m_withInstances.push_back(fr->other);
                l.skipDestroyed = false;
            } else if (s == kAll) {
                const std::size_t n = world->InstanceCount();
                for (std::size_t i = 0; i < n; ++i) m_withInstances.push_back(world->InstanceAt(i));
            } else if (s >= kFirstInstanceId) {
                const std::size_t n = world->InstanceCount();
                for (std::size_t i = 0; i < n; ++i) {
                    ScriptInstance* inst = world->InstanceAt(i);
                    if (inst && inst->id == s && !inst->destroyed) {
                        m_withInstances.push_back(inst);
                        break;
                    }
                }
            } else if (s >= 0) {
                const std::size_t n = world->ObjectInstanceCount(s);
                for (std::size_t i = 0; i < n; ++i) m_withInstances.push_back(world->ObjectInstanceAt(s, i));
            }
            l.end = m_withInstances.size();
            l.next = l.first;
            if (ScriptInstance* inst = nextWithInstance(l)) {
                fr->other = l.savedSelf;
                fr->self = inst;
                VELTO_NEXT;
            }
            VELTO_JUMP(in->b);
        }

        VELTO_CASE(WithNext) {
            LoopSlot& l = loops[in->a];
            if (ScriptInstance* inst = nextWithInstance(l)) {
                fr->other = l.savedSelf;
                fr->self = inst;
                VELTO_JUMP(in->b);
            }
            VELTO_NEXT;
        }

        VELTO_CASE(WithEnd) {
            LoopSlot& l = loops[in->a];
            fr->self = l.savedSelf;
            fr->other = l.savedOther;
            m_withInstances.resize(l.first);
            --m_depth;
            VELTO_NEXT;
        }

        VELTO_CASE(SwitchCase) {
            const Value& c = *--sp;
            // Same kind and exactly the same value: no tolerance here.
            if (sp[-1].ExactlyEquals(c)) {
                --sp;
                VELTO_JUMP(in->a);
            }
            VELTO_NEXT;
        }

        VELTO_CASE(DeclareGlobal)
        globals.DeclareGlobal(in->a);
        VELTO_NEXT;

        VELTO_CASE(Error)
        VELTO_FAIL(in->pos, ErrorTextMessage(static_cast<ErrorText>(in->c)));

    default:
        // Compiled code holds only the instructions above.
        __builtin_unreachable();
    }

#undef VELTO_COMPARE_JUMP
#undef VELTO_COMPARE_JUMP_FORM
#undef VELTO_UNARY
#undef VELTO_BINARY
#undef VELTO_REAL_OPERATOR
#undef VELTO_ARITHMETIC
#undef VELTO_LOCAL_OPERAND
#undef VELTO_REAL_BINARY
#undef VELTO_FAIL

fail:
    errors.Record(*act->code, fr->errorPosition, fr->error);
    ok = false;
done:
    if (act->script >= 0) {
        // A called script ends: its caller goes on with the result, or fails as well. The
        // caller's argument slots come back.
        {
            const std::int32_t number = act->script;
            m_arguments = act->callerArguments;
            m_argumentCount = act->callerArgumentCount;
            Activation* caller = act->caller;
            in = act->returnIp;
            sp = act->returnSp; // holds the result
            EndActivation(act);
            --m_depth;
            if (!ok) {
                *sp = Value::String(msg::kScriptResultError);
                NameFailedScript(number);
            }
            enter(caller);
            ++sp;
        }
        if (!ok) goto done; // the error is recorded already
        VELTO_DISPATCH;
    }
    EndActivation(act);
    return ok;
}

#pragma GCC diagnostic pop

#undef VELTO_NEXT
#undef VELTO_SKIP
#undef VELTO_JUMP
#undef VELTO_DISPATCH
#undef VELTO_CASE

#undef VELTO_INLINE

} // namespace velto
