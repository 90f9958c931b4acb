#pragma once

#include "core/Nutrients.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The text of the personal food file: splitting its bytes into lines, decoding them, and reading one entry's
// name and amounts from a line. Pure functions of their input; nothing here touches a file.
namespace UserFoodLine {

// Characters of a line kept as its text (for its name and for listing); the amounts are read from the whole
// line however long it is.
inline constexpr std::size_t MAX_LINE_LENGTH = 117;
// Lines read from one file; the entry count is a signed 16-bit number.
inline constexpr std::size_t MAX_LINES = 32767;
// The end-of-file character of text files: nothing after it is read.
inline constexpr char END_OF_FILE_CHAR = '\x1A';

// Reads the amounts of one entry from the bytes of its line, fed in pieces of any size: the comma-separated
// whole numbers after the name's closing quote, by the rules of ExtractValues. Only the state of the field at
// hand is kept, so a line of any length costs no memory. The amounts' characters are ASCII, so the bytes may
// be UTF-8 or Windows-1252 alike.
class CValueReader
{
public:
    // Adds the next bytes of the line.
    void Feed(std::string_view bytes);
    // Ends the line and gives its amounts.
    CNutrients Finish();

private:
    enum class Phase
    {
        FirstChar, // the line's first character is skipped whatever it is
        Name,      // up to the closing quote
        Values,
        Done, // eight values read, or the line ended
    };
    enum class FieldState
    {
        Blanks,    // before the number: blanks skipped
        AfterSign, // a sign was read
        Digits,
        Stopped, // a character that ends the number was read; the rest of the field is ignored
    };

    void ReadValueChar(char c);
    void EndField();

    Phase m_phase = Phase::FirstChar;
    FieldState m_field = FieldState::Blanks;
    bool m_bInField = false; // a character of the current field was read
    bool m_bNegative = false;
    std::int32_t m_lValue = 0;
    int m_nValues = 0;
    CNutrients m_values;
};

// One line of the file: its text as UTF-8 without the line end, cut at MAX_LINE_LENGTH characters, and the
// amounts read from the whole line.
struct SLine
{
    std::string strText;
    CNutrients values;
    bool operator==(const SLine& other) const = default;
};

// Splits the bytes of a file, fed in pieces of any size, into lines: a line ends at LF (a CR before it is
// dropped), at the end-of-file character or at the end of the bytes; every line counts, blank ones too, and a
// last line without a line end counts as well. A NUL byte ends the usable text of its line. Each line's text
// is decoded (DecodeText) and cut at MAX_LINE_LENGTH characters, and its amounts are read from all of it.
// A UTF-8 byte-order mark at the very start is skipped; a UTF-16 one (little- or big-endian) makes the rest
// of the file read as UTF-16 text, by the same line rules. Memory stays bounded: at most a few hundred bytes
// are kept of a line however long it is.
class CLineSplitter
{
public:
    // Adds the next piece of the file.
    void Feed(std::string_view bytes);
    // Ends the input and gives the lines in file order (at most MAX_LINES).
    std::vector<SLine> Finish();
    // True once nothing more can change the result (end-of-file character seen or MAX_LINES full).
    bool IsDone() const { return m_bDone; }

private:
    enum class Encoding
    {
        Undecided, // the first bytes are held until they show whether a byte-order mark starts the file
        Bytes,     // UTF-8 or Windows-1252, decided line by line
        Utf16Le,
        Utf16Be,
    };

    // Decides the encoding from the held first bytes (bFinal: no more bytes will come) and feeds what follows
    // the mark; false while more bytes are needed to tell.
    bool DecideEncoding(bool bFinal);
    // Bytes in the file's encoding.
    void FeedEncoded(std::string_view bytes);
    // UTF-16 code units, as UTF-8.
    void FeedUtf16(std::string_view bytes);
    // Text as bytes of one byte per character or UTF-8.
    void FeedText(std::string_view bytes);
    void AppendText(std::string_view text);
    void EndLine();

    std::vector<SLine> m_lines;
    std::string m_strRaw;      // the kept start of the current line
    bool m_bTruncated = false; // the current line had more bytes than were kept
    bool m_bNul = false;       // a NUL ended the current line's text
    bool m_bLineStarted = false;
    bool m_bDone = false;
    CValueReader m_values; // the amounts of the current line
    Encoding m_encoding = Encoding::Undecided;
    std::string m_strHead;         // the first bytes of the file while the encoding is undecided
    int m_nOddByte = -1;           // UTF-16: the first byte of an incomplete code unit
    char16_t m_cHighSurrogate = 0; // UTF-16: the first half of a surrogate pair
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
