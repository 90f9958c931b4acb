#pragma once

#include <cstdint>
#include <span>

// SVG icons drawn at build time (resources/PrerenderSvg.cpp) at the sizes the program shows them at start:
// the toolbar's buttons, the day window's icon in the menu bar, the program's icon as the window system asks
// for it. SvgIcon takes a picture from here when one of the size asked for exists and draws the SVG file
// otherwise; both give the same pixels.
struct CPrerenderedIcon
{
    const char* resource; // the path the program asks for, ":/toolbar/new.svg"
    struct
    {
        int width;
        int height;
    } own, size;                 // the SVG file's own size, and the picture's in pixels
    const std::uint32_t* pixels; // size.width * size.height premultiplied ARGB32 pixels, row by row
};

std::span<const CPrerenderedIcon> PrerenderedIcons();
