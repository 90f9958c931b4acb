/*
 * Keeps the base font description for print-outs and converts screen font sizes to printer pixels.
 * BeginJob settles the base at the first job unless Choose came earlier; a later Choose still
 * replaces it. Callers of ThePrintFont share this state.
 */
#include "core/PrintFont.h"

#include <limits>

CFontDesc CPrintFont::DefaultDesc(int nLineHeight)
{
    CFontDesc desc;
    desc.lfHeight = nLineHeight;
    desc.lfWidth = 0;
    desc.lfWeight = FW_NORMAL;
    desc.lfItalic = 0;
    desc.lfPitchAndFamily = FF_ROMAN | DEFAULT_PITCH;
    desc.lfFaceName = "Times New Roman";
    return desc;
}

const CFontDesc& CPrintFont::BeginJob(int nLineHeight)
{
    if (m_bFirstJob && !m_bChosen)
        m_base = DefaultDesc(nLineHeight);
    // Cleared even when a chosen font was kept, so a later job with another line height leaves the
    // base unchanged.
    m_bFirstJob = false;
    if (!m_base) // not reachable: a chosen font or the first job has set it
        m_base = DefaultDesc(nLineHeight);
    return *m_base;
}

void CPrintFont::Choose(const CFontDesc& font)
{
    m_base = font;
    m_bChosen = true;
}

void CPrintFont::Reset()
{
    *this = CPrintFont();
}

CPrintFont& ThePrintFont()
{
    static CPrintFont font;
    return font;
}

std::int32_t MulDiv(std::int32_t a, std::int32_t b, std::int32_t c)
{
    if (c == 0)
        return -1;
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    // Adding half the divisor's magnitude before the truncating division rounds to nearest: -12 *
    // 300 / 96 gives (3600 + 48) / 96 = 38, then -38.
    const std::int64_t half = (c < 0 ? -static_cast<std::int64_t>(c) : c) / 2;
    // Round the magnitude, then give it the quotient's sign.
    const bool bNegative = (product < 0) != (c < 0);
    const std::int64_t magnitude =
        ((product < 0 ? -product : product) + half) / (c < 0 ? -static_cast<std::int64_t>(c) : c);
    const std::int64_t result = bNegative ? -magnitude : magnitude;
    if (result > std::numeric_limits<std::int32_t>::max() ||
        result < std::numeric_limits<std::int32_t>::min())
        return -1;
    return static_cast<std::int32_t>(result);
}

CFontDesc ScalePrinterFont(const CFontDesc& screenFont, int nPrinterDpiX, int nPrinterDpiY, int nScreenDpiX,
                           int nScreenDpiY)
{
    CFontDesc font = screenFont;
    font.lfHeight = MulDiv(screenFont.lfHeight, nPrinterDpiY, nScreenDpiY);
    // A width of 0 stays 0 for any nonzero screen resolution.
    font.lfWidth = MulDiv(screenFont.lfWidth, nPrinterDpiX, nScreenDpiX);
    return font;
}
