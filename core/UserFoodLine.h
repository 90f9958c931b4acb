#pragma once

#include "core/Nutrients.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The text of the personal food file: splitting its bytes into lines, decoding them, and reading one entry's
// name and amounts from a line. Pure functions of their input; nothing here touches a file.
namespace UserFoodLine {

// Characters of a line that count; the rest of a longer line is dropped.
inline constexpr std::size_t MAX_LINE_LENGTH = 117;
// Lines read from one file; the entry count is a signed 16-bit number.
inline constexpr std::size_t MAX_LINES = 32767;
// The end-of-file character of text files: nothing after it is read.
inline constexpr char END_OF_FILE_CHAR = '\x1A';

// Splits the bytes of a file, fed in pieces of any size, into lines: a line ends at LF (a CR before it is
// dropped), at the end-of-file character or at the end of the bytes; every line counts, blank ones too, and a
// last line without a line end counts as well. A NUL byte ends the usable text of its line. Each line is
// decoded (DecodeText) and cut at MAX_LINE_LENGTH characters. A UTF-8 byte-order mark at the very start is
// skipped. Memory stays bounded: at most a few hundred bytes are kept of a line however long it is.
class CLineSplitter
{
public:
    // Adds the next piece of the file.
    void Feed(std::string_view bytes);
    // Ends the input and gives the lines in file order (at most MAX_LINES).
    std::vector<std::string> Finish();
    // True once nothing more can change the result (end-of-file character seen or MAX_LINES full).
    bool IsDone() const { return m_bDone; }

private:
    void AppendText(std::string_view text);
    void EndLine();

    std::vector<std::string> m_lines;
    std::string m_strRaw;      // the kept start of the current line
    bool m_bTruncated = false; // the current line had more bytes than were kept
    bool m_bNul = false;       // a NUL ended the current line's text
    bool m_bLineStarted = false;
    bool m_bDone = false;
    std::size_t m_nBomMatched = 0; // bytes of a leading byte-order mark matched so far
    bool m_bAtFileStart = true;
};

// Text of one line as UTF-8: valid UTF-8 is kept as it is, anything else is read as Windows-1252 and
// converted. With bTruncated the bytes are the start of a longer line, so an incomplete last UTF-8 sequence
// is dropped.
std::string DecodeText(std::string_view bytes, bool bTruncated = false);

// The first nMaxChars characters (code points) of UTF-8 text.
std::string CutToLength(std::string_view utf8, std::size_t nMaxChars);

// Entry name of a line: from its second character up to the next double quote, or to the line's end.
std::string ExtractName(std::string_view line);

// Entry amounts of a line: the comma-separated whole numbers after the name's closing quote, empty fields
// skipped, each read up to its first non-digit, negative or 0 as 0, above 32767 as 32767, missing ones 0,
// more than eight ignored, and a weight of 0 taken as 100 g.
CNutrients ExtractValues(std::string_view line);

} // namespace UserFoodLine
