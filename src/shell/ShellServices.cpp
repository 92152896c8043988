#include "shell/ShellServices.h"

#include "graphics/GraphicsSystem.h"
#include "platform/Platform.h"
#include "runtime/GameRuntime.h"
#include "shell/CodePage.h"

#include <sys/resource.h>

namespace velto {

bool ShellServices::ClipboardHasText() { return m_platform.ClipboardHasText(); }

std::string ShellServices::ClipboardText() { return Utf8ToCodePage(m_platform.ClipboardText(), m_codepage); }

void ShellServices::SetClipboardText(std::string_view text) {
    m_platform.SetClipboardText(CodePageToUtf8(text, m_codepage));
}

std::uint64_t ShellServices::WindowHandle() const {
    return subsystems && subsystems->graphics ? subsystems->graphics->NativeWindowHandle() : 0;
}

// The priority classes become nice values. Above "high" is not granted: a game must not take
// the processor from the rest of the desktop, so 3 counts as 2. Without the right to raise
// the priority the process simply keeps its own; the game is not told.
void ShellServices::SetProgramPriority(int priority) {
    int nice = 0;
    switch (priority) {
    case -3: nice = 19; break;
    case -2: nice = 10; break;
    case -1: nice = 5; break;
    case 1: nice = -5; break;
    case 2:
    case 3: nice = -10; break;
    default: nice = 0; break;
    }
    setpriority(PRIO_PROCESS, 0, nice);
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
