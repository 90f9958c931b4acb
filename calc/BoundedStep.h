#pragma once

#include <cstdint>

// A whole number kept within lo..hi, stepped by one; a step at a bound changes nothing.
class CBoundedStep
{
public:
    constexpr CBoundedStep(std::uint16_t lo, std::uint16_t hi, std::uint16_t value)
        : m_nLow(lo), m_nHigh(hi), m_nValue(value < lo   ? lo
                                            : value > hi ? hi
                                                         : value)
    {
    }

    constexpr std::uint16_t Value() const { return m_nValue; }
    constexpr std::uint16_t Low() const { return m_nLow; }
    constexpr std::uint16_t High() const { return m_nHigh; }
    // Takes value brought into the range.
    constexpr void Set(std::uint16_t value)
    {
        m_nValue = value < m_nLow ? m_nLow : value > m_nHigh ? m_nHigh : value;
    }
    // One step; false (and no change) at the bound.
    constexpr bool Up()
    {
        if (m_nValue >= m_nHigh)
            return false;
        ++m_nValue;
        return true;
    }
    constexpr bool Down()
    {
        if (m_nValue <= m_nLow)
            return false;
        --m_nValue;
        return true;
    }

private:
    std::uint16_t m_nLow;
    std::uint16_t m_nHigh;
    std::uint16_t m_nValue;
};
