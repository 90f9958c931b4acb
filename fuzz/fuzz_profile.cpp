// Treats arbitrary bytes as a settings file. Writing one key must read back as written and leave every other
// key of the file reading as before; deleting it must do the same. Both must leave the same bytes whether
// made one key at a time or as a change of several keys. Anything else that goes wrong aborts.
#include "core/ProfileFile.h"
#include "core/SettingsKeys.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using Probe = std::pair<std::string, std::string>;

std::string_view Trimmed(std::string_view s)
{
    // The newline is not in the set because Probes has already split the text at it; the carriage
    // return is, so CRLF lines lose theirs.
    constexpr std::string_view blanks = " \t\r\f\v";
    while (!s.empty() && blanks.find(s.front()) != std::string_view::npos)
        s.remove_prefix(1);
    while (!s.empty() && blanks.find(s.back()) != std::string_view::npos)
        s.remove_suffix(1);
    return s;
}

bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Folds ASCII letters only, independent of the locale; bytes above 127 must match exactly.
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// The section and key names a naive reading of the text finds, plus a few of the program's own.
std::vector<Probe> Probes(std::string_view text)
{
    // These three fixed probes also keep the list from being empty, which the modulo that picks
    // the target relies on.
    std::vector<Probe> probes = {{SECTION_FAT_WARNING, KEY_PERCENT},
                                 {SECTION_CALORIC_NEED, KEY_AGE},
                                 {SECTION_COLOR, KEY_VIEW_LOW_WORD}};
    std::string section;
    std::size_t pos = 0;
    // The cap keeps the run short on large inputs: three fixed probes and at most nine from the
    // text.
    while (pos < text.size() && probes.size() < 12) {
        auto nl = text.find('\n', pos);
        if (nl == std::string_view::npos)
            nl = text.size();
        const std::string_view line = Trimmed(text.substr(pos, nl - pos));
        pos = nl + 1;
        if (!line.empty() && line.front() == '[') {
            const auto close = line.find(']');
            // "[ Color ]" has its bracket at index 8, so seven characters are taken and trimmed to
            // "Color". A heading without a closing bracket leaves the previous section in force.
            if (close != std::string_view::npos)
                section = std::string(Trimmed(line.substr(1, close - 1)));
            continue;
        }
        const auto eq = line.find('=');
        // Keys ahead of the first named section are passed over, and the name ends at the first
        // equals sign.
        if (eq != std::string_view::npos && !section.empty())
            probes.emplace_back(section, std::string(Trimmed(line.substr(0, eq))));
    }
    return probes;
}

std::filesystem::path TempFile(const char* suffix = ".ini")
{
    // The process id keeps fuzzers running side by side out of each other's files; the suffix
    // separates the two files of one run.
    return std::filesystem::temp_directory_path() /
           ("gravidel-fuzz-profile-" + std::to_string(::getpid()) + suffix);
}

std::string Bytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path path = TempFile();
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the profile reads it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    CProfileFile profile(path);

    const std::vector<Probe> probes = Probes(text);
    std::vector<std::optional<std::string>> before;
    // Taken before any write. A key that is absent is recorded as nullopt, so one that appears
    // later by mistake is noticed too.
    for (const Probe& p : probes)
        before.push_back(profile.GetProfileString(p.first, p.second));

    const Probe& target = probes[size % probes.size()];
    // Spreads input sizes over -32768 to 32767: size 10 gives 79190, which leaves 13654 and ends
    // as -19114.
    const int value = static_cast<int>(size * 7919 % 65536) - 32768;
    auto othersUnchanged = [&] {
        for (std::size_t i = 0; i < probes.size(); ++i) {
            // Another spelling of the target, differing in case or outer blanks, names the same
            // key and is expected to change with it.
            if (SameName(Trimmed(probes[i].first), Trimmed(target.first)) &&
                SameName(Trimmed(probes[i].second), Trimmed(target.second)))
                continue;
            Check(profile.GetProfileString(probes[i].first, probes[i].second) == before[i]);
        }
    };

    const std::filesystem::path batchPath = TempFile(".batch.ini");
    std::ofstream(batchPath, std::ios::binary | std::ios::trunc) << text;
    CProfileFile batch(batchPath);
    const std::vector<CProfileChange> store = {{target.second, std::to_string(value)}};
    const std::vector<CProfileChange> remove = {{target.second, std::nullopt}};

    if (profile.WriteProfileInt(target.first, target.second, value)) {
        // The default 99999 lies outside the range of value, so a key that was not stored cannot
        // pass for one that was.
        Check(profile.GetProfileInt(target.first, target.second, 99999) == value);
        othersUnchanged();
        Check(batch.WriteProfileKeys(target.first, store) && Bytes(batchPath) == Bytes(path));
        // Deletion follows the successful store, so there is a key to remove; the batch file goes
        // through the same two steps and is compared after each.
        Check(profile.DeleteProfileKey(target.first, target.second));
        Check(!profile.GetProfileString(target.first, target.second).has_value());
        othersUnchanged();
        Check(batch.WriteProfileKeys(target.first, remove) && Bytes(batchPath) == Bytes(path));
    } else {
        // When the single write is refused, the batch must refuse as well and leave its file byte
        // for byte as it began.
        Check(!batch.WriteProfileKeys(target.first, store) && Bytes(batchPath) == text);
    }
    std::error_code ec;
    // The error_code form keeps a failed clean-up from throwing out of the fuzz target.
    std::filesystem::remove(path, ec);
    std::filesystem::remove(batchPath, ec);
    return 0;
}
