/*
 * Turns day reports into a fixed-width text report, a CSV table or a JSON document. The three
 * Format functions take the same list of days; the text and JSON forms also take the targets that
 * LoadReportTargets builds from a settings snapshot, and both add an average when there is more
 * than one day. Amounts are handled in nutrient index order, which is what keeps headings, member
 * names and values matched. The recommended amounts are a stored result inside the targets, so
 * UpdateRecommended has to run again after a change to the fields they depend on.
 */
#include "core/ReportFormats.h"

#include "core/CsvWriter.h"
#include "core/DayArchive.h"
#include "core/JsonWriter.h"
#include "core/NumberText.h"
#include "core/ProfileFile.h"
#include "core/SettingsKeys.h"
#include "core/StringTable.h"
#include "core/UserFoodLine.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <limits>

namespace {

// Field names of the eight amounts, in nutrient order, as the CSV columns and the JSON members call them.
constexpr std::array<const char*, NUTRIENT_COUNT> AMOUNT_KEYS = {
    "weight_g", "energy_kcal",  "protein_g",  "carbohydrate_g",
    "fat_g",    "vitamin_a_re", "calcium_mg", "iron_mg",
};

// Needs the strings of one kind to have consecutive ids in nutrient order, with base as the id for
// index 0. An id without text gives an empty string, so the report is still produced.
std::string Vocabulary(unsigned base, int k)
{
    return LoadString(base + static_cast<unsigned>(k)).value_or(std::string());
}

std::string PercentText(int percent)
{
    return IntToText(static_cast<std::int16_t>(percent)) + "%";
}

// The "% RDA" of an amount without a recommended amount to compare it with, as the day window shows it.
constexpr const char* NO_RDA_TEXT = "\xE2\x80\x93"; // U+2013, an en dash

// ---- text -------------------------------------------------------------------------------------------------

constexpr std::size_t TEXT_WIDTH = 100;
// One blank and six characters, so amounts up to 999999 keep the columns aligned.
constexpr std::size_t AMOUNT_WIDTH = 7;                                        // one column, blank included
// 100 - 8 * 7 leaves 44 characters in front of the amounts.
constexpr std::size_t NAME_WIDTH = TEXT_WIDTH - NUTRIENT_COUNT * AMOUNT_WIDTH; // mark, blank, name
constexpr std::size_t NAME_INDENT = 3;                                         // the name after the mark
// 44 - 3 - 1 gives 40 characters of food name per line; AppendTextDay wraps longer names at this
// width.
constexpr std::size_t NAME_TEXT_WIDTH = NAME_WIDTH - NAME_INDENT - 1;          // a blank before the amounts

// Widths are counted in characters, not bytes: the en dash of NO_RDA_TEXT has three bytes, and
// counting those would pad its column two blanks short.
std::size_t CharCount(std::string_view utf8)
{
    return static_cast<std::size_t>(std::count_if(
        utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Text already at or over the width comes back unchanged; nothing is cut.
std::string PadRight(std::string text, std::size_t width)
{
    const std::size_t n = CharCount(text);
    if (n < width)
        text.append(width - n, ' ');
    return text;
}

std::string PadLeft(const std::string& text, std::size_t width)
{
    const std::size_t n = CharCount(text);
    return n < width ? std::string(width - n, ' ') + text : text;
}

// text broken into lines of at most width characters at blanks; a word longer than a line is cut.
std::vector<std::string> WrapText(const std::string& text, std::size_t width)
{
    std::vector<std::string> lines;
    std::string line;
    std::size_t lineChars = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        // Blanks are skipped here and one is put back between words below, so leading blanks
        // vanish and runs shrink to one.
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        // Without a further blank find returns npos, which min turns into the end of the text.
        const std::size_t end = std::min(text.find(' ', i), text.size());
        std::string word = text.substr(i, end - i);
        i = end;
        // One word may take several passes. With width 10, "ab cdefghijklmno" first places "ab";
        // the 13-character word does not fit the 7 places left, so "ab" is flushed, "cdefghijkl"
        // is cut off as a full line, and "mno" starts the next.
        while (!word.empty()) {
            const std::size_t wordChars = CharCount(word);
            // Room for the word on this line, after the blank before it.
            const std::size_t room = lineChars == 0 ? width : width - std::min(width, lineChars + 1);
            if (wordChars <= room) {
                if (lineChars != 0) {
                    line += ' ';
                    ++lineChars;
                }
                line += word;
                lineChars += wordChars;
                word.clear();
            } else if (lineChars != 0) {
                // The word is left untouched here; the next pass tries it again on an empty line
                // with the full width.
                lines.push_back(std::move(line));
                line.clear();
                lineChars = 0;
            } else {
                // Reached just with an empty line, so the word is longer than a whole line. Width
                // must be above 0, because the loop ends only if the word gets shorter with each
                // cut.
                const std::string head = UserFoodLine::CutToLength(word, width);
                lines.push_back(head);
                word.erase(0, head.size());
            }
        }
    }
    // Empty or blank text still gives one empty line, so a food without a name keeps its row of
    // amounts.
    if (lineChars != 0 || lines.empty())
        lines.push_back(std::move(line));
    return lines;
}

// One amount column: a blank, then text right-aligned in the rest (a longer text widens its column rather
// than run into its neighbour).
std::string Column(const std::string& text)
{
    return " " + PadLeft(text, AMOUNT_WIDTH - 1);
}

// The eight amounts, each right-aligned in its column; row 0 (weight) left blank when bSkipWeight.
std::string AmountColumns(const CNutrients& n, bool bSkipWeight = false)
{
    // A skipped weight still goes through Column as empty text, which holds its place and keeps
    // the later amounts under their headings.
    std::string out;
    for (int k = 0; k < NUTRIENT_COUNT; ++k)
        out += Column(bSkipWeight && k == nutWeight ? std::string() : LongToText(n.m_lAmount[k]));
    return out;
}

// A column heading: the long form when it fits beside the blank that separates columns, else the short one.
std::string HeadingText(const std::string& longForm, const std::string& shortForm)
{
    // The comparison is < because AMOUNT_WIDTH includes the separating blank: six characters fit,
    // seven take the short form.
    return CharCount(longForm) < AMOUNT_WIDTH ? longForm : shortForm;
}

// One line of text: valid UTF-8 whatever the bytes, control characters (a line break in a file's name)
// shown as blanks, no blanks at the end.
void AppendLine(std::string& out, const std::string& line)
{
    // Decoding comes first so that the loop works on valid UTF-8. There, bytes below 0x20 and 0x7F
    // are whole characters, and replacing them cannot damage a longer sequence. The cast matters
    // where char is signed, since bytes from 0x80 up would otherwise compare as below 0x20.
    std::string text = UserFoodLine::DecodeText(line);
    for (char& ch : text) {
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F)
            ch = ' ';
    }
    // For a line of blanks find_last_not_of returns npos; adding 1 wraps it to 0 and the whole
    // text is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    out += text;
    out += '\n';
}

void AppendTargetRows(std::string& out, const CNutrients& amounts, const CReportTargets& targets)
{
    // Weight is left blank because CalcRecommended puts a fixed 1 there, which is not an amount to
    // aim for.
    AppendLine(out, PadRight("Recommended", NAME_WIDTH) + AmountColumns(targets.recommended, true));
    // The blank column stands for weight, index 0; the loop therefore starts at 1.
    std::string rda = PadRight("% RDA", NAME_WIDTH) + std::string(AMOUNT_WIDTH, ' ');
    for (int k = 1; k < NUTRIENT_COUNT; ++k) {
        const std::int32_t reference = targets.recommended.m_lAmount[k];
        // No reference (age or weight 0 in the mother's data): the day window's dash, not a "0%" that would
        // read as if nothing had been eaten.
        rda += Column(reference == 0 ? std::string(NO_RDA_TEXT)
                                     : PercentText(RdaPercent(amounts.m_lAmount[k], reference)));
    }
    AppendLine(out, rda);
}

void AppendTextDay(std::string& out, const CDayReport& report, const CReportTargets& targets)
{
    const std::string rule(TEXT_WIDTH, '-');
    const std::string bar(TEXT_WIDTH, '=');
    const std::size_t titleChars = CharCount(report.strTitle);
    const std::size_t fileChars = CharCount(report.strFileLine);
    // At least two blanks must separate title and file line: 60 and 38 characters just fit in 100,
    // while 60 and 39 go on separate lines.
    if (titleChars + 2 + fileChars <= TEXT_WIDTH) {
        AppendLine(out, report.strTitle + std::string(TEXT_WIDTH - titleChars - fileChars, ' ') +
                            report.strFileLine);
    } else {
        // A long file name goes below the title, broken at blanks where it is wider than the terminal.
        AppendLine(out, report.strTitle);
        // Decoded ahead of AppendLine so that WrapText measures and cuts valid characters rather
        // than raw bytes.
        for (const std::string& line : WrapText(UserFoodLine::DecodeText(report.strFileLine), TEXT_WIDTH))
            AppendLine(out, line);
    }
    AppendLine(out, bar);
    // Both heading lines are built in the same loop, one Column per nutrient in each, so a name
    // stands above its unit.
    std::string names = std::string(NAME_WIDTH, ' ');
    std::string units = PadRight(std::string(NAME_INDENT, ' ') + "Food Name", NAME_WIDTH);
    for (int k = 0; k < NUTRIENT_COUNT; ++k) {
        names +=
            Column(HeadingText(Vocabulary(IDS_NUTRIENT_NAME, k), Vocabulary(IDS_NUTRIENT_SHORT_NAME, k)));
        // The brackets count towards the width: a four-letter unit makes six characters and fits,
        // a five-letter one gives way to the short unit.
        units += Column(HeadingText("(" + Vocabulary(IDS_NUTRIENT_UNIT, k) + ")",
                                    "(" + Vocabulary(IDS_NUTRIENT_SHORT_UNIT, k) + ")"));
    }
    AppendLine(out, names);
    AppendLine(out, units);
    AppendLine(out, rule);

    for (const CReportMeal& meal : report.meals) {
        if (meal.entries.empty())
            continue; // as on paper: an empty meal shows nothing
        AppendLine(out, meal.strName);
        for (const CReportEntry& entry : meal.entries) {
            const std::vector<std::string> lines = WrapText(entry.strText, NAME_TEXT_WIDTH);
            // The mark and the amounts go on the first line of a wrapped name; later lines have
            // just the indent. The lead equals NAME_INDENT when the mark is one character wide,
            // which lines the name up with its continuation.
            for (std::size_t i = 0; i < lines.size(); ++i) {
                const std::string lead =
                    i == 0 ? std::string(" ") + entry.Mark() + " " : std::string(NAME_INDENT, ' ');
                AppendLine(out, PadRight(lead + lines[i], NAME_WIDTH) +
                                    (i == 0 ? AmountColumns(entry.amounts) : ""));
            }
        }
        AppendLine(out,
                   PadRight(std::string(NAME_INDENT, ' ') + "Total", NAME_WIDTH) + AmountColumns(meal.total));
        AppendLine(out,
                   std::string(NAME_INDENT, ' ') + "Calories from fat:   " + PercentText(meal.nFatPercent));
        AppendLine(out, "");
    }

    AppendLine(out, PadRight("TOTAL FOR DAY", NAME_WIDTH) + AmountColumns(report.dayTotal));
    AppendLine(out, "Percentage of calories from fat:   " + PercentText(report.nDayFatPercent));
    AppendTargetRows(out, report.dayTotal, targets);
    AppendLine(out, bar);
    // The footnote explains the mark and appears just when a food has one. Its percentage comes
    // from the report itself, whereas TargetsLine prints the one held in targets.
    if (report.bAnyMarked)
        AppendLine(out, "* Food item has more than " + IntToText(report.nFatWarning) +
                            "% of its calories from fat.");
}

std::string TargetsLine(const CReportTargets& targets)
{
    // Pregnant is tested first, as in CalcRecommended, so the wording names the state whose
    // additions went into the recommended amounts.
    const char* state = targets.bPregnant    ? "pregnant"
                        : targets.bLactating ? "nursing"
                                             : "neither pregnant nor nursing";
    return "Targets for age " + IntToText(targets.nAge) + ", " + IntToText(targets.nWeight) +
           " lbs., activity " + IntToText(targets.nActivity) + ", " + state + "; fat warning above " +
           PercentText(targets.nFatWarning) + ".";
}

// ---- JSON -------------------------------------------------------------------------------------------------

void JsonAmounts(CJsonWriter& json, const char* key, const CNutrients& n)
{
    json.Key(key);
    json.BeginObject(true);
    for (int k = 0; k < NUTRIENT_COUNT; ++k) {
        // The name is picked by nutrient index, so AMOUNT_KEYS has to follow the order of the
        // nutrient constants; swapping two entries would label values wrongly.
        json.Key(AMOUNT_KEYS[static_cast<std::size_t>(k)]);
        json.Number(LongToText(n.m_lAmount[k]));
    }
    json.EndObject();
}

void JsonInt(CJsonWriter& json, const char* key, int n)
{
    json.Key(key);
    json.Number(LongToText(n));
}

// The shares of calories and the "% RDA" of a day's (or the average day's) total.
void JsonShares(CJsonWriter& json, const CNutrients& total, const CReportTargets& targets)
{
    json.Key("calories_percent");
    json.BeginObject(true);
    JsonInt(json, "protein", total.ProteinPercent());
    JsonInt(json, "carbohydrate", total.CarbohydratePercent());
    JsonInt(json, "fat", total.FatPercent());
    json.EndObject();
    json.Key("rda_percent");
    json.BeginObject(true);
    // Starts at 1 because weight has no recommended amount to compare with.
    for (int k = 1; k < NUTRIENT_COUNT; ++k) {
        const std::int32_t reference = targets.recommended.m_lAmount[k];
        if (reference != 0) {
            JsonInt(json, AMOUNT_KEYS[static_cast<std::size_t>(k)],
                    RdaPercent(total.m_lAmount[k], reference));
        } else {
            // The name is written even without a reference, so the object has the same members
            // whatever the targets are.
            json.Key(AMOUNT_KEYS[static_cast<std::size_t>(k)]);
            json.Null(); // nothing to compare with
        }
    }
    json.EndObject();
}

// Writes one element of the "days" array, which the caller has opened. Output follows call order:
// a Key must be directly followed by its value, and the objects and arrays begun here are ended
// here, so the caller can go on with the next day.
void JsonDay(CJsonWriter& json, const CReportedDay& day, const CReportTargets& targets)
{
    const CDayReport& report = day.report;
    json.BeginObject();
    json.Key("file");
    json.String(day.strFile);
    json.Key("title");
    json.String(report.strDayTitle);
    json.Key("meals");
    json.BeginArray();
    // A meal without foods still appears, with an empty "foods" array; the text and CSV forms
    // leave such a meal out.
    for (const CReportMeal& meal : report.meals) {
        json.BeginObject();
        JsonInt(json, "meal", meal.nMeal);
        json.Key("name");
        json.String(meal.strName);
        json.Key("foods");
        json.BeginArray();
        int position = 0;
        for (const CReportEntry& entry : meal.entries) {
            json.BeginObject(true);
            // Positions start at 1 and restart with the next meal. FormatReportCsv counts the same
            // way, so a food can be matched between the two outputs.
            JsonInt(json, "position", ++position);
            JsonInt(json, "food_number", entry.nFood);
            json.Key("food");
            json.String(entry.strName);
            json.Key("servings");
            // The servings text is passed on as a number, so strServings has to read as a JSON
            // number.
            json.Number(entry.strServings);
            JsonAmounts(json, "amounts", entry.amounts);
            JsonInt(json, "fat_percent", entry.nFatPercent);
            json.Key("fat_mark");
            json.String(entry.Mark());
            json.EndObject();
        }
        json.EndArray();
        JsonAmounts(json, "total", meal.total);
        JsonInt(json, "fat_percent", meal.nFatPercent);
        json.EndObject();
    }
    json.EndArray();
    JsonAmounts(json, "total", report.dayTotal);
    JsonShares(json, report.dayTotal, targets);
    json.Key("fat_marked");
    json.Bool(report.bAnyMarked);
    json.EndObject();
}

} // namespace

// Tells whether path names a day file, either by its extension or by being the same file as one in
// dayFiles, so that a caller can refuse it as a place for output.
bool IsDayFileTarget(const std::string& path, const std::vector<std::string>& dayFiles)
{
    const std::string_view extension = DAY_FILE_EXTENSION;
    // The size test comes first because the subtraction from end() would otherwise go before the
    // start of a short path. Only the path's letters are lowered, so DAY_FILE_EXTENSION must
    // itself be lower case.
    if (path.size() >= extension.size() &&
        std::equal(extension.begin(), extension.end(),
                   path.end() - static_cast<std::ptrdiff_t>(extension.size()),
                   [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); }))
        return true;
    for (const std::string& day : dayFiles) {
        std::error_code ec;
        // Compares the files themselves, not their names, so a link or another spelling of the
        // path is recognised. An error, such as a path that does not exist yet, is returned in ec
        // and counts as no match.
        if (std::filesystem::equivalent(path, day, ec) && !ec)
            return true;
    }
    return false;
}

CReportTargets LoadReportTargets(const CProfileSnapshot& profile)
{
    const CMotherData mother = LoadMotherData(profile);
    CReportTargets targets;
    targets.nAge = mother.nAge;
    targets.nWeight = mother.nWeight;
    targets.nActivity = mother.nActivity;
    targets.bPregnant = mother.nPregnant != 0;
    targets.bLactating = !targets.bPregnant && mother.nLactating != 0; // pregnant takes precedence
    targets.nFatWarning = static_cast<std::int16_t>(
        profile.GetProfileInt(SECTION_FAT_WARNING, KEY_PERCENT, DEFAULT_FAT_WARNING_PERCENT));
    // Has to come after the fields above are set, since the recommended amounts are worked out
    // from them.
    UpdateRecommended(targets);
    return targets;
}

// Call this after changing age, weight, activity or either state. RecommendedFor limits activity
// to 1..10 for its calculation while targets keeps the value as given, so a report can show
// activity 12 beside amounts worked out for 10. An age or weight of 0 or less leaves no
// recommended amounts, which the reports show as a dash or null.
void UpdateRecommended(CReportTargets& targets)
{
    CMotherData mother;
    mother.nAge = targets.nAge;
    mother.nWeight = targets.nWeight;
    mother.nActivity = targets.nActivity;
    mother.nPregnant = targets.bPregnant ? 1 : 0;
    mother.nLactating = targets.bLactating ? 1 : 0;
    targets.recommended = RecommendedFor(mother);
}

// Needs at least one day, because the count is the divisor; both callers here ask for more than
// one.
CNutrients AverageDayTotal(const std::vector<CReportedDay>& days)
{
    CNutrients sum;
    for (const CReportedDay& day : days)
        sum += day.report.dayTotal;
    // Limited before the cast to 16 bits: 65536 days would otherwise become 0 and be used as the
    // divisor.
    const auto count = static_cast<std::uint16_t>(std::min<std::size_t>(days.size(), 65535));
    return sum / count;
}

std::string FormatReportText(const std::vector<CReportedDay>& days, const CReportTargets& targets)
{
    std::string out;
    AppendLine(out, TargetsLine(targets));
    for (const CReportedDay& day : days) {
        AppendLine(out, "");
        AppendTextDay(out, day.report, targets);
    }
    // With a single day the average would just repeat that day's total.
    if (days.size() > 1) {
        const CNutrients average = AverageDayTotal(days);
        AppendLine(out, "");
        AppendLine(out, PadRight("AVERAGE DAY OF " + std::to_string(days.size()) + " DAYS", NAME_WIDTH) +
                            AmountColumns(average));
        AppendLine(out, "Percentage of calories from fat:   " + PercentText(average.FatPercent()));
        AppendTargetRows(out, average, targets);
        AppendLine(out, std::string(TEXT_WIDTH, '='));
    }
    return out;
}

// Rows have 17 cells: seven describing the row, eight amounts, then the fat percentage and mark.
// The "kind" cell separates foods from totals, so a reader adding up amounts must pick one kind or
// count the same food several times.
std::string FormatReportCsv(const std::vector<CReportedDay>& days)
{
    CCsvWriter csv;
    for (const char* heading : {"file", "meal", "kind", "position", "food_number", "food", "servings"})
        csv.AddPlain(heading);
    for (const char* key : AMOUNT_KEYS)
        csv.AddPlain(key);
    csv.AddPlain("fat_percent");
    csv.AddPlain("fat_mark");
    csv.EndRow();
    const auto amounts = [&csv](const CNutrients& n) {
        for (int k = 0; k < NUTRIENT_COUNT; ++k)
            csv.AddPlain(LongToText(n.m_lAmount[k]));
    };
    std::size_t nRows = 0;
    // One row per food, one per meal and one for the day. Empty meals write no total row, so this
    // tends to be more than is needed.
    for (const CReportedDay& day : days)
        nRows += static_cast<std::size_t>(day.report.GetEntryCount()) + MEAL_COUNT + 1;
    csv.Reserve(nRows * 128);
    for (const CReportedDay& day : days) {
        // The file cell is prepared once per day and then added as it is to the day's rows,
        // instead of being worked out again for each row.
        const std::string file = CCsvWriter::TextCell(day.strFile);
        for (const CReportMeal& meal : day.report.meals) {
            int position = 0;
            for (const CReportEntry& entry : meal.entries) {
                csv.AddPlain(file);
                csv.AddPlain(meal.strName);
                csv.AddPlain("food");
                csv.AddPlain(LongToText(++position));
                csv.AddPlain(LongToText(entry.nFood));
                csv.AddText(entry.strName);
                csv.AddPlain(entry.strServings);
                amounts(entry.amounts);
                csv.AddPlain(LongToText(entry.nFatPercent));
                csv.AddPlain(entry.Mark());
                csv.EndRow();
            }
            if (meal.entries.empty())
                continue;
            csv.AddPlain(file);
            csv.AddPlain(meal.strName);
            csv.AddPlain("meal total");
            for (int i = 0; i < 4; ++i)
                csv.AddEmpty(); // position, food number, food, servings
            amounts(meal.total);
            csv.AddPlain(LongToText(meal.nFatPercent));
            // The mark belongs to single foods; the empty cell keeps a total row as long as the
            // others.
            csv.AddEmpty();
            csv.EndRow();
        }
        csv.AddPlain(file);
        // A day total belongs to no meal, so that cell stays empty, as do the four food cells that
        // follow the kind.
        csv.AddEmpty();
        csv.AddPlain("day total");
        for (int i = 0; i < 4; ++i)
            csv.AddEmpty();
        amounts(day.report.dayTotal);
        csv.AddPlain(LongToText(day.report.nDayFatPercent));
        csv.AddEmpty();
        csv.EndRow();
    }
    return csv.Take();
}

std::string FormatReportJson(const std::vector<CReportedDay>& days, const CReportTargets& targets)
{
    CJsonWriter json;
    json.BeginObject();
    json.Key("targets");
    json.BeginObject();
    JsonInt(json, "age", targets.nAge);
    JsonInt(json, "weight_lbs", targets.nWeight);
    JsonInt(json, "activity", targets.nActivity);
    json.Key("pregnant");
    json.Bool(targets.bPregnant);
    json.Key("lactating");
    json.Bool(targets.bLactating);
    JsonInt(json, "fat_warning_percent", targets.nFatWarning);
    JsonAmounts(json, "recommended", targets.recommended);
    json.EndObject();
    json.Key("days");
    json.BeginArray();
    for (const CReportedDay& day : days)
        JsonDay(json, day, targets);
    json.EndArray();
    // "average" is present just for two or more days, so a reader of the JSON has to treat it as
    // optional.
    if (days.size() > 1) {
        const CNutrients average = AverageDayTotal(days);
        json.Key("average");
        json.BeginObject();
        // The same limit as in AverageDayTotal, so the number shown is the divisor that was used.
        JsonInt(json, "days", static_cast<int>(std::min<std::size_t>(days.size(), 65535)));
        JsonAmounts(json, "total", average);
        JsonShares(json, average, targets);
        json.EndObject();
    }
    json.EndObject();
    return json.GetText();
}
