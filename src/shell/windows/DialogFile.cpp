/*
 * Implements the open, save and folder-choosing dialog, together with the filter-string parser and
 * the wildcard matcher it uses. The current folder is held as a canonical absolute path. Enter
 * checks a target folder (it exists and lies within the root), and Load rebuilds m_entries and the
 * displayed TextList in parallel: an optional "../" first, then sorted folders, then filtered
 * files. Because the two lists line up, list indices map straight to host names. Input routes
 * keys, typed characters, the wheel and clicks. Selecting a file copies its name into the typed
 * name, and Activate and Accept either go into a folder or set m_result and finish. Tick supplies
 * the clock used for double clicks and for the caret's blink.
 */
#include "shell/windows/DialogFile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace velto {
namespace {

namespace fs = std::filesystem;

constexpr int kClientWidth = 420;
constexpr int kClientHeight = 330;
constexpr int kMargin = 8;
// The list fills the width below the folder line; the name and filter rows sit at y 236 and 264,
// and the buttons at 296.
constexpr WindowRect kList{kMargin, 28, kClientWidth - 2 * kMargin, 200};
constexpr WindowRect kNameField{90, 236, kClientWidth - 90 - kMargin, 22};
constexpr WindowRect kFilterLine{90, 264, kClientWidth - 90 - kMargin, 22};
// The buttons are right-aligned: OK at x 250 and Cancel at x 337 in the 420-wide client.
constexpr WindowRect kOk{kClientWidth - 2 * (dialog::kButtonWidth + kMargin), 296, dialog::kButtonWidth,
                         dialog::kButtonHeight};
constexpr WindowRect kCancel{kClientWidth - dialog::kButtonWidth - kMargin, 296, dialog::kButtonWidth,
                             dialog::kButtonHeight};
// Offset of the client area inside the window, past the border and title bar.
constexpr int kLeft = dialog::kBorder, kTop = dialog::kBorder + dialog::kTitleHeight;
// Two clicks on one entry within this time open it.
constexpr std::int64_t kDoubleClick = 500000;
// The trailing slash makes IsFolder treat the parent entry as a folder, and joining it to m_folder
// gives the parent once Enter canonicalises the path.
constexpr std::string_view kParent = "../";

// Orders without regard to case, so "apple", "Banana", "cherry" sort in that order.
bool LessNoCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

// Load marks folders with a trailing '/'; the empty string (no selection) counts as no folder.
bool IsFolder(const std::string& entry) {
    return !entry.empty() && entry.back() == '/';
}

// Whether path lies within root (or is it).
bool Within(const fs::path& path, const fs::path& root) {
    // An empty root means browsing is unrestricted.
    if (root.empty()) return true;
    // Compares whole path components, so for the root /a/b the path /a/b/c lies within it, while
    // /a/bc and /a do not.
    const auto [r, p] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
    return r == root.end();
}

} // namespace

// "Images|*.png; *.jpg|All" splits into three pieces and gives Images with *.png and *.jpg, and
// All with *.
std::vector<FileFilter> ParseFileFilter(std::string_view filter) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Using <= keeps an empty piece after a trailing bar; an empty filter also yields one empty
    // piece, which is why the empty case is handled after the split.
    while (start <= filter.size()) {
        const std::size_t bar = std::min(filter.find('|', start), filter.size());
        parts.emplace_back(filter.substr(start, bar - start));
        start = bar + 1;
    }
    std::vector<FileFilter> out;
    if (filter.empty()) return out;
    for (std::size_t i = 0; i < parts.size(); i += 2) {
        FileFilter f;
        f.name = parts[i];
        // A name with no pattern piece after it matches everything.
        const std::string patterns = i + 1 < parts.size() ? parts[i + 1] : "*";
        std::size_t s = 0;
        while (s <= patterns.size()) {
            const std::size_t semi = std::min(patterns.find(';', s), patterns.size());
            std::string p = patterns.substr(s, semi - s);
            // A piece made only of spaces is erased whole and then skipped, so ";;" adds no
            // pattern.
            p.erase(0, p.find_first_not_of(' '));
            p.erase(p.find_last_not_of(' ') + 1);
            if (!p.empty()) f.patterns.push_back(p);
            s = semi + 1;
        }
        // When every piece is empty, the filter falls back to matching everything.
        if (f.patterns.empty()) f.patterns.emplace_back("*");
        out.push_back(std::move(f));
    }
    return out;
}

bool MatchesPattern(std::string_view name, std::string_view pattern) {
    // "*.*" matches names without a dot too, as the system's dialogs do.
    if (pattern == "*.*" || pattern == "*") return true;
    // starP is the last '*' seen in the pattern; starN is the name position where that star's
    // match currently ends, so a mismatch can backtrack to it.
    std::size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    const auto same = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    };
    while (n < name.size()) {
        // '?' takes any single character; other characters must match ignoring case.
        if (p < pattern.size() && (pattern[p] == '?' || (pattern[p] != '*' && same(pattern[p], name[n])))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            // The star first matches nothing, and the pattern continues after it.
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            // On a mismatch after a star, the star swallows one more character and the rest is
            // retried. For "*.txt" against "a.txt", '.' fails against 'a', so the star takes "a"
            // and the rest then matches.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

FileDialog::FileDialog(Mode mode, std::string caption, std::string folder, std::string root,
                       std::vector<FileFilter> filters, std::string name,
                       std::function<std::string(std::string_view)> display)
    : m_mode(mode), m_caption(std::move(caption)), m_root(std::move(root)), m_filters(std::move(filters)),
      m_name(std::move(name)), m_display(std::move(display)) {
    std::error_code ec;
    // The root is canonicalised the same way as Enter's paths so that Within compares like with
    // like.
    if (!m_root.empty()) m_root = fs::weakly_canonical(fs::absolute(m_root, ec), ec).string();
    // A start that is no folder, or lies outside the root, starts at the root instead.
    Enter(folder);
    // An empty m_folder after Enter means the start folder was rejected; the root is tried next.
    if (m_folder.empty() && !m_root.empty()) Enter(m_root);
    if (m_folder.empty()) {
        // As a last resort the filesystem root or m_root is used without checking, and Load lists
        // whatever it can read.
        m_folder = m_root.empty() ? fs::path("/").string() : m_root;
        Load();
    }
}

// Returns an empty string when there is no valid selection, which the callers treat as "nothing
// chosen".
std::string FileDialog::Selected() const {
    if (m_list.selected < 0 || m_list.selected >= static_cast<int>(m_entries.size())) return {};
    return m_entries[static_cast<std::size_t>(m_list.selected)];
}

void FileDialog::Enter(const std::string& folder) {
    std::error_code ec;
    // weakly_canonical resolves "..", so the current folder joined with "../" becomes its parent.
    fs::path path = fs::weakly_canonical(fs::absolute(folder, ec), ec);
    // A rejected target leaves m_folder and the list unchanged; the constructor relies on this to
    // detect a bad start.
    if (ec || !fs::is_directory(path, ec)) return;
    // This check is what keeps the player from climbing above the root, even with Left in the
    // folder chooser.
    if (!m_root.empty() && !Within(path, fs::path(m_root))) return;
    m_folder = path.string();
    Load();
}

void FileDialog::Load() {
    std::vector<std::string> folders, files;
    std::error_code ec;
    // Unreadable entries are skipped by the option, and an iteration error stops the listing with
    // what was gathered so far.
    for (fs::directory_iterator it(m_folder, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code kind;
        // An entry whose type cannot be read is not a directory here, so it is filtered as a file.
        if (it->is_directory(kind)) {
            folders.push_back(name + "/");
        } else if (m_mode != Mode::Directory) {
            // m_filter is only ever advanced modulo the filter count, so it always indexes a valid
            // filter when there is one.
            const bool shown =
                m_filters.empty() ||
                std::any_of(m_filters[m_filter].patterns.begin(), m_filters[m_filter].patterns.end(),
                            [&](const std::string& p) { return MatchesPattern(name, p); });
            if (shown) files.push_back(name);
        }
    }
    std::sort(folders.begin(), folders.end(), LessNoCase);
    std::sort(files.begin(), files.end(), LessNoCase);
    m_entries.clear();
    const fs::path here(m_folder);
    // "../" appears unless at the filesystem root, where the parent is the folder itself, or at
    // m_root.
    if (here.has_parent_path() && here.parent_path() != here && (m_root.empty() || fs::path(m_root) != here))
        m_entries.emplace_back(kParent);
    m_entries.insert(m_entries.end(), folders.begin(), folders.end());
    m_entries.insert(m_entries.end(), files.begin(), files.end());
    m_list.items.clear();
    // Items stay index-aligned with m_entries; only the displayed text goes through m_display.
    for (const std::string& e : m_entries) m_list.items.push_back(m_display ? m_display(e) : e);
    // A reload resets the selection and scroll, including after a filter change.
    m_list.selected = -1;
    m_list.top = 0;
}

// A double click, or Enter in the file dialogs: a folder opens; a file is taken. The folder
// chooser takes the selected folder on Enter and opens folders on a double click or Right.
void FileDialog::Activate(bool open) {
    const std::string entry = Selected();
    const bool folder = !entry.empty() && IsFolder(entry);
    // "../" always opens. Other folders open on a double click or in the file modes, but only
    // while no name is typed; otherwise Accept runs.
    if (folder && (entry == kParent || open || m_mode != Mode::Directory) && m_name.empty()) {
        Enter((fs::path(m_folder) / entry).string());
        return;
    }
    Accept();
}

void FileDialog::Accept() {
    std::error_code ec;
    if (m_mode == Mode::Directory) {
        const std::string entry = Selected();
        fs::path chosen(m_folder);
        // The selected subfolder is chosen without its '/'; with nothing selected, or with "../"
        // selected, the current folder itself is the result. In /home with "docs/" selected this
        // gives /home/docs.
        if (!entry.empty() && IsFolder(entry) && entry != kParent)
            chosen /= entry.substr(0, entry.size() - 1);
        m_result = chosen.string();
        m_chosen = m_finished = true;
        return;
    }
    // The file modes need a typed name; without one, OK and Enter do nothing.
    if (m_name.empty()) return;
    const fs::path path = fs::path(m_folder) / m_name;
    // A typed name that names a folder, such as "sub", opens that folder and clears the name
    // instead of finishing.
    if (fs::is_directory(path, ec)) {
        m_name.clear();
        Enter(path.string());
        return;
    }
    // An open dialog takes only a file that exists.
    if (m_mode == Mode::Open && !fs::is_regular_file(path, ec)) return;
    // lexically_normal tidies the joined path, for example "a/./b" becomes "a/b".
    m_result = path.lexically_normal().string();
    m_chosen = m_finished = true;
}

WindowRect FileDialog::Placement(int clientWidth, int clientHeight) {
    const int w = kClientWidth + 2 * dialog::kBorder, h = kClientHeight + kTop + dialog::kBorder;
    return {(clientWidth - w) / 2, (clientHeight - h) / 2, w, h};
}

void FileDialog::Prepare(WindowPainter& painter) {
    // Row height is the dialog font's height plus 2; it needs the painter, so it is set here
    // rather than in the constructor.
    m_rowHeight = painter.MeasureText(DialogFont(), " ").height + 2;
}

void FileDialog::Paint(WindowPainter& painter) {
    using namespace dialog;
    PaintFrame(painter, kClientWidth, kClientHeight, m_display ? m_display(m_caption) : m_caption);
    const auto at = [](const WindowRect& r) {
        return WindowRect{r.x + kLeft, r.y + kTop, r.width, r.height};
    };
    const WindowFont font = DialogFont();
    const std::string folder = m_display ? m_display(m_folder) : m_folder;
    painter.DrawText(kLeft + kMargin, kTop + 8, font,
                     FitText(painter, font, folder, kClientWidth - 2 * kMargin));
    m_list.Paint(painter, at(kList), font, m_rowHeight);
    if (m_mode != Mode::Directory) {
        painter.DrawText(kLeft + kMargin, kTop + kNameField.y + 4, font, "File name:");
        const WindowRect field = at(kNameField);
        painter.FillRect(field, kField);
        painter.FrameRect(field, kEdge);
        const std::string name = m_display ? m_display(m_name) : m_name;
        painter.DrawText(field.x + 4, field.y + 4, font, name);
        // The caret blinks in halves of kDoubleClick: shown for clock 0 to 499999, hidden to
        // 999999, and so on.
        if ((m_clock / kDoubleClick) % 2 == 0) {
            const TextExtent size = painter.MeasureText(font, name);
            painter.FillRect({field.x + 4 + size.width, field.y + 4, 1, size.height}, 0);
        }
        if (!m_filters.empty()) {
            painter.DrawText(kLeft + kMargin, kTop + kFilterLine.y + 4, font, "Files of type:");
            const WindowRect line = at(kFilterLine);
            // The filter line looks like a button; a click on it or Tab cycles the filters.
            PaintButton(painter, line, m_filters[m_filter].name, font, false, false);
        }
    }
    PaintButton(painter, at(kOk),
                m_mode == Mode::Save   ? "Save"
                : m_mode == Mode::Open ? "Open"
                                       : "OK",
                font, m_pressed == 0, m_pressed == 0);
    PaintButton(painter, at(kCancel), "Cancel", font, m_pressed == 1, m_pressed == 1);
}

void FileDialog::Input(const InputEvent& event) {
    if (m_finished) return;
    const int x = event.x - kLeft, y = event.y - kTop;
    // The list's height minus 4 matches the padding TextList::Paint uses, so Reveal and Scroll
    // agree with what is drawn.
    const int rows = m_list.VisibleRows(kList.height - 4, m_rowHeight);
    // Keeps the typed name in step with the list: a selected file's name is copied in, and a
    // selected folder clears the name so that Activate will open it.
    const auto select = [&](int index) {
        m_list.selected = index;
        m_list.Reveal(rows);
        const std::string entry = Selected();
        if (m_mode != Mode::Directory && !entry.empty() && !IsFolder(entry)) m_name = entry;
        if (IsFolder(entry)) m_name.clear();
    };
    switch (event.kind) {
    case InputKind::KeyDown:
        // Finishing with m_chosen still false reports a cancel.
        if (event.code == kVkEscape) m_finished = true;
        if (event.code == kVkEnter) Activate(false);
        if (event.code == kVkRight && m_mode == Mode::Directory && IsFolder(Selected()))
            Enter((fs::path(m_folder) / Selected()).string());
        if (event.code == kVkLeft && m_mode == Mode::Directory)
            Enter((fs::path(m_folder) / kParent).string());
        // From no selection (-1), both Up and Down select entry 0. On an empty list Down computes
        // -1, and Reveal keeps it at -1.
        if (event.code == kVkUp) select(std::max(m_list.selected - 1, 0));
        if (event.code == kVkDown)
            select(std::min(m_list.selected + 1, static_cast<int>(m_entries.size()) - 1));
        if (event.code == kVkTab && !m_filters.empty()) {
            // Wraps to the first filter after the last, and the reload drops the selection.
            m_filter = (m_filter + 1) % m_filters.size();
            Load();
        }
        return;
    case InputKind::Character:
        if (m_mode == Mode::Directory) return;
        if (event.code == kVkBackspace) {
            // Remove the last character with all its UTF-8 bytes.
            while (!m_name.empty() && (static_cast<unsigned char>(m_name.back()) & 0xC0) == 0x80)
                m_name.pop_back();
            if (!m_name.empty()) m_name.pop_back();
        } else if (event.code >= 32 && event.code != 127 && event.code != '/') {
            m_name += Utf8Of(event.code);
        }
        return;
    case InputKind::WheelUp:
        m_list.Scroll(-3, rows);
        return;
    case InputKind::WheelDown:
        m_list.Scroll(3, rows);
        return;
    case InputKind::MouseDown: {
        if (event.code != 1) return;
        // Recorded before the other checks; a press on neither button sets -1.
        m_pressed = Inside(kOk, x, y) ? 0 : Inside(kCancel, x, y) ? 1 : -1;
        if (m_mode != Mode::Directory && !m_filters.empty() && Inside(kFilterLine, x, y)) {
            m_filter = (m_filter + 1) % m_filters.size();
            Load();
            return;
        }
        const int item = m_list.ItemAt(kList, m_rowHeight, x, y);
        if (item < 0) return;
        // A double click is two presses on the same item within 0.5 s of the clock that Tick last
        // set.
        const bool twice = item == m_lastClick && m_clock - m_lastClickTime < kDoubleClick;
        select(item);
        m_lastClick = item;
        m_lastClickTime = m_clock;
        if (twice) {
            // Reset so that a third quick click does not count as another double click.
            m_lastClick = -1;
            Activate(true);
        }
        return;
    }
    case InputKind::MouseUp:
        if (event.code != 1) return;
        // Releasing over OK acts like Enter: it opens a selected folder or accepts.
        if (m_pressed == 0 && Inside(kOk, x, y)) Activate(false);
        if (m_pressed == 1 && Inside(kCancel, x, y)) m_finished = true;
        m_pressed = -1;
        return;
    default:
        return;
    }
}

} // namespace velto
