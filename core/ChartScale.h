#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The arithmetic of the program's charts: shares of a sum, axis steps and the texts written beside them.

// Whole percentages of each value's share of the sum, adding up to exactly 100 by the largest remainder:
// every share is rounded down, then the points still missing go one each to the largest remainders (the
// earlier value first on a tie). A value below 0 or not finite counts as 0. When nothing is above 0 every
// share is 0 (there is no whole to share).
std::vector<int> SharesOfSum(std::span<const double> values);

// The steps of a value axis from 0: a round step (1, 2 or 5 times a power of ten, at least 1) and the number
// of steps, at most maxSteps (taken as at least 1), whose top step * count is the least such top not below
// maxValue. A maxValue not above 0 or not a number gives one step of 1; huge values are held at 10^17.
struct CAxisSteps
{
    std::int64_t step = 1;
    int count = 1;
    std::int64_t Top() const { return step * count; }
};
CAxisSteps ScaleAxis(double maxValue, int maxSteps);

// A whole number of any 64-bit size in the program's number text ("-" for negatives, no separators).
std::string WholeNumberText(std::int64_t n);
// An amount drawn on a chart: rounded to the nearest whole number (not a number gives 0), as above.
std::string AmountText(double value);
// A share: its number text and "%", for example "34%".
std::string PercentText(int percent);
