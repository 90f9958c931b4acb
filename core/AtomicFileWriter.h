#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// How WriteFileAtomically put the bytes in place.
enum class FileWriteWay
{
    None,     // nothing was written (the write failed before any byte reached the target)
    NewFile,  // there was no file: a new one was written beside and renamed to the name
    Replaced, // the finished file was written beside and renamed over the old one
    InPlace,  // the old file was overwritten where it stands (see WriteFileAtomically)
};

// The outcome of a write: nError is 0 on success, else the errno value of the step that failed.
struct CFileWriteResult
{
    int nError = 0;
    FileWriteWay way = FileWriteWay::None;

    bool Ok() const { return nError == 0; }
};

// The one writer of every file the program saves (day files, the settings file, exports). Makes bytes the
// whole contents of the file at path:
// - A symbolic link is followed (link after link) to the file it names, and that file is written; the link
//   stays.
// - A target that is not a regular file is refused (EISDIR for a folder, EINVAL otherwise), and so is a
//   target the process may not write or one without any write permission bit, even for the superuser
//   (EACCES, or EROFS on a read-only file system).
// - Normally the bytes go to a temporary file beside the target ("." name "." 8 hex digits ".tmp", the name
//   cut short where the whole would be too long a name or path), which is flushed to disk, given the old
//   file's owner, group and mode, renamed over the target, and then the folder is flushed as well: the name
//   always holds either the old or the complete new contents. Only a folder so deep that not even the
//   shortest temporary path fits is refused (ENAMETOOLONG).
// - Where a rename cannot keep what the old file has, the finished bytes are written in place instead and
//   flushed: when the old file has more than one hard link, when the folder refuses a new entry (EACCES or
//   EPERM: a writable file in a folder the user cannot write), or when the temporary file cannot be given
//   the old file's owner, group or mode (a file of another owner or group). The space for the new bytes is
//   reserved first where the file system allows it, so a full disk is mostly found before the old
//   contents are touched.
// - A new file is made with 0666 less the umask; its folder must exist.
// - On any failure no temporary file is left behind, and the old file is unchanged unless the failure came
//   part-way through an in-place write.
CFileWriteResult WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);
CFileWriteResult WriteFileAtomically(const std::string& path, std::string_view text);

// The file a write to path lands in: path itself, or where its chain of symbolic links ends (which may not
// exist yet). Empty with errno ELOOP after 40 links.
std::string ResolveWriteTarget(const std::string& path, int* pError = nullptr);
