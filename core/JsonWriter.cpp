/*
 * Builds the document by appending to one string, while a stack of open containers decides commas,
 * line breaks and indentation. Values, keys and opening brackets first pass through BeforeValue,
 * which writes what must separate them from what came before. Key leaves a flag behind so that the
 * value after it continues the same line.
 */
#include "core/JsonWriter.h"

#include "core/UserFoodLine.h"

namespace {

constexpr char HEX_DIGITS[] = "0123456789abcdef";

void AppendUnicodeEscape(std::string& out, unsigned code)
{
    out += "\\u";
    // Four hex digits, highest first: 0x1F gives 0, 0, 1, f.
    for (int shift = 12; shift >= 0; shift -= 4)
        out += HEX_DIGITS[(code >> shift) & 0xF];
}

} // namespace

void CJsonWriter::NewLine()
{
    m_str += '\n';
    m_str.append(2 * m_levels.size(), ' ');
}

void CJsonWriter::BeforeValue()
{
    // The key already wrote the comma and indentation for this member; writing them again would
    // split the pair.
    if (m_bAfterKey) {
        m_bAfterKey = false;
        return;
    }
    if (m_levels.empty())
        return;
    SLevel& level = m_levels.back();
    if (!level.bEmpty)
        m_str += level.bCompact ? ", " : ",";
    if (!level.bCompact)
        NewLine();
    level.bEmpty = false;
}

void CJsonWriter::Begin(char open, bool bCompact)
{
    // Must run before the new level is pushed, so that the separator and indentation are those of
    // the enclosing container.
    BeforeValue();
    m_str += open;
    // Inside a compact container everything stays on its line.
    m_levels.push_back({bCompact || (!m_levels.empty() && m_levels.back().bCompact), true});
}

void CJsonWriter::End(char close)
{
    const SLevel level = m_levels.back();
    // Popped before NewLine, so the closing bracket is indented like the line that opened the
    // container; an empty one closes at once, as {} or [].
    m_levels.pop_back();
    if (!level.bEmpty && !level.bCompact)
        NewLine();
    m_str += close;
    if (m_levels.empty())
        m_str += '\n';
}

void CJsonWriter::BeginObject(bool bCompact)
{
    Begin('{', bCompact);
}

void CJsonWriter::EndObject()
{
    End('}');
}

void CJsonWriter::BeginArray(bool bCompact)
{
    Begin('[', bCompact);
}

void CJsonWriter::EndArray()
{
    End(']');
}

void CJsonWriter::Key(std::string_view name)
{
    BeforeValue();
    AppendString(name);
    m_str += ": ";
    m_bAfterKey = true;
}

void CJsonWriter::AppendString(std::string_view text)
{
    const std::string utf8 = UserFoodLine::DecodeText(text);
    m_str += '"';
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        switch (b) {
        case '"':
            m_str += "\\\"";
            break;
        case '\\':
            m_str += "\\\\";
            break;
        case '\n':
            m_str += "\\n";
            break;
        case '\r':
            m_str += "\\r";
            break;
        case '\t':
            m_str += "\\t";
            break;
        default:
            if (b < 0x20 || b == 0x7F) {
                AppendUnicodeEscape(m_str, b);
            } else if (b == 0xE2 && i + 2 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) == 0x80 &&
                       (static_cast<unsigned char>(utf8[i + 2]) & 0xFE) == 0xA8) {
                // U+2028 and U+2029 are valid in JSON but end a line in JavaScript source.
                AppendUnicodeEscape(m_str, 0x2028 + (static_cast<unsigned char>(utf8[i + 2]) - 0xA8));
                // Skips the two continuation bytes already covered by the escape: E2 80 A9 becomes
                // 0x2028 + 1, written once as 2029.
                i += 2;
            } else {
                m_str += static_cast<char>(b);
            }
        }
    }
    m_str += '"';
}

void CJsonWriter::String(std::string_view text)
{
    BeforeValue();
    AppendString(text);
}

void CJsonWriter::Number(std::string_view number)
{
    BeforeValue();
    m_str += number;
}

void CJsonWriter::Bool(bool b)
{
    BeforeValue();
    m_str += b ? "true" : "false";
}

void CJsonWriter::Null()
{
    BeforeValue();
    m_str += "null";
}
