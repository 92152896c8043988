/*
 * Implements the script functions for the three-button message box and its look, popup menus,
 * number and text input boxes, the colour picker and file and folder dialogs. The message settings
 * are written into the window system's MessageSettings, or into one detached static set when there
 * is no window system. Each dialog is built, passed to Show, and its result is read right after;
 * without a window system it never runs and answers from its own initial state. Text is converted
 * from game text to UTF-8 before it reaches a dialog and back again for the result, and
 * DialogFunctionRows exposes the name, handler and argument-count table.
 */
#include "shell/windows/Function_Dialog.h"

#include "shell/windows/DialogColor.h"
#include "shell/windows/DialogFile.h"
#include "shell/windows/DialogMessages.h"
#include "shell/windows/Menu.h"
#include "shell/windows/MessageBoxAsk.h"
#include "shell/windows/MessageBoxText.h"
#include "shell/windows/WindowSystem.h"

#include "data/GameData.h"
#include "runtime/GameRuntime.h"
#include "script/ScriptEngine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>

namespace velto {
namespace {

// The settings live in the window system; code run without one changes a set of its own.
MessageSettings& Settings(ScriptEngine& e) {
    // Every engine without a window system shares this one set, and changes to it last between
    // calls.
    static MessageSettings detached;
    return e.subsystems.windows ? e.subsystems.windows->message : detached;
}

// Null when no runtime is attached; callers then treat every resource lookup as missing.
CGameData* Game(ScriptEngine& e) {
    return e.subsystems.runtime ? &e.subsystems.runtime->game : nullptr;
}

// Arguments 1..3 are the three button captions. The script receives whatever button value
// AskMessageBox reports.
void ShowMessageExt(ScriptEngine& e, ScriptInstance&, ScriptInstance&, const FunctionArgs& a, Value& r) {
    const std::array<std::string, 3> captions{std::string(a.argString(1)), std::string(a.argString(2)),
                                              std::string(a.argString(3))};
    r = AskMessageBox(e.subsystems.windows, MessageValueText(a.arg(0)), captions).button;
}

void MessageBackground(ScriptEngine& e, ScriptInstance&, ScriptInstance&, const FunctionArgs& a, Value&) {
    CGameData* game = Game(e);
    const CBackground* back = game ? game->backgrounds.Get(a.argInt(0)) : nullptr;
    // The error does not abort the game, and the current background setting is left unchanged.
    if (!back) return e.errors.ReportRuntimeError(msg::kNoMessageBackground, false);
    Settings(e).background = MaskedByCorner(back->image);
}

// Frames 0, 1 and 2 are the normal, hot and pressed pictures; a sprite with fewer frames
// repeats its last one.
void MessageButton(ScriptEngine& e, ScriptInstance&, ScriptInstance&, const FunctionArgs& a, Value&) {
    CGameData* game = Game(e);
    const CSprite* sprite = game ? game->sprites.Get(a.argInt(0)) : nullptr;
    // Also refuses a sprite that has no frames, since frame Count() - 1 would then be -1.
    if (!sprite || sprite->Count() == 0) return e.errors.ReportRuntimeError(msg::kNoMessageButton, false);
    MessageSettings& s = Settings(e);
    // A two-frame sprite fills the three pictures with frames 0, 1 and 1.
    for (int i = 0; i < 3; ++i)
        s.buttons[static_cast<std::size_t>(i)] =
            MaskedByCorner(sprite->images[static_cast<std::size_t>(std::min(i, sprite->Count() - 1))]);
}

void MessageAlpha(ScriptEngine& e, ScriptInstance&, ScriptInstance&, const FunctionArgs& a, Value&) {
    // NaN gives 255; otherwise the value is clamped to 0..1 and scaled, so 0.5 gives lround(127.5)
    // = 128 and 2.0 gives 255.
    const double alpha = a.argReal(0);
    Settings(e).alpha =
        std::isnan(alpha) ? 255 : static_cast<int>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255));
}

// Name, size, colour and style (0 normal, 1 bold, 2 italic, 3 bold italic); an empty name, a
// negative size or a negative colour leaves that attribute.
void SetFont(WindowFont& font, const FunctionArgs& a) {
    if (!a.argString(0).empty()) font.name = std::string(a.argString(0));
    if (a.argInt(1) >= 0) font.size = a.argInt(1);
    if (a.argInt(2) >= 0) font.color = a.argInt(2);
    // Unlike the other attributes, the style is always applied: any value other than 1, 2 or 3
    // clears both bold and italic.
    const std::int32_t style = a.argInt(3);
    font.bold = style == 1 || style == 3;
    font.italic = style == 2 || style == 3;
}

void MessageTextFont(ScriptEngine& e, ScriptInstance&, ScriptInstance&, const FunctionArgs& a, Value&) {
    SetFont(Settings(e).textFont, a);
}
void MessageButtonFont(ScriptEngine& e, ScriptInstance&, ScriptInstance&, const FunctionArgs& a, Value&) {
    SetFont(Settings(e).buttonFont, a);
}
void MessageInputFont(ScriptEngine& e, ScriptInstance&, ScriptInstance&, const FunctionArgs& a, Value&) {
    SetFont(Settings(e).inputFont, a);
}
void MessageMouseColor(ScriptEngine& e, ScriptInstance&, ScriptInstance&, const FunctionArgs& a, Value&) {
    Settings(e).mouseColor = a.argInt(0);
}
void MessageInputColor(ScriptEngine& e, ScriptInstance&, ScriptInstance&, const FunctionArgs& a, Value&) {
    Settings(e).inputColor = a.argInt(0);
}
void MessagePosition(ScriptEngine& e, ScriptInstance&, ScriptInstance&, const FunctionArgs& a, Value&) {
    Settings(e).x = a.argInt(0);
    Settings(e).y = a.argInt(1);
}
void MessageSize(ScriptEngine& e, ScriptInstance&, ScriptInstance&, const FunctionArgs& a, Value&) {
    Settings(e).width = a.argInt(0);
    Settings(e).height = a.argInt(1);
}
void MessageCaption(ScriptEngine& e, ScriptInstance&, ScriptInstance&, const FunctionArgs& a, Value&) {
    Settings(e).border = a.argBool(0);
    Settings(e).caption = std::string(a.argString(1));
}

// The default is offered as text. An answer that ParseInteger rejects, such as "abc", returns the
// default instead.
void GetInteger(ScriptEngine& e, ScriptInstance&, ScriptInstance&, const FunctionArgs& a, Value& r) {
    const std::int32_t fallback = a.argInt(1);
    const MessageAnswer answer = AskMessageBox(e.subsystems.windows, MessageValueText(a.arg(0)),
                                               {"OK", "", ""}, true, std::to_string(fallback));
    r = ParseInteger(answer.text).value_or(fallback);
}

// The typed text is returned exactly as entered, without conversion.
void GetString(ScriptEngine& e, ScriptInstance&, ScriptInstance&, const FunctionArgs& a, Value& r) {
    const MessageAnswer answer = AskMessageBox(e.subsystems.windows, MessageValueText(a.arg(0)),
                                               {"OK", "", ""}, true, MessageValueText(a.arg(1)));
    r = Value::String(answer.text);
}

// Shows a window that has no text of its own; without a window it answers as cancelled (or
// as its default) at once. The game's input is cleared either way.
template <class Window> void Show(WindowSystem* windows, Window& window) {
    // Without a window system the window never runs and its Result keeps its initial value.
    // Headless mode also skips the window, but discards pending game input.
    if (!windows) return;
    if (windows->Headless()) {
        windows->ClearInput();
        return;
    }
    windows->RunModal(window);
}

// Both conversions pass the text through unchanged when there is no window system, and ToGame also
// does so when no converter is set.
std::string ToUtf8(WindowSystem* windows, std::string_view text) {
    return windows ? windows->Utf8(text) : std::string(text);
}
std::string ToGame(WindowSystem* windows, std::string_view utf8) {
    return windows && windows->toGameText ? windows->toGameText(utf8) : std::string(utf8);
}

void ShowMenuAt(ScriptEngine& e, std::string_view items, int x, int y, int defaultAnswer, Value& r) {
    PopupMenu menu(items, defaultAnswer, x, y);
    Show(e.subsystems.windows, menu);
    r = menu.Result();
}

void ShowMenu(ScriptEngine& e, ScriptInstance&, ScriptInstance&, const FunctionArgs& a, Value& r) {
    int x = 0, y = 0;
    // Without a window system the menu opens at (0, 0).
    if (WindowSystem* w = e.subsystems.windows) w->MouseInWindowArea(x, y);
    ShowMenuAt(e, a.argString(0), x, y, a.argInt(1), r);
}

// (x, y) counts in the game window's client area.
void ShowMenuPos(ScriptEngine& e, ScriptInstance&, ScriptInstance&, const FunctionArgs& a, Value& r) {
    int x = a.argInt(0), y = a.argInt(1);
    // Converted to the window-area coordinates that ShowMenu gets from the mouse, so both entry
    // points place the menu the same way.
    if (WindowSystem* w = e.subsystems.windows) w->ClientToWindowArea(x, y);
    ShowMenuAt(e, a.argString(2), x, y, a.argInt(3), r);
}

void GetColor(ScriptEngine& e, ScriptInstance&, ScriptInstance&, const FunctionArgs& a, Value& r) {
    ColorDialog dialog(a.argInt(0));
    Show(e.subsystems.windows, dialog);
    r = dialog.Result();
}

// Falls back to "/" when the current folder cannot be read.
std::string CurrentFolder() {
    std::error_code ec;
    const std::filesystem::path here = std::filesystem::current_path(ec);
    return ec ? std::string("/") : here.string();
}

// Browses from folder; the chosen path in the game's text, or nothing when cancelled.
std::optional<std::string> Browse(ScriptEngine& e, FileDialog::Mode mode, std::string caption,
                                  std::string folder, std::string root, std::vector<FileFilter> filters,
                                  std::string name) {
    WindowSystem* w = e.subsystems.windows;
    FileDialog dialog(mode, std::move(caption), std::move(folder), std::move(root), std::move(filters),
                      std::move(name), [w](std::string_view utf8) { return ToGame(w, utf8); });
    Show(w, dialog);
    // A cancelled dialog, or one that never ran, gives nullopt.
    if (!dialog.Chosen()) return std::nullopt;
    return ToGame(w, dialog.Result());
}

void GetFileName(ScriptEngine& e, const FunctionArgs& a, FileDialog::Mode mode, const char* caption,
                 Value& r) {
    WindowSystem* w = e.subsystems.windows;
    // The filter and the default name are converted to UTF-8 before parsing. A cancel returns an
    // empty string.
    const auto chosen = Browse(e, mode, caption, CurrentFolder(), {},
                               ParseFileFilter(ToUtf8(w, a.argString(0))), ToUtf8(w, a.argString(1)));
    r = Value::String(chosen.value_or(std::string()));
}

void GetOpenFilename(ScriptEngine& e, ScriptInstance&, ScriptInstance&, const FunctionArgs& a, Value& r) {
    GetFileName(e, a, FileDialog::Mode::Open, "Open", r);
}
void GetSaveFilename(ScriptEngine& e, ScriptInstance&, ScriptInstance&, const FunctionArgs& a, Value& r) {
    GetFileName(e, a, FileDialog::Mode::Save, "Save As", r);
}

// A folder a game names, as a host path (the current folder when it names none).
std::string FolderNamed(ScriptEngine& e, std::string_view name) {
    WindowSystem* w = e.subsystems.windows;
    // An empty name means the current folder. Without a hostPath mapping, the game's name is used
    // as the host path unchanged.
    if (name.empty()) return CurrentFolder();
    return w && w->hostPath ? w->hostPath(name) : std::string(name);
}

void GetDirectory(ScriptEngine& e, ScriptInstance&, ScriptInstance&, const FunctionArgs& a, Value& r) {
    const auto chosen = Browse(e, FileDialog::Mode::Directory, "Select Directory",
                               FolderNamed(e, a.argString(0)), {}, {}, {});
    // On cancel this returns its argument unchanged, whereas GetDirectoryAlt returns an empty
    // string.
    r = chosen ? Value::String(*chosen) : Value::String(a.argString(0));
}

void GetDirectoryAlt(ScriptEngine& e, ScriptInstance&, ScriptInstance&, const FunctionArgs& a, Value& r) {
    // A non-empty root is both where browsing starts and the boundary passed to the dialog. An
    // empty one starts in the current folder with no root.
    const std::string root = a.argString(1).empty() ? std::string() : FolderNamed(e, a.argString(1));
    const auto chosen = Browse(e, FileDialog::Mode::Directory, std::string(a.argString(0)),
                               root.empty() ? CurrentFolder() : root, root, {}, {});
    r = Value::String(chosen.value_or(std::string()));
}

// Each row holds the script name, the handler and the argument count; each count equals the number
// of arguments its handler reads.
constexpr std::array kRows{
    FunctionRow{"show_message_ext", ShowMessageExt, 4},
    FunctionRow{"message_background", MessageBackground, 1},
    FunctionRow{"message_button", MessageButton, 1},
    FunctionRow{"message_alpha", MessageAlpha, 1},
    FunctionRow{"message_text_font", MessageTextFont, 4},
    FunctionRow{"message_button_font", MessageButtonFont, 4},
    FunctionRow{"message_input_font", MessageInputFont, 4},
    FunctionRow{"message_mouse_color", MessageMouseColor, 1},
    FunctionRow{"message_input_color", MessageInputColor, 1},
    FunctionRow{"message_position", MessagePosition, 2},
    FunctionRow{"message_size", MessageSize, 2},
    FunctionRow{"message_caption", MessageCaption, 2},
    FunctionRow{"show_menu", ShowMenu, 2},
    FunctionRow{"show_menu_pos", ShowMenuPos, 4},
    FunctionRow{"get_integer", GetInteger, 2},
    FunctionRow{"get_string", GetString, 2},
    FunctionRow{"get_color", GetColor, 1},
    FunctionRow{"get_open_filename", GetOpenFilename, 2},
    FunctionRow{"get_save_filename", GetSaveFilename, 2},
    FunctionRow{"get_directory", GetDirectory, 1},
    FunctionRow{"get_directory_alt", GetDirectoryAlt, 2},
};

} // namespace

// A span over a static table, so it stays valid for the whole program.
std::span<const FunctionRow> DialogFunctionRows() {
    return kRows;
}

} // namespace velto
