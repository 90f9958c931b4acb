/*
 * Turns the arguments into a CReportCommandLine in one pass from left to right, returning the
 * error text at the first argument that cannot be accepted. Each argument is a day file, a flag,
 * or an option that takes its value from behind "=" or from the next argument. Number options go
 * through the NUMBER_OPTIONS table, while the others have branches of their own. Checks on the
 * number of day files wait until the pass is over, because day files and options may come in any
 * order.
 */
#include "tools/ReportCommandLine.h"

#include <algorithm>
#include <charconv>
#include <iterator>

namespace {

// A whole number within min..max written in plain decimal digits, or nothing.
std::optional<std::int16_t> ReadWholeNumber(std::string_view text, int min, int max)
{
    // Six digits at most always fit an int, so the conversion below cannot overflow and its result
    // needs no check. Leading zeros count towards the six: "000045" reads as 45, "0000045" is
    // refused. Signs, blanks and decimal points are refused too.
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    if (value < min || value > max)
        return std::nullopt;
    // The narrowing loses nothing as long as max stays within 16 bits; the largest in the table is
    // 210.
    return static_cast<std::int16_t>(value);
}

// The pointer to member lets one loop store any number option in its own field.
struct SNumberOption
{
    const char* name;
    std::optional<std::int16_t> CReportCommandLine::*member;
    int min;
    int max;
    // Goes into the error text, as in: --age must be a whole number of years from 20 to 50, not
    // "19".
    const char* what;
};

// A row here is enough for the parser to accept an option, but ReportUsageText needs its own edit.
const SNumberOption NUMBER_OPTIONS[] = {
    {"--age", &CReportCommandLine::age, REPORT_AGE_MIN, REPORT_AGE_MAX, "years"},
    {"--weight", &CReportCommandLine::weight, REPORT_WEIGHT_MIN, REPORT_WEIGHT_MAX, "pounds"},
    {"--activity", &CReportCommandLine::activity, REPORT_ACTIVITY_MIN, REPORT_ACTIVITY_MAX, "level"},
    {"--fat-warning", &CReportCommandLine::fatWarning, REPORT_FAT_WARNING_MIN, REPORT_FAT_WARNING_MAX,
     "percent"},
};

} // namespace

std::variant<CReportCommandLine, std::string> ParseReportCommandLine(const std::vector<std::string>& args)
{
    CReportCommandLine cmd;
    bool bFormat = false;
    bool bPaper = false;
    bool bOptionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An empty argument and a lone "-" count as day files; the size test also guards arg[0].
        if (bOptionsEnded || arg.size() < 2 || arg[0] != '-') {
            cmd.days.push_back(arg);
            continue;
        }
        // Only the first "--" ends the options; a later one is taken as a day file.
        if (arg == "--") {
            bOptionsEnded = true;
            continue;
        }
        // Only the first "=" splits: "--output=a=b.csv" names the file a=b.csv. Without one,
        // substr takes the whole argument.
        const std::size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        std::optional<std::string> inlineValue;
        if (equals != std::string::npos)
            inlineValue = arg.substr(equals + 1);

        // Flags take no value.
        if (name == "--help" || name == "--version" || name == "--pregnant" || name == "--lactating") {
            // "--help=" is refused as well, since an empty inline value still counts as given.
            if (inlineValue)
                return name + " takes no value";
            // The pass goes on after --help, so a usage error further along still wins over it.
            if (name == "--help") {
                cmd.bHelp = true;
            } else if (name == "--version") {
                cmd.bVersion = true;
            } else {
                const auto state =
                    name == "--pregnant" ? ReportMotherState::Pregnant : ReportMotherState::Lactating;
                // Repeating the same flag is harmless; only the opposite one conflicts.
                if (cmd.state != ReportMotherState::FromSettings && cmd.state != state)
                    return std::string("--pregnant and --lactating exclude each other");
                cmd.state = state;
            }
            continue;
        }

        const bool bKnown = name == "--format" || name == "--output" || name == "--paper" ||
                            std::any_of(std::begin(NUMBER_OPTIONS), std::end(NUMBER_OPTIONS),
                                        [&](const SNumberOption& o) { return name == o.name; });
        // Tested before a value is sought, so an unknown option in last place is not reported as
        // lacking one.
        if (!bKnown)
            return "unknown option " + name;
        std::string value;
        if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < args.size()) {
            // The next argument is taken whatever it looks like: "--output --format" names a file
            // "--format". Advancing i keeps it from being parsed again.
            value = args[++i];
        } else {
            return name + " needs a value";
        }

        if (name == "--format") {
            // The format has a valid default, so the field itself cannot tell whether the option
            // was given; bPaper serves --paper likewise.
            if (bFormat)
                return std::string("--format given twice");
            bFormat = true;
            if (value == "text")
                cmd.format = ReportFormat::Text;
            else if (value == "csv")
                cmd.format = ReportFormat::Csv;
            else if (value == "json")
                cmd.format = ReportFormat::Json;
            else if (value == "pdf")
                cmd.format = ReportFormat::Pdf;
            else
                return "--format must be text, csv, json or pdf, not \"" + value + "\"";
        } else if (name == "--output") {
            if (cmd.output)
                return std::string("--output given twice");
            if (value.empty())
                return std::string("--output needs a file name");
            cmd.output = value;
        } else if (name == "--paper") {
            if (bPaper)
                return std::string("--paper given twice");
            bPaper = true;
            if (value == "letter")
                cmd.paper = ReportPaper::Letter;
            else if (value == "a4")
                cmd.paper = ReportPaper::A4;
            else
                return "--paper must be letter or a4, not \"" + value + "\"";
        } else {
            for (const SNumberOption& o : NUMBER_OPTIONS) {
                if (name != o.name)
                    continue;
                std::optional<std::int16_t>& target = cmd.*(o.member);
                // A rejected value ends the parse at once, so a filled target can only come from
                // an earlier, accepted use.
                if (target)
                    return name + " given twice";
                target = ReadWholeNumber(value, o.min, o.max);
                if (!target) {
                    return name + " must be a whole number of " + o.what + " from " + std::to_string(o.min) +
                           " to " + std::to_string(o.max) + ", not \"" + value + "\"";
                }
            }
        }
    }
    if (!cmd.bHelp && !cmd.bVersion && cmd.days.empty())
        return std::string("no day file named");
    // Applies even with --help or --version, which lift only the need for a day file.
    if (cmd.days.size() > REPORT_MAX_DAYS)
        return "at most " + std::to_string(REPORT_MAX_DAYS) + " day files make one report";
    return cmd;
}

std::string ReportUsageText()
{
    // The ranges and defaults are written out by hand, so a changed REPORT_ constant must be
    // changed here too.
    return "Usage: vyt-report [OPTION]... DAY.qdy...\n"
           "The nutritional analysis of recorded days, for a dietitian or another program: each day's "
           "meals,\n"
           "foods, totals and share of calories from fat, its % RDA, and with several days the average day.\n"
           "\n"
           "  --format text|csv|json|pdf  what to write (default text)\n"
           "  --output FILE               write FILE, replacing it only once the report is complete,\n"
           "                              instead of standard output (never a day file)\n"
           "  --paper letter|a4           page size of the PDF (default: the locale's)\n"
           "  --age YEARS                 the mother's age, 20 to 50\n"
           "  --weight LBS                her weight in pounds, 100 to 210\n"
           "  --activity 1-10             her activity level, 1 sedentary to 10 strenuous\n"
           "  --pregnant                  she is pregnant\n"
           "  --lactating                 she is nursing\n"
           "  --fat-warning PERCENT       mark foods with more than PERCENT of their calories from fat, 0 to "
           "99\n"
           "  --help                      show this text\n"
           "  --version                   show the version\n"
           "\n"
           "Options not given keep the program's settings (VYT.INI: \"Caloric Need\", \"Fat Warning\"); the\n"
           "settings file is never written. Personal foods come from userfood.txt in the current folder.\n"
           "Exit status: 0 when every day was reported, 1 when a day file or the output failed, 2 for a\n"
           "usage error.\n";
}
