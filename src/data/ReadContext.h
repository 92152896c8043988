#pragma once
// What record readers need from outside their own record while the game data is read.

#include <functional>
#include <optional>
#include <string>

namespace velto {

class CBackground;
template <class T>
class CResourceList;

struct RReadContext {
    // Resolves a stored action function name into a function reference (script index +
    // 100000, extension function id + 500000, or a built-in function index); none when the
    // name is unknown. Without a resolver every name stays unresolved.
    std::function<std::optional<int>(const std::string& name)> resolveFunction;
    // Shows a plain message box and goes on (used for "Failed to locate action function ").
    std::function<void(const std::string& text)> showMessage;
    // The backgrounds read so far; rooms turn a layer's stretch flag into scales with them.
    const CResourceList<CBackground>* backgrounds = nullptr;
};

} // namespace velto
