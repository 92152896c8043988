// The splash, game information and highscore functions without windows: their messages for
// missing files and refused addresses, the secure-mode rule for web pages, places outside
// the table, and the registry they keep the table in.

#include "FileFunctionFixture.h"

#include "common/Messages.h"
#include "shell/windows/WindowSystem.h"

namespace velto::test {
namespace {

using velto::testing::WriteFile;

class InfoFunctionTest : public FileFunctionFixture {
protected:
    InfoFunctionTest() { engine.subsystems.windows = &windows; }

    ScopedConfigHome config{dir / "config"};
    // No platform and no canvas: nothing shows, as with --headless.
    WindowSystem windows;
};

TEST_F(InfoFunctionTest, MissingFilesAndRefusedAddressesReportTheirMessages) {
    WriteFile(dir / "notapicture.png", "plain words");
    WriteFile(dir / "info.txt", "Some text");
    struct Case {
        const char* function;
        std::vector<Value> args;
        bool secure;
        std::string_view message; // empty: nothing is reported
    };
    const std::string longName(127, 'v');
    const Case cases[] = {
        {"splash_show_image", {S("missing.png"), 0.0}, false, msg::kImageNotFound},
        {"splash_show_image", {S("notapicture.png"), 0.0}, false, msg::kImageNotFound},
        {"splash_show_text", {S("missing.rtf"), 0.0}, false, msg::kTextNotFound},
        {"splash_show_text", {S("info.txt"), 0.0}, false, ""},
        {"show_text", {S("INFO.TXT"), 1.0, 255.0, 0.0}, false, ""},
        {"splash_show_video", {S("missing.avi"), 0.0}, false, msg::kVideoNotFound},
        {"splash_show_video", {S(longName), 0.0}, false, msg::kVideoNotFound},
        {"splash_show_video", {S("info.txt"), 0.0}, false, ""},
        {"splash_show_web", {S("https://example.org/"), 0.0}, true, ""},
        {"splash_show_web", {S("HTTP://example.org/"), 0.0}, true, ""},
        {"splash_show_web", {S("file:///etc/passwd"), 0.0}, true, msg::kWebPageNotFound},
        {"splash_show_web", {S("javascript:alert(1)"), 0.0}, true, msg::kWebPageNotFound},
        {"splash_show_web", {S("/etc/passwd"), 0.0}, true, msg::kWebPageNotFound},
        {"splash_show_web", {S("/etc/passwd"), 0.0}, false, ""},
        {"splash_show_web", {S(""), 0.0}, false, msg::kWebPageNotFound},
    };
    for (const Case& c : cases) {
        services.secure = c.secure;
        CallWith(c.function, c.args);
        EXPECT_EQ(Errors(), c.message.empty() ? Messages{} : Messages{std::string(c.message)})
            << c.function << " " << c.args[0].StringPart();
    }
    // A long name that exists is still refused.
    WriteFile(dir / longName, "x");
    Call("splash_show_video", {S(longName), 0.0});
    EXPECT_EQ(Errors(), Messages{std::string(msg::kVideoNotFound)});
}

TEST_F(InfoFunctionTest, SplashSettingsStartValuesAndFlags) {
    const SplashSettings& s = windows.info.splash;
    EXPECT_TRUE(s.main && s.border && s.top && s.interrupt && s.cursor && s.adapt && s.stopKey &&
                s.stopMouse && s.closeButton);
    EXPECT_FALSE(s.fullscreen);
    EXPECT_EQ(std::tie(s.x, s.y, s.width, s.height, s.color), std::tuple(-1, -1, 640, 480, 0));
    EXPECT_EQ(s.scale, -1);
    // A flag is set when its argument rounds to 1 or more.
    const std::pair<double, bool> flags[] = {{0.5, false}, {0.51, true}, {1.5, true}, {-3, false}, {7, true}};
    for (const auto& [arg, set] : flags) {
        Call("splash_set_stop_mouse", {arg});
        EXPECT_EQ(s.stopMouse, set) << arg;
    }
    Call("splash_set_size", {320.0, 200.0});
    Call("splash_set_caption", {S("Intro")});
    EXPECT_EQ(std::tie(s.width, s.height, s.caption), std::tuple(320, 200, std::string("Intro")));
    // show_text chooses full screen, leaves the game window and sets the colour.
    WriteFile(dir / "t.txt", "text");
    Call("show_text", {S("t.txt"), 1.0, 255.0, 0.0});
    EXPECT_TRUE(s.fullscreen);
    EXPECT_FALSE(s.main);
    EXPECT_EQ(s.color, 255);
}

TEST_F(InfoFunctionTest, LoadInfoTellsWhetherTheFileExisted) {
    WriteFile(dir / "about.rtf", "{\\rtf1 About}");
    EXPECT_EQ(Real("load_info", {S("about.rtf")}), 1);
    EXPECT_EQ(Real("load_info", {S("missing.rtf")}), 0);
    // In secure mode files outside the game's folders are not read.
    services.secure = true;
    EXPECT_EQ(Real("load_info", {S("/etc/hostname")}), 0);
    EXPECT_EQ(Errors(), Messages{});
}

TEST_F(InfoFunctionTest, HighscoreTableInTheRegistry) {
    Call("highscore_clear");
    EXPECT_EQ(Text("highscore_name", {1.0}), "<nobody>");
    Call("highscore_set_strings", {S("T"), S("-"), S("E")});
    Call("highscore_add", {S("ann"), 30.0});
    Call("highscore_add", {S("bob"), 30.0});
    Call("highscore_add", {S("cy"), 31.0});
    const std::pair<double, std::string> expected[] = {
        {0, ""}, {31, "cy"}, {30, "ann"}, {30, "bob"}, {0, "<nobody>"}};
    for (int place = 0; place < 5; ++place) {
        EXPECT_EQ(Real("highscore_value", {static_cast<double>(place)}), expected[place].first) << place;
        EXPECT_EQ(Text("highscore_name", {static_cast<double>(place)}), expected[place].second) << place;
    }
    for (double place : {11.0, -1.0, 1e300}) {
        EXPECT_EQ(Real("highscore_value", {place}), 0) << place;
        EXPECT_EQ(Text("highscore_name", {place}), "") << place;
    }
    // Without windows the input box answers "player"; a score that takes no place asks nothing.
    engine.game.score = 40;
    Call("highscore_add_current");
    EXPECT_EQ(Text("highscore_name", {1.0}), "player");
    engine.game.score = -1;
    Call("highscore_add_current");
    EXPECT_EQ(Text("highscore_name", {10.0}), "<nobody>");
    // The table window stores the name typed (none without a window) at the new rank.
    Call("highscore_show", {35.0});
    EXPECT_EQ(Real("highscore_value", {2.0}), 35);
    EXPECT_EQ(Text("highscore_name", {2.0}), "");
    EXPECT_EQ(Errors(), Messages{});
}

} // namespace
} // namespace velto::test
