#include "shell/ShellServices.h"

#include "platform/Platform.h"
#include "runtime/GameRuntime.h"
#include "shell/CodePage.h"

namespace velto {

bool ShellServices::ClipboardHasText() { return m_platform.ClipboardHasText(); }

std::string ShellServices::ClipboardText() { return Utf8ToCodePage(m_platform.ClipboardText(), m_codepage); }

void ShellServices::SetClipboardText(std::string_view text) {
    m_platform.SetClipboardText(CodePageToUtf8(text, m_codepage));
}

// Every instance of the room performs the event, as soon as the value runs out.
void ShellServices::NoMoreLives() {
    if (subsystems && subsystems->runtime)
        subsystems->runtime->PerformEventForAll(ev_other, ev_no_more_lives);
}

void ShellServices::NoMoreHealth() {
    if (subsystems && subsystems->runtime)
        subsystems->runtime->PerformEventForAll(ev_other, ev_no_more_health);
}

} // namespace velto
