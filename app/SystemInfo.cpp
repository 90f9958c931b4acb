/*
 * Collects available memory, floating-point support and free disk space from a Linux system.
 * QuerySystemFacts reads two /proc files with ReadSmallFile and hands their text to parsers that
 * share ForEachField; the disk figure comes from statvfs. The parsers touch no files, so they can
 * be run on any text. A failed memory or disk query leaves its field empty, while the
 * floating-point answer falls back on how the program was built.
 */
#include "app/SystemInfo.h"

#include <charconv>
#include <fstream>
#include <sys/statvfs.h>

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// Calls f(key, value) for each "key : value" line, with both trimmed; stops when f returns true.
template <typename F> bool ForEachField(std::string_view text, F f)
{
    // A last line without a newline is still handled: find gives npos, the line takes the rest and
    // text becomes empty. Only the first colon splits, so later ones stay in the value.
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        std::size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            continue;
        if (f(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1))))
            return true;
    }
    return false;
}

bool HasWord(std::string_view words, bool (*match)(std::string_view))
{
    while (!words.empty()) {
        while (!words.empty() && IsSpace(words.front()))
            words.remove_prefix(1);
        std::size_t end = 0;
        while (end < words.size() && !IsSpace(words[end]))
            ++end;
        // Whole words are compared, so "fpu_exception" does not pass for "fpu".
        if (end > 0 && match(words.substr(0, end)))
            return true;
        words.remove_prefix(end);
    }
    return false;
}

bool IsArmFloatFeature(std::string_view w)
{
    return w == "fp" || w.substr(0, 3) == "vfp";
}

// "rv64imafdc_zicsr...": the single-letter extensions follow the base width, up to the first '_'.
bool RiscVHasFloat(std::string_view isa)
{
    if (isa.size() < 4 || isa.substr(0, 2) != "rv")
        return false;
    std::size_t i = 2;
    while (i < isa.size() && isa[i] >= '0' && isa[i] <= '9')
        ++i;
    // "rv64imafdc" skips 64 and succeeds at f; "rv64imac_zfh" stops at the underscore, so the f in
    // zfh does not count.
    for (; i < isa.size() && isa[i] != '_'; ++i) {
        char c = isa[i];
        if (c == 'f' || c == 'd' || c == 'q' || c == 'g')
            return true;
    }
    return false;
}

} // namespace

std::optional<std::uint64_t> ParseMemAvailableKB(std::string_view meminfo)
{
    std::optional<std::uint64_t> result;
    ForEachField(meminfo, [&](std::string_view key, std::string_view value) {
        if (key != "MemAvailable")
            return false;
        std::uint64_t kb = 0;
        // For "123456 kB" the number ends at the blank and the rest trims to "kB". A negative or
        // overflowing number, or another unit, gives nothing, and the scan ends at this line
        // either way.
        auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), kb);
        if (ec != std::errc() || end == value.data())
            return true;
        std::string_view unit = Trim(std::string_view(end, value.data() + value.size() - end));
        if (unit == "kB" || unit.empty())
            result = kb;
        return true;
    });
    return result;
}

std::optional<bool> ParseCpuHasFpu(std::string_view cpuinfo)
{
    // Stays empty when no known key appears, which differs from false: a line was found but lacks
    // the feature.
    std::optional<bool> result;
    ForEachField(cpuinfo, [&](std::string_view key, std::string_view value) {
        if (key == "flags")
            result = HasWord(value, [](std::string_view w) { return w == "fpu"; });
        else if (key == "Features")
            result = HasWord(value, IsArmFloatFeature);
        else if (key == "isa")
            result = RiscVHasFloat(value);
        else
            return false;
        // The first processor speaks for all of them.
        return true;
    });
    return result;
}

bool BuiltForHardwareFloat()
{
#if defined(__SOFTFP__) || defined(__riscv_float_abi_soft) || defined(_SOFT_FLOAT)
    return false;
#else
    return true;
#endif
}

std::optional<std::uint64_t> QueryDiskFreeKB(const std::string& dir)
{
    struct statvfs fs
    {
    };
    if (::statvfs(dir.c_str(), &fs) != 0)
        return std::nullopt;
    // f_bavail counts blocks of f_frsize bytes; f_bsize stands in when that is zero. With 1000
    // blocks of 4096 bytes the result is 4000.
    std::uint64_t unit = fs.f_frsize != 0 ? fs.f_frsize : fs.f_bsize;
    // 64-bit throughout: today's disks overflow a 32-bit byte count many times over.
    return static_cast<std::uint64_t>(fs.f_bavail) * unit / 1024;
}

std::optional<std::string> ReadSmallFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    constexpr std::size_t CAP = 1 << 20;
    std::string text;
    char buffer[8192];
    // Reads in pieces until nothing more arrives. The last short read sets the fail bit but still
    // delivers bytes, so gcount decides, not the stream state. A file beyond the cap is cut
    // without an error.
    while (text.size() < CAP) {
        in.read(buffer, sizeof buffer);
        if (in.gcount() <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad())
        return std::nullopt;
    return text;
}

CSystemFacts QuerySystemFacts(const std::string& dir)
{
    CSystemFacts facts;
    if (auto meminfo = ReadSmallFile("/proc/meminfo"))
        facts.memoryKB = ParseMemAvailableKB(*meminfo);
    std::optional<bool> fpu;
    if (auto cpuinfo = ReadSmallFile("/proc/cpuinfo"))
        fpu = ParseCpuHasFpu(*cpuinfo);
    // A false read from cpuinfo stands; the build's answer is used only when the file or its line
    // is absent.
    facts.coprocessor = fpu.value_or(BuiltForHardwareFloat());
    facts.diskKB = QueryDiskFreeKB(dir);
    return facts;
}
