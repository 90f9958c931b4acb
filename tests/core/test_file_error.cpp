// The message each file error shows, and the kind each system error number maps to.
#include "core/FileError.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

// The texts are compared in full, so a change of wording, punctuation or line break in any message
// has to be made here too.
TEST(FileError, EveryKindHasItsMessageWithThePathFilledIn)
{
    const std::string path = "/home/ana/days/KVX1.qdy";
    struct Case
    {
        FileErrorKind kind;
        const char* message;
    };
    // The disk-full and the two "Other" messages do not name the file, although the path is passed
    // to them as well. The access and generic kinds come in a reading and a writing form because
    // their sentences differ.
    const Case cases[] = {
        {FileErrorKind::Format, "/home/ana/days/KVX1.qdy\nUnexpected file format."},
        {FileErrorKind::NotFound, "/home/ana/days/KVX1.qdy\nCannot find this file.\n"
                                  "Please verify that the correct path and file name are given."},
        {FileErrorKind::AccessDeniedReading,
         "Unable to read from /home/ana/days/KVX1.qdy, it is opened by someone else."},
        {FileErrorKind::AccessDeniedWriting,
         "Unable to write to /home/ana/days/KVX1.qdy, it is read-only or opened by someone else."},
        {FileErrorKind::DiskFull, "Destination disk drive is full."},
        {FileErrorKind::GenericReading, "An unexpected error occured while reading /home/ana/days/KVX1.qdy."},
        {FileErrorKind::GenericWriting, "An unexpected error occured while writing /home/ana/days/KVX1.qdy."},
        {FileErrorKind::OtherOpening, "Failed to open document."},
        {FileErrorKind::OtherSaving, "Failed to save document."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The error is built from its kind alone; the path is supplied only when the message is
        // made.
        EXPECT_EQ(CFileError(c.kind).Message(path), c.message);
    }
}

TEST(FileError, APathHoldingThePlaceholderIsInsertedAsItIs)
{
    // The path itself contains %1 and %2. Replacing placeholders again in text already filled in
    // would put the path inside itself, so the inserted part must not be scanned a second time.
    EXPECT_EQ(CFileError(FileErrorKind::GenericReading).Message("/tmp/%1%2.qdy"),
              "An unexpected error occured while reading /tmp/%1%2.qdy.");
    // An empty path is accepted and simply leaves a gap in the sentence, "write to , it".
    EXPECT_EQ(CFileError(FileErrorKind::AccessDeniedWriting).Message(""),
              "Unable to write to , it is read-only or opened by someone else.");
}

// Each number is looked up for both operations, since the same failure may need a different
// message when opening than when saving.
TEST(FileError, SystemErrorsMapToKindsByOperation)
{
    struct Case
    {
        int nErrno;
        FileErrorKind reading;
        FileErrorKind writing;
    };
    using K = FileErrorKind;
    // Not-found and disk-full numbers give the same kind both ways; the rest split by operation.
    // EACCES, for example, is AccessDeniedReading on a read and AccessDeniedWriting on a write. A
    // directory in place of a file (EISDIR) counts as not found. The last four rows, 0 among them,
    // end in the "Other" kinds, so even a failure that set no error number gets a message.
    const Case cases[] = {
        {ENOENT, K::NotFound, K::NotFound},
        {ENOTDIR, K::NotFound, K::NotFound},
        {ENAMETOOLONG, K::NotFound, K::NotFound},
        {ELOOP, K::NotFound, K::NotFound},
        {EISDIR, K::NotFound, K::NotFound},
        {ENXIO, K::NotFound, K::NotFound},
        {ENODEV, K::NotFound, K::NotFound},
        {EACCES, K::AccessDeniedReading, K::AccessDeniedWriting},
        {EPERM, K::AccessDeniedReading, K::AccessDeniedWriting},
        {EROFS, K::AccessDeniedReading, K::AccessDeniedWriting},
        {ETXTBSY, K::AccessDeniedReading, K::AccessDeniedWriting},
        {EBUSY, K::AccessDeniedReading, K::AccessDeniedWriting},
        {ENOSPC, K::DiskFull, K::DiskFull},
        {EDQUOT, K::DiskFull, K::DiskFull},
        {EFBIG, K::DiskFull, K::DiskFull},
        {EIO, K::GenericReading, K::GenericWriting},
        {EMFILE, K::GenericReading, K::GenericWriting},
        {ENFILE, K::GenericReading, K::GenericWriting},
        {EBADF, K::GenericReading, K::GenericWriting},
        {ESPIPE, K::GenericReading, K::GenericWriting},
        {EINVAL, K::GenericReading, K::GenericWriting},
        {EMLINK, K::GenericReading, K::GenericWriting},
        {EOVERFLOW, K::GenericReading, K::GenericWriting},
        {ESTALE, K::GenericReading, K::GenericWriting},
        {EXDEV, K::GenericReading, K::GenericWriting},
        {EAGAIN, K::GenericReading, K::GenericWriting},
        {EINTR, K::GenericReading, K::GenericWriting},
        {ENOMEM, K::OtherOpening, K::OtherSaving},
        {EEXIST, K::OtherOpening, K::OtherSaving},
        {ENOTSUP, K::OtherOpening, K::OtherSaving},
        {0, K::OtherOpening, K::OtherSaving},
    };
    for (const Case& c : cases) {
        // The trace shows the bare number, which tells which row failed, as all rows share the
        // same checks.
        SCOPED_TRACE(c.nErrno);
        EXPECT_EQ(CFileError::KindFromErrno(c.nErrno, FileOperation::Reading), c.reading);
        EXPECT_EQ(CFileError::KindFromErrno(c.nErrno, FileOperation::Writing), c.writing);
        // FromErrno must agree with KindFromErrno and also keep the original number, because many
        // numbers share one kind and the number cannot be recovered from it: EIO and EINTR are
        // both GenericWriting here.
        const CFileError error = CFileError::FromErrno(c.nErrno, FileOperation::Writing);
        EXPECT_EQ(error.Kind(), c.writing);
        EXPECT_EQ(error.Errno(), c.nErrno);
        // An error made from a system number carries no archive cause.
        EXPECT_EQ(error.Cause(), ArchiveCause::None);
    }
}

} // namespace
