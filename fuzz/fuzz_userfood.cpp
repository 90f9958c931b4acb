// Personal food file text of any bytes (UTF-8, Windows-1252 or UTF-16): split into lines whole and in pieces,
// every line sound, every entry read by the rules. A broken property aborts.
#include "core/UserFoodLine.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void Check(bool bHolds)
{
    if (!bHolds) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    // The first byte chooses the piece size of the second reading.
    const std::size_t nPiece = 1 + data[0] % 64;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    UserFoodLine::CLineSplitter whole;
    whole.Feed(bytes);
    const std::vector<UserFoodLine::SLine> lines = whole.Finish();

    UserFoodLine::CLineSplitter pieces;
    for (std::size_t i = 0; i < bytes.size(); i += nPiece) {
        pieces.Feed(bytes.substr(i, nPiece));
    }
    Check(pieces.Finish() == lines);
    Check(lines.size() <= UserFoodLine::MAX_LINES);

    for (const UserFoodLine::SLine& entry : lines) {
        const std::string& line = entry.strText;
        Check(UserFoodLine::DecodeText(line) == line);
        Check(UserFoodLine::CutToLength(line, UserFoodLine::MAX_LINE_LENGTH) == line);
        Check(line.find('\n') == std::string::npos && line.find('\0') == std::string::npos);
        const std::string name = UserFoodLine::ExtractName(line);
        Check(name.size() <= line.size() && name.find('"') == std::string::npos);
        // The amounts come from the whole line; a line that was not cut has them all in its text.
        const CNutrients values = entry.values;
        if (UserFoodLine::CutToLength(line, UserFoodLine::MAX_LINE_LENGTH - 1) == line) {
            Check(UserFoodLine::ExtractValues(line) == values);
        }
        Check(values.m_lAmount[nutWeight] >= 1);
        for (const std::int32_t amount : values.m_lAmount) {
            Check(amount >= 0 && amount <= 32767);
        }
    }
    return 0;
}
