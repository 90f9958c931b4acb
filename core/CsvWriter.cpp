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

} // namespace

void CCsvWriter::StartCell()
{
    if (m_bRowStarted)
        m_str += ',';
    m_bRowStarted = true;
}

void CCsvWriter::AddText(std::string_view text)
{
    StartCell();
    std::string cell = UserFoodLine::DecodeText(text);
    for (char& ch : cell) {
        if (ch == '\0')
            ch = ' '; // a NUL ends the line for many readers of text files
    }
    const bool bFormula = StartsLikeFormula(cell);
    if (!bFormula && cell.find_first_of(",\"\r\n") == std::string::npos) {
        m_str += cell;
        return;
    }
    m_str += '"';
    if (bFormula)
        m_str += '\'';
    for (const char ch : cell) {
        if (ch == '"')
            m_str += '"';
        m_str += ch;
    }
    m_str += '"';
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
