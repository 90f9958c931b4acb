#pragma once

#include "core/DayReport.h"
#include "core/Nutrients.h"

#include <cstdint>
#include <string>
#include <vector>

// What a report is written as.
enum class ReportFormat
{
    Text,
    Csv,
    Json,
    Pdf,
};

// What the days of a report are compared with: the mother's data, the recommended amounts computed from
// it, and the fat-warning level the entries are marked against.
struct CReportTargets
{
    std::int16_t nAge = 0;      // years
    std::int16_t nWeight = 0;   // pounds
    std::int16_t nActivity = 0; // 1..10
    bool bPregnant = false;
    bool bLactating = false; // never together with bPregnant
    std::int16_t nFatWarning = 0;
    CNutrients recommended; // the "% RDA" references; all zeros when the data give none
};

class CProfileSnapshot;
// The targets the program itself uses: the mother's data of section "Caloric Need" (as LoadRecommended reads
// them) and the fat-warning level of "Fat Warning"/"Percent" (30 when absent).
CReportTargets LoadReportTargets(const CProfileSnapshot& profile);
// Recomputes targets.recommended after a change of the mother's data in targets.
void UpdateRecommended(CReportTargets& targets);

// Whether a report must not be written to path: its name ends in ".qdy" (in any letter case), or it is the
// same file as one of the day files (an existing file reached by another name or a link). So a slip of the
// hand cannot replace a day with its report.
bool IsDayFileTarget(const std::string& path, const std::vector<std::string>& dayFiles);

// One day of a report: where it came from (the path as named, or a new day's title) and its analysis.
struct CReportedDay
{
    std::string strFile;
    CDayReport report;
};

// The average of the days' totals as the weight control plan takes it: their sum divided by their count,
// each amount truncated toward zero. All zeros for no days; at most 65535 days count.
CNutrients AverageDayTotal(const std::vector<CReportedDay>& days);

// The report as text for a terminal of 100 columns: per day the analysis as it is printed, then the
// recommended amounts and the day's "% RDA" (a dash without a recommended amount); with several days the
// average day last. UTF-8, LF line ends.
std::string FormatReportText(const std::vector<CReportedDay>& days, const CReportTargets& targets);

// The report as comma-separated values (RFC 4180, UTF-8, CR LF): a header row, then per day one row per food
// entry, one per meal total of a meal with entries, and one for the day total.
std::string FormatReportCsv(const std::vector<CReportedDay>& days);

// The report as one JSON document: the targets, each day with its six meals, foods, totals, shares of
// calories and "% RDA" (null for a nutrient without a recommended amount), and with several days the
// average day.
std::string FormatReportJson(const std::vector<CReportedDay>& days, const CReportTargets& targets);
