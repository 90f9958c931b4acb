#include "core/UserFoodFile.h"

#include "core/FileError.h"
#include "core/UserFoodLine.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A file whose modification time is this close to the moment it was read may change again within the same
// timestamp tick without its stamp changing, so it is read again at the next lookup until it has been quiet
// for longer. File systems with sub-second stamps tick at most every few milliseconds; one that keeps whole
// seconds only (two on FAT) is told by a zero nanosecond part.
constexpr long long RACY_NANOSECONDS_FINE = 100'000'000;
constexpr long long RACY_NANOSECONDS_COARSE = 3'000'000'000;

constexpr std::size_t READ_CHUNK = 64 * 1024;

// Closes a descriptor on every way out of a scope.
class CFileDescriptor
{
public:
    explicit CFileDescriptor(int fd) : m_fd(fd) {}
    ~CFileDescriptor()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    CFileDescriptor(const CFileDescriptor&) = delete;
    CFileDescriptor& operator=(const CFileDescriptor&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

bool SameTime(const std::timespec& a, const std::timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

long long Nanoseconds(const std::timespec& t)
{
    return static_cast<long long>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// Whether a change made right after the read could leave the file's stamp as it was. A modification time
// well ahead of the clock (a file from a machine whose clock ran ahead) is as safe as an old one: a save now
// gives an earlier time, so the stamp changes.
bool IsRacy(const std::timespec& modified, const std::timespec& readTime)
{
    const long long window = modified.tv_nsec == 0 ? RACY_NANOSECONDS_COARSE : RACY_NANOSECONDS_FINE;
    const long long age = Nanoseconds(readTime) - Nanoseconds(modified);
    return age > -window && age < window;
}

} // namespace

bool CUserFoodFile::SFileStamp::operator==(const SFileStamp& other) const
{
    return bExists == other.bExists && nDevice == other.nDevice && nInode == other.nInode &&
           nSize == other.nSize && SameTime(modified, other.modified) && SameTime(changed, other.changed);
}

namespace {

template <typename Stamp> Stamp StampOf(const struct stat& st)
{
    Stamp stamp;
    stamp.bExists = true;
    stamp.nDevice = static_cast<unsigned long long>(st.st_dev);
    stamp.nInode = static_cast<unsigned long long>(st.st_ino);
    stamp.nSize = static_cast<long long>(st.st_size);
    stamp.modified = st.st_mtim;
    stamp.changed = st.st_ctim;
    return stamp;
}

} // namespace

CUserFoodFile::CUserFoodFile(const std::string& strPath)
{
    Open(strPath);
}

CUserFoodFile::~CUserFoodFile()
{
    Close();
}

bool CUserFoodFile::Open(const std::string& strPath)
{
    Close();
    m_strPath = strPath;
    // The file is looked up in the directory it was found in, even if the current directory changes later;
    // a lookup through a held directory is also cheaper than walking the whole path each time.
    const fs::path path(strPath);
    std::error_code ec;
    const fs::path full = fs::absolute(path, ec);
    m_strFullPath = ec ? strPath : full.lexically_normal().string();
    m_strFileName = path.filename().string();
    const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    if (!m_strFileName.empty()) {
        m_nDirFd = ::open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    if (m_nDirFd < 0 || Reload() != 0) {
        Close();
        m_strPath = strPath;
        return false;
    }
    m_bOpen = true;
    return true;
}

bool CUserFoodFile::OpenFirst(const std::vector<std::string>& paths)
{
    for (const std::string& path : paths) {
        if (Open(path)) {
            return true;
        }
    }
    Close();
    m_strPath = paths.empty() ? std::string() : paths.front();
    return false;
}

std::uint64_t CUserFoodFile::GetGeneration()
{
    Refresh();
    return m_nGeneration;
}

std::int16_t CUserFoodFile::GetCount()
{
    Refresh();
    return m_nEntries;
}

void CUserFoodFile::Close()
{
    ++m_nGeneration;
    if (m_nDirFd >= 0) {
        ::close(m_nDirFd);
        m_nDirFd = -1;
    }
    m_strFileName.clear();
    m_bOpen = false;
    m_nEntries = 0;
    m_entries.clear();
    m_stamp = SFileStamp{};
    m_bStampValid = false;
    m_bBatchChecked = false;
    m_nReadErrno = 0;
    m_strFullPath.clear();
}

int CUserFoodFile::Reload()
{
    // Non-blocking, so that a FIFO put in the file's place cannot hang the program; only regular files are
    // read.
    const CFileDescriptor fd(::openat(m_nDirFd, m_strFileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.Get() < 0) {
        return errno;
    }
    struct stat st
    {
    };
    if (::fstat(fd.Get(), &st) != 0) {
        return errno;
    }
    if (!S_ISREG(st.st_mode)) {
        return EINVAL; // a folder or a device in the file's place cannot be read as text
    }
    std::timespec readTime{};
    ::clock_gettime(CLOCK_REALTIME, &readTime);

    UserFoodLine::CLineSplitter splitter;
    std::array<char, READ_CHUNK> buffer{};
    while (!splitter.IsDone()) {
        const ssize_t n = ::read(fd.Get(), buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return errno;
        }
        if (n == 0) {
            break;
        }
        splitter.Feed(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
    }

    std::vector<UserFoodLine::SLine> lines = splitter.Finish();
    std::vector<SEntry> entries;
    entries.reserve(lines.size());
    for (UserFoodLine::SLine& line : lines) {
        SEntry entry;
        entry.strName = UserFoodLine::ExtractName(line.strText);
        entry.values = line.values;
        entry.strLine = std::move(line.strText);
        entries.push_back(std::move(entry));
    }
    if (entries != m_entries) {
        ++m_nGeneration;
    }
    m_entries = std::move(entries);
    // Lines added while the file is open are new foods; numbers already given out stay as they are.
    m_nEntries =
        std::max(m_nEntries, static_cast<std::int16_t>(std::min(m_entries.size(), UserFoodLine::MAX_LINES)));
    m_stamp = StampOf<SFileStamp>(st);
    m_bStampValid = !IsRacy(st.st_mtim, readTime);
    m_nReadErrno = 0;
    return 0;
}

void CUserFoodFile::NoteReadError(int nErrno)
{
    const bool bFirst = m_nReadErrno == 0;
    m_nReadErrno = nErrno;
    m_bStampValid = false; // try again at the next lookup
    if (bFirst && m_readErrorHandler) {
        m_readErrorHandler(CFileError::FromErrno(nErrno, FileOperation::Reading).Message(m_strFullPath));
    }
}

void CUserFoodFile::Refresh()
{
    if (!m_bOpen) {
        return;
    }
    if (m_nBatchDepth > 0) {
        if (m_bBatchChecked) {
            return;
        }
        m_bBatchChecked = true;
    }
    struct stat st
    {
    };
    SFileStamp now;
    int nErrno = 0;
    if (::fstatat(m_nDirFd, m_strFileName.c_str(), &st, 0) == 0) {
        now = StampOf<SFileStamp>(st);
    } else {
        nErrno = errno;
    }
    if (m_bStampValid && now == m_stamp) {
        return;
    }
    if (nErrno == 0) {
        nErrno = Reload();
    }
    if (nErrno == ENOENT || nErrno == ENOTDIR) {
        // Removed (or renamed away): its lines no longer exist. Its return changes the stamp.
        if (!m_entries.empty()) {
            ++m_nGeneration;
        }
        m_entries.clear();
        m_stamp = SFileStamp{};
        m_bStampValid = true;
        m_nReadErrno = 0;
    } else if (nErrno != 0) {
        NoteReadError(nErrno);
    }
}

const CUserFoodFile::SEntry* CUserFoodFile::Entry(std::size_t k)
{
    Refresh();
    return k < m_entries.size() ? &m_entries[k] : nullptr;
}

std::string CUserFoodFile::GetName(std::size_t k)
{
    const SEntry* entry = Entry(k);
    return entry ? entry->strName : std::string();
}

void CUserFoodFile::ForEachName(std::size_t nNames, const std::function<void(std::string_view)>& name)
{
    // In a batch the entries stay as first read, also when name looks something up.
    const CUserFoodBatch batch(*this);
    Refresh();
    for (std::size_t k = 0; k < nNames; ++k) {
        name(k < m_entries.size() ? std::string_view(m_entries[k].strName) : std::string_view());
    }
}

CNutrients CUserFoodFile::GetValues(std::size_t k)
{
    if (const SEntry* entry = Entry(k)) {
        return entry->values;
    }
    CNutrients values;
    values.m_lAmount[nutWeight] = 100;
    return values;
}

std::size_t CUserFoodFile::GetLineCount()
{
    Refresh();
    return m_entries.size();
}

std::string CUserFoodFile::GetLine(std::size_t k)
{
    const SEntry* entry = Entry(k);
    return entry ? entry->strLine : std::string();
}

std::vector<std::string> CUserFoodFile::GetLines()
{
    Refresh();
    std::vector<std::string> lines;
    lines.reserve(m_entries.size());
    for (const SEntry& entry : m_entries) {
        lines.push_back(entry.strLine);
    }
    return lines;
}

CUserFoodBatch::CUserFoodBatch(CUserFoodFile& file) : m_file(file)
{
    ++m_file.m_nBatchDepth;
}

CUserFoodBatch::CUserFoodBatch() : CUserFoodBatch(GetUserFoodFile()) {}

CUserFoodBatch::~CUserFoodBatch()
{
    if (--m_file.m_nBatchDepth == 0) {
        m_file.m_bBatchChecked = false;
    }
}

std::vector<std::string> UserFoodFileCandidates()
{
    std::vector<std::string> paths = {CUserFoodFile::DEFAULT_FILE_NAME};
    fs::path dataHome;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && fs::path(xdg).is_absolute()) {
        dataHome = xdg;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && fs::path(home).is_absolute()) {
        dataHome = fs::path(home) / ".local" / "share";
    } else if (const passwd* pw = ::getpwuid(::getuid());
               pw != nullptr && pw->pw_dir != nullptr && fs::path(pw->pw_dir).is_absolute()) {
        dataHome = fs::path(pw->pw_dir) / ".local" / "share";
    }
    if (!dataHome.empty()) {
        paths.push_back((dataHome / "quorvanta-gravidel" / CUserFoodFile::DEFAULT_FILE_NAME).string());
    }
    return paths;
}

CUserFoodFile& GetUserFoodFile()
{
    static CUserFoodFile file;
    static const bool bOpened = file.OpenFirst(UserFoodFileCandidates());
    (void)bOpened;
    return file;
}

CUserFoodFile& theUserFoodFile = GetUserFoodFile();
