/*
 * Checks the exact text that the CSV and JSON writers build up in memory, from single values to
 * whole rows and nested containers. The calls append in order, and GetText gives what has been
 * written so far, so each test makes its calls and then compares the result byte for byte. Both
 * writers turn text that is not valid UTF-8 from Windows-1252 into UTF-8, but each has its own
 * rules for quoting and escaping.
 */
#include "core/CsvWriter.h"
#include "core/JsonWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CsvWriter, TextCellsAreQuotedOnlyWhenNeededAndNeverReadAsFormulas)
{
    struct Case
    {
        // A std::string, so that a case can hold a NUL; the expected text is a plain C string and
        // could not.
        std::string text;
        const char* expected;
    };
    // A leading =, +, -, @, tab or CR gets an apostrophe before it and the cell is quoted, even
    // with no comma inside: +1 becomes "'+1". Inner quotes are doubled. A lone E9 byte is not
    // valid UTF-8 and is converted, while the pair C3 A8 already is and stays.
    const Case cases[] = {
        {"Apple pie (1 slice)", "Apple pie (1 slice)"},
        {"", ""},
        {"Eggs, fried", "\"Eggs, fried\""},
        {"Say \"cheese\"", "\"Say \"\"cheese\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"cr\rinside", "\"cr\rinside\""},
        {"=HYPERLINK(\"http://x\")", "\"'=HYPERLINK(\"\"http://x\"\")\""},
        {"+1", "\"'+1\""},
        {"-2+3", "\"'-2+3\""},
        {"@SUM(A1)", "\"'@SUM(A1)\""},
        {"\tTab", "\"'\tTab\""},
        {"\r=1", "\"'\r=1\""},
        {"a=b", "a=b"}, // only the first character makes a formula
        {"Caf\xE9"
         " au lait",
         "Caf\xC3\xA9"
         " au lait"}, // Windows-1252 becomes UTF-8
        {"Cr\xC3\xA8"
         "me br\xC3\xBB"
         "l\xC3\xA9"
         "e",
         "Cr\xC3\xA8"
         "me br\xC3\xBB"
         "l\xC3\xA9"
         "e"},
        {std::string("nul\0byte", 8), "nul byte"},
    };
    for (const Case& c : cases) {
        CCsvWriter csv;
        csv.AddText(c.text);
        csv.EndRow();
        EXPECT_EQ(csv.GetText(), std::string(c.expected) + "\r\n") << c.text;
    }
}

TEST(CsvWriter, RowsSeparateCellsByCommasAndEndInCrLf)
{
    CCsvWriter csv;
    csv.AddText("file");
    csv.AddEmpty();
    // Plain cells skip the formula guard: -3 stays a bare number, where AddText would put an
    // apostrophe before the minus sign.
    csv.AddPlain("-3");
    csv.AddPlain("0.25");
    csv.EndRow();
    csv.AddEmpty();
    csv.AddEmpty();
    csv.EndRow();
    EXPECT_EQ(csv.Take(), "file,,-3,0.25\r\n,\r\n");
    // Take hands over the text and leaves the writer empty.
    EXPECT_EQ(csv.GetText(), "");
}

TEST(JsonWriter, StringsEscapeWhatJsonAndJavaScriptCannotHoldRaw)
{
    struct Case
    {
        std::string text;
        const char* expected;
    };
    const Case cases[] = {
        {"plain", "\"plain\""},
        {"q\"b\\s/", "\"q\\\"b\\\\s/\""},
        {"\n\r\t\b\f", "\"\\n\\r\\t\\u0008\\u000c\""},
        {std::string("\0\x1F\x7F", 3), "\"\\u0000\\u001f\\u007f\""},
        {"\xE2\x80\xA8|\xE2\x80\xA9|\xE2\x80\xA6", "\"\\u2028|\\u2029|\xE2\x80\xA6\""},
        {"Caf\xE9 \x80", "\"Caf\xC3\xA9 \xE2\x82\xAC\""}, // not UTF-8: read as Windows-1252
        {"\xF0\x9F\x8D\x8E", "\"\xF0\x9F\x8D\x8E\""},
    };
    for (const Case& c : cases) {
        CJsonWriter json;
        json.String(c.text);
        EXPECT_EQ(json.GetText(), c.expected) << c.text;
    }
}

TEST(JsonWriter, ContainersIndentUnlessCompact)
{
    CJsonWriter json;
    json.BeginObject();
    json.Key("days");
    json.BeginArray();
    // Compact holds for everything nested inside: the list below is begun without the flag and
    // still stays on this line.
    json.BeginObject(true);
    json.Key("kcal");
    json.Number("135");
    json.Key("ok");
    json.Bool(true);
    json.Key("list");
    json.BeginArray();
    json.Null();
    json.Number("-1");
    json.EndArray();
    json.EndObject();
    json.EndArray();
    json.Key("empty");
    json.BeginArray();
    json.EndArray();
    json.EndObject();
    // Closing the outermost container ends the text with a newline; an empty array stays "[]" even
    // where containers indent.
    EXPECT_EQ(json.GetText(), "{\n"
                              "  \"days\": [\n"
                              "    {\"kcal\": 135, \"ok\": true, \"list\": [null, -1]}\n"
                              "  ],\n"
                              "  \"empty\": []\n"
                              "}\n");
}

} // namespace
