/*
 * Implements the script functions for the game information window and the highscore table. The
 * display settings and the text read by load_info live in the window system's InfoWindowsState, or
 * in one static state when there is no window system. Every highscore call loads the ranks fresh
 * from a RegistryStore, changes a local copy and saves it back only when it changed, so nothing is
 * cached between calls. Windows go through ShowWindowOrPrint, which gets both the window and a
 * plain-text version for runs without windows. ReadGameTextFile reads a size-limited text file
 * that the game names.
 */
#include "shell/windows/Function_Highscore.h"

#include "shell/FileFunctions.h"
#include "shell/windows/HighscoreDraw.h"
#include "shell/windows/HighscoreWindow.h"
#include "shell/windows/MessageBoxAsk.h"
#include "shell/windows/WindowSystem.h"

#include "common/Messages.h"
#include "runtime/GameRuntime.h"
#include "script/ScriptEngine.h"

#include <cstdio>
#include <filesystem>
#include <memory>

namespace velto {
namespace {

using Args = const FunctionArgs&;

// Text files larger than this are not read (no information text is anywhere near it).
constexpr std::uintmax_t kMaxTextFile = 64u << 20;

// Shared by every engine without a window system, and kept between calls.
InfoWindowsState& State(ScriptEngine& e) {
    // Code run without a game has no window system; its settings then live here.
    static InfoWindowsState alone;
    return e.subsystems.windows ? e.subsystems.windows->info : alone;
}
HighscoreSettings& Settings(ScriptEngine& e) {
    return State(e).highscore;
}

// A colour argument; one that names no number is black.
std::int32_t Color(Args a, int i) {
    // kInvalidInt32 marks an argument that names no number; it becomes 0, which is black.
    const std::int32_t c = a.argInt(i);
    return c == kInvalidInt32 ? 0 : c;
}

// The store is found anew for every call, so it follows the environment it runs in.
HighscoreRanks Load(ScriptEngine& e) {
    // The current nobody string is passed to the loader along with the game id.
    return LoadHighscores(RegistryStore(), e.services->GameId(), Settings(e).nobody);
}
void Save(ScriptEngine& e, const HighscoreRanks& ranks) {
    RegistryStore store;
    SaveHighscores(store, e.services->GameId(), ranks);
}

// The help section's window with its text, or the text load_info read.
void ShowInformation(WindowSystem* windows, const CGameData* game, const std::optional<std::string>& loaded) {
    // A default help section, used when no game is loaded.
    static const GameHelp kNone;
    const GameHelp& help = game ? game->help : kNone;
    // Text read by load_info takes precedence over the help section's own text.
    const std::string text = loaded ? *loaded : std::string(help.text.begin(), help.text.end());
    const int codepage = FileNameCodePage();
    GameInfoWindow window(help, text, codepage);
    // For runs without windows: the caption, a newline, then the rich text reduced to plain text.
    ShowWindowOrPrint(windows, window, help.caption + "\n" + ReadRichText(text, codepage).PlainText());
}

void ShowInfo(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args, Value&) {
    ShowInformation(e.subsystems.windows, e.subsystems.runtime ? &e.subsystems.runtime->game : nullptr,
                    State(e).infoText);
}

void LoadInfo(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value& r) {
    std::optional<std::string> text = ReadGameTextFile(e, a.argString(0));
    // If the file cannot be read, the result stays unset and any text read earlier is kept.
    if (!text) return;
    State(e).infoText = std::move(text);
    r = 1.0;
}

// The table as standard error shows it without windows: caption, ranks, footer.
std::string TableText(const HighscoreSettings& s, const HighscoreRanks& ranks) {
    // A caption "Top" with Ann at 50 in first place starts "Top\n1. Ann 50", then lists every rank
    // and ends with the escape text.
    std::string text = s.caption;
    for (int i = 0; i < kHighscoreRanks; ++i) {
        const HighscoreEntry& entry = ranks[static_cast<std::size_t>(i)];
        text += "\n" + std::to_string(i + 1) + ". " + entry.name + " " + std::to_string(entry.score);
    }
    return text + "\n" + s.escape;
}

// Enters the score with an empty name, shows the table and stores the name typed there.
void ShowTable(ScriptEngine& e, std::int32_t score) {
    HighscoreRanks ranks = Load(e);
    // A rank of 0 means the score did not place; otherwise it is 1-based. The empty name is the
    // slot that the window lets the player fill in.
    const int rank = InsertHighscore(ranks, {"", score});
    const HighscoreSettings& s = Settings(e);
    const TBitmap32* background = nullptr;
    if (GameRuntime* rt = e.subsystems.runtime)
        if (const CBackground* b = rt->game.backgrounds.Get(s.background)) background = &b->image;
    WindowSystem* windows = e.subsystems.windows;
    // The text callback answers with an empty string when there is no window system.
    HighscoreWindow window(s, ranks, rank, background, [windows](std::int32_t c) {
        return windows ? windows->GameText(c) : std::string();
    });
    ShowWindowOrPrint(windows, window, TableText(s, ranks));
    // When the score did not place, the table is still shown but nothing is saved.
    if (rank == 0) return;
    // The name typed in the window replaces the empty placeholder before the ranks are saved.
    ranks[static_cast<std::size_t>(rank - 1)].name = window.Name();
    Save(e, ranks);
}

void Show(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    ShowTable(e, a.argInt(0));
}

void SetBackground(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    Settings(e).background = a.argInt(0);
}
void SetBorder(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    Settings(e).border = a.argBool(0);
}
void SetFont(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    HighscoreSettings& s = Settings(e);
    // All three values are stored without any check, unlike the message-box SetFont, which skips
    // empty or negative values.
    s.font = std::string(a.argString(0));
    s.size = a.argInt(1);
    s.style = a.argInt(2);
}
void SetStrings(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    HighscoreSettings& s = Settings(e);
    s.caption = std::string(a.argString(0));
    s.nobody = std::string(a.argString(1));
    s.escape = std::string(a.argString(2));
}
void SetColors(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    HighscoreSettings& s = Settings(e);
    s.backColor = Color(a, 0);
    s.newColor = Color(a, 1);
    s.otherColor = Color(a, 2);
}

// These settings persist after the table closes and also affect later highscore_show calls.
void ShowExt(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    HighscoreSettings& s = Settings(e);
    s.background = a.argInt(1);
    s.border = a.argBool(2);
    s.newColor = Color(a, 3);
    s.otherColor = Color(a, 4);
    s.font = std::string(a.argString(5));
    s.size = a.argInt(6);
    ShowTable(e, a.argInt(0));
}

void Clear(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args, Value&) {
    HighscoreRanks ranks;
    // Writes a full table in which every rank holds the nobody name with score 0.
    ranks.fill({Settings(e).nobody, 0});
    Save(e, ranks);
}

void Add(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    HighscoreRanks ranks = Load(e);
    // The store is written only when the new entry takes a place.
    if (InsertHighscore(ranks, {std::string(a.argString(0)), a.argInt(1)}) > 0) Save(e, ranks);
}

// Asks for a name only when the score would take a place.
void AddCurrent(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args, Value&) {
    HighscoreRanks ranks = Load(e);
    const std::int32_t score = e.game.score;
    // Only a score strictly above the last rank prompts; a tie with the lowest score asks nothing.
    if (score <= ranks.back().score) return;
    const MessageAnswer answer = AskMessageBox(e.subsystems.windows, msg::kHighscoreQuestion, {"OK", "", ""},
                                               true, std::string(msg::kHighscoreDefaultName));
    // Whatever text the box returns becomes the name, including the default name when the player
    // leaves it.
    InsertHighscore(ranks, {answer.text, score});
    Save(e, ranks);
}

// Places outside 1..10 give 0 and the empty string.
const HighscoreEntry* Place(const HighscoreRanks& ranks, std::int32_t place) {
    // Places are 1-based, so place 1 is index 0.
    return place >= 1 && place <= kHighscoreRanks ? &ranks[static_cast<std::size_t>(place - 1)] : nullptr;
}
void HighscoreValue(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value& r) {
    const HighscoreRanks ranks = Load(e);
    const HighscoreEntry* entry = Place(ranks, a.argInt(0));
    r = entry ? static_cast<double>(entry->score) : 0.0;
}
void HighscoreName(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value& r) {
    const HighscoreRanks ranks = Load(e);
    const HighscoreEntry* entry = Place(ranks, a.argInt(0));
    r = entry ? Value::String(entry->name) : Value::EmptyString();
}

void DrawHighscore(ScriptEngine& e, ScriptInstance&, ScriptInstance&, Args a, Value&) {
    // Nothing is drawn without a graphics system; the ranks are loaded again for each draw.
    if (GraphicsSystem* g = e.subsystems.graphics)
        DrawHighscoreTable(*g, Load(e), a.argReal(0), a.argReal(1), a.argReal(2), a.argReal(3));
}

// Each row holds the script name, the handler and the argument count; each count equals the number
// of arguments its handler reads.
constexpr FunctionRow kRows[] = {
    {"show_info", ShowInfo, 0},
    {"load_info", LoadInfo, 1},
    {"highscore_show", Show, 1},
    {"highscore_set_background", SetBackground, 1},
    {"highscore_set_border", SetBorder, 1},
    {"highscore_set_font", SetFont, 3},
    {"highscore_set_strings", SetStrings, 3},
    {"highscore_set_colors", SetColors, 3},
    {"highscore_show_ext", ShowExt, 7},
    {"highscore_clear", Clear, 0},
    {"highscore_add", Add, 2},
    {"highscore_add_current", AddCurrent, 0},
    {"highscore_value", HighscoreValue, 1},
    {"highscore_name", HighscoreName, 1},
    {"draw_highscore", DrawHighscore, 4},
};

} // namespace

// Returns nullopt when GameReadPath gives no path, when the path is not a regular file, when its
// size cannot be read, or when it exceeds 64 MiB.
std::optional<std::string> ReadGameTextFile(ScriptEngine& e, std::string_view name) {
    const std::optional<std::string> path = GameReadPath(e, name);
    std::error_code ec;
    if (!path || !std::filesystem::is_regular_file(*path, ec)) return std::nullopt;
    const std::uintmax_t size = std::filesystem::file_size(*path, ec);
    if (ec || size > kMaxTextFile) return std::nullopt;
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path->c_str(), "rb"), std::fclose);
    if (!file) return std::nullopt;
    std::string text(static_cast<std::size_t>(size), '\0');
    // Shrinks the buffer to the bytes actually read, in case the file got shorter after its size
    // was taken.
    text.resize(std::fread(text.data(), 1, text.size(), file.get()));
    return text;
}

void ShowGameInformation(WindowSystem& windows, const CGameData& game) {
    // Uses the text stored by load_info, if any, just as show_info does.
    ShowInformation(&windows, &game, windows.info.infoText);
}

std::span<const FunctionRow> HighscoreFunctionRows() {
    return kRows;
}

} // namespace velto
