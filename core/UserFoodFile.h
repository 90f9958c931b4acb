#pragma once

#include "core/Nutrients.h"

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The personal food file, a text file the user keeps with any editor: one food per line, a quoted name and up
// to eight comma-separated whole numbers (weight g, kcal, protein, carbohydrate and fat g, vitamin A RE,
// calcium mg, iron mg). Line k is personal food FIRST_USER_FOOD + k. The lines are read again whenever the
// file has changed, so an edit shows at the next lookup; the number of entries grows with the file and never
// shrinks while it is open, so a food's number never changes. A file that was removed or shortened has lost
// those lines; a file that exists but cannot be read (permissions, an input error) keeps serving the lines
// last read, is reported once through the read-error handler, and is read again at each lookup until it can
// be. The file is only ever read.
class CUserFoodFile
{
    friend class CUserFoodBatch;

public:
    // The name the file is looked for under: in the current directory at start-up, then in the program's
    // data folder (see UserFoodFileCandidates).
    static constexpr const char* DEFAULT_FILE_NAME = "userfood.txt";

    // A closed file: no entries.
    CUserFoodFile() = default;
    // Opens strPath and counts its lines; a missing or unreadable file leaves the object closed, silently.
    explicit CUserFoodFile(const std::string& strPath);
    virtual ~CUserFoodFile();
    CUserFoodFile(const CUserFoodFile&) = delete;
    CUserFoodFile& operator=(const CUserFoodFile&) = delete;

    // Opens strPath (closing any file held) and fixes the entry count; false, closed and count 0 when the
    // path is not a readable regular file.
    bool Open(const std::string& strPath);
    // Opens the first of paths that opens (see Open); false and closed, path the first one, when none does.
    bool OpenFirst(const std::vector<std::string>& paths);
    // Forgets the file: closed, count 0.
    void Close();

    // Whether a file was opened.
    bool IsOpen() const { return m_bOpen; }
    // The number of entries (0 when closed): the lines counted when the file was opened, more once lines are
    // added to it; lines removed keep their numbers (they read as empty entries). Looks at the file first.
    std::int16_t GetCount();
    // The path given to Open.
    const std::string& GetPath() const { return m_strPath; }

    // Called with the message for the user (the program's read-error text naming the file) when the open
    // file turns unreadable; once, until it has been read again. It may run inside any lookup, so a handler
    // that shows a window should show it later, not from within the call.
    using ReadErrorHandler = std::function<void(const std::string& strMessage)>;
    void SetReadErrorHandler(ReadErrorHandler handler) { m_readErrorHandler = std::move(handler); }
    // A number that changes whenever what the lookups give may have changed (the file's lines, its count,
    // another file opened or closed). Looks at the file first.
    std::uint64_t GetGeneration();
    // The system error (errno) of the last failed reading, 0 while the file reads.
    int GetReadError() const { return m_nReadErrno; }

    // Name of entry k as UTF-8 text; empty when line k does not exist now.
    std::string GetName(std::size_t k);
    // Calls name with the name of each entry k = 0 .. nNames - 1 in turn, as GetName(k) gives it in one
    // CUserFoodBatch, but without copying it: the text lasts only for the call.
    void ForEachName(std::size_t nNames, const std::function<void(std::string_view)>& name);
    // Amounts of one serving of entry k; weight 100 and all else 0 when line k does not exist now.
    CNutrients GetValues(std::size_t k);

    // The lines the file holds now (every line, also those beyond GetCount), for listing and searching.
    std::size_t GetLineCount();
    // Line k as UTF-8 text without its line end, cut at 117 characters (its amounts are read from all of
    // it); empty when line k does not exist now.
    std::string GetLine(std::size_t k);
    // All current lines, as GetLine gives them.
    std::vector<std::string> GetLines();

private:
    struct SEntry
    {
        std::string strLine;
        std::string strName;
        CNutrients values;
        bool operator==(const SEntry& other) const = default;
    };

    // What identifies one state of the file: which file it is, its size and its change times.
    struct SFileStamp
    {
        bool bExists = false;
        unsigned long long nDevice = 0;
        unsigned long long nInode = 0;
        long long nSize = 0;
        std::timespec modified{};
        std::timespec changed{};
        bool operator==(const SFileStamp& other) const;
    };

    // Reads the file again when it changed since the last read; afterwards m_entries is its content, or what
    // was last read when it cannot be read now.
    void Refresh();
    // Reads the file now: 0, or the system error met, leaving m_entries as they were.
    int Reload();
    // The file cannot be read now (nErrno): the entries stay, the user is told once.
    void NoteReadError(int nErrno);
    const SEntry* Entry(std::size_t k);

    bool m_bOpen = false;
    std::int16_t m_nEntries = 0;
    std::string m_strPath;
    int m_nDirFd = -1;         // the directory the file was opened in
    std::string m_strFileName; // the file's name in that directory
    std::vector<SEntry> m_entries;
    SFileStamp m_stamp;
    bool m_bStampValid = false;   // m_entries match m_stamp, and a change since then would alter the stamp
    int m_nBatchDepth = 0;        // CUserFoodBatch objects alive
    bool m_bBatchChecked = false; // the file was checked since the outermost one began
    int m_nReadErrno = 0;         // why the file could not be read at the last try; 0 when it could
    std::uint64_t m_nGeneration = 0;
    std::string m_strFullPath; // the path as the user is told it
    ReadErrorHandler m_readErrorHandler;
};

// The lookups of one computation over many entries (the totals of a day): while one of these lives the
// personal file is checked for changes at the first lookup only, so the whole computation reads one state
// of the file and pays for one check instead of one per entry. A change is seen at the first lookup after
// the outermost batch ends. Batches nest; keep each to one computation, never across user input.
class CUserFoodBatch
{
public:
    // Starts a batch of lookups of file (which must outlive the batch).
    explicit CUserFoodBatch(CUserFoodFile& file);
    // Starts a batch of lookups of the program's personal food file.
    CUserFoodBatch();
    ~CUserFoodBatch();
    CUserFoodBatch(const CUserFoodBatch&) = delete;
    CUserFoodBatch& operator=(const CUserFoodBatch&) = delete;

private:
    CUserFoodFile& m_file;
};

// Where the program looks for its personal food file, in this order: DEFAULT_FILE_NAME in the current
// directory, then DEFAULT_FILE_NAME in $XDG_DATA_HOME/quorvanta-gravidel (~/.local/share/quorvanta-gravidel
// when that is unset or not absolute). The second is left out when no home folder is known.
std::vector<std::string> UserFoodFileCandidates();

// The one personal food file of the program, opened from the first of UserFoodFileCandidates that opens, on
// first use. Safe to call during static initialisation of other files.
CUserFoodFile& GetUserFoodFile();

// The same object; bound when this program's static initialisation runs, so that the file is opened at
// start-up.
extern CUserFoodFile& theUserFoodFile;
