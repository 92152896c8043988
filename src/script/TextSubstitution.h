#pragma once
// Code text is never kept in memory as written: every byte b is stored as S[b], where S is a
// fixed permutation of the 256 byte values, and restored with the inverse whenever the text is
// needed (compiling, error messages). This keeps the game's source from lying in memory in
// plain form.

#include <string>
#include <string_view>

namespace velto {

std::string SubstituteText(std::string_view text);
std::string RestoreText(std::string_view stored);

} // namespace velto
