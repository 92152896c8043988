#pragma once
// Showing a message box and taking its answer, the same way for every function that shows
// one: the text also goes to standard error; without a window the answer is the one Enter
// gives; afterwards the game's input state is cleared.

#include <array>
#include <string>
#include <string_view>

namespace velto {

class WindowSystem;

struct MessageAnswer {
    int button = 0; // 1..3, or 0 for Escape
    std::string text;
};

// windows may be null (code run without a game): the box then only prints its text.
MessageAnswer AskMessageBox(WindowSystem* windows, std::string_view text,
                            const std::array<std::string, 3>& captions, bool input = false,
                            std::string inputText = {});

} // namespace velto
