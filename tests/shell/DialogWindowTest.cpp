// Menus, the colour dialog, the file and folder dialogs and the error window: what they
// answer for the keys and clicks a player gives.

#include "shell/windows/DialogColor.h"
#include "shell/windows/DialogFile.h"
#include "shell/windows/ErrorWindow.h"
#include "shell/windows/Menu.h"

#include "FakePainter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace velto {
namespace {

using test::FakePainter;
using test::Key;
using test::Mouse;
using test::Typed;

// "&" marks the next letter as the accelerator and is dropped from the text; only a lone "-" is a
// separator, so the empty item between "||" and "-x" are plain items.
TEST(PopupMenu, ItemsAndSeparatorsAreParsed) {
    const std::vector<MenuItem> items = ParseMenuItems("&Open|-|Save &As||-x");
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0].text, "Open");
    EXPECT_EQ(items[0].accelerator, 'O');
    EXPECT_TRUE(items[1].separator);
    EXPECT_EQ(items[2].text, "Save As");
    EXPECT_EQ(items[2].accelerator, 'A');
    EXPECT_FALSE(items[3].separator);
    EXPECT_EQ(items[4].text, "-x");
}

// Answers count the items that are not separators from 0; anything else gives the default.
TEST(PopupMenu, AnswersSkipSeparatorsAndFallBackToTheDefault) {
    // With "Open|-|&Close|Quit" the answers are Open 0, Close 1, Quit 2. The first Down highlights
    // Open and the second skips the separator to Close; Up with nothing highlighted wraps to Quit;
    // typing 'c' picks Close by its accelerator.
    const struct {
        const char* name;
        std::vector<InputEvent> events;
        int result;
    } cases[] = {
        {"escape", {Key(kVkEscape)}, 7},
        {"enter without highlight", {Key(kVkEnter)}, 7},
        {"down twice skips the separator", {Key(kVkDown), Key(kVkDown), Key(kVkEnter)}, 1},
        {"up wraps to the last", {Key(kVkUp), Key(kVkEnter)}, 2},
        {"accelerator", {Typed('c')}, 1},
        {"press outside", {Mouse(InputKind::MouseDown, -5, 3)}, 7},
    };
    for (const auto& c : cases) {
        // A fresh menu per case, laid out by Prepare before any input arrives.
        PopupMenu menu("Open|-|&Close|Quit", 7, 0, 0);
        FakePainter painter;
        menu.Prepare(painter);
        for (const InputEvent& e : c.events) menu.Input(e);
        EXPECT_TRUE(menu.Finished()) << c.name;
        EXPECT_EQ(menu.Result(), c.result) << c.name;
    }
}

// The first release, at y 5 in the first row, finishes nothing; a press and release at 29, inside
// the second row from 24 to 46, answers 1.
TEST(PopupMenu, TheReleaseOfTheOpeningClickChoosesNothing) {
    PopupMenu menu("One|Two", -1, 0, 0);
    FakePainter painter;
    menu.Prepare(painter);
    // Rows are 16 + 6 high below a frame of 2.
    menu.Input(Mouse(InputKind::MouseMove, 10, 5));
    menu.Input(Mouse(InputKind::MouseUp, 10, 5));
    EXPECT_FALSE(menu.Finished());
    menu.Input(Mouse(InputKind::MouseDown, 10, 2 + 22 + 5));
    menu.Input(Mouse(InputKind::MouseUp, 10, 2 + 22 + 5));
    EXPECT_TRUE(menu.Finished());
    EXPECT_EQ(menu.Result(), 1);
}

// Opened at (600, 470) in a 640 by 480 window, the menu is pushed left and up until its right and
// bottom edges meet the window's.
TEST(PopupMenu, StaysInsideTheWindow) {
    PopupMenu menu("A long item|B", 0, 600, 470);
    FakePainter painter;
    menu.Prepare(painter);
    const WindowRect r = menu.Placement(640, 480);
    EXPECT_EQ(r.x + r.width, 640);
    EXPECT_EQ(r.y + r.height, 480);
}

// The basic colours sit in rows of kColumns, so Right then Down from index 0 lands on 1 +
// kColumns. Escape and a close request both answer -1.
TEST(ColorDialog, EnterTakesTheShownColourAndCancelGivesMinusOne) {
    ColorDialog keep(0x123456);
    keep.Input(Key(kVkEnter));
    EXPECT_EQ(keep.Result(), 0x123456);

    ColorDialog moved(ColorDialog::kBasicColors[0]);
    moved.Input(Key(kVkRight));
    moved.Input(Key(kVkDown));
    moved.Input(Key(kVkEnter));
    EXPECT_EQ(moved.Result(), ColorDialog::kBasicColors[1 + ColorDialog::kColumns]);

    ColorDialog cancelled(255);
    cancelled.Input(Key(kVkEscape));
    EXPECT_TRUE(cancelled.Finished());
    EXPECT_EQ(cancelled.Result(), -1);
    ColorDialog closed(255);
    closed.CloseRequested();
    EXPECT_EQ(closed.Result(), -1);
}

// Names and patterns alternate; patterns split at ';', and a last name without patterns gets "*".
// An empty string gives no filters.
TEST(FileFilter, NamesAndPatternsArePaired) {
    const std::vector<FileFilter> f = ParseFileFilter("Text|*.txt;*.log|All|*.*|Loose");
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(f[0].name, "Text");
    EXPECT_EQ(f[0].patterns, (std::vector<std::string>{"*.txt", "*.log"}));
    EXPECT_EQ(f[1].patterns, (std::vector<std::string>{"*.*"}));
    EXPECT_EQ(f[2].name, "Loose");
    EXPECT_EQ(f[2].patterns, (std::vector<std::string>{"*"}));
    EXPECT_TRUE(ParseFileFilter("").empty());
}

TEST(FileFilter, PatternsMatchWithoutCase) {
    // Matching ignores case and covers the whole name: '*' takes any run, even an empty one, '?'
    // exactly one character, and "*.*" also takes names without a dot.
    const struct {
        const char* name;
        const char* pattern;
        bool match;
    } cases[] = {
        {"a.TXT", "*.txt", true},   {"a.txt.bak", "*.txt", false},
        {"readme", "*.*", true},    {"abc", "a?c", true},
        {"ac", "a?c", false},       {"level10.dat", "level*.dat", true},
        {"x.datx", "*.dat", false}, {"", "*", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchesPattern(c.name, c.pattern), c.match) << c.name << " " << c.pattern;
}

// The folder name carries the random seed and the test's name so that separate tests and runs do
// not share it; a leftover from an earlier run is removed first.
class FileDialogTest : public ::testing::Test {
protected:
    FileDialogTest() {
        root = std::filesystem::temp_directory_path() /
               ("velto_filedialog_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "Saves");
        std::ofstream(root / "b.txt") << "b";
        std::ofstream(root / "A.txt") << "a";
        std::ofstream(root / "c.png") << "c";
    }
    ~FileDialogTest() override { std::filesystem::remove_all(root); }
    std::filesystem::path root;
};

// "../" comes first, then folders with a trailing '/', then the files the first filter passes; Tab
// moves to the "All" filter, which brings in c.png.
TEST_F(FileDialogTest, ListsFoldersFirstThenMatchingFiles) {
    FileDialog dialog(FileDialog::Mode::Open, "Open", root.string(), {},
                      ParseFileFilter("Text|*.txt|All|*.*"), "", nullptr);
    EXPECT_EQ(dialog.Entries().items, (std::vector<std::string>{"../", "Saves/", "A.txt", "b.txt"}));
    dialog.Input(Key(kVkTab));
    EXPECT_EQ(dialog.Entries().items.back(), "c.png");
}

TEST_F(FileDialogTest, OpenTakesOnlyExistingFilesAndEntersFolders) {
    FileDialog dialog(FileDialog::Mode::Open, "Open", root.string(), {}, {}, "missing.txt", nullptr);
    // In Open mode Enter on the starting name missing.txt, which does not exist, keeps the dialog
    // open.
    dialog.Input(Key(kVkEnter));
    EXPECT_FALSE(dialog.Finished());
    // Typing a folder's name and Enter opens it.
    for (int i = 0; i < 11; ++i) dialog.Input(Typed(kVkBackspace));
    // The eleven backspaces erased the eleven characters of missing.txt, so the typed name is just
    // Saves.
    for (const char c : std::string("Saves")) dialog.Input(Typed(c));
    dialog.Input(Key(kVkEnter));
    EXPECT_EQ(std::filesystem::path(dialog.Folder()), root / "Saves");
    // Up again through "..", then choose b.txt by the list.
    dialog.Input(Key(kVkDown));
    // Down highlighted "../", the first entry inside Saves, so Enter leaves it.
    dialog.Input(Key(kVkEnter));
    EXPECT_EQ(std::filesystem::path(dialog.Folder()), root);
    dialog.Input(Key(kVkDown)); // ../
    dialog.Input(Key(kVkDown)); // Saves/
    dialog.Input(Key(kVkDown)); // A.txt
    dialog.Input(Key(kVkDown)); // b.txt
    dialog.Input(Key(kVkEnter));
    ASSERT_TRUE(dialog.Chosen());
    EXPECT_EQ(std::filesystem::path(dialog.Result()), root / "b.txt");
}

TEST_F(FileDialogTest, SaveTakesANewNameAndCancelTakesNothing) {
    FileDialog save(FileDialog::Mode::Save, "Save As", root.string(), {}, {}, "new.sav", nullptr);
    // In Save mode a name that does not exist yet is taken, joined to the current folder.
    save.Input(Key(kVkEnter));
    ASSERT_TRUE(save.Chosen());
    EXPECT_EQ(std::filesystem::path(save.Result()), root / "new.sav");

    FileDialog cancelled(FileDialog::Mode::Save, "Save As", root.string(), {}, {}, "new.sav", nullptr);
    // Escape finishes the dialog without a choice.
    cancelled.Input(Key(kVkEscape));
    EXPECT_TRUE(cancelled.Finished());
    EXPECT_FALSE(cancelled.Chosen());
}

TEST_F(FileDialogTest, FolderChooserStaysWithinItsRoot) {
    FileDialog dialog(FileDialog::Mode::Directory, "Pick", root.string(), root.string(), {}, "", nullptr);
    // No way up from the root.
    EXPECT_EQ(dialog.Entries().items, (std::vector<std::string>{"Saves/"}));
    dialog.Input(Key(kVkDown));
    // In Directory mode Enter chooses the highlighted folder instead of opening it.
    dialog.Input(Key(kVkEnter));
    ASSERT_TRUE(dialog.Chosen());
    EXPECT_EQ(std::filesystem::path(dialog.Result()), root / "Saves");
    // Right opens the selected folder, Left goes up (but not above the root).
    FileDialog browse(FileDialog::Mode::Directory, "Pick", root.string(), root.string(), {}, "", nullptr);
    browse.Input(Key(kVkDown));
    browse.Input(Key(kVkRight));
    EXPECT_EQ(std::filesystem::path(browse.Folder()), root / "Saves");
    browse.Input(Key(kVkLeft));
    browse.Input(Key(kVkLeft));
    EXPECT_EQ(std::filesystem::path(browse.Folder()), root);
    // A start outside the root starts at the root.
    FileDialog outside(FileDialog::Mode::Directory, "Pick", "/", (root / "Saves").string(), {}, "", nullptr);
    EXPECT_EQ(std::filesystem::path(outside.Folder()), root / "Saves");
}

// Each Append adds a blank line and a rule of 43 underscores, then splits the message at "\r\n"
// into lines; Text joins all lines with "\r\n", so it begins with the empty first line.
TEST(ErrorMemo, EachMessageFollowsABlankAndAnUnderscoreLine) {
    ErrorMemo memo;
    memo.Append("ERROR in\r\naction number 1\r\n\r\nfailed");
    memo.Append("second");
    const std::string rule(43, '_');
    EXPECT_EQ(memo.Lines(), (std::vector<std::string>{"", rule, "ERROR in", "action number 1", "", "failed",
                                                      "", rule, "second"}));
    EXPECT_EQ(memo.Text().substr(0, 2 + 43 + 2), "\r\n" + rule + "\r\n");

    // A long run keeps the newest lines.
    for (std::size_t i = 0; i < ErrorMemo::kMaxLines; ++i) memo.Append("again");
    // Each extra append adds three lines, yet the count stops at kMaxLines and the oldest lines
    // are dropped.
    EXPECT_EQ(memo.Lines().size(), ErrorMemo::kMaxLines);
    EXPECT_EQ(memo.Lines().back(), "again");
}

TEST(ErrorWindow, OnlyIgnoreIgnoresAndCopyPutsTheWholeTextOnTheClipboard) {
    const struct {
        const char* name;
        bool canIgnore;
        std::vector<InputEvent> events;
        bool finished, ignored;
    } cases[] = {
        {"enter is abort", true, {Key(kVkEnter)}, true, false},
        {"escape aborts", true, {Key(kVkEscape)}, true, false},
        {"alt i ignores", true, {Key(kVkAlt), Key('I')}, true, true},
        {"no ignore when fatal", false, {Key(kVkAlt), Key('I')}, false, false},
        {"i without alt does nothing", true, {Key('I')}, false, false},
        // Ignore at (96, 328) below the title bar of 22.
        {"click on ignore",
         true,
         {Mouse(InputKind::MouseDown, 100, 360), Mouse(InputKind::MouseUp, 100, 360)},
         true,
         true},
    };
    // The click case presses at (100, 360), 4 right of the button's left edge and 10 below its top
    // at 328 + 22 = 350.
    for (const auto& c : cases) {
        ErrorMemo memo;
        memo.Append("oops");
        ErrorWindow window(memo, c.canIgnore, nullptr);
        FakePainter painter;
        window.Prepare(painter);
        for (const InputEvent& e : c.events) window.Input(e);
        EXPECT_EQ(window.Finished(), c.finished) << c.name;
        EXPECT_EQ(window.Ignored(), c.ignored) << c.name;
    }

    // Thirty messages make 90 lines, three each, so after Prepare the view is scrolled down to
    // show the last one.
    ErrorMemo memo;
    for (int i = 0; i < 30; ++i) memo.Append("message " + std::to_string(i));
    std::string copied;
    ErrorWindow window(memo, true, [&](const std::string& text) { copied = text; });
    FakePainter painter;
    window.Prepare(painter);
    // Scrolled to the end: the last line shows.
    EXPECT_GT(window.TopLine(), 0);
    const int top = window.TopLine();
    // Alt then C hands the whole memo text to the copy callback and leaves the scroll position
    // alone.
    window.Input(Key(kVkAlt));
    window.Input(Key('C'));
    EXPECT_EQ(copied, memo.Text());
    EXPECT_EQ(window.TopLine(), top);
    // L then empties the memo without closing the window; a close request afterwards counts as
    // abort, not ignore.
    window.Input(Key('L'));
    EXPECT_TRUE(memo.Lines().empty());
    EXPECT_FALSE(window.Finished());
    window.CloseRequested();
    EXPECT_FALSE(window.Ignored());
}

} // namespace
} // namespace velto
