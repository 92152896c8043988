#pragma once
// The file and directory dialogs: a list of a folder's entries (folders first, files that
// match the chosen filter), a typed name, OK and Cancel. Browsing never changes the process's
// current directory. Paths here are the host's (UTF-8); the painter gets them converted.

#include "shell/windows/DialogParts.h"
#include "shell/windows/ModalWindow.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velto {

// One filter of a "Name|*.ext;*.other|..." string.
struct FileFilter {
    std::string name;
    std::vector<std::string> patterns;
};
// Pairs of name and patterns; a trailing name without patterns matches everything. An empty
// string gives no filter (everything shows).
std::vector<FileFilter> ParseFileFilter(std::string_view filter);
// A file name against a pattern with `*` and `?`, letters compared without case.
bool MatchesPattern(std::string_view name, std::string_view pattern);

class FileDialog final : public ModalWindow {
public:
    enum class Mode { Open, Save, Directory };

    // folder: where browsing starts (absolute). root: the folder the player cannot leave
    // (empty: none). name: the file name shown at first. display turns a host name into the
    // game's text for drawing.
    FileDialog(Mode mode, std::string caption, std::string folder, std::string root,
               std::vector<FileFilter> filters, std::string name,
               std::function<std::string(std::string_view)> display);

    WindowRect Placement(int clientWidth, int clientHeight) override;
    void Prepare(WindowPainter& painter) override;
    void Paint(WindowPainter& painter) override;
    void Input(const InputEvent& event) override;
    void CloseRequested() override { m_finished = true; }
    void Tick(std::int64_t microseconds) override { m_clock = microseconds; }
    bool Finished() const override { return m_finished; }

    // The chosen path, or nothing when cancelled.
    bool Chosen() const { return m_chosen; }
    const std::string& Result() const { return m_result; }
    const std::string& Folder() const { return m_folder; }
    const TextList& Entries() const { return m_list; }

private:
    void Load();
    void Enter(const std::string& folder);
    void Activate(bool open);
    void Accept();
    std::string Selected() const;

    Mode m_mode;
    std::string m_caption;
    std::string m_folder;
    std::string m_root;
    std::vector<FileFilter> m_filters;
    std::size_t m_filter = 0;
    std::string m_name; // typed
    std::function<std::string(std::string_view)> m_display;
    TextList m_list;
    std::vector<std::string> m_entries; // host names, folders ending in '/'
    int m_rowHeight = 16;
    int m_pressed = -1;
    int m_lastClick = -1;
    std::int64_t m_clock = 0, m_lastClickTime = 0;
    bool m_chosen = false;
    std::string m_result;
    bool m_finished = false;
};

} // namespace velto
