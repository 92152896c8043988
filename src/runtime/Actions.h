#pragma once
// Action lists at run time: preparing each action once (compiling its code and expression
// arguments) and interpreting a list with its blocks, questions with else, repeats, exit,
// applies-to targets and the relative flag.

#include "common/Limits.h"
#include "script/Code.h"
#include "script/Value.h"

#include <array>
#include <cstdint>
#include <memory>

namespace velto {

class CAction;
class CEvent;
class CInstance;
class GameRuntime;

// What preparation makes of one action; the stored record stays as it was read.
struct RPreparedAction {
    // The kind after preparation: variable and code actions become normal actions (0).
    std::int32_t kind = 0;
    std::int32_t argumentCount = 0;
    // Per argument: true for a constant value, false for a compiled expression.
    std::array<bool, limits::kMaxActionArguments> isConstant{};
    std::array<Value, limits::kMaxActionArguments> argumentValue;
    std::array<std::unique_ptr<CCode>, limits::kMaxActionArguments> argumentCode;
    // The program run when the action runs code.
    std::unique_ptr<CCode> code;
};

class ActionRunner {
public:
    explicit ActionRunner(GameRuntime& runtime) : m_rt(runtime) {}

    // Compiles the action's code and arguments. A failure is reported as a fatal error
    // ("COMPILATION ERROR in code action" or "... in argument N") and gives false.
    bool PrepareAction(CAction& action);
    // Prepares every action of the list, setting the action index of the event context.
    bool PrepareList(CEvent& list);

    void ExecuteList(CInstance& self, CInstance& other, const CEvent& list);

private:
    struct Run;
    bool ExecuteAction(CInstance& self, CInstance& other, const CAction& action, Value& result);
    bool EvaluateQuestion(CInstance& self, CInstance& other, const CAction& action);
    // Runs the action on its applies-to target; for a question, whether it held.
    bool OnTarget(CInstance& self, CInstance& other, const CAction& action, bool question);
    // Argument i: its constant, or its expression evaluated for self and other.
    Value ArgumentValue(CInstance& self, CInstance& other, const CAction& action, int i);
    // Reports the error a failed script or extension call recorded, as a non-fatal error.
    void ReportRecorded();

    GameRuntime& m_rt;
};

} // namespace velto
