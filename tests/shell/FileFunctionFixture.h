/*
 * Runs built-in shell functions by name against a real engine, with the current directory moved
 * into a fresh temporary folder for the length of each test. ScratchServices supplies the folders,
 * secure flag and game id the functions ask for, and ErrorList catches what they report so
 * Errors() can hand it over. The constructor clears the open game files, the ini file and the
 * registry root through free functions, since that state is not held in the engine, and the
 * destructor closes files again and returns to the old directory. ScopedConfigHome redirects
 * XDG_CONFIG_HOME for registry tests.
 */
#pragma once
// Calls built-in functions of the shell's units directly, in a scratch folder that is the
// current directory for the length of a test, and records the errors they report.

#include "shell/FileFunctions.h"
#include "shell/IniFunctions.h"
#include "shell/RegistryFunctions.h"
#include "shell/ShellUnits.h"
#include "support/TestFiles.h"

#include "script/BuiltinUnits.h"
#include "script/ScriptEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace velto::test {

// Tests change these fields directly: working is set to the scratch folder, while program and temp
// stay empty unless a test fills them.
class ScratchServices final : public BuiltinServices {
public:
    bool SecureMode() const override { return secure; }
    std::string WorkingDirectory() const override { return working; }
    std::string ProgramDirectory() const override { return program; }
    std::string TempDirectory() const override { return temp; }
    std::int32_t GameId() const override { return gameId; }

    bool secure = false;
    std::string working, program, temp;
    std::int32_t gameId = 4711;
};

// Always answers Ignore, so a reported error never stops the engine and a test can carry on
// calling.
class ErrorList final : public ErrorPresenter {
public:
    Choice ShowErrorWindow(std::string_view message, bool) override {
        shown.emplace_back(message);
        return Choice::Ignore;
    }
    void AppendToLog(std::string_view, bool) override {}
    std::vector<std::string> shown;
};

class FileFunctionFixture : public ::testing::Test {
protected:
    // dir is the first member, so its folder exists before the body moves into it.
    FileFunctionFixture() {
        RegisterBuiltinUnits(engine, ShellHostUnits());
        engine.services = &services;
        engine.errors.presenter = &errors;
        m_oldDir = std::filesystem::current_path();
        std::filesystem::current_path(dir.Path());
        services.working = dir.Path();
        CloseAllGameFiles();
        CloseIniFile();
        ResetRegistryRoot();
    }
    ~FileFunctionFixture() override {
        CloseAllGameFiles();
        CloseIniFile();
        // The error_code overload keeps a failed return to the old directory from throwing out of
        // the destructor.
        std::error_code ec;
        std::filesystem::current_path(m_oldDir, ec);
    }

    // Calls a function by name and gives its result; Errors() has what it reported.
    Value Call(std::string_view name, std::initializer_list<Value> args = {}) {
        return CallWith(name, std::vector<Value>(args));
    }
    Value CallWith(std::string_view name, const std::vector<Value>& args) {
        const auto index = engine.functions.Find(name);
        EXPECT_TRUE(index) << name;
        Value result;
        if (index) engine.functions.At(*index).handler(engine, m_self, m_self, FunctionArgs(args), result);
        return result;
    }
    double Real(std::string_view name, std::initializer_list<Value> args = {}) {
        return Call(name, args).RealPart();
    }
    std::string Text(std::string_view name, std::initializer_list<Value> args = {}) {
        return std::string(Call(name, args).StringPart());
    }
    // The messages reported since the last call, then forgets them.
    std::vector<std::string> Errors() { return std::exchange(errors.shown, {}); }

    static Value S(std::string_view text) { return Value::String(text); }

    velto::testing::TempFolder dir;
    ScriptEngine engine;
    ScratchServices services;
    ErrorList errors;

private:
    ScriptInstance m_self;
    std::filesystem::path m_oldDir;
};

using Messages = std::vector<std::string>;

// Points the registry store ($XDG_CONFIG_HOME) at a folder while it lives.
class ScopedConfigHome {
public:
    // The last argument 1 makes setenv overwrite an existing value; the old one, if any, is kept
    // for the destructor.
    explicit ScopedConfigHome(const std::string& folder) {
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) m_old = old;
        setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    }
    ~ScopedConfigHome() {
        if (m_old)
            setenv("XDG_CONFIG_HOME", m_old->c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
    }
    // Copying is deleted so that only one object restores the variable.
    ScopedConfigHome(const ScopedConfigHome&) = delete;
    ScopedConfigHome& operator=(const ScopedConfigHome&) = delete;

private:
    std::optional<std::string> m_old;
};

} // namespace velto::test
