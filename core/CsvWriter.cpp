#include "core/CsvWriter.h"

#include "core/UserFoodLine.h"

#include <utility>

namespace {

// The first characters by which spreadsheets recognise a formula (or, for tab and CR, are tricked past the
// check of one of them).
bool StartsLikeFormula(std::string_view text)
{
    if (text.empty())
        return false;
    switch (text.front()) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r':
        return true;
    default:
        return false;
    }
}

// Appends the cell of text to out.
void AppendTextCell(std::string& out, std::string_view text)
{
    // One pass tells whether the text is ASCII (so already UTF-8) and whether it needs quotes; most texts
    // are plain and are taken as they are.
    const bool bFormula = StartsLikeFormula(text);
    bool bAscii = true;
    bool bQuote = bFormula;
    bool bNul = false;
    for (const char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        bAscii = bAscii && b < 0x80;
        bQuote = bQuote || b == ',' || b == '"' || b == '\r' || b == '\n';
        bNul = bNul || b == 0;
    }
    if (bAscii && !bQuote && !bNul) {
        out += text;
        return;
    }

    std::string decoded;
    if (!bAscii) {
        decoded = UserFoodLine::DecodeText(text);
        text = decoded;
    }
    if (bQuote) {
        out += '"';
        if (bFormula)
            out += '\'';
    }
    for (const char ch : text) {
        if (ch == '"')
            out += '"';
        out += ch == '\0' ? ' ' : ch; // a NUL ends the line for many readers of text files
    }
    if (bQuote)
        out += '"';
}

} // namespace

void CCsvWriter::StartCell()
{
    if (m_bRowStarted)
        m_str += ',';
    m_bRowStarted = true;
}

std::string CCsvWriter::TextCell(std::string_view text)
{
    std::string cell;
    AppendTextCell(cell, text);
    return cell;
}

void CCsvWriter::AddText(std::string_view text)
{
    StartCell();
    AppendTextCell(m_str, text);
}

void CCsvWriter::Reserve(std::size_t nBytes)
{
    m_str.reserve(nBytes);
}

void CCsvWriter::AddPlain(std::string_view text)
{
    StartCell();
    m_str += text;
}

void CCsvWriter::AddEmpty()
{
    StartCell();
}

void CCsvWriter::EndRow()
{
    m_str += "\r\n";
    m_bRowStarted = false;
}

std::string CCsvWriter::Take()
{
    m_bRowStarted = false;
    return std::exchange(m_str, std::string());
}
