// Reads arbitrary bytes as a day file. A day that reads must write again, and the bytes written must read
// back to the same entries and write again to the same bytes. Anything else that goes wrong aborts.
#include "core/DayArchive.h"
#include "core/FileError.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

bool SameEntries(const CDayMeals& a, const CDayMeals& b)
{
    for (std::size_t m = 0; m < a.size(); ++m) {
        if (a[m].GetSize() != b[m].GetSize())
            return false;
        for (int i = 0; i < a[m].GetSize(); ++i) {
            const CFood* x = a[m].GetAt(i);
            const CFood* y = b[m].GetAt(i);
            if (x->m_nFood != y->m_nFood || std::memcmp(&x->m_fServings, &y->m_fServings, sizeof(float)) != 0)
                return false;
        }
    }
    return true;
}

int EntryCount(const CDayMeals& meals)
{
    int n = 0;
    for (const CMeal& meal : meals)
        n += meal.GetSize();
    return n;
}

// One scratch file for the whole run, removed at exit.
class CScratchFile
{
public:
    CScratchFile()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "fuzz-day-XXXXXX").string();
        m_fd = ::mkstemp(pattern.data());
        if (m_fd < 0)
            std::abort();
        m_path = pattern;
    }
    ~CScratchFile()
    {
        ::close(m_fd);
        ::unlink(m_path.c_str());
    }
    const std::string& Hold(const std::uint8_t* data, std::size_t size)
    {
        if (::ftruncate(m_fd, 0) != 0 || ::pwrite(m_fd, data, size, 0) != static_cast<ssize_t>(size))
            std::abort();
        return m_path;
    }

private:
    int m_fd = -1;
    std::string m_path;
};

// The entries, or the cause of the format error.
struct CReadResult
{
    std::optional<CDayMeals> meals;
    ArchiveCause cause = ArchiveCause::None;
};

template <class Read> CReadResult Try(Read read)
{
    CReadResult result;
    try {
        result.meals = read();
    } catch (const CFileError& e) {
        if (e.Kind() != FileErrorKind::Format || e.Cause() == ArchiveCause::None)
            std::abort();
        result.cause = e.Cause();
    }
    return result;
}

// Aborts unless two reads of the same bytes gave the same.
void RequireSame(const CReadResult& a, const CReadResult& b)
{
    if (a.cause != b.cause || a.meals.has_value() != b.meals.has_value())
        std::abort();
    if (a.meals && !SameEntries(*a.meals, *b.meals))
        std::abort();
}

void CompareWithFileReading(const std::uint8_t* data, std::size_t size, const CReadResult& fromMemory)
{
    static CScratchFile scratch;
    const std::string& path = scratch.Hold(data, size);
    RequireSame(Try([&] { return ReadDayFile(path); }), fromMemory);
}

// The same bytes handed to the reader in short windows, as a file read in pieces hands them: the windows'
// edges fall inside words, names and entries.
void CompareWithReadingInWindows(const std::uint8_t* data, std::size_t size, const CReadResult& fromMemory)
{
    const std::size_t nWindow = size == 0 ? 1 : 1 + data[size - 1] % 17;
    RequireSame(Try([&] { return DecodeDayInWindows({data, size}, nWindow); }), fromMemory);
}

constexpr std::size_t FILE_READER_BUFFER = 512;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CReadResult read = Try([&] { return DecodeDay({data, size}); });
    CompareWithReadingInWindows(data, size, read);
    if (size > FILE_READER_BUFFER)
        CompareWithFileReading(data, size, read);
    if (!read.meals)
        return 0;
    const CDayMeals& meals = *read.meals;

    std::vector<std::uint8_t> bytes;
    try {
        bytes = EncodeDay(meals);
    } catch (const CFileError& e) {
        // Reading may accept more entries than one file may be written with; nothing else may fail.
        if (e.Cause() != ArchiveCause::BadIndex || EntryCount(meals) <= MAX_DAY_ENTRIES)
            std::abort();
        return 0;
    }
    if (bytes.size() > size)
        std::abort(); // what the system writes is never longer than what it read

    try {
        const CDayMeals again = DecodeDay(bytes);
        if (!SameEntries(meals, again) || EncodeDay(again) != bytes)
            std::abort();
    } catch (const CFileError&) {
        std::abort();
    }
    return 0;
}
