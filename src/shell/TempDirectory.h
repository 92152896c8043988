#pragma once
// The runner's private temporary directory: created at start, deleted with everything in it
// at exit. Sound files, package files, the D3DX library and included files of export kind 1
// are written there.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace velto {

class TempDirectory {
public:
    // Numbers for the directory and file names. The default draws from the kernel's random
    // source, so the names are unpredictable and the game's own generator is left alone.
    using RandomSource = std::function<std::uint32_t()>;

    TempDirectory();
    explicit TempDirectory(RandomSource random);
    ~TempDirectory(); // deletes the directory
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    // Chooses the base folder and creates base + "/vl_ttt_" + a number below 100000 in it.
    // The base is the first line of "tempdir.txt" in gameFolder when that file exists, else
    // $TMPDIR, else /tmp; when the directory cannot be made there, /tmp and then the current
    // directory are tried. The directory is made with mode 0700 by a creation that fails on
    // an existing name (another number is drawn then), so nothing planted is ever adopted.
    // False when every candidate failed; the path then stays empty.
    bool Create(const std::string& gameFolder);

    // The directory's path without a trailing slash; empty when there is none.
    const std::string& Path() const { return m_path; }
    // The folder the directory was made in.
    const std::string& BaseFolder() const { return m_base; }

    // Creates a new empty file Path() + "/a" + number + suffix, exclusively, and returns its
    // name; the caller then writes it. Empty when there is no directory or creation failed.
    std::string NewTempFileName(std::string_view suffix);

    // Deletes the directory and everything in it without following links (a link inside is
    // removed, never what it points to). Nothing happens when there is no directory.
    void Delete();

private:
    bool CreateIn(const std::string& base);
    std::uint32_t Number();

    RandomSource m_random;
    std::string m_path;
    std::string m_base;
};

} // namespace velto
