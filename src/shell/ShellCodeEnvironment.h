#pragma once
// What the code functions need from the runner while a game plays: the application title,
// which set_application_title changes and which captions the runner's own messages, and the
// files execute_file reads, found as every other function that takes a file name finds them.

#include "script/Function_Code.h"

#include <optional>
#include <string>
#include <string_view>

namespace velto {

class ShellCodeEnvironment final : public CodeEnvironment {
public:
    ShellCodeEnvironment(std::string title, int codepage) : m_title(std::move(title)), m_codepage(codepage) {}

    void SetApplicationTitle(std::string_view title) override { m_title = title; }
    // The name in the game's code page, with backslashes and without regard to letter case.
    std::optional<std::string> ReadGameFile(std::string_view name) override;

    const std::string& Title() const { return m_title; }

private:
    std::string m_title;
    int m_codepage;
};

} // namespace velto
