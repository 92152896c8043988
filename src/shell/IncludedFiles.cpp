/*
 * Carries out the export kinds of included file records. TargetPath maps a record to a host path.
 * ExportIncludedFile checks secure mode, creates folders and writes through WriteIncludedFile.
 * RemoveIncludedFile deletes only what the writtenByThisRun flag marks. Both export and removal
 * recompute the target, so removal must be given the same tempDir as export to find the same file.
 */
#include "shell/IncludedFiles.h"

#include "common/Messages.h"
#include "data/Extension.h"
#include "shell/HostFiles.h"
#include "shell/RuntimeError.h"
#include "shell/SecureMode.h"

#include <optional>
#include <unistd.h>

namespace velto {
namespace {

// These are the values of CDataFile::exportKind; any other value names no target.
enum : int { kExportNone = 0, kExportTemp = 1, kExportWorking = 2, kExportFolder = 3 };

// Where the file goes by its export kind; none when the name may not be used there.
std::optional<std::string> TargetPath(const CDataFile& file, const std::string& tempDir) {
    switch (file.exportKind) {
    case kExportTemp: {
        if (tempDir.empty()) return std::nullopt; // no temporary directory: nothing to write into
        const auto inside = ContainedRelativePath(file.name);
        if (!inside) return std::nullopt;
        return JoinPath(tempDir, *inside);
    }
    case kExportWorking:
        // The name is used as given, without a containment test; in secure mode both callers have
        // already required a plain file name before reaching here.
        return HostPath(file.name);
    case kExportFolder:
        return JoinPath(HostPath(file.folder), HostPath(file.name));
    default:
        return std::nullopt;
    }
}

std::string ParentFolder(const std::string& path) {
    const auto slash = path.rfind('/');
    // A path with no slash lies in the current folder and gives the empty string.
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

} // namespace

int FindIncludedFile(const CIncludedFileList& files, std::string_view name) {
    for (std::size_t i = 0; i < files.size(); ++i)
        if (files[i] && files[i]->name == name) return static_cast<int>(i);
    return -1;
}

CDataFile* GetIncludedFile(const CIncludedFileList& files, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= files.size()) return nullptr;
    return files[static_cast<std::size_t>(index)].get();
}

bool WriteIncludedFile(CDataFile& file, const std::string& path) {
    if (!file.held) return false;
    const std::string target = HostPath(path);
    if (PathExists(target) && !file.overwrite) return false;
    return WriteWholeFile(target, file.data);
}

bool ExportIncludedFile(CDataFile& file, const std::string& tempDir) {
    if (!file.held) return false;
    // This returns before free after export is applied, so kind 0 keeps its data even when that
    // flag is set.
    if (file.exportKind == kExportNone) return true;
    if (SecureMode() && !IsPlainFileName(file.name)) {
        ReportRuntimeError(std::string(msg::kSecureExportTo) + file.name, false);
        return false;
    }
    if (file.exportKind == kExportFolder && SecureMode()) {
        ReportRuntimeError(msg::kSecureExportDir, false);
        return false;
    }
    bool written = false;
    if (const auto target = TargetPath(file, tempDir)) {
        const std::string parent = ParentFolder(*target);
        // Only subfolders below tempDir are created, with owner-only access. A failure here is
        // ignored and shows up as a failed write.
        if (file.exportKind == kExportTemp && parent != tempDir) CreateFolders(parent, 0700);
        if (file.exportKind == kExportFolder && !parent.empty()) CreateFolders(parent);
        written = WriteIncludedFile(file, *target);
    }
    if (written) file.writtenByThisRun = true;
    // This is reached even when no target could be formed.
    if (file.freeAfterExport) DiscardIncludedFile(file);
    return written;
}

void DiscardIncludedFile(CDataFile& file) {
    if (!file.held) return;
    file.held = false;
    file.data.clear();
    file.data.shrink_to_fit();
}

bool RemoveIncludedFile(CDataFile& file, const std::string& tempDir) {
    if (!file.removeAtEnd) return true;
    if (SecureMode() && !IsPlainFileName(file.name)) return false;
    if (file.exportKind == kExportNone) return true;
    if (file.exportKind == kExportFolder && SecureMode()) return false;
    // The flag is cleared only after a successful unlink, so a failed deletion can be tried again.
    if (!file.writtenByThisRun) return false;
    const auto target = TargetPath(file, tempDir);
    if (!target || unlink(target->c_str()) != 0) return false;
    file.writtenByThisRun = false;
    return true;
}

bool ExportAllIncludedFiles(CIncludedFileList& files, const std::string& tempDir) {
    for (auto& file : files)
        if (file) ExportIncludedFile(*file, tempDir);
    return true;
}

bool RemoveIncludedFiles(CIncludedFileList& files, const std::string& tempDir) {
    for (auto& file : files)
        if (file) RemoveIncludedFile(*file, tempDir);
    return true;
}

void ClearIncludedFiles(CIncludedFileList& files) {
    files.clear();
}

} // namespace velto
