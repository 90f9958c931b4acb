#include "core/DayArchive.h"

#include "core/AtomicFileWriter.h"
#include "core/FileError.h"
#include "core/FileHandle.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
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
constexpr std::size_t FILE_BUFFER_SIZE = 512;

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
    explicit CFileSource(int fd) : m_fd(fd) {}

    std::span<const std::uint8_t> Next() override
    {
        for (;;) {
            const ssize_t n = ::read(m_fd, m_buffer.data(), m_buffer.size());
            if (n >= 0)
                return {m_buffer.data(), static_cast<std::size_t>(n)};
            if (errno != EINTR)
                FailErrno(errno, FileOperation::Reading);
        }
    }

private:
    int m_fd;
    std::array<std::uint8_t, FILE_BUFFER_SIZE> m_buffer{};
};

class CLoadArchive
{
public:
    explicit CLoadArchive(CByteSource& source) : m_source(source) {}

    CDayMeals ReadDay()
    {
        CDayMeals meals;
        for (CMeal& meal : meals) {
            // No room is set aside for the count: it is only a promise until the entries have been read.
            const std::uint16_t count = ReadWord();
            for (std::uint32_t i = 0; i < count; ++i)
                meal.Add(ReadFood());
        }
        return meals;
    }

private:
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

    std::uint16_t ReadWord()
    {
        if (m_end - m_cur >= 2) {
            const auto w = static_cast<std::uint16_t>(m_cur[0] | (m_cur[1] << 8));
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
};

// Opens path for reading and checks that it is a plain file; throws the mapped error.
CFileHandle OpenForReading(const std::string& path)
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
    return file;
}

CDayMeals ReadOpenFile(const CFileHandle& file)
{
    CFileSource source(file.Get());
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

CDayMeals ReadDayFile(const std::string& path)
{
    const CFileHandle file = OpenForReading(path);
    return ReadOpenFile(file);
}

std::optional<CDayMeals> ReadDayFileIfPresent(const std::string& path)
{
    std::optional<CFileHandle> file;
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
