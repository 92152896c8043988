#pragma once
// The file functions of games: 32 binary and 32 text file slots, the single text file of
// slot 0, the file system and file name functions, and the number formats of text files.
// Names the game passes are Windows names; they reach the host through GamePath.

#include "script/Functions.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace velto {

class ScriptEngine;

// file_bin_open .. filename_change_ext, in registration order.
std::span<const FunctionRow> FileFunctionRows();
// disk_free and disk_size, which close the unit of files, registry and INI.
std::span<const FunctionRow> DiskFunctionRows();

// The host path of a file the game names for reading; none when secure mode keeps the game
// from reading there (only the working, program and temporary directories are allowed).
std::optional<std::string> GameReadPath(ScriptEngine& engine, std::string_view name);

// The code page file names are converted from (1252 until the shell sets another).
void SetFileNameCodePage(int codepage);
int FileNameCodePage();
// Closes every open file and ends the search, as at program start.
void CloseAllGameFiles();

// A number as text files hold it: a space, a '-' for negatives, the integer part and, when
// not zero, a point and the first six decimals, cut rather than rounded. The value is first
// rounded to 15 significant digits so that 2.3 gives 2.300000 and not 2.299999; values that
// are not finite or 1e15 or more in size are written in general format.
std::string WriteTextNumber(double x);
// Reads a number from text the way file_text_read_real does, starting at pos and stopping
// at the line end (left in place) or after the first character that is no part of it.
double ReadTextNumber(std::string_view text, std::size_t& pos);

} // namespace velto
