#pragma once
// The script test harness with every built-in unit registered and services that answer
// fixed values: a known clock, game id and directories, a clipboard in memory, and counters
// for the no-more-lives and no-more-health events.

#include "ScriptTestSupport.h"

#include "script/BuiltinUnits.h"

#include <string>
#include <string_view>

namespace velto::test {

class FixedServices final : public BuiltinServices {
public:
    std::int32_t GameId() const override { return 4711; }
    bool SecureMode() const override { return true; }
    std::string WorkingDirectory() const override { return "/games/work"; }
    std::string ProgramDirectory() const override { return "/games"; }
    std::string TempDirectory() const override { return "/tmp/vl_ttt_42"; }
    std::uint32_t TickCount() const override { return ticks; }
    double LocalNow() const override { return now; }
    std::uint32_t ClockSeed() const override { return 99; }
    bool ClipboardHasText() override { return !clipboard.empty(); }
    std::string ClipboardText() override { return clipboard; }
    void SetClipboardText(std::string_view text) override { clipboard = text; }
    void NoMoreLives() override { ++noMoreLives; }
    void NoMoreHealth() override { ++noMoreHealth; }

    std::uint32_t ticks = 123456;
    double now = 0;
    std::string clipboard;
    int noMoreLives = 0;
    int noMoreHealth = 0;
};

class BuiltinFixture : public Fixture {
public:
    BuiltinFixture() {
        RegisterBuiltinUnits(engine);
        engine.services = &services;
    }

    // The value of an expression as Show() writes it, followed by " ! " and the message of
    // every error it reported.
    std::string Try(std::string_view expression) {
        const std::size_t before = presenter.shown.size();
        const Outcome o = Eval(expression);
        if (!o.ok) return "failed: " + MessageOf(o.error);
        std::string text = Show(o.result);
        for (std::size_t i = before; i < presenter.shown.size(); ++i)
            text += " ! " + presenter.shown[i].message;
        return text;
    }

    FixedServices services;
};

// One expression and what Try() gives for it.
struct Case {
    const char* expression;
    const char* expected;
};

template <std::size_t N> void CheckCases(const Case (&cases)[N]) {
    BuiltinFixture f;
    for (const Case& c : cases) EXPECT_EQ(f.Try(c.expression), c.expected) << c.expression;
}

} // namespace velto::test
