#include "core/AtomicFileWriter.h"

#include "core/FileHandle.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <filesystem>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// As the system itself gives up on a chain of links.
constexpr int MAX_LINKS = 40;
// Attempts at a temporary name nobody else holds.
constexpr int MAX_TEMPORARY_ATTEMPTS = 100;

std::string FolderOf(const std::filesystem::path& target)
{
    const std::filesystem::path parent = target.parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

// "." name "." 8 hex digits ".tmp" beside target. Where the decoration would make the name longer than a
// folder entry or the path longer than the system takes, the name part is cut (never inside a UTF-8
// character), so every file that can be named can also be replaced; only a folder too deep for even the
// shortest temporary path is refused (ENAMETOOLONG).
std::string TemporaryName(const std::filesystem::path& target, std::uint32_t nonce)
{
    static const char HEX[] = "0123456789abcdef";
    std::string suffix(8, '0');
    for (int i = 7; i >= 0; --i, nonce >>= 4)
        suffix[static_cast<std::size_t>(i)] = HEX[nonce & 0xF];
    const std::string folder = FolderOf(target);
    std::string base = target.filename().string();
    const std::size_t decoration = 1 + 1 + suffix.size() + 4; // "." base "." suffix ".tmp"
    const std::size_t pathRoom = PATH_MAX - 1 - std::min<std::size_t>(PATH_MAX - 1, folder.size() + 1);
    const std::size_t room = std::min<std::size_t>(NAME_MAX, pathRoom);
    if (base.size() + decoration > room) {
        std::size_t cut = room > decoration ? room - decoration : 0;
        while (cut > 0 && (static_cast<unsigned char>(base[cut]) & 0xC0) == 0x80)
            --cut;
        base.resize(cut);
    }
    return (std::filesystem::path(folder) / ("." + base + "." + suffix + ".tmp")).string();
}

int WriteAll(int fd, std::span<const std::uint8_t> bytes, off_t offset)
{
    while (!bytes.empty()) {
        const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), offset);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return ENOSPC;
        bytes = bytes.subspan(static_cast<std::size_t>(n));
        offset += n;
    }
    return 0;
}

void SyncFolder(const std::string& folder)
{
    // The file is complete already; a folder that cannot be flushed loses nothing that was promised.
    CFileHandle dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() >= 0)
        (void)::fsync(dir.Get());
}

// Makes a new temporary file beside target, or returns the errno value that prevented it.
int CreateTemporary(const std::filesystem::path& target, CFileHandle& file, std::string& name)
{
    std::uint32_t nonce =
        static_cast<std::uint32_t>(::getpid()) * 2654435761u ^
        static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    for (int attempt = 0; attempt < MAX_TEMPORARY_ATTEMPTS;
         ++attempt, nonce = nonce * 1664525u + 1013904223u) {
        name = TemporaryName(target, nonce);
        // 0666 less the umask, as any file the program creates.
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0) {
            file = CFileHandle(fd);
            return 0;
        }
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

// Gives the temporary file the old file's owner, group and mode; false when the system does not let us
// (only the superuser gives a file away, and only to a group of her own may anyone else).
bool TakeOverIdentity(int fd, const struct stat& old)
{
    (void)::fchown(fd, old.st_uid, old.st_gid);
    // The mode after the owner, as a change of owner may clear set-id bits.
    (void)::fchmod(fd, old.st_mode & 07777);
    struct stat now
    {
    };
    return ::fstat(fd, &now) == 0 && now.st_uid == old.st_uid && now.st_gid == old.st_gid &&
           (now.st_mode & 07777) == (old.st_mode & 07777);
}

CFileWriteResult Failed(int nError)
{
    return {nError, FileWriteWay::None};
}

// Writes into a temporary file and renames it to target; std::nullopt when the temporary file cannot keep
// what the old file has (the caller then writes in place). Nothing is left behind on any failure.
std::optional<CFileWriteResult> WriteBesideAndRename(const std::filesystem::path& target,
                                                     const struct stat* old,
                                                     std::span<const std::uint8_t> bytes)
{
    CFileHandle file;
    std::string temp;
    if (const int err = CreateTemporary(target, file, temp); err != 0) {
        if (old != nullptr && (err == EACCES || err == EPERM))
            return std::nullopt;
        return Failed(err);
    }
    const auto discard = [&](int err) -> std::optional<CFileWriteResult> {
        file.Close();
        ::unlink(temp.c_str());
        return err == 0 ? std::nullopt : std::optional<CFileWriteResult>(Failed(err));
    };
    if (old != nullptr && !TakeOverIdentity(file.Get(), *old))
        return discard(0);
    if (int err = WriteAll(file.Get(), bytes, 0); err != 0)
        return discard(err);
    if (::fsync(file.Get()) != 0)
        return discard(errno);
    if (const int err = file.Close(); err != 0)
        return discard(err);
    if (::rename(temp.c_str(), target.c_str()) != 0)
        return discard(errno);
    SyncFolder(FolderOf(target));
    return CFileWriteResult{0, old != nullptr ? FileWriteWay::Replaced : FileWriteWay::NewFile};
}

CFileWriteResult WriteInPlace(const std::filesystem::path& target, const struct stat& old,
                              std::span<const std::uint8_t> bytes)
{
    CFileHandle file(::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW));
    if (file.Get() < 0)
        return Failed(errno);
    struct stat now
    {
    };
    if (::fstat(file.Get(), &now) != 0)
        return Failed(errno);
    if (now.st_dev != old.st_dev || now.st_ino != old.st_ino)
        return Failed(EAGAIN); // the name was given to another file meanwhile
    // Reserve the blocks without changing the size: a full disk shows here, before a byte is overwritten.
    const off_t size = static_cast<off_t>(bytes.size());
    if (size > now.st_size && ::fallocate(file.Get(), FALLOC_FL_KEEP_SIZE, 0, size) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS && errno != EINVAL)
        return Failed(errno);
    if (int err = WriteAll(file.Get(), bytes, 0); err != 0)
        return {err, FileWriteWay::InPlace};
    if (::ftruncate(file.Get(), size) != 0 || ::fsync(file.Get()) != 0)
        return {errno, FileWriteWay::InPlace};
    if (const int err = file.Close(); err != 0)
        return {err, FileWriteWay::InPlace};
    return {0, FileWriteWay::InPlace};
}

} // namespace

std::string ResolveWriteTarget(const std::string& path, int* pError)
{
    std::filesystem::path current = path;
    for (int links = 0; links <= MAX_LINKS; ++links) {
        struct stat st
        {
        };
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current.string();
        std::vector<char> buffer(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t n = ::readlink(current.c_str(), buffer.data(), buffer.size());
        if (n < 0 || static_cast<std::size_t>(n) >= buffer.size())
            return current.string(); // changed under us; the write itself will see what stands there
        const std::filesystem::path next(std::string(buffer.data(), static_cast<std::size_t>(n)));
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    if (pError != nullptr)
        *pError = ELOOP;
    return std::string();
}

CFileWriteResult WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes)
{
    int linkError = 0;
    const std::filesystem::path target = ResolveWriteTarget(path, &linkError);
    if (linkError != 0)
        return Failed(linkError);

    struct stat old
    {
    };
    if (::stat(target.c_str(), &old) != 0) {
        if (errno != ENOENT)
            return Failed(errno);
        if (std::optional<CFileWriteResult> result = WriteBesideAndRename(target, nullptr, bytes))
            return *result;
        return Failed(EACCES); // not reached: a new file never falls back
    }
    if (S_ISDIR(old.st_mode))
        return Failed(EISDIR);
    if (!S_ISREG(old.st_mode))
        return Failed(EINVAL);
    // A file the user made read-only stays as it is, whoever runs the program.
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return Failed(errno);
    if ((old.st_mode & 0222) == 0)
        return Failed(EACCES);

    if (old.st_nlink <= 1) {
        if (std::optional<CFileWriteResult> result = WriteBesideAndRename(target, &old, bytes))
            return *result;
    }
    return WriteInPlace(target, old, bytes);
}

CFileWriteResult WriteFileAtomically(const std::string& path, std::string_view text)
{
    return WriteFileAtomically(
        path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}
