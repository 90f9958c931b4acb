#pragma once

#include "core/FileError.h"
#include "core/Meal.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The day-file encoding: six meals, each a word count followed by that many object records (tag, class
// description on first use, food number word, servings float), little-endian, no header.

// Most food entries one day file can hold (one index counter through the file, at most 0x7FFE).
inline constexpr int MAX_DAY_ENTRIES = 32764;
// Day files carry this extension.
inline constexpr const char* DAY_FILE_EXTENSION = ".qdy";

// The refusal of a day that holds more than MAX_DAY_ENTRIES entries (CFileError TooManyEntries), if it does.
std::optional<CFileError> CheckDaySize(const CDayMeals& meals);

// The bytes of a day. Throws CFileError (TooManyEntries) when the day holds more than MAX_DAY_ENTRIES.
std::vector<std::uint8_t> EncodeDay(const CDayMeals& meals);

// The day held by bytes; anything after the sixth meal is ignored. Throws CFileError (format) with its cause.
CDayMeals DecodeDay(std::span<const std::uint8_t> bytes);

// As DecodeDay, but the bytes reach the reader nWindow (at least 1) at a time, as they do from a file read in
// pieces: the same day or the same format error for any nWindow.
CDayMeals DecodeDayInWindows(std::span<const std::uint8_t> bytes, std::size_t nWindow);

// Reads the day file at path, through one buffer of the file's size (within bounds). Throws CFileError: the
// system error mapped for reading, or a format error.
CDayMeals ReadDayFile(const std::string& path);

// As ReadDayFile, but nullopt when the file cannot be opened (missing, a folder, no permission, ...).
std::optional<CDayMeals> ReadDayFileIfPresent(const std::string& path);

// Writes the day to path through a temporary file in the same folder that replaces path only once complete
// and flushed to disk. Throws CFileError (TooManyEntries before anything is written, or the system error
// mapped for writing); on failure the previous file at path is unchanged and no temporary file remains.
void WriteDayFile(const std::string& path, const CDayMeals& meals);
