/*
 * Process-level services for built-in functions: the working directory, a millisecond tick, the
 * local date and time as a date value, and a seed taken from the wall clock.
 */
#include "script/BuiltinServices.h"

#include "script/Function_Date.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <unistd.h>

namespace velto {

std::string BuiltinServices::WorkingDirectory() const {
    char buffer[4096];
    // An empty string when getcwd fails, such as for a path longer than the buffer.
    return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

std::uint32_t BuiltinServices::TickCount() const {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    // Only the low 32 bits are kept, so the count wraps about every 49.7 days.
    return static_cast<std::uint32_t>(ms.count());
}

double BuiltinServices::LocalNow() const {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    if (!localtime_r(&seconds, &local)) return 0;
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    const std::int64_t day = DayNumberOf(std::int64_t{local.tm_year} + 1900, local.tm_mon + 1, local.tm_mday);
    const std::int64_t msOfDay =
        ((std::int64_t{local.tm_hour} * 60 + local.tm_min) * 60 + std::min(local.tm_sec, 59)) * 1000 + ms;
    return MakeDate(day, msOfDay);
}

std::uint32_t BuiltinServices::ClockSeed() const {
    const auto ns = std::chrono::system_clock::now().time_since_epoch().count();
    // Folding the high bits into the low ones lets slow changes of the clock still alter the seed.
    return static_cast<std::uint32_t>(ns ^ (ns >> 32));
}

} // namespace velto
