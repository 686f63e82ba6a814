#pragma once
// What this system's drives take as a file or folder name: how long it may be, whether device names
// stand apart from files, and whether case tells names apart.
#include <cstddef>
#include <string>
#include <string_view>

namespace reelwarden::platform {

// The longest name a folder holds, counted by name_length: 255 bytes on Linux, 255 UTF-16 units on Windows.
inline constexpr std::size_t longest_name = 255;

// A name's length (its bytes as they are held) as the system counts it: the bytes themselves on Linux, the
// UTF-16 units they become on Windows.
std::size_t name_length(std::string_view name);

// `part` cut at a character's end (never inside one), as little as needed, so that `head`, it and `tail` make a
// name no longer than `longest` as name_length counts; the part whole when they fit already, empty when even
// `head` and `tail` alone are longer.
std::string part_to_fit(std::string_view head, std::string_view part, std::string_view tail,
                        std::size_t longest = longest_name);

// The unit name_length counts in, as a message says it: "bytes", "characters".
extern const std::string_view name_length_unit;

// True when no drive of this system holds a name with this byte: on Windows " * : < > ? \ | and the control
// characters (all of them ASCII, so a byte of UTF-8 text is enough); on Linux none that a name can hold.
bool refused_in_every_name(char c);

// True where most programs take a name such as CON.jpg, aux.wav or COM1.mov for a device (Windows).
extern const bool device_names_reserved;

// True where the system's drives take names that differ only in case for one name (Windows).
extern const bool names_ignore_case;

}  // namespace reelwarden::platform
