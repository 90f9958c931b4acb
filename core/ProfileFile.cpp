#include "core/ProfileFile.h"

#include "core/AtomicFileWriter.h"
#include "core/Wrap16.h"

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::string_view BLANKS = " \t\r\f\v";
constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";

std::string_view Trim(std::string_view text)
{
    const auto first = text.find_first_not_of(BLANKS);
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(BLANKS);
    return text.substr(first, last - first + 1);
}

char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    }
    return true;
}

// One line of the file as offsets into its text: content is [begin, contentEnd), the line end
// ("\n", "\r\n" or nothing on a last line) is [contentEnd, end).
struct CLine
{
    std::size_t begin;
    std::size_t contentEnd;
    std::size_t end;
};

std::vector<CLine> SplitLines(std::string_view text)
{
    std::vector<CLine> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto nl = text.find('\n', pos);
        if (nl == std::string_view::npos) {
            lines.push_back({pos, text.size(), text.size()});
            break;
        }
        const std::size_t contentEnd = (nl > pos && text[nl - 1] == '\r') ? nl - 1 : nl;
        lines.push_back({pos, contentEnd, nl + 1});
        pos = nl + 1;
    }
    return lines;
}

std::string_view Content(std::string_view text, const CLine& line)
{
    std::string_view content = text.substr(line.begin, line.contentEnd - line.begin);
    // A byte-order mark written by some editors must not hide the first section.
    if (line.begin == 0 && content.substr(0, UTF8_BOM.size()) == UTF8_BOM)
        content.remove_prefix(UTF8_BOM.size());
    return content;
}

std::optional<std::string_view> SectionName(std::string_view content)
{
    const std::string_view t = Trim(content);
    if (t.empty() || t.front() != '[')
        return std::nullopt;
    const auto close = t.find(']');
    if (close == std::string_view::npos)
        return std::nullopt;
    return Trim(t.substr(1, close - 1));
}

struct CEntry
{
    std::string_view key;
    std::string_view value;
    std::size_t valueOffset; // offset within the line's content where the value's text starts
};

std::optional<CEntry> ParseEntry(std::string_view content)
{
    const std::string_view t = Trim(content);
    if (t.empty() || t.front() == ';' || t.front() == '[')
        return std::nullopt;
    const auto eq = content.find('=');
    if (eq == std::string_view::npos)
        return std::nullopt;
    const std::string_view key = Trim(content.substr(0, eq));
    if (key.empty())
        return std::nullopt;
    std::size_t valueOffset = eq + 1;
    while (valueOffset < content.size() && (content[valueOffset] == ' ' || content[valueOffset] == '\t'))
        ++valueOffset;
    return CEntry{key, Trim(content.substr(eq + 1)), valueOffset};
}

// Where a section and a key stand in the file. Only the first section of that name counts, as only
// the first key of that name within it does.
struct CLocation
{
    std::optional<std::size_t> sectionLine;
    std::optional<std::size_t> keyLine;
    std::vector<std::size_t> laterKeyLines; // repeats of the key in the same section, hidden behind the first
    std::size_t lastEntryLine = 0;          // the section's header or its last key line: new keys go after it
};

CLocation Locate(std::string_view text, const std::vector<CLine>& lines, std::string_view section,
                 std::string_view key)
{
    CLocation loc;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view content = Content(text, lines[i]);
        if (const auto name = SectionName(content)) {
            if (loc.sectionLine)
                break;
            if (EqualsNoCase(*name, section)) {
                loc.sectionLine = i;
                loc.lastEntryLine = i;
            }
            continue;
        }
        if (!loc.sectionLine)
            continue;
        if (const auto entry = ParseEntry(content)) {
            loc.lastEntryLine = i;
            if (EqualsNoCase(entry->key, key)) {
                if (!loc.keyLine)
                    loc.keyLine = i;
                else
                    loc.laterKeyLines.push_back(i);
            }
        }
    }
    return loc;
}

enum class ReadResult
{
    Ok,
    Missing,
    Failed
};

ReadResult ReadFileText(const std::filesystem::path& path, std::string& text)
{
    text.clear();
    // Non-blocking so that a FIFO put in the file's place cannot hang the program.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return (errno == ENOENT || errno == ENOTDIR) ? ReadResult::Missing : ReadResult::Failed;
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return ReadResult::Failed;
    }
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            return ReadResult::Failed;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ReadResult::Ok;
}

// Writes the new text through the program's one file writer (the file is either the old one or the new
// one, never a half-written mix); a missing folder is made first.
bool ReplaceFile(const std::filesystem::path& path, std::string_view text)
{
    int linkError = 0;
    const std::filesystem::path target = ResolveWriteTarget(path.string(), &linkError);
    if (linkError != 0)
        return false;
    if (const std::filesystem::path folder = target.parent_path(); !folder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec)
            return false;
    }
    return WriteFileAtomically(target.string(), text).Ok();
}

bool HasLineBreak(std::string_view text)
{
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// Whether a change would break the file's line structure (see WriteProfileString); section and key are
// trimmed already.
bool Refused(std::string_view section, std::string_view key, std::optional<std::string_view> value)
{
    return section.empty() || key.empty() || HasLineBreak(section) || HasLineBreak(key) ||
           section.find(']') != std::string_view::npos || key.find('=') != std::string_view::npos ||
           key.front() == '[' || key.front() == ';' ||
           (value && (HasLineBreak(*value) || Trim(*value).size() != value->size()));
}

// Makes one accepted change to the file's text; false when the text stays as it was.
bool Edit(std::string& text, std::string_view section, std::string_view key,
          std::optional<std::string_view> value)
{
    const std::vector<CLine> lines = SplitLines(text);
    const CLocation loc = Locate(text, lines, section, key);

    if (!value) {
        if (!loc.keyLine)
            return false;
        // Every line of the key goes, or a repeat of it would come to light in its place. Erase from the
        // back so that the offsets of the lines before stay valid.
        for (auto it = loc.laterKeyLines.rbegin(); it != loc.laterKeyLines.rend(); ++it)
            text.erase(lines[*it].begin, lines[*it].end - lines[*it].begin);
        const CLine& line = lines[*loc.keyLine];
        text.erase(line.begin, line.end - line.begin);
        return true;
    }

    // New lines follow the file's own line ends.
    const auto firstNl = text.find('\n');
    const std::string eol =
        (firstNl != std::string::npos && firstNl > 0 && text[firstNl - 1] == '\r') ? "\r\n" : "\n";

    if (loc.keyLine) {
        const CLine& line = lines[*loc.keyLine];
        const auto entry = ParseEntry(Content(text, line));
        const std::size_t contentStart = line.contentEnd - Content(text, line).size();
        const std::size_t valueStart = contentStart + entry->valueOffset;
        if (text.compare(valueStart, line.contentEnd - valueStart, *value) == 0)
            return false;
        text.replace(valueStart, line.contentEnd - valueStart, *value);
    } else if (loc.sectionLine) {
        const CLine& after = lines[loc.lastEntryLine];
        std::string insert;
        if (after.contentEnd == after.end)
            insert += eol; // the last line of the file had no line end
        insert.append(key).append("=").append(*value).append(eol);
        text.insert(after.end, insert);
    } else {
        if (!text.empty() && text.back() != '\n')
            text += eol;
        if (!lines.empty() && !Trim(Content(text, lines.back())).empty())
            text += eol;
        text.append("[").append(section).append("]").append(eol);
        text.append(key).append("=").append(*value).append(eol);
    }
    return true;
}

} // namespace

CProfileFile::CProfileFile(std::filesystem::path path) : m_path(std::move(path)) {}

CProfileSnapshot CProfileFile::Snapshot() const
{
    std::string text;
    if (ReadFileText(m_path, text) != ReadResult::Ok)
        return CProfileSnapshot();
    return CProfileSnapshot(std::move(text));
}

std::optional<std::string> CProfileFile::GetProfileString(std::string_view section,
                                                          std::string_view key) const
{
    return Snapshot().GetProfileString(section, key);
}

std::string CProfileFile::GetProfileString(std::string_view section, std::string_view key,
                                           std::string_view defaultValue) const
{
    return Snapshot().GetProfileString(section, key, defaultValue);
}

int CProfileFile::GetProfileInt(std::string_view section, std::string_view key, int nDefault) const
{
    return Snapshot().GetProfileInt(section, key, nDefault);
}

std::optional<std::string> CProfileSnapshot::GetProfileString(std::string_view section,
                                                              std::string_view key) const
{
    if (!m_text)
        return std::nullopt;
    const std::string& text = *m_text;
    const std::vector<CLine> lines = SplitLines(text);
    const CLocation loc = Locate(text, lines, Trim(section), Trim(key));
    if (!loc.keyLine)
        return std::nullopt;
    const auto entry = ParseEntry(Content(text, lines[*loc.keyLine]));
    return std::string(entry->value);
}

std::string CProfileSnapshot::GetProfileString(std::string_view section, std::string_view key,
                                               std::string_view defaultValue) const
{
    auto value = GetProfileString(section, key);
    return value ? std::move(*value) : std::string(defaultValue);
}

int CProfileSnapshot::GetProfileInt(std::string_view section, std::string_view key, int nDefault) const
{
    const auto value = GetProfileString(section, key);
    if (!value)
        return nDefault;
    std::string_view digits = *value;
    // from_chars takes a leading "-" but not "+"; "+-5" must not pass as a number.
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
        if (digits.empty() || digits.front() == '-')
            return nDefault;
    }
    long long number = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (ec != std::errc() || end != digits.data() + digits.size())
        return nDefault;
    // Both readings of a 16-bit value are accepted ("65535" and "-1" are the same pattern); anything wider is
    // no value this program wrote.
    if (number < -32768 || number > 65535)
        return nDefault;
    return Wrap16(number);
}

bool CProfileFile::WriteProfileInt(std::string_view section, std::string_view key, int nValue)
{
    const std::int16_t value = Wrap16(nValue);
    return WriteProfileString(section, key, std::to_string(value));
}

bool CProfileFile::WriteProfileString(std::string_view section, std::string_view key, std::string_view value)
{
    return Store(section, key, value);
}

bool CProfileFile::DeleteProfileKey(std::string_view section, std::string_view key)
{
    return Store(section, key, std::nullopt);
}

bool CProfileFile::Store(std::string_view section, std::string_view key,
                         std::optional<std::string_view> value)
{
    section = Trim(section);
    key = Trim(key);
    if (Refused(section, key, value))
        return false;

    std::string text;
    // A file that exists but cannot be read must not be replaced by one that lacks its contents.
    if (ReadFileText(m_path, text) == ReadResult::Failed)
        return false;
    return !Edit(text, section, key, value) || ReplaceFile(m_path, text);
}

bool CProfileFile::WriteProfileKeys(std::string_view section, const std::vector<CProfileChange>& changes)
{
    section = Trim(section);
    std::string text;
    if (ReadFileText(m_path, text) == ReadResult::Failed)
        return false;
    bool bAllAccepted = true;
    bool bChanged = false;
    for (const CProfileChange& change : changes) {
        const std::string_view key = Trim(change.key);
        const auto value = change.value ? std::optional<std::string_view>(*change.value) : std::nullopt;
        if (Refused(section, key, value)) {
            bAllAccepted = false;
            continue;
        }
        bChanged = Edit(text, section, key, value) || bChanged;
    }
    return (!bChanged || ReplaceFile(m_path, text)) && bAllAccepted;
}

std::filesystem::path CProfileFile::DefaultPath()
{
    constexpr const char* FILE_NAME = "VYT.INI";
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && *xdg == '/')
        return std::filesystem::path(xdg) / FILE_NAME;
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') {
        const passwd* pw = ::getpwuid(::getuid());
        home = pw != nullptr ? pw->pw_dir : nullptr;
    }
    if (home == nullptr || *home == '\0')
        return FILE_NAME;
    return std::filesystem::path(home) / ".config" / FILE_NAME;
}

CProfileFile& AppProfile()
{
    static CProfileFile profile(CProfileFile::DefaultPath());
    return profile;
}

void SetAppProfilePath(std::filesystem::path path)
{
    AppProfile().SetPath(std::move(path));
}
