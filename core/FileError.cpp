#include "core/FileError.h"

#include "core/DayArchive.h"
#include "core/NumberText.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>

// System errors and the messages they lead to:
//
//   ENOENT ENOTDIR ENAMETOOLONG ELOOP EISDIR ENXIO ENODEV    -> not found or bad path
//   EACCES EPERM EROFS ETXTBSY EBUSY                         -> access denied (reading or writing)
//   ENOSPC EDQUOT EFBIG                                      -> disk full
//   EIO EMFILE ENFILE EBADF ESPIPE EINVAL EMLINK EOVERFLOW
//   ESTALE EXDEV EAGAIN EINTR                                -> unexpected error while reading / writing
//   anything else (ENOMEM, ENOTSUP, EEXIST, ...)             -> failed to open / save the document
//
// EMFILE and ENFILE are "too many open files", EINVAL an invalid file (say a pipe where a day file was asked
// for), EMLINK a full directory, ESPIPE a bad seek, EIO and ESTALE a fault of the device.
FileErrorKind CFileError::KindFromErrno(int nErrno, FileOperation operation)
{
    const bool bReading = operation == FileOperation::Reading;
    switch (nErrno) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EISDIR:
    case ENXIO:
    case ENODEV:
        return FileErrorKind::NotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
    case EBUSY:
        return bReading ? FileErrorKind::AccessDeniedReading : FileErrorKind::AccessDeniedWriting;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return FileErrorKind::DiskFull;
    case EIO:
    case EMFILE:
    case ENFILE:
    case EBADF:
    case ESPIPE:
    case EINVAL:
    case EMLINK:
    case EOVERFLOW:
    case ESTALE:
    case EXDEV:
    case EAGAIN:
    case EINTR:
        return bReading ? FileErrorKind::GenericReading : FileErrorKind::GenericWriting;
    default:
        return bReading ? FileErrorKind::OtherOpening : FileErrorKind::OtherSaving;
    }
}

CFileError CFileError::FromErrno(int nErrno, FileOperation operation)
{
    return CFileError(KindFromErrno(nErrno, operation), ArchiveCause::None, nErrno);
}

CFileError CFileError::TooManyEntries(std::size_t nEntries)
{
    CFileError error(FileErrorKind::TooManyEntries);
    error.m_nEntries = nEntries;
    return error;
}

namespace {

const char* MessageTemplate(FileErrorKind kind)
{
    switch (kind) {
    case FileErrorKind::Format:
        // The file's name comes first, as for a file not found: several files may have been opened at once.
        return "%1\nUnexpected file format.";
    case FileErrorKind::NotFound:
        return "%1\nCannot find this file.\nPlease verify that the correct path and file name are given.";
    case FileErrorKind::AccessDeniedReading:
        return "Unable to read from %1, it is opened by someone else.";
    case FileErrorKind::AccessDeniedWriting:
        return "Unable to write to %1, it is read-only or opened by someone else.";
    case FileErrorKind::DiskFull:
        return "Destination disk drive is full.";
    case FileErrorKind::GenericReading:
        return "An unexpected error occured while reading %1.";
    case FileErrorKind::GenericWriting:
        return "An unexpected error occured while writing %1.";
    case FileErrorKind::OtherOpening:
        return "Failed to open document.";
    case FileErrorKind::OtherSaving:
        return "Failed to save document.";
    case FileErrorKind::TooManyEntries:
        break; // built with its numbers by Message
    }
    return "Failed to open document.";
}

} // namespace

std::string CFileError::Message(const std::string& path) const
{
    if (m_kind == FileErrorKind::TooManyEntries) {
        const auto count = static_cast<std::int32_t>(std::min<std::size_t>(m_nEntries, INT32_MAX));
        return "This day holds " + LongToText(count) + " food entries, but a day file can hold at most " +
               LongToText(MAX_DAY_ENTRIES) + ".\nThe day was not saved. Remove some entries and save again.";
    }
    const std::string text = MessageTemplate(m_kind);
    std::string result;
    result.reserve(text.size() + path.size());
    // Only the one placeholder is replaced, and a "%1" inside the path is not looked at again.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '1') {
            result += path;
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

const char* CFileError::what() const noexcept
{
    switch (m_kind) {
    case FileErrorKind::Format:
        switch (m_cause) {
        case ArchiveCause::EndOfFile:
            return "day file format: unexpected end of file";
        case ArchiveCause::BadIndex:
            return "day file format: bad index";
        case ArchiveCause::BadClass:
            return "day file format: bad class";
        case ArchiveCause::BadSchema:
            return "day file format: bad schema";
        case ArchiveCause::None:
            break;
        }
        return "day file format";
    case FileErrorKind::NotFound:
        return "day file not found or bad path";
    case FileErrorKind::AccessDeniedReading:
        return "access denied reading day file";
    case FileErrorKind::AccessDeniedWriting:
        return "access denied writing day file";
    case FileErrorKind::DiskFull:
        return "disk full writing day file";
    case FileErrorKind::GenericReading:
        return "input error reading day file";
    case FileErrorKind::GenericWriting:
        return "output error writing day file";
    case FileErrorKind::OtherOpening:
        return "failed to open day file";
    case FileErrorKind::OtherSaving:
        return "failed to save day file";
    case FileErrorKind::TooManyEntries:
        return "too many entries for a day file";
    }
    return "day file error";
}
