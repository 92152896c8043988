#pragma once
// The names a project gives events and keys: "create", "step begin", "alarm 3",
// "collision wall", "keyboard left", "mouse left_press", "other room_start", "trigger door".

#include <functional>
#include <string>
#include <string_view>

namespace velto {

struct REventKey {
    int kind = 0;
    int number = 0;
    bool operator==(const REventKey&) const = default;
};

// Finds a resource index by name; -1 when there is none.
using NameLookup = std::function<int(std::string_view name)>;

// Parses an event key: a kind word, optionally followed by one space and an argument.
// Collision and trigger arguments name an object or trigger (or give its index). False,
// with a message in error, for an unknown kind or argument.
bool ParseEventKey(std::string_view key, const NameLookup& findObject, const NameLookup& findTrigger,
                   REventKey& event, std::string& error);

// Key codes by name: the virtual key names with or without "vk_" ("left", "vk_space"),
// a single letter or digit ("A", "a", "7" is code 55), or a decimal code of two or more
// digits ("37"). -1 when unknown.
int ParseKeyName(std::string_view name);
// Mouse and other event numbers by the names of their constants without "ev_"
// ("left_press", "global_left_button", "room_start", "user3"), or a decimal number.
int ParseMouseEventName(std::string_view name);
int ParseOtherEventName(std::string_view name);

// A decimal number 0..2147483647 written with digits only; -1 otherwise.
int ParseDecimal(std::string_view text);

} // namespace velto
