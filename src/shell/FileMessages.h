/*
 * Holds the fixed error texts of the file, INI, registry, included-file and program functions as
 * string_view constants in velto::msg, so every place that reports one uses the same wording. A
 * text with a trailing name comment ends in a space, and the caller appends the name right after
 * it; the other texts stand alone.
 */
#pragma once
// The texts the file, INI and registry functions report. Several are followed by the names
// the game passed, as the comments say.

#include <string_view>

namespace velto::msg {

inline constexpr std::string_view kTooManyFiles = "Cannot open another file (maximum exceeded).";
// Ends in a space so the appended name follows directly, e.g. "In secure mode you cannot write
// file save.txt".
inline constexpr std::string_view kSecureWriteFile = "In secure mode you cannot write file ";      // + name
inline constexpr std::string_view kSecureAppendFile = "In secure mode you cannot append to file "; // + name
inline constexpr std::string_view kErrorOpeningBinary = "Error opening binary file.";
inline constexpr std::string_view kRewriteUnopened = "Trying to rewrite unopened file.";
inline constexpr std::string_view kErrorRewriting = "Error rewriting file.";
inline constexpr std::string_view kCloseUnopened = "Trying to close unopened file.";
inline constexpr std::string_view kErrorClosing = "Error closing file.";
inline constexpr std::string_view kFileNotOpened = "File is not opened.";
inline constexpr std::string_view kErrorSeeking = "Error seeking.";
inline constexpr std::string_view kErrorFileSize = "Error retrieving file size.";
inline constexpr std::string_view kErrorReadingByte = "Error reading byte.";
inline constexpr std::string_view kErrorWritingByte = "Error writing byte.";
inline constexpr std::string_view kErrorOpeningRead = "Error opening file for reading.";
inline constexpr std::string_view kErrorOpeningWrite = "Error opening file for writing.";
inline constexpr std::string_view kErrorOpeningAppend = "Error opening file for appending.";
inline constexpr std::string_view kCloseUnexistingText = "Trying to close unexisting text file.";
inline constexpr std::string_view kNotOpenedForReading = "File is not opened for reading.";
// Differs from kNotOpenedForReading only in wording; the two are separate constants, so each keeps
// its own text.
inline constexpr std::string_view kNotOpenedForReadingShort = "File not opened for reading.";
inline constexpr std::string_view kNotOpenedForWriting = "File not opened for writing.";
inline constexpr std::string_view kErrorReadingString = "Error reading string.";
inline constexpr std::string_view kErrorReadingReal = "Error reading real.";
inline constexpr std::string_view kErrorReadingLine = "Error reading line.";
// The secure-mode file-system texts from here on spell Secure with a capital, unlike the write and
// append texts above.
inline constexpr std::string_view kSecureDeleteFile = "In Secure mode you cannot delete file "; // + name
// A rename message has four parts, this text, the old name, kRenameInto and the new name, e.g. "In
// Secure mode you cannot rename file a.txt into b.txt".
inline constexpr std::string_view kSecureRenameFile = "In Secure mode you cannot rename file "; // + old
inline constexpr std::string_view kRenameInto = " into ";                                       // + new
// Built like the rename message, with kCopyTo between the source and the target.
inline constexpr std::string_view kSecureCopyFile = "In Secure mode you cannot copy file ";     // + source
inline constexpr std::string_view kCopyTo = " to ";                                             // + target
inline constexpr std::string_view kSecureCreateDirectory =
    "In Secure mode you cannot create directory "; // + name

// Takes no name and, unlike most texts here, has no closing period.
inline constexpr std::string_view kIniNotInProgramDirectory =
    "INI files must be located in the same directory as the program";
// These three differ only in the verb (read, write, change) and take no name.
inline constexpr std::string_view kIniReadUndefined = "Trying to read from undefined INI file";
inline constexpr std::string_view kIniWriteUndefined = "Trying to write to undefined INI file";
inline constexpr std::string_view kIniChangeUndefined = "Trying to change undefined INI file";
// A section or key name that would add lines or sections to the file.
inline constexpr std::string_view kIniBadName = "INI section and key names cannot hold line ends, = or ]";

// Followed by the registry key the game passed.
inline constexpr std::string_view kSecureRegistryWrite =
    "In Secure mode you cannot write registry entries in "; // + key

// Included files, programs.
inline constexpr std::string_view kExportMissingFile = "Trying to export non-existing file.";
// Unlike the other secure-mode texts, this one takes no appended name and ends in a period.
inline constexpr std::string_view kSecureExportLocation = "In secure mode you cannot export a file to a location.";
inline constexpr std::string_view kDiscardMissingFile = "Trying to discard non-existing file.";
inline constexpr std::string_view kSecureExecute = "In Secure mode you cannot execute program "; // + program
// Also takes the program name.
inline constexpr std::string_view kCannotExecute = "Cannot execute ";                              // + program

} // namespace velto::msg
