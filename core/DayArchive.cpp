#include "core/DayArchive.h"

#include "core/AtomicFileWriter.h"
#include "core/FileError.h"
#include "core/FileHandle.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::uint16_t NEW_CLASS_TAG = 0xFFFF;
constexpr std::uint16_t CLASS_TAG = 0x8000;
constexpr std::uint16_t NULL_TAG = 0x0000;
// The index counter of one file may not exceed this; index 0 is the null entry.
constexpr std::uint32_t MAX_MAP_COUNT = 0x7FFE;
constexpr std::uint16_t MAX_CLASS_NAME = 64;
constexpr char FOOD_CLASS_NAME[] = "CFood";
constexpr std::uint16_t FOOD_CLASS_NAME_LENGTH = sizeof(FOOD_CLASS_NAME) - 1;
constexpr std::uint16_t FOOD_SCHEMA = 0;
// A day file is read through one buffer of its own size, so that a day of any size the format can index
// takes one read; the buffer is never smaller than the first figure nor larger than the second (a bigger file
// is read a buffer at a time, as far as the day in it reaches).
constexpr std::size_t MIN_FILE_BUFFER = 512;
constexpr std::size_t MAX_FILE_BUFFER = std::size_t{1} << 20;
// The bytes of an entry that refers to a class read before: tag, food number, servings.
constexpr std::size_t ENTRY_BYTES = 8;
// No 16-bit tag is this value.
constexpr std::uint32_t NO_TAG = 0x10000;

[[noreturn]] void Fail(ArchiveCause cause)
{
    throw CFileError::Archive(cause);
}

[[noreturn]] void FailErrno(int nErrno, FileOperation operation)
{
    throw CFileError::FromErrno(nErrno, operation);
}

// ---------------------------------------------------------------------------------------------------------------
// Writing

class CStoreArchive
{
public:
    explicit CStoreArchive(std::vector<std::uint8_t>& out) : m_out(out) {}

    void WriteDay(const CDayMeals& meals)
    {
        for (const CMeal& meal : meals) {
            // A meal cannot outgrow its count word without also breaking the entry limit, checked below.
            WriteWord(static_cast<std::uint16_t>(std::min(meal.GetSize(), 0xFFFF)));
            for (int i = 0; i < meal.GetSize(); ++i)
                WriteFood(*meal.GetAt(i));
        }
    }

private:
    void WriteFood(const CFood& food)
    {
        // Every entry is a distinct object, so no back-reference tag is ever written.
        if (m_nFoodClass == 0) {
            WriteWord(NEW_CLASS_TAG);
            WriteWord(FOOD_SCHEMA);
            WriteWord(FOOD_CLASS_NAME_LENGTH);
            m_out.insert(m_out.end(), FOOD_CLASS_NAME, FOOD_CLASS_NAME + FOOD_CLASS_NAME_LENGTH);
            m_nFoodClass = NextIndex();
        } else {
            WriteWord(static_cast<std::uint16_t>(CLASS_TAG + m_nFoodClass));
        }
        NextIndex();
        std::uint32_t bits = 0;
        static_assert(sizeof(bits) == sizeof(food.m_fServings));
        std::memcpy(&bits, &food.m_fServings, sizeof(bits));
        const std::uint8_t data[6] = {
            static_cast<std::uint8_t>(food.m_nFood & 0xFF), static_cast<std::uint8_t>(food.m_nFood >> 8),
            static_cast<std::uint8_t>(bits & 0xFF),         static_cast<std::uint8_t>((bits >> 8) & 0xFF),
            static_cast<std::uint8_t>((bits >> 16) & 0xFF), static_cast<std::uint8_t>(bits >> 24),
        };
        m_out.insert(m_out.end(), std::begin(data), std::end(data));
    }

    std::uint32_t NextIndex()
    {
        if (m_nMapCount + 1 > MAX_MAP_COUNT)
            Fail(ArchiveCause::BadIndex);
        return m_nMapCount++;
    }

    void WriteWord(std::uint16_t w)
    {
        const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(w & 0xFF),
                                       static_cast<std::uint8_t>(w >> 8)};
        m_out.insert(m_out.end(), std::begin(bytes), std::end(bytes));
    }

    std::vector<std::uint8_t>& m_out;
    std::uint32_t m_nMapCount = 1;
    std::uint32_t m_nFoodClass = 0;
};

// ---------------------------------------------------------------------------------------------------------------
// Reading

// Hands the reader its bytes a window at a time.
class CByteSource
{
public:
    virtual ~CByteSource() = default;
    // The next window of bytes, or an empty span at the end. The window stays valid until the next call.
    virtual std::span<const std::uint8_t> Next() = 0;
};

class CMemorySource : public CByteSource
{
public:
    explicit CMemorySource(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    std::span<const std::uint8_t> Next() override { return std::exchange(m_bytes, {}); }

private:
    std::span<const std::uint8_t> m_bytes;
};

class CFileSource : public CByteSource
{
public:
    // nSizeHint: the file's size when it was opened.
    CFileSource(int fd, std::size_t nSizeHint)
        : m_fd(fd), m_nSize(std::clamp(nSizeHint, MIN_FILE_BUFFER, MAX_FILE_BUFFER)),
          m_buffer(std::make_unique_for_overwrite<std::uint8_t[]>(m_nSize))
    {
    }

    std::span<const std::uint8_t> Next() override
    {
        for (;;) {
            const ssize_t n = ::read(m_fd, m_buffer.get(), m_nSize);
            if (n >= 0)
                return {m_buffer.get(), static_cast<std::size_t>(n)};
            if (errno != EINTR)
                FailErrno(errno, FileOperation::Reading);
        }
    }

private:
    int m_fd;
    std::size_t m_nSize;
    std::unique_ptr<std::uint8_t[]> m_buffer;
};

// Hands out bytes a few at a time, as a file read in short pieces does.
class CWindowedSource : public CByteSource
{
public:
    CWindowedSource(std::span<const std::uint8_t> bytes, std::size_t nWindow)
        : m_bytes(bytes), m_nWindow(std::max<std::size_t>(nWindow, 1))
    {
    }

    std::span<const std::uint8_t> Next() override
    {
        const std::span<const std::uint8_t> window = m_bytes.first(std::min(m_nWindow, m_bytes.size()));
        m_bytes = m_bytes.subspan(window.size());
        return window;
    }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_nWindow;
};

class CLoadArchive
{
public:
    explicit CLoadArchive(CByteSource& source) : m_source(source) {}

    CDayMeals ReadDay()
    {
        CDayMeals meals;
        for (CMeal& meal : meals) {
            // The count is only a promise until the entries have been read: room is set aside for no more
            // entries than the bytes at hand can hold.
            const std::uint16_t count = ReadWord();
            meal.Reserve(static_cast<int>(
                std::min<std::size_t>(count, static_cast<std::size_t>(m_end - m_cur) / ENTRY_BYTES)));
            for (std::uint32_t i = 0; i < count;) {
                i += ReadUsualEntries(meal, count - i);
                if (i < count) {
                    meal.Add(ReadFood());
                    ++i;
                }
            }
        }
        return meals;
    }

private:
    // Adds up to n entries that refer to the class described last and lie whole in the window, the usual
    // entry, stopping before any other; returns how many it added.
    std::uint32_t ReadUsualEntries(CMeal& meal, std::uint32_t n)
    {
        // Decoded a batch at a time into values, which the meal then makes its entries of.
        constexpr std::uint32_t BATCH = 256;
        std::array<SFoodValue, BATCH> values;
        const std::uint8_t* cur = m_cur;
        const std::uint32_t usualTag = m_nLastClassTag;
        const std::uint32_t nWhole = static_cast<std::uint32_t>(
            std::min<std::size_t>(n, static_cast<std::size_t>(m_end - cur) / ENTRY_BYTES));
        std::uint32_t i = 0;
        while (i < nWhole) {
            const std::uint32_t nBatch = std::min(nWhole - i, BATCH);
            std::uint32_t k = 0;
            for (; k < nBatch && Word(cur) == usualTag; ++k, cur += ENTRY_BYTES) {
                const std::uint32_t bits = Word(cur + 4) | (static_cast<std::uint32_t>(Word(cur + 6)) << 16);
                values[k] = {Word(cur + 2), std::bit_cast<float>(bits)};
            }
            meal.AddEntries(std::span(values.data(), k));
            i += k;
            m_cur = cur;
            m_nMapCount += k;
            if (k < nBatch)
                break; // an entry of another kind follows
        }
        return i;
    }

    std::unique_ptr<CFood> ReadFood()
    {
        const std::uint16_t tag = ReadWord();
        if (tag == NEW_CLASS_TAG) {
            if (m_nMapCount > MAX_MAP_COUNT)
                Fail(ArchiveCause::BadIndex);
            const std::uint16_t schema = ReadWord();
            const std::uint16_t length = ReadWord();
            if (length >= MAX_CLASS_NAME)
                Fail(ArchiveCause::BadClass);
            std::array<char, MAX_CLASS_NAME> name{};
            if (!ReadBytes(name.data(), length))
                Fail(ArchiveCause::BadClass);
            if (length != FOOD_CLASS_NAME_LENGTH || std::memcmp(name.data(), FOOD_CLASS_NAME, length) != 0)
                Fail(ArchiveCause::BadClass);
            if (schema != FOOD_SCHEMA)
                Fail(ArchiveCause::BadSchema);
            // The index is at most MAX_MAP_COUNT, so the tag that refers to it fits in 16 bits.
            m_nLastClassTag = CLASS_TAG | m_nMapCount;
            m_classIndices.push_back(m_nMapCount++);
        } else if (tag != NULL_TAG && (tag & CLASS_TAG) != 0) {
            const std::uint32_t k = tag & ~CLASS_TAG;
            if (!std::binary_search(m_classIndices.begin(), m_classIndices.end(), k))
                Fail(ArchiveCause::BadIndex);
        } else {
            // A null entry or a second reference to an object read before: no day file holds either.
            Fail(ArchiveCause::BadIndex);
        }
        auto food = std::make_unique<CFood>();
        ++m_nMapCount;
        food->m_nFood = ReadWord();
        const std::uint32_t bits = ReadWord() | (static_cast<std::uint32_t>(ReadWord()) << 16);
        std::memcpy(&food->m_fServings, &bits, sizeof(bits));
        return food;
    }

    static std::uint16_t Word(const std::uint8_t* p)
    {
        return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
    }

    std::uint16_t ReadWord()
    {
        if (m_end - m_cur >= 2) {
            const std::uint16_t w = Word(m_cur);
            m_cur += 2;
            return w;
        }
        std::uint8_t b[2];
        if (!ReadBytes(b, 2))
            Fail(ArchiveCause::EndOfFile);
        return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
    }

    // Copies n bytes, refilling across windows; false when the bytes end first.
    bool ReadBytes(void* dst, std::size_t n)
    {
        auto* out = static_cast<std::uint8_t*>(dst);
        while (n > 0) {
            if (m_cur == m_end && !Refill())
                return false;
            const std::size_t chunk = std::min(n, static_cast<std::size_t>(m_end - m_cur));
            std::memcpy(out, m_cur, chunk);
            out += chunk;
            m_cur += chunk;
            n -= chunk;
        }
        return true;
    }

    bool Refill()
    {
        if (m_bAtEnd)
            return false;
        const std::span<const std::uint8_t> window = m_source.Next();
        if (window.empty()) {
            m_bAtEnd = true;
            return false;
        }
        m_cur = window.data();
        m_end = window.data() + window.size();
        return true;
    }

    CByteSource& m_source;
    const std::uint8_t* m_cur = nullptr;
    const std::uint8_t* m_end = nullptr;
    bool m_bAtEnd = false;
    // Next index to give out; index 0 stands for the null entry.
    std::uint32_t m_nMapCount = 1;
    // Indices that name a class, ascending.
    std::vector<std::uint32_t> m_classIndices;
    // The tag that refers to the class described last, NO_TAG before any.
    std::uint32_t m_nLastClassTag = NO_TAG;
};

struct COpenedFile
{
    CFileHandle file;
    std::size_t nSize = 0; // as the file was opened
};

// Opens path for reading and checks that it is a plain file; throws the mapped error.
COpenedFile OpenForReading(const std::string& path)
{
    // Not blocking keeps a named pipe from stalling the open; it has no effect on a plain file.
    CFileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.Get() < 0)
        FailErrno(errno, FileOperation::Reading);
    struct stat st
    {
    };
    if (::fstat(file.Get(), &st) != 0)
        FailErrno(errno, FileOperation::Reading);
    if (S_ISDIR(st.st_mode))
        FailErrno(EISDIR, FileOperation::Reading);
    if (!S_ISREG(st.st_mode))
        FailErrno(EINVAL, FileOperation::Reading);
    return {std::move(file), static_cast<std::size_t>(std::max<off_t>(st.st_size, 0))};
}

CDayMeals ReadOpenFile(const COpenedFile& opened)
{
    CFileSource source(opened.file.Get(), opened.nSize);
    CLoadArchive archive(source);
    return archive.ReadDay();
}

// ---------------------------------------------------------------------------------------------------------------
// Replacing a file

// "dir/.name.1a2b3c4d.tmp" beside the target; the name part is kept short so the result stays a legal name.
void ReplaceFile(const std::string& path, std::span<const std::uint8_t> bytes)
{
    if (const CFileWriteResult result = WriteFileAtomically(path, bytes); !result.Ok())
        FailErrno(result.nError, FileOperation::Writing);
}

} // namespace

namespace {

std::size_t CountEntries(const CDayMeals& meals)
{
    std::size_t nEntries = 0;
    for (const CMeal& meal : meals)
        nEntries += static_cast<std::size_t>(meal.GetSize());
    return nEntries;
}

} // namespace

std::optional<CFileError> CheckDaySize(const CDayMeals& meals)
{
    const std::size_t nEntries = CountEntries(meals);
    if (nEntries > static_cast<std::size_t>(MAX_DAY_ENTRIES))
        return CFileError::TooManyEntries(nEntries);
    return std::nullopt;
}

std::vector<std::uint8_t> EncodeDay(const CDayMeals& meals)
{
    // The format cannot index more objects; say so with the day's count rather than as a broken archive.
    if (auto refusal = CheckDaySize(meals))
        throw *refusal;
    std::vector<std::uint8_t> bytes;
    // Counts, entries of 8 bytes, and the class description of the first one.
    bytes.reserve(2 * MEAL_COUNT + 8 * CountEntries(meals) + 9);
    CStoreArchive archive(bytes);
    archive.WriteDay(meals);
    return bytes;
}

CDayMeals DecodeDay(std::span<const std::uint8_t> bytes)
{
    CMemorySource source(bytes);
    CLoadArchive archive(source);
    return archive.ReadDay();
}

CDayMeals DecodeDayInWindows(std::span<const std::uint8_t> bytes, std::size_t nWindow)
{
    CWindowedSource source(bytes, nWindow);
    CLoadArchive archive(source);
    return archive.ReadDay();
}

CDayMeals ReadDayFile(const std::string& path)
{
    const COpenedFile opened = OpenForReading(path);
    return ReadOpenFile(opened);
}

std::optional<CDayMeals> ReadDayFileIfPresent(const std::string& path)
{
    std::optional<COpenedFile> file;
    try {
        file.emplace(OpenForReading(path));
    } catch (const CFileError&) {
        return std::nullopt;
    }
    return ReadOpenFile(*file);
}

void WriteDayFile(const std::string& path, const CDayMeals& meals)
{
    // Encoding first means a day over the entry limit fails before the disk is touched.
    const std::vector<std::uint8_t> bytes = EncodeDay(meals);
    ReplaceFile(path, bytes);
}
