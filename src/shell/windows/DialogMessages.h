#pragma once
// The texts the message box settings report.

#include <string_view>

namespace velto::msg {

inline constexpr std::string_view kNoMessageBackground = "Trying to set a non-existing message background";
inline constexpr std::string_view kNoMessageButton = "Trying to set a non-existing message button";

} // namespace velto::msg
