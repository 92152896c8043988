// The interpreter: the execution entry points, script calls, variable access by instance
// specifier, and the one dispatch loop that runs compiled code (Opcodes.h).

#include "script/LanguageBuiltins.h"
#include "script/Operators.h"
#include "script/Rounding.h"
#include "script/ScriptEngine.h"
#include "script/ScriptMessages.h"

#include <algorithm>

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

// A stack of frames whose storage never moves once handed out, so a running code keeps plain
// pointers into its frame while nested executions take frames above it. Storage comes in
// chunks that are kept for reuse.
template <class T> class ScriptEngine::FrameStack {
public:
    struct Mark {
        std::size_t chunk;
        std::size_t used;
    };

    Mark GetMark() const { return {m_chunk, m_used}; }

    // n contiguous elements (left as the last user left them).
    T* Acquire(std::size_t n) {
        if (n == 0) return nullptr;
        if (m_chunks.empty()) m_chunks.push_back(NewChunk(n));
        if (m_chunks[m_chunk].size - m_used < n) {
            // Chunks above the current one are unused, so one that is too small is replaced.
            ++m_chunk;
            m_used = 0;
            if (m_chunk == m_chunks.size()) {
                m_chunks.push_back(NewChunk(n));
            } else if (m_chunks[m_chunk].size < n) {
                m_chunks[m_chunk] = NewChunk(n);
            }
        }
        T* p = m_chunks[m_chunk].data.get() + m_used;
        m_used += n;
        return p;
    }

    void Release(Mark mark) {
        m_chunk = mark.chunk;
        m_used = mark.used;
    }

private:
    struct Chunk {
        std::unique_ptr<T[]> data;
        std::size_t size;
    };
    static Chunk NewChunk(std::size_t n) {
        const std::size_t size = std::max<std::size_t>(n, 4096);
        return Chunk{std::make_unique<T[]>(size), size};
    }

    std::vector<Chunk> m_chunks;
    std::size_t m_chunk = 0;
    std::size_t m_used = 0;
};

ScriptEngine::ScriptEngine()
    : world(&m_noInstances), host(&m_noHost), m_values(std::make_unique<FrameStack<Value>>()),
      m_loops(std::make_unique<FrameStack<LoopSlot>>()) {
    RegisterLanguageConstants(constants);
    RegisterBuiltinVariables(ArgumentVariableRows());
}

ScriptEngine::~ScriptEngine() = default;

// ---- entry points -------------------------------------------------------------------------------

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
    if (m_depth >= kMaxExecutionDepth || m_stack.Low()) {
        // The game ends; the record makes every enclosing execution unwind as failed.
        errors.ReportRuntimeError(msg::kTooManyNestedCalls, true);
        errors.Record(code, position, msg::kTooManyNestedCalls);
        return false;
    }
    ++m_depth;
    return true;
}

bool ScriptEngine::CallScript(std::int32_t number, ScriptInstance& self, ScriptInstance& other, Value& result,
                              std::span<const Value> args) {
    const CCode* code = ScriptCode(number);
    if (!code) return false;
    std::array<Value, kMaxCallArguments> saved = std::move(arguments);
    for (std::size_t i = 0; i < arguments.size(); ++i) arguments[i] = i < args.size() ? args[i] : Value();
    result = Value();
    const bool ok = ExecuteOrMark(*code, &self, &other, result);
    // Each failed level puts its script's name in front, so nested failures stack. Once the
    // game is ending nothing is shown any more, so the (possibly very deep) stacking is skipped.
    if (!ok && !errors.Aborting()) {
        errors.SetRecordedMessage(std::string(msg::kInScript) + ScriptName(number) + ":\r" +
                                  errors.RecordedMessage());
    }
    arguments = std::move(saved);
    return ok;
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

} // namespace

bool ScriptEngine::Run(const CCode& code, ScriptInstance& selfAtStart, ScriptInstance& otherAtStart,
                       Value& result) {
    const CodeProgram& program = code.Program();
    const Instruction* const instructions = program.code.data();
    const Value* const pool = program.constants.data();

    const auto valueMark = m_values->GetMark();
    const auto loopMark = m_loops->GetMark();
    const auto stackSize = static_cast<std::size_t>(program.maxStack);
    Value* const stack = m_values->Acquire(stackSize);
    LoopSlot* const loops = m_loops->Acquire(static_cast<std::size_t>(program.loopSlots));
    const std::size_t withMark = m_withInstances.size();
    const int depthMark = m_depth;

    ScriptInstance* self = &selfAtStart;
    ScriptInstance* other = &otherAtStart;
    std::unique_ptr<CVariableList> locals;
    Value* sp = stack;
    std::size_t pc = 0;
    bool ok = true;
    std::string_view error;
    std::int32_t errorPosition = 0;
    std::string errorText;

    // OPTIMIZATION: the list that holds a user variable when the specifier names exactly one
    // list (the common case); null sends the access through the general rules.
    auto directList = [&](std::int32_t spec, std::int32_t var) -> CVariableList* {
        if (VariableTable::IsBuiltinIndex(var)) return nullptr;
        switch (spec) {
        case kNoSpecifier:
            return globals.IsDeclaredGlobal(var) ? &globals.Variables() : &self->localVariables;
        case kSelf:
            return &self->localVariables;
        case kOther:
            return &other->localVariables;
        case kGlobal:
            return &globals.Variables();
        case kLocal:
            return locals.get();
        default:
            return nullptr;
        }
    };

    auto nextWithInstance = [this](LoopSlot& l) -> ScriptInstance* {
        while (l.next < l.end) {
            ScriptInstance* inst = m_withInstances[l.next++];
            if (inst && !(l.skipDestroyed && inst->destroyed)) return inst;
        }
        return nullptr;
    };

#define VELTO_FAIL(position, message)                                                                        \
    do {                                                                                                     \
        errorPosition = (position);                                                                          \
        error = (message);                                                                                   \
        goto fail;                                                                                           \
    } while (0)

// Both operands real: the result comes from the expression on x and y; otherwise the general
// operator decides (strings, errors).
#define VELTO_REAL_BINARY(name, expr)                                                                        \
    case Op::name: {                                                                                         \
        Value& a = sp[-2];                                                                                   \
        const Value& b = sp[-1];                                                                             \
        if (a.IsReal() && b.IsReal()) {                                                                      \
            const double l = a.RealPart(), r = b.RealPart();                                                 \
            a.SetReal(expr);                                                                                 \
        } else if (error = ApplyBinary(BinaryOp::name, a, b, a); !error.empty()) {                           \
            VELTO_FAIL(in.pos, error);                                                                       \
        }                                                                                                    \
        --sp;                                                                                                \
        break;                                                                                               \
    }
#define VELTO_BINARY(name)                                                                                   \
    case Op::name:                                                                                           \
        if (error = ApplyBinary(BinaryOp::name, sp[-2], sp[-1], sp[-2]); !error.empty())                     \
            VELTO_FAIL(in.pos, error);                                                                       \
        --sp;                                                                                                \
        break;
#define VELTO_UNARY(name, op)                                                                                \
    case Op::name:                                                                                           \
        if (error = ApplyUnary(op, sp[-1], sp[-1]); !error.empty()) VELTO_FAIL(in.pos, error);               \
        break;

    for (;;) {
        const Instruction& in = instructions[pc++];
        switch (in.op) {
        case Op::PushConst:
            *sp++ = pool[in.a];
            break;

        case Op::GetVar:
            if (const CVariableList* list = directList(in.b, in.a)) {
                if (const Value* v = list->Find(in.a, 0)) {
                    *sp++ = *v;
                    break;
                }
            }
            if (!ReadVariable(*self, *other, locals.get(), in.b, in.a, 0, *sp)) {
                if (!settings.treatUninitializedAsZero) {
                    errorText = UnknownVariableMessage(in.a, 0);
                    VELTO_FAIL(in.pos, errorText);
                }
                sp->SetReal(0.0);
            }
            ++sp;
            break;

        case Op::GetVarComputed: {
            Value* base = sp - 1 - in.c;
            const auto spec = static_cast<std::int32_t>(base[0].RealPart());
            const std::int32_t combined = CombinedIndex(base + 1, in.c);
            if (!ReadVariable(*self, *other, locals.get(), spec, in.a, combined, base[0])) {
                if (!settings.treatUninitializedAsZero) {
                    errorText = UnknownVariableMessage(in.a, combined);
                    VELTO_FAIL(in.pos, errorText);
                }
                base[0].SetReal(0.0);
            }
            sp = base + 1;
            break;
        }

        case Op::CheckSpecifier: {
            Value& x = sp[-1];
            if (x.IsString()) VELTO_FAIL(in.pos, msg::kWrongVariableIndexType);
            x.SetReal(RoundToInt32(x.RealPart()));
            break;
        }

        case Op::CheckIndex: {
            Value& x = sp[-1];
            if (x.IsString()) VELTO_FAIL(in.pos, msg::kWrongArrayIndexType);
            std::int64_t i;
            // A real without an integer fails the check on the side it lies (NaN counts as
            // too large).
            if (!RoundToInt64(x.RealPart(), i)) {
                VELTO_FAIL(in.pos, x.RealPart() < 0 ? msg::kNegativeArrayIndex : msg::kArrayIndexTooLarge);
            }
            if (i < 0) VELTO_FAIL(in.pos, msg::kNegativeArrayIndex);
            if (i >= kArraySide) VELTO_FAIL(in.pos, msg::kArrayIndexTooLarge);
            x.SetReal(static_cast<double>(i));
            break;
        }

        case Op::CallBuiltin: {
            Value* args = sp - in.c;
            Value r;
            functions.At(in.a).handler(*this, *self, *other, FunctionArgs({args, in.c}), r);
            sp = args;
            *sp++ = std::move(r);
            break;
        }

        case Op::CallScript:
        case Op::CallExtension: {
            Value* args = sp - in.c;
            Value r;
            const bool called =
                in.op == Op::CallScript
                    ? CallScript(in.a, *self, *other, r, {args, in.c})
                    : host->CallExtensionFunction(in.a, *self, *other, FunctionArgs({args, in.c}), r);
            sp = args;
            *sp++ = std::move(r);
            if (!called) {
                // The error is already recorded by the call.
                ok = false;
                goto done;
            }
            break;
        }

            VELTO_UNARY(Not, UnaryOp::Not)
            VELTO_UNARY(Plus, UnaryOp::Plus)
            VELTO_UNARY(BitNot, UnaryOp::BitNot)
        case Op::Neg:
            if (sp[-1].IsReal()) {
                sp[-1].SetReal(-sp[-1].RealPart());
            } else {
                VELTO_FAIL(in.pos, msg::kWrongUnaryType);
            }
            break;

            VELTO_REAL_BINARY(Add, l + r)
            VELTO_REAL_BINARY(Sub, l - r)
            VELTO_REAL_BINARY(Mul, l * r)
            VELTO_BINARY(Div)
            VELTO_BINARY(IntDiv)
            VELTO_BINARY(Mod)
            VELTO_REAL_BINARY(And, (l >= 0.5 && r >= 0.5) ? 1.0 : 0.0)
            VELTO_REAL_BINARY(Or, (l >= 0.5 || r >= 0.5) ? 1.0 : 0.0)
            VELTO_BINARY(Xor)
            VELTO_BINARY(BitOr)
            VELTO_BINARY(BitAnd)
            VELTO_BINARY(BitXor)
            VELTO_BINARY(Shl)
            VELTO_BINARY(Shr)
            VELTO_REAL_BINARY(Lt, (l - r < -kCompareTolerance) ? 1.0 : 0.0)
            VELTO_REAL_BINARY(Le, (l - r <= kCompareTolerance) ? 1.0 : 0.0)
            VELTO_REAL_BINARY(Eq, (l - r > -kCompareTolerance && l - r < kCompareTolerance) ? 1.0 : 0.0)
            VELTO_REAL_BINARY(Ne, (l - r < -kCompareTolerance || l - r > kCompareTolerance) ? 1.0 : 0.0)
            VELTO_REAL_BINARY(Ge, (l - r >= -kCompareTolerance) ? 1.0 : 0.0)
            VELTO_REAL_BINARY(Gt, (l - r > kCompareTolerance) ? 1.0 : 0.0)

        case Op::Pop:
            --sp;
            break;

        case Op::StoreResult:
            result = std::move(*--sp);
            break;

        case Op::Return:
            result = std::move(*--sp);
            goto done;

        case Op::Exit:
            goto done;

        case Op::Jump:
            pc = static_cast<std::size_t>(in.a);
            break;

        case Op::JumpIfFalse: {
            const Value& x = *--sp;
            if (x.IsString()) VELTO_FAIL(in.pos, ErrorTextMessage(static_cast<ErrorText>(in.c)));
            if (!(x.RealPart() >= 0.5)) pc = static_cast<std::size_t>(in.a);
            break;
        }

        case Op::SetVar:
            --sp;
            if (!WriteVariable(*self, *other, locals, in.b, in.a, 0, *sp))
                VELTO_FAIL(in.pos, msg::kCannotAssign);
            break;

        case Op::PushTarget:
            sp[0].SetReal(in.b);
            sp[1].SetReal(0.0);
            sp += 2;
            break;

        case Op::ResolveTarget: {
            Value* base = sp - 1 - in.c;
            const std::int32_t combined = CombinedIndex(base + 1, in.c);
            base[1].SetReal(combined);
            sp = base + 2;
            break;
        }

        case Op::SetTarget: {
            Value* base = sp - 3;
            sp = base;
            const auto spec = static_cast<std::int32_t>(base[0].RealPart());
            const auto combined = static_cast<std::int32_t>(base[1].RealPart());
            Value& value = base[2];
            const auto kind = static_cast<AssignOp>(in.c);
            if (kind == AssignOp::Add || kind == AssignOp::Sub) {
                // OPTIMIZATION: counters and sums of reals change in place.
                CVariableList* list = directList(spec, in.a);
                Value* current = list ? list->Find(in.a, combined) : nullptr;
                if (current && current->IsReal() && value.IsReal()) {
                    const double x = current->RealPart(), y = value.RealPart();
                    current->SetReal(kind == AssignOp::Add ? x + y : x - y);
                    break;
                }
            }
            if (kind != AssignOp::Set) {
                // The current value is read after the right side was evaluated; an operator
                // error leaves the variable as it was.
                Value current;
                if (!ReadVariable(*self, *other, locals.get(), spec, in.a, combined, current)) {
                    if (!settings.treatUninitializedAsZero) {
                        errorText = UnknownVariableMessage(in.a, combined);
                        VELTO_FAIL(in.pos, errorText);
                    }
                    current.SetReal(0.0);
                }
                error = ApplyBinary(kAssignOperators[in.c], current, value, value);
                if (!error.empty()) VELTO_FAIL(in.b, error);
            }
            if (!WriteVariable(*self, *other, locals, spec, in.a, combined, value)) {
                VELTO_FAIL(in.pos, msg::kCannotAssign);
            }
            break;
        }

        case Op::RepeatStart: {
            const Value& x = *--sp;
            if (x.IsString()) VELTO_FAIL(in.pos, msg::kRepeatCountNumber);
            // Ties round to even: repeat (2.5) runs twice. A count without an integer runs none.
            std::int64_t n;
            if (!RoundToInt64(x.RealPart(), n)) n = 0;
            loops[in.a].remaining = n;
            break;
        }

        case Op::RepeatNext: {
            LoopSlot& l = loops[in.a];
            if (l.remaining < 1) {
                pc = static_cast<std::size_t>(in.b);
            } else {
                --l.remaining;
            }
            break;
        }

        case Op::WithStart: {
            const Value& x = *--sp;
            if (x.IsString()) VELTO_FAIL(in.pos, msg::kObjectIdExpected);
            const std::int32_t s = RoundToInt32(x.RealPart());
            if (s == kGlobal) VELTO_FAIL(in.pos, msg::kWithGlobal);
            if (s == kLocal) VELTO_FAIL(in.pos, msg::kWithLocal);
            if (!EnterExecution(code, in.pos)) {
                ok = false;
                goto done;
            }
            LoopSlot& l = loops[in.a];
            l.savedSelf = self;
            l.savedOther = other;
            l.first = m_withInstances.size();
            // The instances are chosen now: ones created by the body are not visited. Ones
            // destroyed before their turn are skipped (self and other are always visited).
            l.skipDestroyed = true;
            if (s == kSelf || s == kNoSpecifier) {
                m_withInstances.push_back(self);
                l.skipDestroyed = false;
            } else if (s == kOther) {
                m_withInstances.push_back(other);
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
                other = l.savedSelf;
                self = inst;
            } else {
                pc = static_cast<std::size_t>(in.b);
            }
            break;
        }

        case Op::WithNext: {
            LoopSlot& l = loops[in.a];
            if (ScriptInstance* inst = nextWithInstance(l)) {
                other = l.savedSelf;
                self = inst;
                pc = static_cast<std::size_t>(in.b);
            }
            break;
        }

        case Op::WithEnd: {
            LoopSlot& l = loops[in.a];
            self = l.savedSelf;
            other = l.savedOther;
            m_withInstances.resize(l.first);
            --m_depth;
            break;
        }

        case Op::SwitchCase: {
            const Value& c = *--sp;
            // Same kind and exactly the same value: no tolerance here.
            if (sp[-1].ExactlyEquals(c)) {
                --sp;
                pc = static_cast<std::size_t>(in.a);
            }
            break;
        }

        case Op::DeclareGlobal:
            globals.DeclareGlobal(in.a);
            break;

        case Op::Error:
            VELTO_FAIL(in.pos, ErrorTextMessage(static_cast<ErrorText>(in.c)));
        }
    }

#undef VELTO_UNARY
#undef VELTO_BINARY
#undef VELTO_REAL_BINARY
#undef VELTO_FAIL

fail:
    errors.Record(code, errorPosition, error);
    ok = false;
done:
    // Strings left in the frame are released now rather than when the slots are reused.
    for (std::size_t i = 0; i < stackSize; ++i) stack[i].SetReal(0.0);
    m_values->Release(valueMark);
    m_loops->Release(loopMark);
    m_withInstances.resize(withMark);
    m_depth = depthMark;
    return ok;
}

} // namespace velto
