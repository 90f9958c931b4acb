#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QSizeF>
#include <QString>
#include <QTextLayout>
#include <array>
#include <memory>

// Word-wraps texts of one font to a width, fast enough for lists of thousands of items: texts of Latin-1
// letters are broken at blanks from cached character advances, without shaping them; any other text is laid
// out by Qt. Draw the result with DrawFlags() so that the drawing breaks exactly where the measuring did.
class CTextWrapper
{
public:
    explicit CTextWrapper(const QFont& font);

    struct Result
    {
        QString strDrawn; // the text to draw; a pre-wrapped one has "\n" where its lines break
        bool bPreWrapped = false;
        int nHeight = 0; // pixels, at least one line
    };

    // Breaks text into lines no wider than width pixels (a single word wider than that keeps a line to
    // itself).
    Result Wrap(const QString& text, int width) const;

    // The QPainter::drawText flags, top-left aligned, for drawing a result.
    static int DrawFlags(const Result& result);
    static int DrawFlags(bool bPreWrapped);

    // Height in pixels of a pre-wrapped text of nLines lines.
    int LinesHeight(int nLines) const;

private:
    // The advance of Latin-1 character c, measured the first time it is asked for: loading a glyph's metrics
    // is what costs, and a list's texts use few of the 224 printable characters.
    qreal Advance(char16_t c) const;

    QFontMetrics m_fm;
    QFontMetricsF m_fmF;
    mutable std::array<qreal, 256> m_advance; // advance of each Latin-1 character; negative until measured
    int m_nFirstLine = 0;
    int m_nLineStep = 0;
};

// The shaped lines of one text with its line breaks in it (a pre-wrapped result), laid out once and drawn
// again and again: the same pixels as QPainter::drawText(rect, DrawFlags(true), text) in the same font,
// without shaping the text at every paint.
//
// A text of plain Latin-1 letters in a font whose blanks neither kern nor join with their neighbours is
// composed from its words, each shaped once per font for the whole program (food names repeat their words),
// and drawn as one glyph run; any other text, or a painter that scales, goes through a QTextLayout.
class CWrappedTextLayout
{
public:
    CWrappedTextLayout(const QString& text, const QFont& font);
    ~CWrappedTextLayout();

    // Draws the text from rect's top-left corner with the painter's pen, clipped to rect where it would not
    // fit, as drawText clips.
    void Draw(QPainter& painter, const QRect& rect) const;

    // Whether the text was composed from kept words (else it is laid out by Qt).
    bool IsComposed() const { return !m_glyphs.glyphIndexes().isEmpty() || m_bComposedEmpty; }

    // The composed glyphs (none when laid out by Qt) and the lines' natural extent.
    const QGlyphRun& Glyphs() const { return m_glyphs; }
    QSizeF Extent() const { return m_size; }

    // How many words of font are kept so far; and dropping every font's kept words, as a new process starts.
    static std::size_t KeptWordCount(const QFont& font);
    static void ForgetKeptWords();

private:
    const QTextLayout& Layout() const;

    QString m_text;
    QFont m_font;
    QGlyphRun m_glyphs;                            // the composed lines, positions from the top-left corner
    bool m_bComposedEmpty = false;                 // composed, and nothing to draw
    mutable std::unique_ptr<QTextLayout> m_layout; // laid out when the text cannot be composed
    QSizeF m_size;                                 // the lines' natural extent
};
