#include "platform/Platform.h"
#include "platform/StdErr.h"

namespace velto {
namespace {

class NullPlatform final : public Platform {
public:
    void ShowMessage(std::string_view caption, std::string_view text) override {
        WriteMessageToStdErr(caption, text);
    }

    bool ClipboardHasText() override { return !m_clipboard.empty(); }
    std::string ClipboardText() override { return m_clipboard; }
    void SetClipboardText(std::string_view text) override { m_clipboard = text; }

private:
    std::string m_clipboard;
};

} // namespace

std::unique_ptr<Platform> CreateNullPlatform() { return std::make_unique<NullPlatform>(); }

} // namespace velto
