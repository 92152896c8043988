#include "shell/windows/Function_Splash.h"

#include "shell/FileFunctions.h"
#include "shell/HostProcess.h"
#include "shell/windows/Function_Highscore.h"
#include "shell/windows/SplashWindow.h"
#include "shell/windows/WindowSystem.h"

#include "common/Messages.h"
#include "graphics/ImageFile.h"
#include "script/ScriptEngine.h"

#include <cstdio>
#include <filesystem>

namespace velto {
namespace {

using Args = const FunctionArgs&;

// Video names of this length or more are refused, as the system's video player did.
constexpr std::size_t kMaxVideoName = 127;

InfoWindowsState& State(ScriptEngine& e) {
    // Code run without a game has no window system; its settings then live here.
    static InfoWindowsState alone;
    return e.subsystems.windows ? e.subsystems.windows->info : alone;
}
SplashSettings& Splash(ScriptEngine& e) {
    return State(e).splash;
}

// Splash settings count as true when the argument rounds to 1 or more.
bool Flag(Args a, int i) {
    return a.argInt(i) >= 1;
}

void Report(ScriptEngine& e, std::string_view message) {
    e.errors.ReportRuntimeError(message, false);
}

std::string Utf8(ScriptEngine& e, std::string_view gameText) {
    return e.subsystems.windows ? e.subsystems.windows->Utf8(gameText) : std::string(gameText);
}

// The host path of an existing regular file the game names for reading.
std::optional<std::string> ExistingFile(ScriptEngine& e, std::string_view name) {
    std::optional<std::string> path = GameReadPath(e, name);
    std::error_code ec;
    if (!path || !std::filesystem::is_regular_file(*path, ec)) return std::nullopt;
    return path;
}

void SetCaption(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    Splash(e).caption = std::string(a.argString(0));
}
// The settings that are flags.
template <bool SplashSettings::*kFlag>
void SetFlag(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    Splash(e).*kFlag = Flag(a, 0);
}
void SetSize(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    Splash(e).width = a.argInt(0);
    Splash(e).height = a.argInt(1);
}
void SetPosition(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    Splash(e).x = a.argInt(0);
    Splash(e).y = a.argInt(1);
}
void SetColor(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    Splash(e).color = a.argInt(0);
}
void SetScale(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    Splash(e).scale = a.argReal(0);
}

// Hands a document or web address to the desktop, or, without windows, says so on standard
// error. No media or web component is built in; the game goes on at once.
bool OpenOutside(ScriptEngine& e, std::string_view what, const std::string& target) {
    WindowSystem* w = e.subsystems.windows;
    if (!w || w->Headless()) {
        const std::string line = std::string(what) + ": " + target + "\n";
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fflush(stderr);
        if (w) w->ClearInput();
        return true;
    }
    const bool opened = OpenDocument(target);
    w->ClearInput();
    return opened;
}

void ShowVideo(ScriptEngine& e, std::string_view name) {
    const std::optional<std::string> path =
        name.size() < kMaxVideoName ? ExistingFile(e, name) : std::optional<std::string>();
    if (!path) return Report(e, msg::kVideoNotFound);
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(*path, ec);
    if (!OpenOutside(e, "Splash video", ec ? *path : absolute.string())) Report(e, msg::kVideoNotFound);
}

void ShowImage(ScriptEngine& e, std::string_view name, int delay) {
    TBitmap32 picture;
    const std::optional<std::string> path = ExistingFile(e, name);
    if (!path || !LoadImageFile(*path, picture)) return Report(e, msg::kImageNotFound);
    const std::string text = "Splash image: " + std::string(name) + " (" + std::to_string(picture.width) +
                             "x" + std::to_string(picture.height) + ")";
    SplashWindow window(Splash(e), std::move(picture), delay);
    ShowWindowOrPrint(e.subsystems.windows, window, text);
}

void ShowText(ScriptEngine& e, std::string_view name, int delay) {
    const std::optional<std::string> bytes = ReadGameTextFile(e, name);
    if (!bytes) return Report(e, msg::kTextNotFound);
    const int codepage = FileNameCodePage();
    SplashWindow window(Splash(e), *bytes, codepage, delay);
    ShowWindowOrPrint(e.subsystems.windows, window, ReadRichText(*bytes, codepage).PlainText());
}

// Web addresses go to the desktop's browser, never through a shell. In secure mode only
// http and https addresses are opened, since other schemes (file:, javascript:) and plain
// paths could reach local files.
void ShowWeb(ScriptEngine& e, std::string_view url) {
    std::string lower;
    for (char c : url.substr(0, 8)) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    const bool web = lower.starts_with("http://") || lower.starts_with("https://");
    if (url.empty() || (e.services->SecureMode() && !web)) return Report(e, msg::kWebPageNotFound);
    if (!OpenOutside(e, "Splash web page", Utf8(e, url))) Report(e, msg::kWebPageNotFound);
}

void SplashShowVideo(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    ShowVideo(e, a.argString(0));
}
void SplashShowImage(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    ShowImage(e, a.argString(0), a.argInt(1));
}
void SplashShowText(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    ShowText(e, a.argString(0), a.argInt(1));
}
void SplashShowWeb(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    ShowWeb(e, a.argString(0));
}

// show_image, show_video and show_text choose full screen or the game window first.
void Place(ScriptEngine& e, Args a) {
    Splash(e).fullscreen = Flag(a, 1);
    Splash(e).main = !Flag(a, 1);
}
void ShowImageFull(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    Place(e, a);
    ShowImage(e, a.argString(0), a.argInt(2));
}
void ShowVideoFull(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    Place(e, a);
    ShowVideo(e, a.argString(0));
}
void ShowTextFull(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    Place(e, a);
    Splash(e).color = a.argInt(2);
    ShowText(e, a.argString(0), a.argInt(3));
}

constexpr FunctionRow kRows[] = {
    {"splash_set_caption", SetCaption, 1},
    {"splash_set_fullscreen", SetFlag<&SplashSettings::fullscreen>, 1},
    {"splash_set_border", SetFlag<&SplashSettings::border>, 1},
    {"splash_set_size", SetSize, 2},
    {"splash_set_position", SetPosition, 2},
    {"splash_set_adapt", SetFlag<&SplashSettings::adapt>, 1},
    {"splash_set_top", SetFlag<&SplashSettings::top>, 1},
    {"splash_set_color", SetColor, 1},
    {"splash_set_main", SetFlag<&SplashSettings::main>, 1},
    {"splash_set_scale", SetScale, 1},
    {"splash_set_cursor", SetFlag<&SplashSettings::cursor>, 1},
    {"splash_set_interrupt", SetFlag<&SplashSettings::interrupt>, 1},
    {"splash_set_stop_key", SetFlag<&SplashSettings::stopKey>, 1},
    {"splash_set_close_button", SetFlag<&SplashSettings::closeButton>, 1},
    {"splash_set_stop_mouse", SetFlag<&SplashSettings::stopMouse>, 1},
    {"splash_show_video", SplashShowVideo, 2},
    {"splash_show_image", SplashShowImage, 2},
    {"splash_show_text", SplashShowText, 2},
    {"splash_show_web", SplashShowWeb, 2},
    {"show_image", ShowImageFull, 3},
    {"show_video", ShowVideoFull, 3},
    {"show_text", ShowTextFull, 4},
};

} // namespace

std::span<const FunctionRow> SplashFunctionRows() {
    return kRows;
}

} // namespace velto
