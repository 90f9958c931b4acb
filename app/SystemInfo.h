#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The three facts the About box shows about the machine. Nothing means the fact could not be asked.
struct CSystemFacts
{
    std::optional<std::uint64_t> memoryKB; // memory available to programs, whole kilobytes rounded down
    bool coprocessor = false;              // the processor does floating point in hardware
    std::optional<std::uint64_t> diskKB;   // free space for this user on the current directory's file system
};

// Reads "MemAvailable:" from the text of /proc/meminfo; kilobytes, or nothing when the line is missing or
// not a number.
std::optional<std::uint64_t> ParseMemAvailableKB(std::string_view meminfo);

// Reads the floating-point flag from the text of /proc/cpuinfo: x86 "flags" with "fpu", ARM "Features" with
// "fp" or a "vfp" variant, RISC-V "isa" with the F or D extension. Nothing when no such line is there.
std::optional<bool> ParseCpuHasFpu(std::string_view cpuinfo);

// Whether the processor this program was built for has hardware floating point, for when /proc/cpuinfo says
// nothing: only soft-float builds answer false.
bool BuiltForHardwareFloat();

// Free kilobytes (rounded down) of the file system holding dir for an unprivileged user, or nothing when
// statvfs cannot ask it.
std::optional<std::uint64_t> QueryDiskFreeKB(const std::string& dir);

// Reads a whole small file such as /proc/meminfo; nothing when it cannot be read. Caps at 1 MB.
std::optional<std::string> ReadSmallFile(const std::string& path);

// Asks the running system: /proc/meminfo, /proc/cpuinfo and statvfs of dir.
CSystemFacts QuerySystemFacts(const std::string& dir = ".");
