#pragma once

#include <string>
#include <string_view>

// Comma-separated values as RFC 4180 has them: UTF-8, CR LF after every row, a cell quoted (its quotes
// doubled) when it holds a comma, a quote, a CR or an LF.
class CCsvWriter
{
public:
    // A text cell. Bytes that are not UTF-8 are read as Windows-1252, so the file is always valid UTF-8. A
    // text a spreadsheet would take for a formula (starting with "=", "+", "-", "@", a tab or a CR) is
    // written after an apostrophe, inside quotes, so that it shows as text.
    void AddText(std::string_view text);
    // The cell AddText writes for text, for a text repeated on many rows (AddPlain it then).
    static std::string TextCell(std::string_view text);
    // A cell of the program's own written as given: the texts of the number functions, and fixed words with
    // no comma, quote or line break (the fat mark "-" is a word, not a formula).
    void AddPlain(std::string_view text);
    // A cell with nothing in it.
    void AddEmpty();
    // Ends the row (a row of no cells is an empty line).
    void EndRow();

    // Makes room for nBytes of text.
    void Reserve(std::size_t nBytes);

    const std::string& GetText() const { return m_str; }
    // The text written so far, leaving the writer empty.
    std::string Take();

private:
    void StartCell();

    std::string m_str;
    bool m_bRowStarted = false;
};
