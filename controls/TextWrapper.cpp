#include "controls/TextWrapper.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QHash>
#include <QPaintEngine>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

constexpr int TOP_LEFT = Qt::AlignLeft | Qt::AlignTop;
constexpr QRect UNBOUNDED(0, 0, 1 << 20, 1 << 20);

// Lays out text of font as CWrappedTextLayout does when it draws through Qt: one line per line separator,
// each as drawText stacks explicit lines. Returns the lines' natural extent.
QSizeF LayOutLines(QTextLayout& layout, const QFont& /*font*/)
{
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    qreal height = 0;
    qreal width = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(UNBOUNDED.width());
        line.setLeadingIncluded(true);
        line.setPosition(QPointF(0, height));
        height += line.height();
        width = std::max(width, line.naturalTextWidth());
    }
    layout.endLayout();
    return {width, height};
}

// A character a text may be composed of word by word: printable Latin-1 other than the soft hyphen (which
// Qt draws only where a line breaks at it).
bool IsComposable(char16_t c)
{
    return (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF && c != 0xAD);
}

// A glyph of a kept word, at its position from the word's origin, y from the line's top. Positions are whole
// 64ths of a pixel, which a float holds exactly.
struct CWordGlyph
{
    quint32 index;
    float x;
    float y;
};

// One word as Qt shapes it alone: its glyphs in the font's pool.
struct CShapedWord
{
    quint32 nFirst = 0; // its first glyph in the pool
    quint32 nGlyphs = 0;
    float advance = 0;    // to where the next glyph would go
    float extent = 0;     // the word's natural width as Qt measures a line, with a last glyph's overhang
    bool bUsable = false; // shaped in the font's own glyphs, as one run
    // False when kept from inside a row: the extent is then the advance, and the overhang is learnt where the
    // word ends a line.
    bool bExtentKnown = true;
};

// Word texts, looked up by a view of a row's text without copying it.
struct CWordHash
{
    using is_transparent = void;
    std::size_t operator()(std::u16string_view word) const { return std::hash<std::u16string_view>()(word); }
};

struct CWordEqual
{
    using is_transparent = void;
    bool operator()(std::u16string_view a, std::u16string_view b) const { return a == b; }
};

// The words of one font shaped so far, for the whole program, and what composing lines of them needs.
class CFontWords
{
public:
    explicit CFontWords(const QFont& font);

    const QFont& Font() const { return m_font; }
    const QRawFont& RawFont() const { return m_raw; }
    std::size_t WordCount() const { return m_words.size(); }

    // The glyphs of text (lines split by "\n", of composable characters), each line at the height drawText
    // gives it, and their extent; nothing when some word is not usable. A row with new words is laid out
    // whole by Qt, once, and its words are taken from that layout; the layout is handed to laidOut (with its
    // extent) for drawing when the row cannot be composed after all.
    std::optional<QSizeF> Compose(std::u16string_view text, QList<quint32>& glyphs, QList<QPointF>& positions,
                                  std::unique_ptr<QTextLayout>& laidOut, QSizeF& laidOutSize);

private:
    // Keeps the words of text (composable, lines split by "\n", its signs beside blanks known not to kern),
    // from layout, text laid out by Qt: one glyph run a line, split at the blanks' glyphs. A line whose split
    // is not certain gives no words.
    void HarvestWords(std::u16string_view text, const QTextLayout& layout,
                      const std::vector<QGlyphRun>& runs);

    // The glyphs of each line of text (lines split by "\n") in layout, text laid out by Qt: the line's one
    // run in the font's own glyphs, or none when the line is not its own in the layout, is empty, or has
    // other runs.
    std::vector<QGlyphRun> LineRuns(std::u16string_view text, const QTextLayout& layout) const;

    // Learns the natural width of each of words, kept from inside a row, now that one ends a line.
    void LearnExtents(const std::vector<std::u16string_view>& words);

    // Shapes each of words, which are not kept yet, and keeps them; with a probe (signs between blanks), also
    // shapes it as one line and returns whether composing it from its signs gives the same glyphs.
    bool ShapeWords(const std::vector<std::u16string_view>& words, const QString& probe);

    // Compares whole, a probe shaped as one line (positions from the line's top), with composing it word by
    // word, and notes the signs that kern or join with a blank beside them. False when the two do not even
    // have the same glyphs one for one.
    bool BlanksKeepApart(const QString& probe, const QGlyphRun& whole);

    // The same for the signs of bToCheck (and the blank, for two blanks) beside a blank in text, from
    // layout, text laid out whole by Qt, so that a row shaped whole anyway needs no probe: a sign keeps
    // apart from a blank when it has its own glyph there and the blank starts where the sign's own advance
    // ends, or the sign where the blank's ends. False, noting nothing, when some line's glyphs are not the
    // characters' one for one (a ligature, another font), which leaves it to a probe.
    bool BlanksKeepApartInRow(std::u16string_view text, const QTextLayout& layout,
                              const std::vector<QGlyphRun>& runs, const std::array<bool, 256>& bToCheck);

    QFont m_font;
    QRawFont m_raw;
    qreal m_space = 0;        // a blank's advance
    quint32 m_spaceGlyph = 0; // a blank's glyph
    qreal m_lineStep = 0;     // from one line's top to the next's, as drawText stacks them
    bool m_bUsable = false;   // composing may be tried in this font
    // Signs found not to kern or join with a blank beside them (and the blank itself, with another blank):
    // checked as they first meet a blank, so that only the glyphs in use are loaded.
    std::array<bool, 256> m_bBlankChecked{};
    std::array<bool, 256> m_bBlankKerns{}; // checked signs found to kern or join with a blank beside them
    std::unordered_map<std::u16string, CShapedWord, CWordHash, CWordEqual> m_words;
    std::vector<CWordGlyph> m_glyphs; // the kept words' glyphs, end to end
};

// Kept words beyond which a font's are dropped and shaped anew: several thousand distinct words, far more
// than the food names hold.
constexpr std::size_t MAX_KEPT_WORDS = 16384;

CFontWords::CFontWords(const QFont& font) : m_font(font)
{
    if (font.letterSpacing() != 0 || font.wordSpacing() != 0 || font.capitalization() != QFont::MixedCase ||
        font.underline() || font.overline() || font.strikeOut())
        return;
    // The font's own glyphs, from a letter every font has, and the blank's advance between two of them.
    {
        QTextLayout layout(QStringLiteral("x x"), font);
        LayOutLines(layout, font);
        const QList<QGlyphRun> runs = layout.glyphRuns();
        if (runs.size() != 1 || runs[0].positions().size() != 3)
            return;
        m_raw = runs[0].rawFont();
        m_lineStep = layout.lineAt(0).height();
        m_space = layout.lineAt(0).cursorToX(2) - layout.lineAt(0).cursorToX(1);
        m_spaceGlyph = runs[0].glyphIndexes()[1];
    }
    m_bUsable = true;
}

bool CFontWords::BlanksKeepApart(const QString& probe, const QGlyphRun& whole)
{
    // The whole line has a glyph for each character, the blanks' too.
    const QList<quint32> wholeGlyphs = whole.glyphIndexes();
    const QList<QPointF> wholePositions = whole.positions();
    if (whole.rawFont() != m_raw || wholeGlyphs.size() != probe.size())
        return false;
    // Each glyph against where composing puts it (a blank where the sign before it ends): where the
    // difference changes, the two characters there kerned, and where a sign's glyph differs, it joined with a
    // blank. The sign of that pair (or the blank, for two blanks) is noted; rows with it beside a blank are
    // left to Qt.
    // A sign's own glyph and advance are the font's for it: a font that substitutes or moves a sign standing
    // alone only has more of its rows left to Qt.
    const QList<quint32> ownGlyphs = m_raw.glyphIndexesForString(probe);
    if (ownGlyphs.size() != probe.size() || probe.isEmpty())
        return false;
    const QList<QPointF> ownAdvances = m_raw.advancesForGlyphIndexes(ownGlyphs);
    const qreal baseline = wholePositions[0].y();
    qreal x = 0;
    qreal movedBefore = 0;
    char16_t before = u' ';
    for (qsizetype i = 0; i < probe.size(); ++i) {
        const char16_t c = probe[i].unicode();
        const qreal expected = x;
        qreal advance = m_space;
        bool bSameGlyph = true;
        if (c != u' ') {
            advance = ownAdvances[i].x();
            bSameGlyph = ownGlyphs[i] == wholeGlyphs[i] && wholePositions[i].y() == baseline;
        }
        const qreal moved = wholePositions[i].x() - expected;
        if (!bSameGlyph || (i > 0 && moved != movedBefore))
            m_bBlankKerns[c != u' ' ? c : before] = true;
        movedBefore = moved;
        before = c;
        x += advance;
    }
    return true;
}

std::vector<QGlyphRun> CFontWords::LineRuns(std::u16string_view text, const QTextLayout& layout) const
{
    std::vector<QGlyphRun> lineRuns(std::size_t(std::max(0, layout.lineCount())));
    std::size_t start = 0;
    for (int n = 0; n < layout.lineCount() && start <= text.size(); ++n) {
        const std::size_t end = std::min(text.find(u'\n', start), text.size());
        const QTextLine line = layout.lineAt(n);
        const bool bOwnLine = line.textStart() == int(start);
        const int length = int(end - start);
        start = end + 1;
        if (!bOwnLine || length == 0)
            continue;
        const QList<QGlyphRun> runs = line.glyphRuns(line.textStart(), length);
        if (runs.size() == 1 && runs[0].rawFont() == m_raw)
            lineRuns[std::size_t(n)] = runs[0];
    }
    return lineRuns;
}

bool CFontWords::BlanksKeepApartInRow(std::u16string_view text, const QTextLayout& layout,
                                      const std::vector<QGlyphRun>& runs,
                                      const std::array<bool, 256>& bToCheck)
{
    std::array<bool, 256> bKerns{};
    std::size_t start = 0;
    for (int n = 0; n < layout.lineCount(); ++n) {
        if (start > text.size())
            return false;
        const std::size_t end = std::min(text.find(u'\n', start), text.size());
        const std::u16string_view lineText = text.substr(start, end - start);
        const QTextLine line = layout.lineAt(n);
        if (line.textStart() != int(start))
            return false;
        start = end + 1;
        if (lineText.empty())
            continue;
        const QGlyphRun& run = runs[std::size_t(n)];
        if (run.isEmpty())
            return false;
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        const QList<quint32> own =
            m_raw.glyphIndexesForString(QString::fromUtf16(lineText.data(), qsizetype(lineText.size())));
        if (glyphs.size() != qsizetype(lineText.size()) || own.size() != glyphs.size())
            return false;
        const QList<QPointF> ownAdvances = m_raw.advancesForGlyphIndexes(own);
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            if (positions[i].y() != positions[0].y() || (lineText[i] == u' ' && glyphs[i] != m_spaceGlyph))
                return false;
        }
        // Each pair with a blank in it, as the probe's glyphs are compared with composing it sign by sign.
        for (qsizetype i = 0; i + 1 < glyphs.size(); ++i) {
            const char16_t a = lineText[i];
            const char16_t b = lineText[i + 1];
            if (a != u' ' && b != u' ')
                continue;
            const qreal step = positions[i + 1].x() - positions[i].x();
            const bool bApart = step == (a == u' ' ? m_space : ownAdvances[i].x());
            if (a != u' ') {
                bKerns[a] = bKerns[a] || (bToCheck[a] && (!bApart || glyphs[i] != own[i]));
            } else if (b != u' ') {
                bKerns[b] = bKerns[b] || (bToCheck[b] && (!bApart || glyphs[i + 1] != own[i + 1]));
            } else {
                bKerns[u' '] = bKerns[u' '] || (bToCheck[u' '] && !bApart);
            }
        }
    }
    if (start <= text.size())
        return false;
    for (std::size_t c = 0; c < bKerns.size(); ++c)
        m_bBlankKerns[c] = m_bBlankKerns[c] || bKerns[c];
    return true;
}

bool CFontWords::ShapeWords(const std::vector<std::u16string_view>& words, const QString& probe)
{
    // One layout for all of them, a line each: Qt shapes each line on its own.
    QString joined;
    for (const std::u16string_view word : words) {
        joined += QStringView(word.data(), qsizetype(word.size()));
        joined += QChar::LineSeparator;
    }
    joined += probe;
    QTextLayout layout(joined, m_font);
    LayOutLines(layout, m_font);
    for (int i = 0; i < layout.lineCount() && i < int(words.size()); ++i) {
        const QTextLine line = layout.lineAt(i);
        CShapedWord shaped;
        const QList<QGlyphRun> runs = line.glyphRuns(line.textStart(), int(words[i].size()));
        if (runs.size() == 1 && runs[0].rawFont() == m_raw) {
            const QList<quint32> indexes = runs[0].glyphIndexes();
            const QList<QPointF> positions = runs[0].positions();
            shaped.nFirst = quint32(m_glyphs.size());
            shaped.nGlyphs = quint32(indexes.size());
            for (qsizetype k = 0; k < indexes.size(); ++k)
                m_glyphs.push_back({indexes[k], float(positions[k].x()), float(positions[k].y() - line.y())});
            // Where the next glyph would go: the line's natural width would also count a last glyph's
            // overhang.
            shaped.advance = float(line.horizontalAdvance());
            shaped.extent = float(line.naturalTextWidth());
            shaped.bUsable = true;
        }
        m_words.emplace(words[i], shaped);
    }
    if (probe.isEmpty())
        return true;
    if (layout.lineCount() != int(words.size()) + 1)
        return false;
    const QTextLine line = layout.lineAt(int(words.size()));
    const QList<QGlyphRun> runs = line.glyphRuns(line.textStart(), int(probe.size()));
    if (runs.size() != 1)
        return false;
    QGlyphRun whole = runs[0];
    QList<QPointF> positions = whole.positions();
    for (QPointF& p : positions)
        p.ry() -= line.y();
    whole.setPositions(positions);
    return BlanksKeepApart(probe, whole);
}

void CFontWords::HarvestWords(std::u16string_view text, const QTextLayout& layout,
                              const std::vector<QGlyphRun>& runs)
{
    std::size_t start = 0;
    for (int n = 0; n < layout.lineCount() && start <= text.size(); ++n) {
        const std::size_t end = std::min(text.find(u'\n', start), text.size());
        const std::u16string_view lineText = text.substr(start, end - start);
        const QTextLine line = layout.lineAt(n);
        const bool bOwnLine = line.textStart() == int(start);
        start = end + 1;
        // A non-breaking blank may have the blank's glyph: its line is not split.
        if (!bOwnLine || lineText.empty() || lineText.find(u'\u00A0') != std::u16string_view::npos)
            continue;
        const QGlyphRun& run = runs[std::size_t(n)];
        if (run.isEmpty())
            continue;
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        if (std::count(indexes.begin(), indexes.end(), m_spaceGlyph) !=
            std::count(lineText.begin(), lineText.end(), u' '))
            continue;
        // The words between the blanks, one for one with the glyphs between the blanks' glyphs. A word starts
        // where the blank before it ends, and advances up to the blank after it or the line's end.
        qsizetype g = 0;
        qreal origin = 0;
        std::size_t wordStart = 0;
        for (std::size_t i = 0; i <= lineText.size(); ++i) {
            if (i < lineText.size() && lineText[i] != u' ')
                continue;
            const std::u16string_view word = lineText.substr(wordStart, i - wordStart);
            const qsizetype first = g;
            while (g < indexes.size() && indexes[g] != m_spaceGlyph)
                ++g;
            const bool bLast = i == lineText.size();
            if (!bLast && g == indexes.size())
                break;
            const qreal wordEnd = bLast ? line.horizontalAdvance() : positions[g].x();
            if (!word.empty() && g > first) {
                const auto it = m_words.find(word);
                if (it == m_words.end()) {
                    CShapedWord shaped;
                    shaped.nFirst = quint32(m_glyphs.size());
                    shaped.nGlyphs = quint32(g - first);
                    for (qsizetype k = first; k < g; ++k)
                        m_glyphs.push_back({indexes[k], float(positions[k].x() - origin),
                                            float(positions[k].y() - line.y())});
                    shaped.advance = float(wordEnd - origin);
                    shaped.extent = bLast ? float(line.naturalTextWidth() - origin) : shaped.advance;
                    shaped.bExtentKnown = bLast;
                    shaped.bUsable = true;
                    m_words.emplace(word, shaped);
                } else if (bLast && !it->second.bExtentKnown) {
                    it->second.extent = float(line.naturalTextWidth() - origin);
                    it->second.bExtentKnown = true;
                }
            }
            if (bLast)
                break;
            origin = positions[g].x() + m_space;
            ++g;
            wordStart = i + 1;
        }
    }
}

void CFontWords::LearnExtents(const std::vector<std::u16string_view>& words)
{
    QString joined;
    for (const std::u16string_view word : words) {
        joined += QStringView(word.data(), qsizetype(word.size()));
        joined += QChar::LineSeparator;
    }
    QTextLayout layout(joined, m_font);
    LayOutLines(layout, m_font);
    for (int i = 0; i < layout.lineCount() && i < int(words.size()); ++i) {
        const auto it = m_words.find(words[i]);
        if (it != m_words.end()) {
            it->second.extent = float(layout.lineAt(i).naturalTextWidth());
            it->second.bExtentKnown = true;
        }
    }
}

// A row is shaped whole for its words when more than one in HARVEST_SHARE of them are new (measured: one in
// two or five costs more over the built-in names and at start-up).
constexpr std::size_t HARVEST_SHARE = 3;

std::optional<QSizeF> CFontWords::Compose(std::u16string_view text, QList<quint32>& glyphs,
                                          QList<QPointF>& positions, std::unique_ptr<QTextLayout>& laidOut,
                                          QSizeF& laidOutSize)
{
    if (!m_bUsable)
        return std::nullopt;
    if (m_words.size() > MAX_KEPT_WORDS) {
        m_words.clear();
        m_glyphs.clear();
    }
    // The row's words, blanks and line ends, each word found among the kept ones once.
    struct CPiece
    {
        std::u16string_view word; // empty for a blank or a line end
        const CShapedWord* shaped;
        char16_t separator; // u' ' or u'\n' after the word
    };
    std::vector<CPiece> pieces;
    std::vector<std::u16string_view> missing;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const char16_t c = i < text.size() ? text[i] : u'\n';
        if (c != u' ' && c != u'\n')
            continue;
        CPiece piece{text.substr(start, i - start), nullptr, c};
        if (!piece.word.empty()) {
            const auto it = m_words.find(piece.word);
            if (it != m_words.end())
                piece.shaped = &it->second;
            else if (std::find(missing.begin(), missing.end(), piece.word) == missing.end())
                missing.push_back(piece.word);
        }
        pieces.push_back(piece);
        start = i + 1;
    }
    // The signs beside a blank not checked yet, and a double blank, checked together in one probe,
    // "  a b c ", shaped with the missing words.
    QString probe;
    std::array<bool, 256> bInProbe{};
    const auto addSign = [&](std::size_t n) {
        bInProbe[text[n]] = true;
        probe += QChar(text[n]);
        probe += QLatin1Char(' ');
    };
    std::size_t nBeside = text.size(); // some sign beside a blank
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u' ')
            continue;
        for (const std::size_t n : {i - 1, i + 1}) {
            if (n >= text.size() || text[n] == u'\n')
                continue;
            if (text[n] == u' ') {
                bInProbe[u' '] = !m_bBlankChecked[u' '];
                continue;
            }
            nBeside = n;
            if (!m_bBlankChecked[text[n]] && !bInProbe[text[n]])
                addSign(n);
        }
    }
    // A double blank is seen to keep apart only before a sign.
    if (bInProbe[u' '] && probe.isEmpty()) {
        if (nBeside == text.size())
            return std::nullopt;
        addSign(nBeside);
    }
    // Many new words: the row is shaped whole, as Qt would draw it, and its words are kept from there. A few
    // are cheaper shaped alone.
    const std::size_t nWords = std::size_t(
        std::count_if(pieces.begin(), pieces.end(), [](const CPiece& p) { return !p.word.empty(); }));
    const bool bShapedWhole = !missing.empty() && missing.size() * HARVEST_SHARE >= nWords;
    std::vector<QGlyphRun> rowRuns; // the lines' glyphs of the row shaped whole
    const auto layOutWhole = [&] {
        QString lines = QString::fromUtf16(text.data(), qsizetype(text.size()));
        lines.replace(QLatin1Char('\n'), QChar::LineSeparator);
        laidOut = std::make_unique<QTextLayout>(lines, m_font);
        laidOutSize = LayOutLines(*laidOut, m_font);
        rowRuns = LineRuns(text, *laidOut);
    };
    if (!probe.isEmpty()) {
        // A row shaped whole shows its own signs beside its blanks; a probe is shaped only when it cannot.
        if (bShapedWhole)
            layOutWhole();
        if (!bShapedWhole || !BlanksKeepApartInRow(text, *laidOut, rowRuns, bInProbe)) {
            if (!ShapeWords({}, QStringLiteral("  ") + probe)) {
                m_bUsable = false;
                return std::nullopt;
            }
        }
        for (std::size_t c = 0; c < bInProbe.size(); ++c)
            m_bBlankChecked[c] = m_bBlankChecked[c] || bInProbe[c];
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u' ' &&
            ((i > 0 && m_bBlankKerns[text[i - 1]]) || (i + 1 < text.size() && m_bBlankKerns[text[i + 1]])))
            return std::nullopt;
    }
    if (!missing.empty() && !bShapedWhole) {
        if (!ShapeWords(missing, QString())) {
            m_bUsable = false;
            return std::nullopt;
        }
        missing.clear();
    }
    if (!missing.empty()) {
        if (laidOut == nullptr)
            layOutWhole();
        HarvestWords(text, *laidOut, rowRuns);
        // Words not certain in the row are shaped alone.
        std::erase_if(missing, [&](std::u16string_view word) { return m_words.contains(word); });
        if (!missing.empty() && !ShapeWords(missing, QString())) {
            m_bUsable = false;
            return std::nullopt;
        }
    }
    // Every word found, and the words that end a line with their overhang.
    std::vector<std::u16string_view> unmeasured;
    for (std::size_t n = 0; n < pieces.size(); ++n) {
        CPiece& piece = pieces[n];
        if (piece.word.empty())
            continue;
        if (piece.shaped == nullptr) {
            const auto it = m_words.find(piece.word);
            if (it == m_words.end())
                return std::nullopt;
            piece.shaped = &it->second;
        }
        bool bEndsLine = true;
        for (std::size_t k = n; k < pieces.size() && bEndsLine; ++k) {
            if (k > n && !pieces[k].word.empty())
                bEndsLine = false;
            else if (pieces[k].separator == u'\n')
                break;
        }
        if (bEndsLine && !piece.shaped->bExtentKnown &&
            std::find(unmeasured.begin(), unmeasured.end(), piece.word) == unmeasured.end())
            unmeasured.push_back(piece.word);
    }
    if (!unmeasured.empty())
        LearnExtents(unmeasured);
    qsizetype nGlyphs = 0;
    for (const CPiece& piece : pieces) {
        if (piece.shaped != nullptr) {
            if (!piece.shaped->bUsable)
                return std::nullopt;
            nGlyphs += piece.shaped->nGlyphs;
        }
    }
    glyphs.resize(nGlyphs);
    positions.resize(nGlyphs);
    quint32* glyph = glyphs.data();
    QPointF* position = positions.data();
    qreal x = 0;
    qreal top = 0;
    qreal width = 0;
    for (const CPiece& piece : pieces) {
        if (const CShapedWord* shaped = piece.shaped) {
            for (const CWordGlyph& g : std::span(m_glyphs).subspan(shaped->nFirst, shaped->nGlyphs)) {
                *glyph++ = g.index;
                *position++ = QPointF(x + g.x, top + g.y);
            }
            width = std::max(width, x + shaped->extent);
            x += shaped->advance;
        }
        if (piece.separator == u' ') {
            x += m_space;
        } else {
            x = 0;
            top += m_lineStep;
        }
    }
    return QSizeF(width, top);
}

// Fonts whose words are kept: the lists use one or two.
constexpr std::size_t MAX_KEPT_FONTS = 8;

std::vector<std::unique_ptr<CFontWords>>& KeptFonts()
{
    static std::vector<std::unique_ptr<CFontWords>> fonts;
    return fonts;
}

// The kept words of font, made the first time the font is used. They go with the application object, whose
// font engines their glyphs belong to.
CFontWords& WordsOf(const QFont& font)
{
    std::vector<std::unique_ptr<CFontWords>>& fonts = KeptFonts();
    for (const auto& words : fonts) {
        if (words->Font() == font)
            return *words;
    }
    if (fonts.empty())
        qAddPostRoutine([] { KeptFonts().clear(); });
    if (fonts.size() == MAX_KEPT_FONTS)
        fonts.erase(fonts.begin());
    fonts.push_back(std::make_unique<CFontWords>(font));
    return *fonts.back();
}

} // namespace

CTextWrapper::CTextWrapper(const QFont& font) : m_fm(font), m_fmF(font)
{
    m_advance.fill(-1);
    // Measured once as Qt draws explicit lines, so the heights match the drawing whatever the font's leading.
    m_nFirstLine = m_fm.boundingRect(UNBOUNDED, TOP_LEFT, QStringLiteral("x")).height();
    m_nLineStep = m_fm.boundingRect(UNBOUNDED, TOP_LEFT, QStringLiteral("x\nx")).height() - m_nFirstLine;
}

qreal CTextWrapper::Advance(char16_t c) const
{
    qreal& advance = m_advance[c];
    if (advance < 0)
        advance = m_fmF.horizontalAdvance(QChar(c));
    return advance;
}

int CTextWrapper::LinesHeight(int nLines) const
{
    return m_nFirstLine + std::max(0, nLines - 1) * m_nLineStep;
}

int CTextWrapper::DrawFlags(bool bPreWrapped)
{
    return bPreWrapped ? TOP_LEFT : TOP_LEFT | Qt::TextWordWrap;
}

int CTextWrapper::DrawFlags(const Result& result)
{
    return DrawFlags(result.bPreWrapped);
}

CTextWrapper::Result CTextWrapper::Wrap(const QString& text, int width) const
{
    Result result;
    // The characters as plain code units: lists wrap thousands of texts, and this loop is all they cost.
    const char16_t* const chars = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype nChars = text.size();
    const bool bLatin = std::all_of(chars, chars + nChars, [](char16_t c) { return c >= 32 && c <= 255; });
    if (!bLatin) {
        result.strDrawn = text;
        result.nHeight = std::max(
            m_fm.height(),
            m_fm.boundingRect(QRect(0, 0, std::max(1, width), 1 << 20), DrawFlags(false), text).height());
        return result;
    }

    result.strDrawn = text;
    result.bPreWrapped = true;
    int nLines = 1;
    qreal lineWidth = 0;      // from the line's start up to the current character
    qreal widthAtSpace = 0;   // from the line's start up to the last blank
    qsizetype lastSpace = -1; // the line's last blank after some letters: where it may break
    bool bLineHasText = false;
    for (qsizetype i = 0; i < nChars; ++i) {
        const char16_t c = chars[i];
        qreal advance = m_advance[c];
        if (advance < 0)
            advance = Advance(c);
        if (c == u' ') {
            // Blanks may hang past the edge; a line breaks only when a letter would not fit, and never before
            // its first letter.
            if (bLineHasText) {
                lastSpace = i;
                widthAtSpace = lineWidth;
            }
            lineWidth += advance;
            continue;
        }
        if (lineWidth + advance > width && lastSpace >= 0) {
            result.strDrawn[lastSpace] = QLatin1Char('\n');
            ++nLines;
            lineWidth -= widthAtSpace + Advance(u' ');
            lastSpace = -1;
        }
        lineWidth += advance;
        bLineHasText = true;
    }
    result.nHeight = LinesHeight(nLines);
    return result;
}

CWrappedTextLayout::CWrappedTextLayout(const QString& text, const QFont& font) : m_text(text), m_font(font)
{
    const char16_t* const chars = reinterpret_cast<const char16_t*>(text.utf16());
    const bool bComposable =
        std::all_of(chars, chars + text.size(), [](char16_t c) { return c == u'\n' || IsComposable(c); });
    if (bComposable) {
        CFontWords& words = WordsOf(font);
        QList<quint32> glyphs;
        QList<QPointF> positions;
        std::unique_ptr<QTextLayout> laidOut;
        QSizeF laidOutSize;
        const std::optional<QSizeF> size = words.Compose(std::u16string_view(chars, std::size_t(text.size())),
                                                         glyphs, positions, laidOut, laidOutSize);
        if (!size && laidOut != nullptr) {
            m_layout = std::move(laidOut);
            m_size = laidOutSize;
            return;
        }
        if (size) {
            m_size = *size;
            m_bComposedEmpty = glyphs.isEmpty();
            m_glyphs.setRawFont(words.RawFont());
            m_glyphs.setGlyphIndexes(glyphs);
            m_glyphs.setPositions(positions);
            return;
        }
    }
    m_size = LayOutLines(const_cast<QTextLayout&>(Layout()), font);
}

CWrappedTextLayout::~CWrappedTextLayout() = default;

std::size_t CWrappedTextLayout::KeptWordCount(const QFont& font)
{
    return WordsOf(font).WordCount();
}

void CWrappedTextLayout::ForgetKeptWords()
{
    KeptFonts().clear();
}

const QTextLayout& CWrappedTextLayout::Layout() const
{
    if (m_layout == nullptr) {
        m_layout = std::make_unique<QTextLayout>(
            QString(m_text).replace(QLatin1Char('\n'), QChar::LineSeparator), m_font);
        LayOutLines(*m_layout, m_font);
    }
    return *m_layout;
}

namespace {

// Whether glyphs drawn at positions on painter land where drawText puts them: a raster painter moved by whole
// pixels only.
bool DrawsGlyphsAsText(const QPainter& painter)
{
    const QPaintEngine* engine = painter.paintEngine();
    const QTransform transform = painter.deviceTransform();
    return engine != nullptr && engine->type() == QPaintEngine::Raster &&
           transform.type() <= QTransform::TxTranslate && transform.dx() == std::floor(transform.dx()) &&
           transform.dy() == std::floor(transform.dy());
}

} // namespace

void CWrappedTextLayout::Draw(QPainter& painter, const QRect& rect) const
{
    const bool bClip = !QRectF(rect).contains(QRectF(rect.topLeft(), m_size));
    if (bClip) {
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
    }
    if (IsComposed() && DrawsGlyphsAsText(painter)) {
        if (!m_bComposedEmpty)
            painter.drawGlyphRun(rect.topLeft(), m_glyphs);
    } else {
        Layout().draw(&painter, rect.topLeft());
    }
    if (bClip)
        painter.restore();
}
