/*
 * Prepares and runs action lists. PrepareAction turns each action's argument texts into constant
 * values or compiled code, turns variable and code actions into normal code actions, and stores
 * the result in action.prepared. ExecuteList walks a list through the Run helper, which treats
 * begin block, end block, repeat, question, else and exit actions as structure around the normal
 * actions. OnTarget runs each action on self, other or every instance of a family. ExecuteAction
 * then either calls a built-in, script or extension function with the argument values, or runs the
 * compiled code with the engine's arguments replaced for the duration of the run.
 */
#include "runtime/Actions.h"

#include "data/Object.h"
#include "runtime/GameRuntime.h"
#include "script/Functions.h"
#include "script/Rounding.h"
#include "script/ScriptEngine.h"
#include "runtime/RuntimeMessages.h"
#include "script/ScriptMessages.h"

#include <span>
#include <string>

namespace velto {
namespace {

enum : std::int32_t {
    kActionNormal = 0,
    kActionBeginBlock = 1,
    kActionEndBlock = 2,
    kActionElse = 3,
    kActionExit = 4,
    kActionRepeat = 5,
    kActionVariable = 6,
    kActionCode = 7,
};
enum : std::int32_t { kExecuteNothing = 0, kExecuteFunction = 1, kExecuteCode = 2 };
// Argument kinds of the action libraries: kind 2 is a string or an expression depending on
// its text; kinds 1 and 15 are always strings.
enum : std::int32_t { kArgumentString = 1, kArgumentStringOrExpression = 2, kArgumentText = 15 };

// Deeper block nesting than this (only damaged data has it) ends the list rather than the
// stack.
constexpr int kMaxActionNesting = 10000;

// An action without prepared data reads as a default RPreparedAction, so running it never
// dereferences a null pointer.
const RPreparedAction& Prepared(const CAction& a) {
    static const RPreparedAction unprepared;
    return a.prepared ? *a.prepared : unprepared;
}

} // namespace

// The argument count is clamped to 0..kMaxActionArguments, which keeps later indexing of the fixed
// arrays in range. A variable action with arguments "x" and "5" becomes the code "x += 5" when
// relative, or "x = 5" otherwise. A code action uses its first argument as its code. Both then
// become normal actions with no arguments. On a compile error the function returns before
// action.prepared is replaced.
bool ActionRunner::PrepareAction(CAction& action) {
    ScriptEngine& engine = m_rt.engine;
    auto p = std::make_shared<RPreparedAction>();
    p->kind = action.kind;
    p->argumentCount = std::clamp(action.argumentCount, 0, limits::kMaxActionArguments);
    std::string codeText = action.code;
    if (action.kind == kActionVariable) {
        codeText = action.argumentText[0] + (action.relative ? " += " : " = ") + action.argumentText[1];
        p->kind = kActionNormal;
        p->argumentCount = 0;
    } else if (action.kind == kActionCode) {
        codeText = action.argumentText[0];
        p->kind = kActionNormal;
        p->argumentCount = 0;
    }
    if (action.executeType == kExecuteCode) {
        p->code = std::make_unique<CCode>(codeText, false);
        // Recorded errors are cleared before compiling, so the report carries only this
        // compilation's message.
        engine.errors.ClearRecorded();
        if (!p->code->Compile(engine)) {
            engine.errors.ReportRuntimeError(
                std::string(msg::kCompilationErrorAction) + "\r" + engine.errors.RecordedMessage(), true);
            return false;
        }
    }
    for (int i = 0; i < p->argumentCount; ++i) {
        const auto n = static_cast<std::size_t>(i);
        const std::string& text = action.argumentText[n];
        std::int32_t kind = action.argumentKind[n];
        // Kind 2 is compiled as an expression only when its text starts with a quote. Any other
        // text, including empty text, is kept as a plain string.
        if (kind == kArgumentStringOrExpression)
            kind = !text.empty() && (text[0] == '\'' || text[0] == '"') ? 0 : kArgumentString;
        if (kind == kArgumentString || kind == kArgumentText) {
            p->isConstant[n] = true;
            p->argumentValue[n] = Value::String(text);
            continue;
        }
        auto code = std::make_unique<CCode>(text, true);
        engine.errors.ClearRecorded();
        if (!code->Compile(engine)) {
            engine.errors.ReportRuntimeError(std::string(msg::kCompilationErrorArgument) + std::to_string(i) +
                                                 "\r" + engine.errors.RecordedMessage(),
                                             true);
            return false;
        }
        // A constant expression is stored as its value, like a string, so running the action
        // executes no code for that argument.
        if (code->kind() == CCode::kConstantExpression) {
            p->isConstant[n] = true;
            p->argumentValue[n] = code->ConstantValue();
        } else {
            p->argumentCode[n] = std::move(code);
        }
    }
    action.prepared = std::move(p);
    return true;
}

// context.eventAction holds the index of the action being prepared while it is compiled. The first
// failure stops the list and leaves the later actions unprepared.
bool ActionRunner::PrepareList(CEvent& list) {
    for (std::size_t i = 0; i < list.actions.size(); ++i) {
        m_rt.context.eventAction = static_cast<std::int32_t>(i);
        if (!PrepareAction(*list.actions[i])) return false;
    }
    return true;
}

// One interpretation of a list; positions are action indices and kEnd stops the whole list.
struct ActionRunner::Run {
    // Any construct that returns kEnd ends ExecuteList. A position at or past Size() also leads to
    // kEnd at the next Construct.
    static constexpr std::size_t kEnd = static_cast<std::size_t>(-1);

    ActionRunner& runner;
    CInstance& self;
    CInstance& other;
    const CEvent& list;
    // The number of nested blocks, repeats and questions being run or skipped. Past
    // kMaxActionNesting, both Construct and Skip return kEnd.
    int depth = 0;

    std::size_t Size() const { return list.actions.size(); }
    const CAction& At(std::size_t i) const { return *list.actions[i]; }
    std::int32_t KindAt(std::size_t i) const { return Prepared(At(i)).kind; }

    // Runs the construct that starts at i and returns the index after it. A pending runtime change
    // ends the whole list. Exit returns kEnd, so it stops every enclosing construct, not only the
    // innermost block. A question is recognised by isQuestion rather than by its kind.
    std::size_t Construct(std::size_t i) {
        if (i >= Size() || runner.m_rt.ChangePending() || depth > kMaxActionNesting) return kEnd;
        const CAction& a = At(i);
        const std::int32_t kind = KindAt(i);
        if (kind == kActionBeginBlock) return Nested([&] { return Block(i); });
        if (kind == kActionRepeat) return Nested([&] { return Repeat(i); });
        if (a.isQuestion) return Nested([&] { return Question(i); });
        if (kind == kActionExit) return kEnd;
        runner.m_rt.context.eventAction = static_cast<std::int32_t>(i);
        runner.OnTarget(self, other, a, false);
        return i + 1;
    }

    template <class F> std::size_t Nested(F&& f) {
        ++depth;
        const std::size_t next = f();
        --depth;
        return next;
    }

    // Runs constructs up to the matching end block and returns the index past it. A list that ends
    // with no end block returns Size(), which ends the walk.
    std::size_t Block(std::size_t i) {
        std::size_t j = i + 1;
        while (true) {
            if (j >= Size()) return Size();
            if (KindAt(j) == kActionEndBlock) return j + 1;
            j = Construct(j);
            if (j == kEnd) return kEnd;
        }
    }

    // If the condition holds, the next construct runs and the construct after an else is skipped;
    // otherwise it is the reverse. Example: for [question, A, else, B] with a true condition,
    // Construct(1) runs A and returns 2, then Skip(3) passes B, and the result is 4.
    std::size_t Question(std::size_t i) {
        runner.m_rt.context.eventAction = static_cast<std::int32_t>(i);
        const bool held = runner.OnTarget(self, other, At(i), true);
        std::size_t j = held ? Construct(i + 1) : Skip(i + 1);
        if (j == kEnd) return kEnd;
        if (j < Size() && KindAt(j) == kActionElse) j = held ? Skip(j + 1) : Construct(j + 1);
        return j;
    }

    // The count is evaluated once and rounded; below 1 the body is skipped. The body is the single
    // construct after the repeat, and a block is needed to repeat several actions. The body is run
    // count times from i + 1, and the position after its last run is returned. Example: a count of
    // 3 with a block body runs the block three times and continues after its end block.
    std::size_t Repeat(std::size_t i) {
        runner.m_rt.context.eventAction = static_cast<std::int32_t>(i);
        const std::int32_t count = RoundToInt32(runner.ArgumentValue(self, other, At(i), 0).RealPart());
        if (count < 1) return Skip(i + 1);
        std::size_t j = i + 1;
        for (std::int32_t c = 0; c < count; ++c) {
            j = Construct(i + 1);
            if (j == kEnd) return kEnd;
        }
        return j;
    }

    // Finds the end of a construct without running or evaluating anything. A repeat or question
    // skips itself plus the one construct after it. A begin block with no end block gives kEnd.
    std::size_t Skip(std::size_t i) {
        if (i >= Size() || depth > kMaxActionNesting) return kEnd;
        const std::int32_t kind = KindAt(i);
        if (kind == kActionBeginBlock) {
            return Nested([&] {
                std::size_t j = i + 1;
                while (j < Size() && KindAt(j) != kActionEndBlock) {
                    j = Skip(j);
                    if (j == kEnd) return kEnd;
                }
                return j < Size() ? j + 1 : kEnd;
            });
        }
        if (kind == kActionRepeat || At(i).isQuestion) return Nested([&] { return Skip(i + 1); });
        return i + 1;
    }
};

// Runs constructs one after another from index 0 until one returns kEnd. Construct also returns
// kEnd at the end of the list.
void ActionRunner::ExecuteList(CInstance& self, CInstance& other, const CEvent& list) {
    Run run{*this, self, other, list};
    std::size_t i = 0;
    while (i != Run::kEnd) i = run.Construct(i);
}

// An index out of range gives an empty Value. A constant argument is returned as stored. Other
// arguments run their compiled expression with self and other on every call, so each call sees
// current values.
Value ActionRunner::ArgumentValue(CInstance& self, CInstance& other, const CAction& action, int i) {
    const RPreparedAction& p = Prepared(action);
    const auto n = static_cast<std::size_t>(i);
    if (i < 0 || i >= p.argumentCount) return Value();
    if (p.isConstant[n] || !p.argumentCode[n]) return p.argumentValue[n];
    Value v;
    p.argumentCode[n]->ExecuteAndReport(m_rt.engine, &self, &other, v);
    return v;
}

// When appliesTo is -1, or the action does not use it, the action runs on self and other; -2 swaps
// them. Any other value runs the action on each live instance of that family, with other
// unchanged. For a question over a family, the answer is false as soon as one instance fails. It
// is true when the family is empty, there is no room, or every instance holds. The count is taken
// before the loop, so instances added during the loop beyond that count are not visited. A pending
// change stops the loop after the current instance.
bool ActionRunner::OnTarget(CInstance& self, CInstance& other, const CAction& action, bool question) {
    const auto runOn = [&](CInstance& s, CInstance& o) {
        if (question) return EvaluateQuestion(s, o, action);
        Value ignored;
        ExecuteAction(s, o, action, ignored);
        return true;
    };
    if (!action.usesAppliesTo || action.appliesTo == -1) return runOn(self, other);
    if (action.appliesTo == -2) return runOn(other, self);
    CRunRoom* room = m_rt.currentRoom;
    if (!room) return true;
    const std::size_t count = room->FamilyInstances(action.appliesTo).size();
    for (std::size_t i = 0; i < count; ++i) {
        // The table may be rebuilt by the actions themselves; look it up again each time.
        const auto& family = room->FamilyInstances(action.appliesTo);
        if (i >= family.size()) break;
        CInstance* inst = family[i];
        if (inst->destroyed) continue;
        if (!runOn(*inst, other) && question) return false;
        if (m_rt.ChangePending()) break;
    }
    return true;
}

// The result counts as true at 0.5 or above, so 0.4 is false and 1 is true; isNot inverts the
// answer.
bool ActionRunner::EvaluateQuestion(CInstance& self, CInstance& other, const CAction& action) {
    Value result;
    ExecuteAction(self, other, action, result);
    const bool held = result.RealPart() >= 0.5;
    return action.isNot ? !held : held;
}

// For a function action, argumentRelative is set for the call and stays set afterwards, and all
// argument values are evaluated in order before the call. Indices at or above
// kExtensionFunctionBase call the host's extension; indices at or above kScriptFunctionBase but
// below that call a script. Lower indices call a built-in if one exists, and an unknown index
// leaves result empty. The return value is always true.
bool ActionRunner::ExecuteAction(CInstance& self, CInstance& other, const CAction& action, Value& result) {
    ScriptEngine& engine = m_rt.engine;
    const RPreparedAction& p = Prepared(action);
    const bool relative = action.mayBeRelative && action.relative;
    if (action.executeType == kExecuteFunction) {
        engine.argumentRelative = relative;
        std::array<Value, limits::kMaxActionArguments> args;
        for (int i = 0; i < p.argumentCount; ++i) args[static_cast<std::size_t>(i)] = ArgumentValue(self, other, action, i);
        const std::span<const Value> given(args.data(), static_cast<std::size_t>(p.argumentCount));
        const std::int32_t f = action.functionIndex;
        result = Value();
        if (f >= kExtensionFunctionBase) {
            if (!engine.host->CallExtensionFunction(f - kExtensionFunctionBase, self, other, FunctionArgs(given), result))
                ReportRecorded();
        } else if (f >= kScriptFunctionBase) {
            if (!engine.CallScript(f - kScriptFunctionBase, self, other, result, given)) ReportRecorded();
        } else if (engine.functions.Contains(f)) {
            engine.functions.At(f).handler(engine, self, other, FunctionArgs(given), result);
        }
        return true;
    }
    // For a code action, the engine's first count arguments and its relative flag are saved,
    // replaced for the run and restored afterwards, so code that called this action finds its own
    // arguments intact. Arguments are set one at a time, so an argument expression that reads the
    // engine's arguments already sees the new values of the earlier ones.
    if (action.executeType != kExecuteCode || !p.code) return true;
    const auto count = static_cast<std::size_t>(p.argumentCount);
    std::array<Value, limits::kMaxActionArguments> saved;
    for (std::size_t i = 0; i < count; ++i) saved[i] = engine.Argument(i);
    const bool savedRelative = engine.argumentRelative;
    engine.argumentRelative = relative;
    for (std::size_t i = 0; i < count; ++i)
        engine.SetArgument(i, ArgumentValue(self, other, action, static_cast<int>(i)));
    p.code->ExecuteAndReport(engine, &self, &other, result);
    for (std::size_t i = 0; i < count; ++i) engine.SetArgument(i, std::move(saved[i]));
    engine.argumentRelative = savedRelative;
    return true;
}

// Turns an error recorded during a script or extension call into a runtime report. The record is
// cleared before reporting, so the same message is not reported again.
void ActionRunner::ReportRecorded() {
    ErrorReporter& errors = m_rt.engine.errors;
    if (!errors.Recorded()) return;
    const std::string message = errors.RecordedMessage();
    errors.ClearRecorded();
    errors.ReportRuntimeError(message, false);
}

} // namespace velto
