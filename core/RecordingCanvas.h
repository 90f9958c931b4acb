#pragma once

#include "core/Canvas.h"

#include <string>
#include <string_view>
#include <vector>

// One thing drawn on a recording canvas.
struct CCanvasRecord
{
    enum class Kind
    {
        Text,    // DrawText (not DT_CALCRECT)
        TextOut, // TextOut
        Line,    // DrawLine: from (rect.left, rect.top) to (rect.right, rect.bottom)
        Fill,    // FillRect
    };
    Kind kind = Kind::Text;
    int nPage = 1;       // 1 for the first page
    std::string strText; // Text and TextOut
    CPageRect rect;      // the box of a Text, the ends of a Line, the filled rectangle
    unsigned nFlags = 0; // Text
    int x = 0;           // where the first line of a Text or TextOut begins, after alignment
    int y = 0;           //
    int nLines = 0;      // lines of a Text after wrapping
    CFontDesc font;      // the font selected when it was drawn
};

// A canvas with fixed metrics that keeps a list of what was drawn, for tests. A font's character cell is
// lfHeight high (its magnitude; 0 gives the default line height) and every character is lfWidth wide (0
// gives half the cell height; the default font has the metrics' own character width). Words wrap at blanks
// as whole words; a word wider than the box stands alone on its line.
class CRecordingCanvas : public ICanvas
{
public:
    explicit CRecordingCanvas(const CCanvasMetrics& metrics, bool bKeepRecords = true);

    CCanvasMetrics GetMetrics() const override { return m_metrics; }
    void SelectFont(const CFontDesc& font) override;
    CTextSize GetTextExtent(std::string_view text) override;
    int DrawText(std::string_view text, CPageRect& rect, unsigned flags) override;
    void TextOut(int x, int y, std::string_view text) override;
    void DrawLine(int x1, int y1, int x2, int y2) override;
    void FillRect(const CPageRect& rect) override;
    bool NewPage() override;

    // After this many pages NewPage fails, as a full disk would; 0 (the default) never fails.
    void SetPageLimit(int nPages) { m_nPageLimit = nPages; }

    // The cell height and character width the canvas gives font.
    int FontHeight(const CFontDesc& font) const;
    int CharWidth(const CFontDesc& font) const;

    const std::vector<CCanvasRecord>& Records() const { return m_records; }
    // Records of kind Text or TextOut whose text is text, in drawing order.
    std::vector<CCanvasRecord> FindText(std::string_view text) const;
    // Records of one page (1 for the first).
    std::vector<CCanvasRecord> PageRecords(int nPage) const;
    int GetPageCount() const { return m_nPage; }
    // How many things were drawn, kept or not.
    long GetDrawCount() const { return m_nDrawCount; }
    // One line per record: page, kind, position, box, flags, font height and weight and italic, text.
    std::string Dump() const;

private:
    std::vector<std::string> WrapLines(std::string_view text, int nWidth, bool bWrap) const;
    int TextWidth(std::string_view text) const;
    void Keep(CCanvasRecord record);

    CCanvasMetrics m_metrics;
    bool m_bKeepRecords;
    bool m_bDefaultFont = true;
    CFontDesc m_font;
    int m_nPage = 1;
    int m_nPageLimit = 0;
    long m_nDrawCount = 0;
    std::vector<CCanvasRecord> m_records;
};
