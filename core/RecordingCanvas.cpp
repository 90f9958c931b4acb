/*
 * Lays text out on a grid of fixed character cells and stores what is drawn as a list of records.
 * The drawing calls build a record and pass it to Keep, which stamps it with the current page and
 * font, so SelectFont and NewPage must come before the drawing they are to affect. Measuring,
 * wrapping and alignment share TextWidth and therefore agree with one another. FindText,
 * PageRecords and Dump read the stored list back; with record keeping off they find nothing and
 * just the draw count grows.
 */
#include "core/RecordingCanvas.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <utility>

namespace {

// Characters of UTF-8 text: every byte that does not continue a sequence.
int CountChars(std::string_view text)
{
    // Continuation bytes have the top bits 10, so the two bytes C3 A9 count as one character.
    return static_cast<int>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

const char* KindName(CCanvasRecord::Kind kind)
{
    switch (kind) {
    case CCanvasRecord::Kind::Text:
        return "text";
    case CCanvasRecord::Kind::TextOut:
        return "textout";
    case CCanvasRecord::Kind::Line:
        return "line";
    case CCanvasRecord::Kind::Fill:
        return "fill";
    }
    return "?";
}

} // namespace

CRecordingCanvas::CRecordingCanvas(const CCanvasMetrics& metrics, bool bKeepRecords)
    : m_metrics(metrics), m_bKeepRecords(bKeepRecords)
{
}

void CRecordingCanvas::SelectFont(const CFontDesc& font)
{
    m_font = font;
    // From here on the metrics' default cell is out of use; nothing in this class switches back to
    // it.
    m_bDefaultFont = false;
}

int CRecordingCanvas::FontHeight(const CFontDesc& font) const
{
    return font.lfHeight == 0 ? m_metrics.nDefaultLineHeight : std::abs(font.lfHeight);
}

int CRecordingCanvas::CharWidth(const CFontDesc& font) const
{
    // Halving drops the remainder: lfHeight -13 with lfWidth 0 gives a cell 13 high and 6 wide.
    return font.lfWidth != 0 ? std::abs(font.lfWidth) : FontHeight(font) / 2;
}

int CRecordingCanvas::TextWidth(std::string_view text) const
{
    const int nChar = m_bDefaultFont ? m_metrics.nDefaultCharWidth : CharWidth(m_font);
    return CountChars(text) * nChar;
}

CTextSize CRecordingCanvas::GetTextExtent(std::string_view text)
{
    return {TextWidth(text), m_bDefaultFont ? m_metrics.nDefaultLineHeight : FontHeight(m_font)};
}

// A word joins the current line while the joined text fits nWidth, otherwise it starts the next
// one. Wrapping reduces runs of blanks to one; unwrapped text stays as it is. At least one line
// comes back, which DrawText needs for lines.front().
std::vector<std::string> CRecordingCanvas::WrapLines(std::string_view text, int nWidth, bool bWrap) const
{
    std::vector<std::string> lines;
    if (!bWrap) {
        lines.emplace_back(text);
        return lines;
    }
    std::string line;
    std::size_t pos = 0;
    // The = admits empty text and text ending in a blank: the last pass sees an empty word, and
    // end + 1 then ends the loop.
    while (pos <= text.size()) {
        std::size_t end = text.find(' ', pos);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view word = text.substr(pos, end - pos);
        if (!word.empty()) {
            std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
            // An empty line takes the word whatever its width, so an overlong word causes no empty
            // line before it.
            if (!line.empty() && TextWidth(candidate) > nWidth) {
                lines.push_back(std::move(line));
                line = std::string(word);
            } else {
                line = std::move(candidate);
            }
        }
        pos = end + 1;
    }
    if (!line.empty() || lines.empty())
        lines.push_back(std::move(line));
    return lines;
}

int CRecordingCanvas::DrawText(std::string_view text, CPageRect& rect, unsigned flags)
{
    // DT_SINGLELINE wins when both flags are given.
    const bool bWrap = (flags & DT_WORDBREAK) != 0 && (flags & DT_SINGLELINE) == 0;
    const std::vector<std::string> lines = WrapLines(text, rect.Width(), bWrap);
    const int nLineHeight = GetTextExtent({}).cy;
    const int nHeight = nLineHeight * static_cast<int>(lines.size());
    int nWidest = 0;
    for (const std::string& line : lines)
        nWidest = std::max(nWidest, TextWidth(line));
    // Measuring moves just the right and bottom edges of the caller's rectangle; nothing is
    // recorded or counted.
    if (flags & DT_CALCRECT) {
        rect.right = rect.left + nWidest;
        rect.bottom = rect.top + nHeight;
        return nHeight;
    }
    const int nFirst = TextWidth(lines.front());
    int x = rect.left;
    if (flags & DT_RIGHT)
        x = rect.right - nFirst;
    else if (flags & DT_CENTER)
        x = rect.left + (rect.Width() - nFirst) / 2;
    CCanvasRecord record;
    record.kind = CCanvasRecord::Kind::Text;
    record.strText = std::string(text);
    record.rect = rect;
    record.nFlags = flags;
    record.x = x;
    record.y = rect.top;
    record.nLines = static_cast<int>(lines.size());
    Keep(std::move(record));
    return nHeight;
}

void CRecordingCanvas::TextOut(int x, int y, std::string_view text)
{
    CCanvasRecord record;
    record.kind = CCanvasRecord::Kind::TextOut;
    record.strText = std::string(text);
    record.x = x;
    record.y = y;
    record.nLines = 1;
    Keep(std::move(record));
}

void CRecordingCanvas::DrawLine(int x1, int y1, int x2, int y2)
{
    CCanvasRecord record;
    record.kind = CCanvasRecord::Kind::Line;
    record.rect = {x1, y1, x2, y2};
    record.x = x1;
    record.y = y1;
    Keep(std::move(record));
}

void CRecordingCanvas::FillRect(const CPageRect& rect)
{
    CCanvasRecord record;
    record.kind = CCanvasRecord::Kind::Fill;
    record.rect = rect;
    record.x = rect.left;
    record.y = rect.top;
    Keep(std::move(record));
}

bool CRecordingCanvas::NewPage()
{
    // Counting starts at page 1, so a limit of 3 allows two calls; the third fails and leaves the
    // page number at 3.
    if (m_nPageLimit > 0 && m_nPage >= m_nPageLimit)
        return false;
    ++m_nPage;
    return true;
}

void CRecordingCanvas::Keep(CCanvasRecord record)
{
    // Counted before the early return, so GetDrawCount also covers drawings that are not kept.
    ++m_nDrawCount;
    if (!m_bKeepRecords)
        return;
    record.nPage = m_nPage;
    // Before any SelectFont call m_font describes nothing in use, so the record gets a font made
    // from the default metrics.
    if (m_bDefaultFont)
        record.font =
            CFontDesc{m_metrics.nDefaultLineHeight, m_metrics.nDefaultCharWidth, FW_NORMAL, 0, 0, {}};
    else
        record.font = m_font;
    m_records.push_back(std::move(record));
}

std::vector<CCanvasRecord> CRecordingCanvas::FindText(std::string_view text) const
{
    std::vector<CCanvasRecord> found;
    for (const CCanvasRecord& record : m_records) {
        // The kind is checked because lines and fills have an empty strText and would match a
        // search for empty text.
        if ((record.kind == CCanvasRecord::Kind::Text || record.kind == CCanvasRecord::Kind::TextOut) &&
            record.strText == text)
            found.push_back(record);
    }
    return found;
}

std::vector<CCanvasRecord> CRecordingCanvas::PageRecords(int nPage) const
{
    std::vector<CCanvasRecord> found;
    std::copy_if(m_records.begin(), m_records.end(), std::back_inserter(found),
                 [nPage](const CCanvasRecord& record) { return record.nPage == nPage; });
    return found;
}

std::string CRecordingCanvas::Dump() const
{
    std::ostringstream out;
    for (const CCanvasRecord& r : m_records) {
        out << r.nPage << ' ' << KindName(r.kind) << " at " << r.x << ',' << r.y;
        if (r.kind != CCanvasRecord::Kind::TextOut)
            out << " box " << r.rect.left << ',' << r.rect.top << ',' << r.rect.right << ',' << r.rect.bottom;
        if (r.kind == CCanvasRecord::Kind::Text || r.kind == CCanvasRecord::Kind::TextOut) {
            out << " flags " << r.nFlags << " font " << r.font.lfHeight << '/' << r.font.lfWeight
                << (r.font.lfItalic ? "/i" : "") << " \"" << r.strText << '"';
        }
        out << '\n';
    }
    return out.str();
}
