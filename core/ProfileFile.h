#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The settings file's text as it stood at one reading: any number of keys read from it cost no further read.
// Keep one only for the keys wanted at one moment; a value written afterwards is seen by the next snapshot.
class CProfileSnapshot
{
public:
    // An empty snapshot, as of a missing file: every key reads as missing.
    CProfileSnapshot() = default;

    // As CProfileFile::GetProfileInt, from this text.
    int GetProfileInt(std::string_view section, std::string_view key, int nDefault) const;
    // As CProfileFile::GetProfileString, from this text.
    std::optional<std::string> GetProfileString(std::string_view section, std::string_view key) const;
    // The stored text, or defaultValue when it is missing.
    std::string GetProfileString(std::string_view section, std::string_view key,
                                 std::string_view defaultValue) const;

private:
    friend class CProfileFile;
    explicit CProfileSnapshot(std::optional<std::string> text) : m_text(std::move(text)) {}

    std::optional<std::string> m_text; // nullopt when the file was missing or unreadable
};

// One key of a WriteProfileKeys call: the text to store, or nullopt to remove the key.
struct CProfileChange
{
    std::string key;
    std::optional<std::string> value;
};

// A settings file of "[Section]" lines followed by "key=value" lines. Section and key names match whatever
// their ASCII letter case; blanks around names and values do not count. Every read reads the file afresh.
// A write changes only the line it must, keeps every other byte of the file (comments, blank lines, unknown
// keys, CR LF line ends) and replaces the file atomically; on failure the old file stays as it was.
class CProfileFile
{
public:
    // The file need not exist; nothing is read or created until the first call.
    explicit CProfileFile(std::filesystem::path path);
    virtual ~CProfileFile() = default;

    // The file this object reads and writes.
    const std::filesystem::path& GetPath() const { return m_path; }
    // Points this object at another file (used for the program's own settings file).
    void SetPath(std::filesystem::path path) { m_path = std::move(path); }

    // The stored whole number as a signed 16-bit value ("65535" reads as -1), or nDefault when the file,
    // section or key is missing, or the value is not a whole number within -32768..65535.
    int GetProfileInt(std::string_view section, std::string_view key, int nDefault) const;
    // Stores the low 16 bits of nValue as signed decimal text (65535 is written "-1"); false if not stored.
    bool WriteProfileInt(std::string_view section, std::string_view key, int nValue);

    // The stored text with blanks around it removed, or nullopt when the file, section or key is missing.
    std::optional<std::string> GetProfileString(std::string_view section, std::string_view key) const;
    // The stored text, or defaultValue when it is missing.
    std::string GetProfileString(std::string_view section, std::string_view key,
                                 std::string_view defaultValue) const;
    // Stores the text; false if not stored, or if a name or the value would break the file's line structure
    // (line breaks anywhere, "=" in a key, "]" in a section name, blanks around a value).
    bool WriteProfileString(std::string_view section, std::string_view key, std::string_view value);

    // Removes the key's line, and any repeat of it in the same section; true when the key is absent
    // afterwards, false if the file could not be written.
    bool DeleteProfileKey(std::string_view section, std::string_view key);

    // Stores or removes several keys of one section as WriteProfileString and DeleteProfileKey do, with one
    // reading and at most one replacement of the file. A change those would refuse is left out and the
    // others still made; false if any was left out or the file could not be written.
    bool WriteProfileKeys(std::string_view section, const std::vector<CProfileChange>& changes);

    // Reads the file once, for several keys wanted together; a missing or unreadable file gives an empty one.
    CProfileSnapshot Snapshot() const;

    // $XDG_CONFIG_HOME/VYT.INI, or ~/.config/VYT.INI when that variable is unset, empty or relative.
    static std::filesystem::path DefaultPath();

private:
    bool Store(std::string_view section, std::string_view key, std::optional<std::string_view> value);

    std::filesystem::path m_path;
};

// The program's own settings file, at DefaultPath() unless SetAppProfilePath chose another. Not thread-safe:
// the program reads and writes its settings on the user-interface thread only.
CProfileFile& AppProfile();
// Points AppProfile() at another file (tests use a temporary one).
void SetAppProfilePath(std::filesystem::path path);
