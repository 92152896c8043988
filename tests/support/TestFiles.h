/*
 * Provides file and process helpers for tests. TempFolder creates a unique directory under the
 * system temp path and deletes it recursively on destruction. WriteFile and ReadFile move whole
 * files as bytes or text. RunProgram starts a program with posix_spawn, sends its stdout and
 * stderr to files in its own TempFolder, waits for it, reads both files back, and lets the folder
 * remove them when it returns.
 */
#pragma once
// Test helpers for files and programs: a scratch folder that removes itself, whole-file
// reads and writes, and running a program with its output captured.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// The parent's environment, which RunProgram copies and edits for the child.
extern char** environ;

namespace velto::testing {

class TempFolder {
public:
    // mkdtemp replaces the X characters in place. When it fails, m_path stays empty and operator/
    // yields "/" followed by the name.
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velto_test_XXXXXX").string();
        if (mkdtemp(pattern.data())) m_path = pattern;
    }
    ~TempFolder() {
        // The error_code overload keeps remove_all from throwing in a destructor.
        std::error_code ec;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }
    // Copying is disabled so that a folder is never removed twice by two owners.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

inline void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    // The file is truncated first. Write failures are not reported.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
inline void WriteFile(const std::string& path, const std::string& text) {
    WriteFile(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}
// Reads in 64 KiB chunks. A file that cannot be opened gives an empty string.
inline std::string ReadFile(const std::string& path) {
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[65536];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
        std::fclose(f);
    }
    return text;
}

struct ProcessResult {
    int status = -1; // exit status, or -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// Runs program with args in folder cwd (empty: the current one), with the environment
// changed by env (an empty value removes the variable); stdout and stderr are captured.
inline ProcessResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                                const std::string& cwd = {},
                                const std::map<std::string, std::string>& env = {}) {
    ProcessResult result;
    TempFolder capture;
    const std::string outPath = capture / "out", errPath = capture / "err";

    std::vector<std::string> envText;
    // Keeps each inherited entry whose key is not in env. Keys named in env are then added back
    // only when their value is non-empty, which is how an empty value removes a variable.
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string key = entry.substr(0, entry.find('='));
        if (!env.count(key)) envText.push_back(entry);
    }
    for (const auto& [key, value] : env)
        if (!value.empty()) envText.push_back(key + "=" + value);
    std::vector<char*> envp;
    // These pointers refer into envText and argText, which must outlive the posix_spawn call.
    for (std::string& s : envText) envp.push_back(s.data());
    envp.push_back(nullptr);

    std::vector<std::string> argText{program};
    argText.insert(argText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& s : argText) argv.push_back(s.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, descriptor 1 goes to the out file, descriptor 2 to the err file, and
    // descriptor 0 reads from /dev/null.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    pid_t pid = 0;
    // posix_spawn does not search PATH, so program must be a path. It is also passed as argv[0].
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // If the spawn fails, status stays -1 and both outputs stay empty.
    if (rc != 0) return result;
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    // A child ended by a signal leaves status at -1.
    if (WIFEXITED(wstatus)) result.status = WEXITSTATUS(wstatus);
    // The files are read after waitpid, so they hold the child's complete output.
    result.out = ReadFile(outPath);
    result.err = ReadFile(errPath);
    return result;
}

} // namespace velto::testing
