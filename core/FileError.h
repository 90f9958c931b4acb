#pragma once

#include <cstddef>
#include <exception>
#include <string>

// What went wrong with a day file, at the level of the message the user is shown.
enum class FileErrorKind
{
    Format,              // the bytes are not a day file (end of file, bad index, bad class, bad schema)
    NotFound,            // file not found or bad path
    AccessDeniedReading, // permission refused while opening or reading
    AccessDeniedWriting, // permission refused while creating, writing or replacing
    DiskFull,            // no room left on the device (or quota, or file size limit)
    GenericReading,      // an input error of the system while reading
    GenericWriting,      // an output error of the system while writing
    OtherOpening,        // anything else while opening a day
    OtherSaving,         // anything else while saving a day
    TooManyEntries,      // the day holds more food entries than a day file can; refused before writing
};

// Which rule of the day-file encoding the bytes broke (None for errors that are not format errors).
enum class ArchiveCause
{
    None,
    EndOfFile, // the bytes ended before the sixth meal was complete
    BadIndex,  // a tag names no class, a null or back-reference tag, or too many objects for one file
    BadClass,  // the class description is not "CFood"
    BadSchema, // the class description has a schema other than 0
};

// Whether a system error happened while loading a day or while saving one.
enum class FileOperation
{
    Reading,
    Writing,
};

// A failure to open, read or save a day file. Thrown by the day-file code, caught at the command that caused
// it.
class CFileError : public std::exception
{
public:
    explicit CFileError(FileErrorKind kind, ArchiveCause cause = ArchiveCause::None, int nErrno = 0)
        : m_kind(kind), m_cause(cause), m_nErrno(nErrno)
    {
    }

    // The refusal to save a day of nEntries food entries, more than a day file holds.
    static CFileError TooManyEntries(std::size_t nEntries);
    // A format error of the given cause.
    static CFileError Archive(ArchiveCause cause) { return CFileError(FileErrorKind::Format, cause); }
    // The error for a system error number (errno) met while reading or writing; see FileError.cpp for the
    // table.
    static CFileError FromErrno(int nErrno, FileOperation operation);
    // The kind a system error number maps to while reading or writing.
    static FileErrorKind KindFromErrno(int nErrno, FileOperation operation);

    FileErrorKind Kind() const { return m_kind; }
    ArchiveCause Cause() const { return m_cause; }
    int Errno() const { return m_nErrno; }             // 0 when the error did not come from the system
    std::size_t Entries() const { return m_nEntries; } // the day's entries for TooManyEntries, else 0

    // The message box text for this error, "%1" replaced by the file's path.
    std::string Message(const std::string& path) const;
    // A short fixed description of the kind, without the path (for logs and test output).
    const char* what() const noexcept override;

private:
    FileErrorKind m_kind;
    ArchiveCause m_cause;
    int m_nErrno;
    std::size_t m_nEntries = 0;
};
