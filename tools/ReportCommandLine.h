#pragma once

#include "core/ReportFormats.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The page size of a PDF report; Default follows the locale as the print dialog does.
enum class ReportPaper
{
    Default,
    Letter,
    A4,
};

// The mother's state as the options give it; FromSettings keeps what the settings file holds.
enum class ReportMotherState
{
    FromSettings,
    Pregnant,
    Lactating,
};

// The options of one run; an option not given keeps the program's own setting.
struct CReportCommandLine
{
    bool bHelp = false;
    bool bVersion = false;
    ReportFormat format = ReportFormat::Text;
    std::optional<std::string> output; // the file to replace; standard output without it
    ReportPaper paper = ReportPaper::Default;
    std::optional<std::int16_t> age;        // years
    std::optional<std::int16_t> weight;     // pounds
    std::optional<std::int16_t> activity;   // 1..10
    std::optional<std::int16_t> fatWarning; // percent
    ReportMotherState state = ReportMotherState::FromSettings;
    std::vector<std::string> days; // day files in the order given
};

// The ranges the options accept: those the program's own dialogs keep these values in.
inline constexpr int REPORT_AGE_MIN = 20, REPORT_AGE_MAX = 50;
inline constexpr int REPORT_WEIGHT_MIN = 100, REPORT_WEIGHT_MAX = 210;
inline constexpr int REPORT_ACTIVITY_MIN = 1, REPORT_ACTIVITY_MAX = 10;
inline constexpr int REPORT_FAT_WARNING_MIN = 0, REPORT_FAT_WARNING_MAX = 99;
// The average day divides by a 16-bit count of days.
inline constexpr std::size_t REPORT_MAX_DAYS = 65535;

// Reads the arguments after the program's name: "--name value" or "--name=value"; "--" ends the options.
// Returns the options, or the one-line text of the usage error (an unknown option, a missing or out-of-range
// value, --pregnant with --lactating, an option given twice, no day file without --help or --version, more
// than REPORT_MAX_DAYS day files).
std::variant<CReportCommandLine, std::string> ParseReportCommandLine(const std::vector<std::string>& args);

// The text of --help, naming every option.
std::string ReportUsageText();
