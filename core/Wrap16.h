#pragma once

#include <cstdint>

// Screen and page layouts compute in 16-bit integers, and the settings file holds 16-bit values: a figure
// that leaves the range wraps around exactly as a 16-bit sum or product does (never undefined, never held at
// the ends).
constexpr std::int16_t Wrap16(long long value)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}

// The same for an unsigned 16-bit figure.
constexpr std::uint16_t WrapU16(long long value)
{
    return static_cast<std::uint16_t>(value);
}
