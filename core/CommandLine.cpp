/*
 * Decides from the start arguments whether to begin a new day, wait or open a file, and builds and
 * reads the text that carries a path to a running program. MakeOpenCommand and ParseOpenCommand
 * share one prefix and suffix, so a path that is not empty and holds no NUL comes back unchanged.
 */
#include "core/CommandLine.h"

namespace {

constexpr std::string_view OPEN_PREFIX = "[open(\"";
constexpr std::string_view OPEN_SUFFIX = "\")]";

bool IsWaitSwitch(const std::string& arg)
{
    // Only the whole argument counts: "/etc/day.qdy" begins with "/e" and is a path.
    return arg.size() == 2 && (arg[0] == '-' || arg[0] == '/') && (arg[1] == 'e' || arg[1] == 'E');
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Folds only A to Z, whatever the locale; other bytes must match exactly.
bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

} // namespace

CCommandLine ParseCommandLine(const std::vector<std::string>& args)
{
    CCommandLine result;
    std::string joined;
    bool first = true;
    for (const std::string& arg : args) {
        // Skipped before the switch test, so an empty argument ahead of -e does not make the
        // switch part of a path.
        if (arg.empty())
            continue;
        if (first && IsWaitSwitch(arg)) {
            result.action = StartAction::WaitForOpen;
            return result;
        }
        if (!first)
            joined += ' ';
        joined += arg;
        first = false;
    }
    if (!joined.empty()) {
        result.action = StartAction::OpenFile;
        result.path = std::move(joined);
    }
    return result;
}

std::string MakeOpenCommand(std::string_view path)
{
    std::string command;
    command.reserve(OPEN_PREFIX.size() + path.size() + OPEN_SUFFIX.size());
    command.append(OPEN_PREFIX).append(path).append(OPEN_SUFFIX);
    return command;
}

std::optional<std::string> ParseOpenCommand(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    // Prefix and suffix take 7 and 3 bytes, so past this test at least 11 remain: the fixed
    // offsets below are in range and the two ends cannot overlap.
    if (text.size() <= OPEN_PREFIX.size() + OPEN_SUFFIX.size())
        return std::nullopt;
    // The verb may come in any case, as the shell's commands always could.
    if (text.front() != '[' || !EqualsIgnoringCase(text.substr(1, 4), "open") || text.substr(5, 2) != "(\"")
        return std::nullopt;
    if (text.substr(text.size() - OPEN_SUFFIX.size()) != OPEN_SUFFIX)
        return std::nullopt;
    std::string_view path =
        text.substr(OPEN_PREFIX.size(), text.size() - OPEN_PREFIX.size() - OPEN_SUFFIX.size());
    // A C string ends at its first NUL, so a file call taking one would see a shorter path.
    if (path.find('\0') != std::string_view::npos)
        return std::nullopt;
    return std::string(path);
}
