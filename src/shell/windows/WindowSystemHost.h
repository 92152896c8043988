#pragma once
// The windows of a running game, connected to its platform, graphics, input and text
// conversion, and reachable by built-in functions through the engine while this object
// lives. The runner's own files need none of the window types for it.

#include "script/ErrorReporter.h"

#include <memory>
#include <string_view>

namespace velto {

class GameRuntime;
class GraphicsSystem;
class Platform;
class WindowSystem;

struct WindowSystemOptions {
    bool headless = false;
    int codepage = 1252;
};

class WindowSystemHost {
public:
    // graphics may be null (code run without a game window): nothing is shown then.
    WindowSystemHost(Platform& platform, GraphicsSystem* graphics, GameRuntime& rt,
                     const WindowSystemOptions& options);
    ~WindowSystemHost();
    WindowSystemHost(const WindowSystemHost&) = delete;
    WindowSystemHost& operator=(const WindowSystemHost&) = delete;

    WindowSystem& Windows();
    // The error window with the message appended, or, when no window can show, what
    // headless gives. The message's lines go to standard error either way.
    ErrorPresenter::Choice ShowErrorWindow(std::string_view message, bool canIgnore);

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
    GameRuntime& m_rt;
};

} // namespace velto
