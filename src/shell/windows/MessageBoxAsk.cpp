/*
 * Shows a message box and returns its button and input text. The joined lines go to
 * windows->Print, or to standard error when there are no windows. Without windows, or when
 * headless, the box never runs and the answer is EnterAnswer with the input text unchanged.
 */
#include "shell/windows/MessageBoxAsk.h"

#include "shell/windows/MessageBox.h"
#include "shell/windows/WindowSystem.h"

#include <cstdio>

namespace velto {

MessageAnswer AskMessageBox(WindowSystem* windows, std::string_view text,
                            const std::array<std::string, 3>& captions, bool input, std::string inputText) {
    // Static, since the box keeps a reference to its settings.
    static const MessageSettings kPlain;
    MessageBoxWindow box(
        windows ? windows->message : kPlain, text, captions, input, inputText,
        [windows](std::int32_t c) { return windows ? windows->GameText(c) : std::string(); });
    std::string shown;
    for (const std::string& line : box.Lines()) {
        if (!shown.empty()) shown += '\n';
        shown += line;
    }
    if (windows) {
        windows->Print(shown);
    } else {
        shown += '\n';
        std::fwrite(shown.data(), 1, shown.size(), stderr);
        std::fflush(stderr);
    }
    if (!windows || windows->Headless()) {
        if (windows) windows->ClearInput();
        return {box.EnterAnswer(), std::move(inputText)};
    }
    windows->RunModal(box);
    return {box.Result(), box.InputText()};
}

} // namespace velto
