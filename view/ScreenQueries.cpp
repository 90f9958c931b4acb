/*
 * Answers two yes-or-no questions about the primary screen, each from its override when one is
 * set, else from Qt.
 */
#include "view/ScreenQueries.h"

#include "view/ViewLayout.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

std::optional<int> g_screenDepthOverride;
std::optional<int> g_screenHeightOverride;

const QScreen* PrimaryScreen()
{
    // Null while no application object exists; both queries then answer false unless overridden.
    return qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
}

} // namespace

bool IsMonochromeDisplay()
{
    if (g_screenDepthOverride)
        return IsMonochromeDepth(1, *g_screenDepthOverride);
    const QScreen* screen = PrimaryScreen();
    // Qt reports depth as bits per pixel over a single plane.
    return screen && IsMonochromeDepth(1, screen->depth());
}

bool IsLowResolutionScreen()
{
    if (g_screenHeightOverride)
        return IsLowResolutionHeight(*g_screenHeightOverride);
    const QScreen* screen = PrimaryScreen();
    // Qt's size is in device-independent pixels: 900 physical pixels at scale 2 give 450, which
    // counts as low.
    return screen && IsLowResolutionHeight(screen->size().height());
}

void SetScreenDepthOverride(std::optional<int> bitsPerPixel)
{
    g_screenDepthOverride = bitsPerPixel;
}

void SetScreenHeightOverride(std::optional<int> pixels)
{
    // A shared layout already computed keeps its placement until ResetViewLayout.
    g_screenHeightOverride = pixels;
}
