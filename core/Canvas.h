#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

// A font as a print-out asks for it. The canvas picks the installed face closest to it.
struct CFontDesc
{
    // Device pixels: above 0 the height of the character cell (ascent plus descent), below 0 the height of
    // the characters without the internal leading, 0 the device's default size.
    std::int32_t lfHeight = 0;
    // Average character width in device pixels; 0 keeps the face's own proportions.
    std::int32_t lfWidth = 0;
    std::int32_t lfWeight = 400; // 100 (thin) .. 900 (black); 400 normal, 700 bold
    std::uint8_t lfItalic = 0;   // 0 upright, anything else italic
    // Pitch in the low two bits (PITCH_*), family in the high nibble (FF_*).
    std::uint8_t lfPitchAndFamily = 0;
    std::string lfFaceName; // UTF-8; empty lets the family decide

    bool operator==(const CFontDesc&) const = default;
};

inline constexpr std::int32_t FW_NORMAL = 400;
inline constexpr std::int32_t FW_SEMIBOLD = 600;
inline constexpr std::int32_t FW_BOLD = 700;
inline constexpr std::int32_t FW_HEAVY = 900;

inline constexpr std::uint8_t DEFAULT_PITCH = 0x00;
inline constexpr std::uint8_t FIXED_PITCH = 0x01;
inline constexpr std::uint8_t VARIABLE_PITCH = 0x02;
inline constexpr std::uint8_t FF_DONTCARE = 0x00;
inline constexpr std::uint8_t FF_ROMAN = 0x10;      // with serifs
inline constexpr std::uint8_t FF_SWISS = 0x20;      // without serifs
inline constexpr std::uint8_t FF_MODERN = 0x30;     // fixed width
inline constexpr std::uint8_t FF_SCRIPT = 0x40;     // handwriting
inline constexpr std::uint8_t FF_DECORATIVE = 0x50; // display faces

// A rectangle in device pixels, y growing downwards; right and bottom lie just outside it.
struct CPageRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const CPageRect&) const = default;
};

struct CTextSize
{
    int cx = 0;
    int cy = 0;
    bool operator==(const CTextSize&) const = default;
};

// The pages of a job the user asked for, numbered from 1: those from nFirst to nLast. The default is all.
struct CPageRange
{
    int nFirst = 1;
    int nLast = std::numeric_limits<int>::max();

    bool Contains(int nPage) const { return nPage >= nFirst && nPage <= nLast; }
    bool operator==(const CPageRange&) const = default;
};

// What a print-out needs to know of the page it draws on.
struct CCanvasMetrics
{
    int nLogPixelsX = 0;        // device pixels per inch across
    int nLogPixelsY = 0;        // device pixels per inch down
    int nPageWidth = 0;         // the printable page, device pixels
    int nPageHeight = 0;        //
    int nDefaultLineHeight = 0; // cell height of the device's own default font
    int nDefaultCharWidth = 0;  // average character width of that font

    bool operator==(const CCanvasMetrics&) const = default;
};

// DrawText flags. Left alignment, top of the box, and clipping to the box are the defaults.
inline constexpr unsigned DT_LEFT = 0x000;
inline constexpr unsigned DT_CENTER = 0x001;
inline constexpr unsigned DT_RIGHT = 0x002;
inline constexpr unsigned DT_WORDBREAK = 0x010;  // wrap at blanks within the box's width
inline constexpr unsigned DT_SINGLELINE = 0x020; // one line, line breaks read as blanks
inline constexpr unsigned DT_CALCRECT = 0x400;   // measure only: draws nothing

// A surface that pages are drawn on: a printer, a PDF, a preview, or a recording in tests. Texts are UTF-8.
// Every text and measure uses the font selected last (the device's default font until the first selection).
class ICanvas
{
public:
    virtual ~ICanvas() = default;

    virtual CCanvasMetrics GetMetrics() const = 0;
    // Makes font the one later texts are drawn and measured in.
    virtual void SelectFont(const CFontDesc& font) = 0;
    // Width and height of text drawn as one line.
    virtual CTextSize GetTextExtent(std::string_view text) = 0;
    // Draws text into rect by flags, clipped to rect; returns the height of the text. With DT_CALCRECT it
    // draws nothing and sets rect's right and bottom to the extent of the text (wrapped within rect's width
    // with DT_WORDBREAK).
    virtual int DrawText(std::string_view text, CPageRect& rect, unsigned flags) = 0;
    // Draws text as one line with its top left corner at (x, y), unclipped.
    virtual void TextOut(int x, int y, std::string_view text) = 0;
    // A line one device pixel wide from (x1, y1) to (x2, y2), the last point excluded.
    virtual void DrawLine(int x1, int y1, int x2, int y2) = 0;
    // Fills rect black.
    virtual void FillRect(const CPageRect& rect) = 0;
    // Ends the page drawn so far and starts a blank one; false when the device cannot take another page
    // (the job must then stop).
    virtual bool NewPage() = 0;
};
