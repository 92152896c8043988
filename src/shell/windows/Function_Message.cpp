#include "shell/windows/Function_Message.h"

#include "shell/windows/MessageBoxAsk.h"
#include "shell/windows/MessageBoxText.h"

#include "script/ScriptEngine.h"

#include <array>

namespace velto {
namespace {

void ShowMessage(ScriptEngine& e, ScriptInstance&, ScriptInstance&, const FunctionArgs& a, Value&) {
    AskMessageBox(e.subsystems.windows, MessageValueText(a.arg(0)), {"OK", "", ""});
}

void ShowQuestion(ScriptEngine& e, ScriptInstance&, ScriptInstance&, const FunctionArgs& a, Value& r) {
    const MessageAnswer answer =
        AskMessageBox(e.subsystems.windows, MessageValueText(a.arg(0)), {"Yes", "No", ""});
    r = answer.button == 1 ? 1.0 : 0.0;
}

// The error goes the way of every error: the error window, the log and, when abort is set,
// the end of the game.
void ShowError(ScriptEngine& e, ScriptInstance&, ScriptInstance&, const FunctionArgs& a, Value&) {
    e.errors.ReportRuntimeError(MessageValueText(a.arg(0)), a.argBool(1));
}

constexpr std::array kRows{
    FunctionRow{"show_message", ShowMessage, 1},
    FunctionRow{"show_question", ShowQuestion, 1},
    FunctionRow{"show_error", ShowError, 2},
};

} // namespace

std::span<const FunctionRow> MessageFunctionRows() {
    return kRows;
}

} // namespace velto
