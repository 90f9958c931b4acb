#pragma once

#include "core/Canvas.h"

#include <cstdint>
#include <optional>

// The typeface of the program's print-outs: one base font description for the whole run, never saved.
// It is empty until the first analysis print-out of the run or until the user chooses a printer font.
class CPrintFont
{
public:
    // The base description, or nullopt while neither a print-out nor the user has made one.
    const std::optional<CFontDesc>& GetBase() const { return m_base; }
    // Whether the user has chosen a printer font in this run.
    bool IsChosen() const { return m_bChosen; }

    // At the start of every analysis job, with the job's line height in device pixels: the first job of
    // the run builds the default description (Times New Roman, weight 400, nLineHeight high) unless the user
    // has chosen a font; later jobs keep what is there. Returns the base description for the job.
    const CFontDesc& BeginJob(int nLineHeight);
    // The user's choice becomes the base for the rest of the run.
    void Choose(const CFontDesc& font);
    // Back to the state at start-up (tests).
    void Reset();

    // The description the first job builds for a line height.
    static CFontDesc DefaultDesc(int nLineHeight);

private:
    std::optional<CFontDesc> m_base;
    bool m_bFirstJob = true;
    bool m_bChosen = false;
};

// a * b / c in 64 bits, rounded to the nearest whole number (halves away from zero); -1 when c is 0 or
// the result does not fit 32 bits.
std::int32_t MulDiv(std::int32_t a, std::int32_t b, std::int32_t c);
// A font description chosen on the screen, as the printer prints it: its height scaled by the printer's
// pixels per inch down over the screen's, its width by those across.
CFontDesc ScalePrinterFont(const CFontDesc& screenFont, int nPrinterDpiX, int nPrinterDpiY, int nScreenDpiX,
                           int nScreenDpiY);

// The one print font of the program, shared by every print-out.
CPrintFont& ThePrintFont();
