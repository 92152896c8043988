#pragma once
// Starting other programs for games: directly with an argument list (never through a shell,
// so text in the arguments cannot become commands), and opening documents or web addresses
// with the desktop's opener.

#include <functional>
#include <string>
#include <vector>

namespace velto {

// Starts program with the arguments in the current directory. A program named without a
// folder is looked up in the current directory first, then on the search path. False when it
// cannot be started. With wait, returns when it has ended, calling whileWaiting about every
// 50 ms meanwhile.
bool StartProgram(const std::string& program, const std::vector<std::string>& args, bool wait,
                  const std::function<void()>& whileWaiting = {});

// Opens target: an executable file is started with the arguments; anything else (a document,
// a folder, a web address) goes to the desktop's opener, which takes no arguments. Never waits.
bool OpenWithDesktop(const std::string& target, const std::vector<std::string>& args);

// Hands target (a document or a web address) to the desktop's opener, never running it
// itself, even when it names an executable file. False when the opener cannot be started or
// target is empty or begins with '-' (which the opener would take as an option).
bool OpenDocument(const std::string& target);

} // namespace velto
