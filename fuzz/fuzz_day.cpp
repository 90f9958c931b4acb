// Reads arbitrary bytes as a day file. A day that reads must write again, and the bytes written must read
// back to the same entries and write again to the same bytes. Anything else that goes wrong aborts.
#include "core/DayArchive.h"
#include "core/FileError.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CDayMeals meals;
    try {
        meals = DecodeDay({data, size});
    } catch (const CFileError& e) {
        if (e.Kind() != FileErrorKind::Format || e.Cause() == ArchiveCause::None)
            std::abort();
        return 0;
    }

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
