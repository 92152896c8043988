#pragma once
// Operations on the included files: finding them, writing them out at start as their export
// kind says, dropping their data and deleting what was written when the game ends.

#include "data/IncludedFile.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velto {

using CIncludedFileList = std::vector<std::unique_ptr<CDataFile>>;

// The lowest index whose record's name equals name exactly, or -1.
int FindIncludedFile(const CIncludedFileList& files, std::string_view name);
// The record at index, or nullptr (also for an empty slot).
CDataFile* GetIncludedFile(const CIncludedFileList& files, int index);

// Writes the held data to path (backslashes count as separators). False without data, when
// something exists at path and overwrite is off (it is left alone), or when writing fails.
bool WriteIncludedFile(CDataFile& file, const std::string& path);

// Writes the file to the target its export kind names: 1 the temporary directory (tempDir),
// 2 the current directory, 3 its folder (created first). Kind 0 writes nothing and keeps the
// data. A successful write marks the record as written by this run. With free after export
// the data is dropped after the attempt, whether or not the write succeeded. In secure mode a
// name that is not one plain file name, and kind 3, are refused with a run-time error and
// leave the record unchanged. Names of kind 1 must stay inside the temporary directory:
// "..", absolute names and drive prefixes fail like a failed write; subfolders are created.
bool ExportIncludedFile(CDataFile& file, const std::string& tempDir);

// Drops the held data.
void DiscardIncludedFile(CDataFile& file);

// Deletes the exported file when the record asks for it and this run wrote it: a file that
// an earlier run or the user put at the target is never deleted. True when there is nothing
// to do by the record's settings (remove at end off, kind 0) or the deletion succeeded.
bool RemoveIncludedFile(CDataFile& file, const std::string& tempDir);

// The same over the whole list in index order; single results are ignored and both report
// success.
bool ExportAllIncludedFiles(CIncludedFileList& files, const std::string& tempDir);
bool RemoveIncludedFiles(CIncludedFileList& files, const std::string& tempDir);
void ClearIncludedFiles(CIncludedFileList& files);

} // namespace velto
