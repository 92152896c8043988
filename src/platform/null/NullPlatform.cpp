#include "platform/Platform.h"
#include "platform/StdErr.h"

namespace velto {
namespace {

class NullPlatform final : public Platform {
public:
    void ShowMessage(std::string_view caption, std::string_view text) override {
        WriteMessageToStdErr(caption, text);
    }
};

} // namespace

std::unique_ptr<Platform> CreateNullPlatform() { return std::make_unique<NullPlatform>(); }

} // namespace velto
