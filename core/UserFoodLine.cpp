#include "core/UserFoodLine.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace UserFoodLine {

namespace {

// Enough bytes for MAX_LINE_LENGTH characters of four-byte UTF-8; more of a line is never needed.
constexpr std::size_t MAX_RAW_BYTES = MAX_LINE_LENGTH * 4;
constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";
constexpr std::int32_t MAX_AMOUNT = 32767;

// Windows-1252 bytes 0x80..0x9F; the five unassigned ones map to the control characters of the same value.
constexpr std::array<char16_t, 32> CP1252_HIGH = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

constexpr char32_t REPLACEMENT_CHAR = 0xFFFD;
constexpr std::string_view UTF16LE_BOM = "\xFF\xFE";
constexpr std::string_view UTF16BE_BOM = "\xFE\xFF";

// Length of the well-formed UTF-8 sequence at bytes[i], 0 if it is malformed, or -1 if the bytes end inside
// an otherwise well-formed sequence. Overlong forms, surrogates and code points above U+10FFFF are malformed.
int Utf8SequenceLength(std::string_view bytes, std::size_t i)
{
    const auto b0 = static_cast<unsigned char>(bytes[i]);
    if (b0 < 0x80) {
        return 1;
    }
    int length = 0;
    unsigned char lo = 0x80;
    unsigned char hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        if (b0 == 0xE0) {
            lo = 0xA0;
        } else if (b0 == 0xED) {
            hi = 0x9F;
        }
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        if (b0 == 0xF0) {
            lo = 0x90;
        } else if (b0 == 0xF4) {
            hi = 0x8F;
        }
    } else {
        return 0;
    }
    for (int n = 1; n < length; ++n) {
        if (i + n >= bytes.size()) {
            return -1;
        }
        const auto b = static_cast<unsigned char>(bytes[i + n]);
        if (b < (n == 1 ? lo : 0x80) || b > (n == 1 ? hi : 0xBF)) {
            return 0;
        }
    }
    return length;
}

// The length of the valid UTF-8 prefix to keep, or npos if the text is not UTF-8.
std::size_t ValidUtf8Length(std::string_view bytes, bool bTruncated)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        const int length = Utf8SequenceLength(bytes, i);
        if (length == -1 && bTruncated) {
            return i; // the line was cut inside this character
        }
        if (length <= 0) {
            return std::string_view::npos;
        }
        i += static_cast<std::size_t>(length);
    }
    return i;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Byte length of the first character of UTF-8 text (a malformed byte counts as one character).
std::size_t FirstCharLength(std::string_view utf8)
{
    if (utf8.empty()) {
        return 0;
    }
    const int length = Utf8SequenceLength(utf8, 0);
    return length > 0 ? static_cast<std::size_t>(length) : 1;
}

// Bytes of the first nMaxChars characters of UTF-8 text.
std::size_t CutLength(std::string_view utf8, std::size_t nMaxChars)
{
    if (utf8.size() <= nMaxChars) {
        return utf8.size(); // never more characters than bytes
    }
    std::size_t i = 0;
    for (std::size_t n = 0; n < nMaxChars && i < utf8.size(); ++n) {
        i += FirstCharLength(utf8.substr(i));
    }
    return i;
}

} // namespace

void CValueReader::Feed(std::string_view bytes)
{
    while (!bytes.empty() && m_phase != Phase::Done) {
        switch (m_phase) {
        case Phase::FirstChar:
            // A first character of several UTF-8 bytes needs no care: no byte after its first can be a quote.
            bytes.remove_prefix(1);
            m_phase = Phase::Name;
            break;
        case Phase::Name: {
            const std::size_t quote = bytes.find('"');
            if (quote == std::string_view::npos) {
                return;
            }
            bytes.remove_prefix(quote + 1);
            m_phase = Phase::Values;
            break;
        }
        case Phase::Values:
            ReadValueChar(bytes.front());
            bytes.remove_prefix(1);
            break;
        case Phase::Done:
            break;
        }
    }
}

void CValueReader::ReadValueChar(char c)
{
    // Commas in a row are one separator: empty fields are skipped, not read as 0.
    if (c == ',') {
        if (m_bInField) {
            EndField();
        }
        return;
    }
    m_bInField = true;
    switch (m_field) {
    case FieldState::Blanks:
        if (IsBlank(c)) {
            return;
        }
        if (c == '+' || c == '-') {
            m_bNegative = c == '-';
            m_field = FieldState::AfterSign;
            return;
        }
        [[fallthrough]];
    case FieldState::AfterSign:
    case FieldState::Digits:
        if (!IsDigit(c)) {
            m_field = FieldState::Stopped;
            return;
        }
        m_field = FieldState::Digits;
        // Saturated: the amount is out of range whatever digits follow.
        m_lValue = std::min(m_lValue * 10 + (c - '0'), MAX_AMOUNT + 1);
        return;
    case FieldState::Stopped:
        return;
    }
}

void CValueReader::EndField()
{
    m_values.m_lAmount[m_nValues++] = m_bNegative || m_lValue <= 0 ? 0 : std::min(m_lValue, MAX_AMOUNT);
    m_bInField = false;
    m_field = FieldState::Blanks;
    m_bNegative = false;
    m_lValue = 0;
    if (m_nValues == NUTRIENT_COUNT) {
        m_phase = Phase::Done;
    }
}

CNutrients CValueReader::Finish()
{
    if (m_phase == Phase::Values && m_bInField) {
        EndField();
    }
    m_phase = Phase::Done;
    if (m_values.m_lAmount[nutWeight] == 0) {
        m_values.m_lAmount[nutWeight] = 100;
    }
    return m_values;
}

void CLineSplitter::Feed(std::string_view bytes)
{
    if (m_bDone) {
        return;
    }
    if (m_encoding == Encoding::Undecided) {
        // Enough bytes are held to tell the longest mark.
        const std::size_t n = std::min(bytes.size(), UTF8_BOM.size() - m_strHead.size());
        m_strHead.append(bytes.substr(0, n));
        bytes.remove_prefix(n);
        if (!DecideEncoding(false)) {
            return;
        }
    }
    FeedEncoded(bytes);
}

bool CLineSplitter::DecideEncoding(bool bFinal)
{
    const std::string_view head = m_strHead;
    std::size_t nMark = 0;
    if (head.starts_with(UTF16LE_BOM)) {
        m_encoding = Encoding::Utf16Le;
        nMark = UTF16LE_BOM.size();
    } else if (head.starts_with(UTF16BE_BOM)) {
        m_encoding = Encoding::Utf16Be;
        nMark = UTF16BE_BOM.size();
    } else if (head.starts_with(UTF8_BOM)) {
        m_encoding = Encoding::Bytes;
        nMark = UTF8_BOM.size();
    } else if (!bFinal && (UTF8_BOM.starts_with(head) || UTF16LE_BOM.starts_with(head) ||
                           UTF16BE_BOM.starts_with(head))) {
        return false;
    } else {
        m_encoding = Encoding::Bytes; // no mark: the held bytes are text
    }
    const std::string rest(head.substr(nMark));
    m_strHead.clear();
    FeedEncoded(rest);
    return true;
}

void CLineSplitter::FeedEncoded(std::string_view bytes)
{
    if (m_encoding == Encoding::Utf16Le || m_encoding == Encoding::Utf16Be) {
        FeedUtf16(bytes);
    } else {
        FeedText(bytes);
    }
}

void CLineSplitter::FeedUtf16(std::string_view bytes)
{
    std::string utf8;
    utf8.reserve(bytes.size() / 2 * 3 + 4);
    const bool bLittle = m_encoding == Encoding::Utf16Le;
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (m_nOddByte < 0) {
            m_nOddByte = b;
            continue;
        }
        const auto unit = static_cast<char16_t>(bLittle ? (m_nOddByte | (b << 8)) : ((m_nOddByte << 8) | b));
        m_nOddByte = -1;
        const bool bHigh = unit >= 0xD800 && unit <= 0xDBFF;
        const bool bLow = unit >= 0xDC00 && unit <= 0xDFFF;
        if (m_cHighSurrogate != 0) {
            if (bLow) {
                AppendUtf8(utf8, 0x10000 + ((char32_t(m_cHighSurrogate) - 0xD800) << 10) + (unit - 0xDC00));
                m_cHighSurrogate = 0;
                continue;
            }
            AppendUtf8(utf8, REPLACEMENT_CHAR); // a first half without its second
            m_cHighSurrogate = 0;
        }
        if (bHigh) {
            m_cHighSurrogate = unit;
        } else {
            AppendUtf8(utf8, bLow ? REPLACEMENT_CHAR : char32_t(unit));
        }
    }
    FeedText(utf8);
}

void CLineSplitter::FeedText(std::string_view bytes)
{
    while (!bytes.empty() && !m_bDone) {
        // Plain text up to the next byte that ends a line, the file or the usable text; each byte is looked
        // at a bounded number of times, however the stops are spread.
        std::size_t n = bytes.size();
        for (const char stop : {'\n', END_OF_FILE_CHAR, '\0'}) {
            if (stop == '\0' && m_bNul) {
                break; // the rest of the line is skipped anyway
            }
            if (const void* found = std::memchr(bytes.data(), stop, n)) {
                n = static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data());
            }
        }
        if (n > 0) {
            AppendText(bytes.substr(0, n));
            bytes.remove_prefix(n);
        }
        if (bytes.empty()) {
            break;
        }
        const char c = bytes.front();
        bytes.remove_prefix(1);
        if (c == END_OF_FILE_CHAR) {
            if (m_bLineStarted) {
                EndLine();
            }
            m_bDone = true;
        } else if (c == '\n') {
            EndLine();
        } else {
            m_bLineStarted = true;
            m_bNul = true;
        }
    }
}

void CLineSplitter::AppendText(std::string_view text)
{
    m_bLineStarted = true;
    if (m_bNul) {
        return;
    }
    // A CR before the line end reaches the amounts too; it can only end the last field, which it leaves as
    // it was.
    m_values.Feed(text);
    // One byte beyond the limit is kept so that a CR line end can still be told apart.
    const std::size_t nRoom = MAX_RAW_BYTES + 1 - m_strRaw.size();
    if (text.size() > nRoom) {
        text = text.substr(0, nRoom);
        m_bTruncated = true;
    }
    m_strRaw.append(text);
}

void CLineSplitter::EndLine()
{
    if (!m_bTruncated && !m_strRaw.empty() && m_strRaw.back() == '\r') {
        m_strRaw.pop_back();
    }
    if (m_strRaw.size() > MAX_RAW_BYTES) {
        m_strRaw.resize(MAX_RAW_BYTES);
        m_bTruncated = true;
    }
    SLine line;
    line.strText = DecodeText(m_strRaw, m_bTruncated);
    line.strText.resize(CutLength(line.strText, MAX_LINE_LENGTH));
    line.values = m_values.Finish();
    m_lines.push_back(std::move(line));
    m_strRaw.clear();
    m_bTruncated = false;
    m_bNul = false;
    m_bLineStarted = false;
    m_values = CValueReader();
    if (m_lines.size() >= MAX_LINES) {
        m_bDone = true;
    }
}

std::vector<SLine> CLineSplitter::Finish()
{
    if (m_encoding == Encoding::Undecided) {
        DecideEncoding(true); // a file shorter than any mark: its bytes are text
    }
    if (m_nOddByte >= 0 || m_cHighSurrogate != 0) {
        // UTF-16 text that stops inside a character.
        m_nOddByte = -1;
        m_cHighSurrogate = 0;
        std::string replacement;
        AppendUtf8(replacement, REPLACEMENT_CHAR);
        FeedText(replacement);
    }
    if (!m_bDone && m_bLineStarted) {
        EndLine();
    }
    m_bDone = true;
    return std::move(m_lines);
}

std::string DecodeText(std::string_view bytes, bool bTruncated)
{
    const std::size_t nValid = ValidUtf8Length(bytes, bTruncated);
    if (nValid != std::string_view::npos) {
        return std::string(bytes.substr(0, nValid));
    }
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0x80 && b <= 0x9F) {
            AppendUtf8(out, CP1252_HIGH[b - 0x80]);
        } else {
            AppendUtf8(out, b);
        }
    }
    return out;
}

std::string CutToLength(std::string_view utf8, std::size_t nMaxChars)
{
    return std::string(utf8.substr(0, CutLength(utf8, nMaxChars)));
}

std::string ExtractName(std::string_view line)
{
    // Lines come without their line end, so a name without a closing quote ends with the line's last
    // character: a line-end character inside a name would break the food lists' items.
    const std::string_view rest = line.substr(FirstCharLength(line));
    return std::string(rest.substr(0, rest.find('"')));
}

CNutrients ExtractValues(std::string_view line)
{
    CValueReader reader;
    reader.Feed(line);
    return reader.Finish();
}

} // namespace UserFoodLine
