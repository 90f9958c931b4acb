#pragma once

#include <optional>

// True when the primary screen shows one bit per pixel (black and white only).
bool IsMonochromeDisplay();

// True when the primary screen is lower than 480 pixels.
bool IsLowResolutionScreen();

// Pretend the primary screen has this colour depth (bits per pixel) or this height (pixels); nullopt asks the
// screen again. For tests and screenshots, since the offscreen screen's figures are fixed.
void SetScreenDepthOverride(std::optional<int> bitsPerPixel);
void SetScreenHeightOverride(std::optional<int> pixels);
