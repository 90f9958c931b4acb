#include "core/PrintFont.h"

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
