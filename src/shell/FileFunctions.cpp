/*
 * Implements the game's file functions on POSIX calls, keeping every open file and the directory
 * search in one shared FileState. Binary files use slots 1..32 and read or write one byte at the
 * slot's stored position. Text files use slots 1..32 by id, and slot 0 for the functions without
 * an id. A text file for reading is loaded whole into memory; one for writing is written through
 * at once. Every game path goes through HostPath with the current code page, and secure mode
 * limits reads and writes through MayRead and MayWrite.
 */
#include "shell/FileFunctions.h"
#include "shell/FileWrite.h"

#include "shell/CodePage.h"
#include "shell/FileMessages.h"
#include "shell/GamePath.h"

#include "script/ScriptEngine.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fnmatch.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace velto {
namespace {

// Ids run from 1 to kSlots. The slot arrays have one extra entry so an id indexes them directly;
// entry 0 serves the text functions that take no id.
constexpr int kSlots = 32;

// Attribute bits as games test them.
constexpr std::int32_t kReadOnly = 1, kHidden = 2, kSysFile = 4, kVolumeId = 8, kDirectory = 16;

// An fd of -1 marks a closed slot. The position is kept here rather than in the descriptor, so a
// seek only stores a number and each byte access names its own offset.
struct BinarySlot {
    int fd = -1;
    std::int64_t position = 0;
};

enum class TextMode { Closed, Reading, Writing };

// A text file open for reading is held in memory; one open for writing is written through at
// once, so every write reaches the file as the game expects.
struct TextSlot {
    // When reading, text holds the whole file and pos the next byte in it; when writing, only fd
    // is used.
    TextMode mode = TextMode::Closed;
    int fd = -1;
    std::string text;
    std::size_t pos = 0;
};

// A snapshot taken by file_find_first: names holds the sorted matches, and next is the index of
// the one file_find_next returns.
struct Search {
    bool active = false;
    std::vector<std::string> names;
    std::size_t next = 0;
};

struct FileState {
    std::array<BinarySlot, kSlots + 1> binary{};
    std::array<TextSlot, kSlots + 1> text{};
    Search search;
    // The code page of file names as the game spells them; SetFileNameCodePage changes it.
    int codepage = 1252;
};

// Built on first use and shared by every function here, so open files and the search persist from
// one script call to the next.
FileState& State() {
    static FileState state;
    return state;
}

// All file errors go through this one call, with false as its second argument.
void Report(ScriptEngine& engine, std::string_view message) {
    engine.errors.ReportRuntimeError(message, false);
}

std::string HostPath(std::string_view name) {
    return ResolveGamePath(name, State().codepage);
}

// In secure mode a game reads only inside the working, program and temporary directories.
bool MayRead(ScriptEngine& engine, const std::string& hostPath) {
    if (!engine.services->SecureMode()) return true;
    const std::array<std::string, 3> folders = {engine.services->WorkingDirectory(),
                                                engine.services->ProgramDirectory(),
                                                engine.services->TempDirectory()};
    return IsInsideFolders(hostPath, folders);
}

// In secure mode a game writes only files of the current directory, named plainly.
bool MayWrite(ScriptEngine& engine, std::string_view name) {
    return !engine.services->SecureMode() || IsPlainFileName(name);
}

bool IsDirectory(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Anything that exists and is not a directory counts, devices and FIFOs included; stat follows
// symbolic links.
bool IsFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// The attribute bits the host can give: read-only when not writable, hidden for a leading
// '.', and directory. Archive, system and volume bits never apply.
std::optional<std::int32_t> AttributesOf(const std::string& folder, const std::string& name) {
    // With an empty folder, name is a whole path, as FileAttributes passes it. The hidden bit
    // still looks only at the part after the last '/'.
    const std::string path = folder.empty() ? name : folder + "/" + name;
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return std::nullopt;
    std::int32_t bits = 0;
    // The read-only bit follows whether access() grants write permission to this process, not the
    // mode bits alone.
    if (access(path.c_str(), W_OK) != 0) bits |= kReadOnly;
    const std::size_t slash = name.find_last_of('/');
    const std::string_view base =
        slash == std::string::npos ? std::string_view(name) : std::string_view(name).substr(slash + 1);
    if (!base.empty() && base[0] == '.') bits |= kHidden;
    if (S_ISDIR(st.st_mode)) bits |= kDirectory;
    return bits;
}

// Returns the lowest closed id from 1 up, so slot 0 is never handed out, or -1 when all kSlots are
// taken.
int FreeSlot(const auto& slots, auto isClosed) {
    for (int i = 1; i <= kSlots; ++i)
        if (isClosed(slots[static_cast<std::size_t>(i)])) return i;
    return -1;
}

void Return(Value& result, std::string text) {
    result = Value::String(text);
}

// ---- binary files ------------------------------------------------------------------------------

BinarySlot* OpenBinary(std::int32_t id) {
    // An out-of-range id and a closed slot both give null, so callers report one message for
    // either.
    if (id < 1 || id > kSlots) return nullptr;
    BinarySlot& slot = State().binary[static_cast<std::size_t>(id)];
    return slot.fd >= 0 ? &slot : nullptr;
}

void FileBinOpen(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                 Value& result) {
    // Set first so every early return leaves -1 as the game's failure value.
    result = -1.0;
    const std::string_view name = args.argString(0);
    const std::int32_t mode = args.argInt(1);
    const int id = FreeSlot(State().binary, [](const BinarySlot& s) { return s.fd < 0; });
    if (id < 0) return Report(engine, msg::kTooManyFiles);
    // Reading creates nothing and is confined in secure mode like every read; writing needs
    // a plain name there.
    const std::string path = HostPath(name);
    // Writing is checked against the name as given and reading against the resolved path, matching
    // what MayWrite and MayRead each take.
    if (mode != 0 && !MayWrite(engine, name))
        return Report(engine, std::string(msg::kSecureWriteFile) + std::string(name));
    if (mode == 0 && !MayRead(engine, path)) return Report(engine, msg::kErrorOpeningBinary);
    // Mode 0 is read-only, 1 write-only and any other value read-write. The last two create a
    // missing file; no mode truncates, so only file_bin_rewrite empties a file.
    const int flags = mode == 0 ? O_RDONLY : mode == 1 ? O_WRONLY | O_CREAT : O_RDWR | O_CREAT;
    const int fd = open(path.c_str(), flags | O_CLOEXEC, 0666);
    // Opening a directory read-only succeeds on POSIX, so a directory is rejected after the open
    // and its descriptor closed.
    if (fd < 0 || IsDirectory(path)) {
        if (fd >= 0) close(fd);
        return Report(engine, msg::kErrorOpeningBinary);
    }
    State().binary[static_cast<std::size_t>(id)] = BinarySlot{fd, 0};
    result = id;
}

void FileBinRewrite(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                    Value&) {
    BinarySlot* slot = OpenBinary(args.argInt(0));
    if (!slot) return Report(engine, msg::kRewriteUnopened);
    // The position returns to 0 even when truncating fails.
    slot->position = 0;
    if (ftruncate(slot->fd, 0) != 0) Report(engine, msg::kErrorRewriting);
}

void FileBinClose(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value&) {
    BinarySlot* slot = OpenBinary(args.argInt(0));
    if (!slot) return Report(engine, msg::kCloseUnopened);
    // The slot is marked closed before close runs, so even a failed close frees the id.
    const int fd = std::exchange(slot->fd, -1);
    if (close(fd) != 0) Report(engine, msg::kErrorClosing);
}

void FileBinPosition(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                     Value& result) {
    BinarySlot* slot = OpenBinary(args.argInt(0));
    if (!slot) return Report(engine, msg::kFileNotOpened);
    result = static_cast<double>(slot->position);
}

void FileBinSize(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                 Value& result) {
    BinarySlot* slot = OpenBinary(args.argInt(0));
    if (!slot) return Report(engine, msg::kFileNotOpened);
    struct stat st;
    if (fstat(slot->fd, &st) != 0) return Report(engine, msg::kErrorFileSize);
    result = static_cast<double>(st.st_size);
}

void FileBinSeek(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value&) {
    BinarySlot* slot = OpenBinary(args.argInt(0));
    if (!slot) return Report(engine, msg::kFileNotOpened);
    // The real is rounded to a whole offset. NaN fails the comparison and is rejected along with
    // negatives. The bound stays below both the int64 range and the largest exact integer of a
    // double. A position past the end is stored, and the next read there fails.
    const double position = std::nearbyint(args.argReal(1));
    if (!(position >= 0 && position < 9.0e15)) return Report(engine, msg::kErrorSeeking);
    slot->position = static_cast<std::int64_t>(position);
}

void FileBinReadByte(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                     Value& result) {
    BinarySlot* slot = OpenBinary(args.argInt(0));
    if (!slot) return Report(engine, msg::kFileNotOpened);
    unsigned char byte = 0;
    // pread leaves the descriptor's offset alone. The slot position advances only after a byte was
    // read; reading at or past the end returns 0 and is reported.
    if (pread(slot->fd, &byte, 1, slot->position) != 1) return Report(engine, msg::kErrorReadingByte);
    ++slot->position;
    result = byte;
}

void FileBinWriteByte(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                      Value&) {
    BinarySlot* slot = OpenBinary(args.argInt(0));
    if (!slot) return Report(engine, msg::kFileNotOpened);
    // Only the low eight bits are written: 300 becomes 44 and -1 becomes 255.
    const unsigned char byte = static_cast<unsigned char>(args.argInt(1) & 0xFF);
    if (pwrite(slot->fd, &byte, 1, slot->position) != 1) return Report(engine, msg::kErrorWritingByte);
    ++slot->position;
}

// ---- text files --------------------------------------------------------------------------------

bool ReadWhole(int fd, std::string& out) {
    // Reads until end of file. Any failing read returns false, and out keeps what came before it.
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0) return false;
        if (n == 0) return true;
        out.append(buffer, static_cast<std::size_t>(n));
    }
}

// Closes the descriptor of a file open for writing and resets the slot to closed, dropping any
// text held for reading.
void CloseText(TextSlot& slot) {
    if (slot.fd >= 0) close(slot.fd);
    slot = TextSlot{};
}

// Opens a text file in the slot; false after reporting when it could not be opened. A missing
// file to read is no error: the slot stays closed and missing is set.
bool OpenText(ScriptEngine& engine, TextSlot& slot, std::string_view name, TextMode mode, bool append,
              bool& missing) {
    // A missing file, a directory, and a path that secure mode forbids to read all count as
    // missing. Nothing is reported and the slot is left as it was.
    missing = false;
    const std::string path = HostPath(name);
    if (mode == TextMode::Reading) {
        if (!IsFile(path) || !MayRead(engine, path)) {
            missing = true;
            return false;
        }
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        // Built aside and moved in only on success, so a failed read leaves the slot untouched.
        TextSlot opened{TextMode::Reading, -1, {}, 0};
        if (fd < 0 || !ReadWhole(fd, opened.text)) {
            if (fd >= 0) close(fd);
            Report(engine, msg::kErrorOpeningRead);
            return false;
        }
        // The descriptor is closed at once; all reading is then served from the text in memory.
        close(fd);
        slot = std::move(opened);
        return true;
    }
    if (!MayWrite(engine, name)) {
        Report(engine,
               std::string(append ? msg::kSecureAppendFile : msg::kSecureWriteFile) + std::string(name));
        return false;
    }
    // Append opens with O_APPEND so each write lands at the current end; otherwise the file is
    // emptied on open.
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
    // A directory name counts as a failed open without calling open.
    const int fd = IsDirectory(path) ? -1 : open(path.c_str(), flags, 0666);
    if (fd < 0) {
        Report(engine, append ? msg::kErrorOpeningAppend : msg::kErrorOpeningWrite);
        return false;
    }
    slot = TextSlot{TextMode::Writing, fd, {}, 0};
    return true;
}

int OpenTextInFreeSlot(ScriptEngine& engine, std::string_view name, TextMode mode, bool append) {
    const int id = FreeSlot(State().text, [](const TextSlot& s) { return s.mode == TextMode::Closed; });
    if (id < 0) {
        Report(engine, msg::kTooManyFiles);
        return -1;
    }
    bool missing = false;
    // A missing file gives -1 without any report, since OpenText only set missing.
    return OpenText(engine, State().text[static_cast<std::size_t>(id)], name, mode, append, missing) ? id
                                                                                                     : -1;
}

bool AtLineEnd(const TextSlot& slot) {
    return slot.pos >= slot.text.size() || slot.text[slot.pos] == '\r' || slot.text[slot.pos] == '\n';
}

// Stops before the line break without consuming it. In "ab\r\ncd", starting from 0, it returns
// "ab" with pos at 2, and a second call returns "" until a readln moves past the break.
std::string ReadLineRest(TextSlot& slot) {
    const std::size_t start = slot.pos;
    while (!AtLineEnd(slot)) ++slot.pos;
    return slot.text.substr(start, slot.pos - start);
}

// Skips the rest of the line, then at most one carriage return and one line feed, so "\r\n", "\r"
// and "\n" each count as one break.
void SkipLine(TextSlot& slot) {
    while (!AtLineEnd(slot)) ++slot.pos;
    if (slot.pos < slot.text.size() && slot.text[slot.pos] == '\r') ++slot.pos;
    if (slot.pos < slot.text.size() && slot.text[slot.pos] == '\n') ++slot.pos;
}

// The slot of an id argument, when it is open in the wanted mode.
TextSlot* TextById(const FunctionArgs& args, TextMode mode) {
    const std::int32_t id = args.argInt(0);
    if (id < 1 || id > kSlots) return nullptr;
    TextSlot& slot = State().text[static_cast<std::size_t>(id)];
    return slot.mode == mode ? &slot : nullptr;
}
TextSlot* SingleFile(TextMode mode) {
    TextSlot& slot = State().text[0];
    return slot.mode == mode ? &slot : nullptr;
}

void FileTextOpenRead(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                      Value& result) {
    result = OpenTextInFreeSlot(engine, args.argString(0), TextMode::Reading, false);
}
void FileTextOpenWrite(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                       Value& result) {
    result = OpenTextInFreeSlot(engine, args.argString(0), TextMode::Writing, false);
}
void FileTextOpenAppend(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                        Value& result) {
    result = OpenTextInFreeSlot(engine, args.argString(0), TextMode::Writing, true);
}

void FileTextClose(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value&) {
    const std::int32_t id = args.argInt(0);
    // Closing a valid id that is not open is no error; CloseText just resets the already closed
    // slot.
    if (id < 1 || id > kSlots) return Report(engine, msg::kCloseUnexistingText);
    CloseText(State().text[static_cast<std::size_t>(id)]);
}

// The reading and writing functions come in two forms, by id and on slot 0; these adapters
// pick the slot and the message for a slot that is not open in the right mode.
enum class Which { ById, Single };

// For slot 0 the caller picks the message; the by-id form always reports kNotOpenedForReading.
template <Which which>
TextSlot* Reader(ScriptEngine& engine, const FunctionArgs& args, std::string_view singleMessage) {
    TextSlot* slot = which == Which::ById ? TextById(args, TextMode::Reading) : SingleFile(TextMode::Reading);
    if (!slot) Report(engine, which == Which::ById ? msg::kNotOpenedForReading : singleMessage);
    return slot;
}
template <Which which> TextSlot* Writer(ScriptEngine& engine, const FunctionArgs& args) {
    TextSlot* slot = which == Which::ById ? TextById(args, TextMode::Writing) : SingleFile(TextMode::Writing);
    if (!slot) Report(engine, msg::kNotOpenedForWriting);
    return slot;
}

template <Which which>
void TextEof(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
             Value& result) {
    // End of file holds only once pos reaches the end of the text. A file ending in "\r\n" is not
    // at eof until a readln skips that break.
    if (TextSlot* slot = Reader<which>(engine, args, msg::kNotOpenedForReading))
        result = slot->pos >= slot->text.size() ? 1.0 : 0.0;
}
template <Which which>
void TextEoln(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
              Value& result) {
    if (TextSlot* slot = Reader<which>(engine, args, msg::kNotOpenedForReading))
        result = AtLineEnd(*slot) ? 1.0 : 0.0;
}
template <Which which>
void TextReadString(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                    Value& result) {
    // Set first so the game gets an empty string when the slot is not open.
    result = Value::EmptyString();
    if (TextSlot* slot = Reader<which>(engine, args, msg::kNotOpenedForReadingShort))
        Return(result, ReadLineRest(*slot));
}
template <Which which>
void TextReadReal(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                  Value& result) {
    if (TextSlot* slot = Reader<which>(engine, args, msg::kNotOpenedForReadingShort))
        result = ReadTextNumber(slot->text, slot->pos);
}
template <Which which>
void TextReadln(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value&) {
    if (TextSlot* slot = Reader<which>(engine, args, msg::kNotOpenedForReadingShort)) SkipLine(*slot);
}
template <Which which>
void TextWriteString(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                     Value&) {
    // The string is the second argument by id and the first on slot 0; it reaches the file at
    // once.
    if (TextSlot* slot = Writer<which>(engine, args))
        WriteAll(slot->fd, args.argString(which == Which::ById ? 1 : 0));
}
template <Which which>
void TextWriteReal(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value&) {
    if (TextSlot* slot = Writer<which>(engine, args))
        WriteAll(slot->fd, WriteTextNumber(args.argReal(which == Which::ById ? 1 : 0)));
}
template <Which which>
void TextWriteln(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value&) {
    // Line ends are written as a carriage return and a line feed.
    if (TextSlot* slot = Writer<which>(engine, args)) WriteAll(slot->fd, "\r\n");
}

template <TextMode mode, bool append>
void FileOpenSingle(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                    Value&) {
    TextSlot& slot = State().text[0];
    // Slot 0 is closed first, so the previous file is closed even when the new one fails to open.
    // OpenText reports its own errors.
    CloseText(slot);
    bool missing = false;
    OpenText(engine, slot, args.argString(0), mode, append, missing);
}
void FileClose(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs&, Value&) {
    CloseText(State().text[0]);
}

// ---- file system -------------------------------------------------------------------------------

void FileExists(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                Value& result) {
    const std::string path = HostPath(args.argString(0));
    // In secure mode, a file outside the allowed folders reads as absent.
    result = IsFile(path) && MayRead(engine, path) ? 1.0 : 0.0;
}

void DirectoryExists(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                     Value& result) {
    const std::string path = HostPath(args.argString(0));
    result = IsDirectory(path) && MayRead(engine, path) ? 1.0 : 0.0;
}

void FileDelete(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value&) {
    const std::string_view name = args.argString(0);
    if (!MayWrite(engine, name))
        return Report(engine, std::string(msg::kSecureDeleteFile) + std::string(name));
    const std::string path = HostPath(name);
    // Directories are never removed by this call.
    if (!IsDirectory(path)) unlink(path.c_str());
}

// Renaming never replaces an existing target, as on the system games were made for.
void FileRename(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value&) {
    const std::string_view from = args.argString(0), to = args.argString(1);
    if (!MayWrite(engine, from) || !MayWrite(engine, to))
        return Report(engine, std::string(msg::kSecureRenameFile) + std::string(from) +
                                  std::string(msg::kRenameInto) + std::string(to));
    const std::string source = HostPath(from), target = HostPath(to);
    // RENAME_NOREPLACE fails when the target exists, leaving both files as they were.
    if (renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return;
    // File systems without the no-replace mode: a hard link fails on an existing name too.
    if (errno == EINVAL && link(source.c_str(), target.c_str()) == 0) unlink(source.c_str());
}

void FileCopy(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value&) {
    const std::string_view from = args.argString(0), to = args.argString(1);
    if (!MayWrite(engine, from) || !MayWrite(engine, to))
        return Report(engine, std::string(msg::kSecureCopyFile) + std::string(from) +
                                  std::string(msg::kCopyTo) + std::string(to));
    const std::string source = HostPath(from), target = HostPath(to);
    // Both names must pass MayWrite, and the source must also pass MayRead.
    if (!MayRead(engine, source)) return;
    const int in = open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return;
    struct stat a, b;
    // Copying a file onto itself (or a link to it) would empty it before reading.
    const bool same =
        stat(target.c_str(), &b) == 0 && fstat(in, &a) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    // fstat runs again because the expression above skips it when the target does not exist,
    // leaving a unset. Directories are not copied.
    if (!same && fstat(in, &a) == 0 && !S_ISDIR(a.st_mode)) {
        const int out = open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (out >= 0) {
            char buffer[65536];
            ssize_t n;
            // Copies in 64 KiB blocks until end of file or a read error, stopping at the first
            // failed write. The target was already truncated when opened.
            while ((n = read(in, buffer, sizeof buffer)) > 0)
                if (!WriteAll(out, std::string_view(buffer, static_cast<std::size_t>(n)))) break;
            close(out);
        }
    }
    close(in);
}

void DirectoryCreate(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                     Value&) {
    const std::string_view name = args.argString(0);
    if (!MayWrite(engine, name))
        return Report(engine, std::string(msg::kSecureCreateDirectory) + std::string(name));
    std::error_code ec;
    // Creates every missing parent as well; failures go into ec and are not reported.
    std::filesystem::create_directories(HostPath(name), ec);
}

// Plain files always match; hidden, system, directory and volume entries only when their
// bit is in the mask. "." and ".." are never returned.
bool AttributesMatch(std::int32_t bits, std::int32_t mask) {
    constexpr std::int32_t special = kHidden | kSysFile | kDirectory | kVolumeId;
    // Only the bits in special can exclude an entry, so read-only files always match. A hidden
    // directory (2|16 = 18) needs both 2 and 16 in the mask, and mask 0 lists only plain entries.
    return (bits & special & ~mask) == 0;
}

void FileFindFirst(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                   Value& result) {
    Search& search = State().search;
    // A new search drops the old one and is active even when nothing can be read, so
    // file_find_next then returns "".
    search = Search{};
    search.active = true;
    result = Value::EmptyString();
    const std::string spelled = HostSpelling(args.argString(0), State().codepage);
    const std::size_t slash = spelled.find_last_of('/');
    // The folder keeps its trailing '/' and is resolved on its own. The pattern is matched against
    // entry names without regard to case.
    std::string folder = slash == std::string::npos ? std::string() : spelled.substr(0, slash + 1);
    std::string pattern = slash == std::string::npos ? spelled : spelled.substr(slash + 1);
    if (!folder.empty()) folder = ResolveHostPath(folder);
    // "*.*" matches names without a dot too.
    if (pattern == "*.*") pattern = "*";
    const std::string base = folder.empty() ? "." : folder;
    if (!MayRead(engine, base)) return;
    const std::int32_t mask = args.argInt(1);
    DIR* dir = opendir(base.c_str());
    if (!dir) return;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == ".." || fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) != 0)
            continue;
        // Attributes come from the folder and the name joined by '/'; the doubled slash after a
        // folder ending in '/' is accepted by POSIX.
        const auto bits = AttributesOf(base, name);
        // Names go back to the game in its code page, without the folder.
        if (bits && AttributesMatch(*bits, mask)) search.names.push_back(Utf8ToCodePage(name, State().codepage));
    }
    closedir(dir);
    // Sorted so that the order does not depend on the order readdir returns entries in.
    std::sort(search.names.begin(), search.names.end());
    // The first match is returned now, and next moves on to the second.
    if (!search.names.empty()) Return(result, search.names[search.next++]);
}

void FileFindNext(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs&, Value& result) {
    Search& search = State().search;
    result = Value::EmptyString();
    if (search.active && search.next < search.names.size()) Return(result, search.names[search.next++]);
}

void FileFindClose(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs&, Value&) {
    State().search = Search{};
}

void FileAttributes(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                    Value& result) {
    const std::string path = HostPath(args.argString(0));
    // Gives -1 for a path that does not exist or may not be read. Otherwise it gives 1 when any
    // bit of the mask is set: a directory (16) with mask 16 gives 1.
    const auto bits = MayRead(engine, path) ? AttributesOf({}, path) : std::nullopt;
    result = !bits ? -1.0 : (*bits & args.argInt(1)) != 0 ? 1.0 : 0.0;
}

// ---- file names --------------------------------------------------------------------------------

// The position of the last of the characters, or npos.
std::size_t LastOf(std::string_view name, std::string_view chars) {
    return name.find_last_of(chars);
}

void FilenameName(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value& result) {
    const std::string_view name = args.argString(0);
    // Backslash, slash and colon all separate: "C:\games\a.txt" and "C:a.txt" both give "a.txt".
    const std::size_t i = LastOf(name, "\\/:");
    Return(result, std::string(i == std::string_view::npos ? name : name.substr(i + 1)));
}
void FilenamePath(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value& result) {
    const std::string_view name = args.argString(0);
    const std::size_t i = LastOf(name, "\\/:");
    // The path keeps its separator: "C:\games\a.txt" gives "C:\games\", and a bare name gives "".
    Return(result, std::string(i == std::string_view::npos ? std::string_view() : name.substr(0, i + 1)));
}
// The path without its trailing separator, except where the separator is all that makes a
// root ("C:\" stays "C:\").
void FilenameDir(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value& result) {
    const std::string_view name = args.argString(0);
    // In "C:\games\a.txt", i is the backslash at 8, after 's', so length 8 gives "C:\games". In
    // "C:\a.txt", the backslash at 2 follows ':', so length 3 keeps "C:\". "C:a.txt" ends at the
    // colon and gives "C:".
    std::size_t i = LastOf(name, "\\/:");
    if (i == std::string_view::npos) return Return(result, {});
    std::size_t length = i + 1;
    if (i > 0 && name[i] != ':' && std::string_view("\\/:").find(name[i - 1]) == std::string_view::npos)
        length = i;
    Return(result, std::string(name.substr(0, length)));
}
void FilenameDrive(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value& result) {
    const std::string_view name = args.argString(0);
    // Any character before a colon in second place counts as a drive letter.
    if (name.size() >= 2 && name[1] == ':') return Return(result, std::string(name.substr(0, 2)));
    // A network share: "\\server\share".
    if (name.size() >= 2 && (name[0] == '\\' || name[0] == '/') && name[1] == name[0]) {
        // For "\\srv\share\dir", server is the separator at 5 and share the one at 11, giving
        // "\\srv\share". With no separator after the share name, substr takes the rest; with none
        // after the server, the whole name is returned.
        const std::size_t server = name.find_first_of("\\/", 2);
        if (server == std::string_view::npos) return Return(result, std::string(name));
        const std::size_t share = name.find_first_of("\\/", server + 1);
        return Return(result, std::string(name.substr(0, share)));
    }
    Return(result, {});
}
void FilenameExt(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs& args, Value& result) {
    const std::string_view name = args.argString(0);
    // Only a dot after every separator starts an extension, and the dot is included: "a.tar.gz"
    // gives ".gz", while "dir.d\file" gives "".
    const std::size_t i = LastOf(name, ".\\/:");
    Return(result,
           std::string(i != std::string_view::npos && name[i] == '.' ? name.substr(i) : std::string_view()));
}
void FilenameChangeExt(ScriptEngine&, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
                       Value& result) {
    const std::string_view name = args.argString(0);
    std::size_t i = LastOf(name, ".\\/:");
    if (i == std::string_view::npos || name[i] != '.') i = name.size();
    // The new extension is appended as given, so it must carry its dot: "a.txt" or "a" with ".bak"
    // both give "a.bak".
    Return(result, std::string(name.substr(0, i)) + std::string(args.argString(1)));
}

// ---- disks -------------------------------------------------------------------------------------

// Drives do not exist here: a drive letter names the file system of the working directory;
// anything else that is not empty is no drive.
template <bool free>
void DiskSpace(ScriptEngine& engine, ScriptInstance&, ScriptInstance&, const FunctionArgs& args,
               Value& result) {
    // The argument is optional. The result stays -1 for a name not starting with a letter, or when
    // statvfs fails.
    result = -1.0;
    const std::string_view drive = args.count() > 0 ? args.argString(0) : std::string_view();
    if (!drive.empty()) {
        const char c = drive[0];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return;
    }
    struct statvfs fs;
    if (statvfs(engine.services->WorkingDirectory().c_str(), &fs) != 0) return;
    // f_bavail counts the blocks available to unprivileged users. Both counts are in units of
    // f_frsize, so the product is in bytes.
    const double blocks = static_cast<double>(free ? fs.f_bavail : fs.f_blocks);
    result = blocks * static_cast<double>(fs.f_frsize);
}

// Each row gives the script name, the function and its argument count.
constexpr FunctionRow kFileRows[] = {
    {"file_bin_open", FileBinOpen, 2},
    {"file_bin_rewrite", FileBinRewrite, 1},
    {"file_bin_close", FileBinClose, 1},
    {"file_bin_position", FileBinPosition, 1},
    {"file_bin_size", FileBinSize, 1},
    {"file_bin_seek", FileBinSeek, 2},
    {"file_bin_read_byte", FileBinReadByte, 1},
    {"file_bin_write_byte", FileBinWriteByte, 2},
    {"file_text_open_read", FileTextOpenRead, 1},
    {"file_text_open_write", FileTextOpenWrite, 1},
    {"file_text_open_append", FileTextOpenAppend, 1},
    {"file_text_close", FileTextClose, 1},
    {"file_text_read_string", TextReadString<Which::ById>, 1},
    {"file_text_read_real", TextReadReal<Which::ById>, 1},
    {"file_text_readln", TextReadln<Which::ById>, 1},
    {"file_text_eof", TextEof<Which::ById>, 1},
    {"file_text_eoln", TextEoln<Which::ById>, 1},
    {"file_text_write_string", TextWriteString<Which::ById>, 2},
    {"file_text_write_real", TextWriteReal<Which::ById>, 2},
    {"file_text_writeln", TextWriteln<Which::ById>, 1},
    {"file_open_read", FileOpenSingle<TextMode::Reading, false>, 1},
    {"file_open_write", FileOpenSingle<TextMode::Writing, false>, 1},
    {"file_open_append", FileOpenSingle<TextMode::Writing, true>, 1},
    {"file_close", FileClose, 0},
    {"file_read_string", TextReadString<Which::Single>, 0},
    {"file_read_real", TextReadReal<Which::Single>, 0},
    {"file_readln", TextReadln<Which::Single>, 0},
    {"file_eof", TextEof<Which::Single>, 0},
    {"file_eoln", TextEoln<Which::Single>, 0},
    {"file_write_string", TextWriteString<Which::Single>, 1},
    {"file_write_real", TextWriteReal<Which::Single>, 1},
    {"file_writeln", TextWriteln<Which::Single>, 0},
    {"file_exists", FileExists, 1},
    {"file_delete", FileDelete, 1},
    {"file_rename", FileRename, 2},
    {"file_copy", FileCopy, 2},
    {"directory_exists", DirectoryExists, 1},
    {"directory_create", DirectoryCreate, 1},
    {"file_find_first", FileFindFirst, 2},
    {"file_find_next", FileFindNext, 0},
    {"file_find_close", FileFindClose, 0},
    {"file_attributes", FileAttributes, 2},
    {"filename_name", FilenameName, 1},
    {"filename_path", FilenamePath, 1},
    {"filename_dir", FilenameDir, 1},
    {"filename_drive", FilenameDrive, 1},
    {"filename_ext", FilenameExt, 1},
    {"filename_change_ext", FilenameChangeExt, 2},
};

// Both accept any number of arguments; DiskSpace reads only the first, when present.
constexpr FunctionRow kDiskRows[] = {
    {"disk_free", DiskSpace<true>, kAnyArgumentCount},
    {"disk_size", DiskSpace<false>, kAnyArgumentCount},
};

} // namespace

// Resolves a game name to the host path it may read, or none when secure mode forbids reading it.
std::optional<std::string> GameReadPath(ScriptEngine& engine, std::string_view name) {
    std::string path = HostPath(name);
    if (!MayRead(engine, path)) return std::nullopt;
    return path;
}

std::span<const FunctionRow> FileFunctionRows() {
    return kFileRows;
}
std::span<const FunctionRow> DiskFunctionRows() {
    return kDiskRows;
}

// Affects only name conversions in later calls; files already open keep their host paths.
void SetFileNameCodePage(int codepage) {
    State().codepage = codepage;
}

int FileNameCodePage() {
    return State().codepage;
}

// Closes every binary and text slot, slot 0 included, and ends any search, leaving the state as it
// was at start.
void CloseAllGameFiles() {
    FileState& state = State();
    for (BinarySlot& slot : state.binary)
        if (slot.fd >= 0) close(std::exchange(slot.fd, -1));
    for (TextSlot& slot : state.text) CloseText(slot);
    state.search = Search{};
}

// Every result starts with a space, and negatives start with " -".
std::string WriteTextNumber(double x) {
    char buffer[64];
    // Infinities, NaN and magnitudes from 1e15 up print with %.15g after a space, e.g. " 1e+15".
    if (!std::isfinite(x) || std::fabs(x) >= 1e15) {
        std::snprintf(buffer, sizeof buffer, " %.15g", x);
        return buffer;
    }
    // Fifteen significant digits "d.dddddddddddddde+XX", then placed by the exponent.
    std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(x));
    std::string digits;
    digits += buffer[0];
    // buffer+2 skips the first digit and the point, leaving the 14 digits after it.
    digits.append(buffer + 2, 14);
    const int exponent = std::atoi(std::strchr(buffer, 'e') + 1);
    std::string whole, fraction;
    if (exponent >= 0) {
        const std::size_t count = static_cast<std::size_t>(exponent) + 1;
        while (digits.size() < count) digits += '0';
        whole = digits.substr(0, count);
        fraction = digits.substr(count);
    } else {
        whole = "0";
        // For 0.05 the exponent is -2, so one zero goes before the digits and the fraction starts
        // "050000".
        fraction = std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    // The fraction is cut, not rounded, to six places: 0.1234567 gives " 0.123456". An all-zero
    // fraction is dropped, so 12 gives " 12".
    fraction.resize(6, '0');
    std::string text = x < 0 ? " -" : " ";
    text += whole;
    if (fraction != "000000") text += "." + fraction;
    return text;
}

// Reads a number from pos within the current line and leaves the line break in place; with no
// digits the result is 0.
double ReadTextNumber(std::string_view text, std::size_t& pos) {
    double value = 0, sign = 1, divisor = 1;
    while (pos < text.size()) {
        const char c = text[pos];
        if (c == '\r' || c == '\n') break;
        ++pos;
        // Blanks and minus signs count only while value is still 0. Each '-' flips the sign, so
        // "--3" reads 3.
        if ((c == ' ' || c == '\t') && value == 0) continue;
        if (c == '-' && value == 0) {
            sign = -sign;
            continue;
        }
        if (c >= '0' && c <= '9') {
            const int d = c - '0';
            if (divisor == 1) {
                value = value * 10 + d;
            } else {
                value += d / divisor;
                divisor *= 10;
            }
            continue;
        }
        // Both '.' and ',' start the fraction, and later digits add d/divisor. For " -12.5x", the
        // digits give 12, then 5/10 is added; the 'x' is consumed and ends the number, so the
        // result is -12.5.
        if (c == '.' || c == ',') {
            divisor *= 10;
            continue;
        }
        break; // any other character ends the number and is consumed
    }
    return sign * value;
}

} // namespace velto
