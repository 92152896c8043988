#include "shell/ShellServices.h"

#include "platform/Platform.h"
#include "shell/CodePage.h"

namespace velto {

bool ShellServices::ClipboardHasText() { return m_platform.ClipboardHasText(); }

std::string ShellServices::ClipboardText() { return Utf8ToCodePage(m_platform.ClipboardText(), m_codepage); }

void ShellServices::SetClipboardText(std::string_view text) {
    m_platform.SetClipboardText(CodePageToUtf8(text, m_codepage));
}

} // namespace velto
