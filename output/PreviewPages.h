#pragma once

// The number of pages the print preview shows side by side for the "PreviewPages" setting: 1 to 4 as set, 2
// for anything else (0, the value when nothing was set, included).
constexpr int MAX_PREVIEW_PAGES_SIDE_BY_SIDE = 4;

constexpr int PreviewPagesSideBySide(int nSetting)
{
    return nSetting >= 1 && nSetting <= MAX_PREVIEW_PAGES_SIDE_BY_SIDE ? nSetting : 2;
}
