/*
 * Checks how the program's start arguments become an action and a path, and how the text command
 * that asks for a file to be opened is read and written. Both parsers are driven by tables: a
 * parameterised suite calls the parser once for each row and compares the result with the row's
 * expectation. The table of open commands expects an empty optional wherever the text must be
 * refused. A last test feeds the output of MakeOpenCommand to ParseOpenCommand, which ties writer
 * and reader to the same format.
 */
#include "core/CommandLine.h"

#include <gtest/gtest.h>

namespace {

struct CommandLineCase
{
    const char* name;
    std::vector<std::string> args;
    StartAction action;
    std::string path;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of the struct. Without it a failing case would be shown as a dump of the struct's raw bytes.
void PrintTo(const CommandLineCase& c, std::ostream* os)
{
    *os << c.name;
}

class CommandLineForms : public ::testing::TestWithParam<CommandLineCase>
{
};

TEST_P(CommandLineForms, GiveTheStartAction)
{
    const CommandLineCase& c = GetParam();
    CCommandLine line = ParseCommandLine(c.args);
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.path, c.path);
    // The splash belongs to a plain start alone: with a file to open, or with the switch that
    // waits for one, it must stay away.
    EXPECT_EQ(line.ShowsSplash(), c.action == StartAction::NewDay);
}

// The rows fix an order of steps. Empty arguments are dropped first, so {"", "-e"} still counts as
// the switch. The first argument left is then compared as a whole, which makes "/etc/day.qdy" a
// path although it begins with "/e". Otherwise what is left is joined with single spaces: {"day",
// "-e"} gives "day -e". The row's name becomes part of the test's name, so it must be unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineForms,
    ::testing::Values(
        CommandLineCase{"Empty", {}, StartAction::NewDay, ""},
        CommandLineCase{"OnlyEmptyArguments", {"", ""}, StartAction::NewDay, ""},
        CommandLineCase{"DashLower", {"-e"}, StartAction::WaitForOpen, ""},
        CommandLineCase{"DashUpper", {"-E"}, StartAction::WaitForOpen, ""},
        CommandLineCase{"SlashLower", {"/e"}, StartAction::WaitForOpen, ""},
        CommandLineCase{"SlashUpper", {"/E"}, StartAction::WaitForOpen, ""},
        CommandLineCase{"SwitchThenMore", {"-e", "day.qdy"}, StartAction::WaitForOpen, ""},
        CommandLineCase{"SwitchAfterEmpty", {"", "-e"}, StartAction::WaitForOpen, ""},
        CommandLineCase{"RelativePath", {"KVX1.qdy"}, StartAction::OpenFile, "KVX1.qdy"},
        CommandLineCase{"AbsoluteUnderEtc", {"/etc/day.qdy"}, StartAction::OpenFile, "/etc/day.qdy"},
        CommandLineCase{"AbsoluteUnderExport", {"/export/Mon.qdy"}, StartAction::OpenFile, "/export/Mon.qdy"},
        CommandLineCase{"DashWord", {"-eggs.qdy"}, StartAction::OpenFile, "-eggs.qdy"},
        CommandLineCase{"OtherSwitchIsAPath", {"-x"}, StartAction::OpenFile, "-x"},
        CommandLineCase{
            "SpacesInOneArgument", {"/home/a/my day.qdy"}, StartAction::OpenFile, "/home/a/my day.qdy"},
        CommandLineCase{"UnquotedSpacesJoined", {"my", "day.qdy"}, StartAction::OpenFile, "my day.qdy"},
        CommandLineCase{"SwitchSecondIsPartOfPath", {"day", "-e"}, StartAction::OpenFile, "day -e"},
        CommandLineCase{"EmptyArgumentsSkipped", {"", "a.qdy", ""}, StartAction::OpenFile, "a.qdy"}),
    [](const ::testing::TestParamInfo<CommandLineCase>& p) { return std::string(p.param.name); });

struct OpenCommandCase
{
    const char* name;
    std::string text;
    std::optional<std::string> path;
};

void PrintTo(const OpenCommandCase& c, std::ostream* os)
{
    *os << c.name;
}

class OpenCommands : public ::testing::TestWithParam<OpenCommandCase>
{
};

TEST_P(OpenCommands, YieldThePathOrNothing)
{
    const OpenCommandCase& c = GetParam();
    EXPECT_EQ(ParseOpenCommand(c.text), c.path);
}

using namespace std::string_literals;

// The path runs to the last closing sequence, not the first, so quotes and even ")] inside it
// survive. Blanks are dropped outside the brackets but kept inside the quotes. Rows with a zero
// byte need the s suffix: built from a plain literal, the string would end at that byte and the
// row would test a cut-off command instead.
INSTANTIATE_TEST_SUITE_P(
    Table, OpenCommands,
    ::testing::Values(OpenCommandCase{"Plain", "[open(\"/home/a/day.qdy\")]", "/home/a/day.qdy"},
                      OpenCommandCase{"VerbInAnyCase", "[OPEN(\"/d.qdy\")]", "/d.qdy"},
                      OpenCommandCase{"BlanksAround", " \t[open(\"/d.qdy\")]\r\n", "/d.qdy"},
                      OpenCommandCase{"BlanksInsidePathKept", "[open(\" /d .qdy \")]", " /d .qdy "},
                      OpenCommandCase{"QuoteInPath", "[open(\"/a\"b.qdy\")]", "/a\"b.qdy"},
                      OpenCommandCase{"TerminatorInPath", "[open(\"/a\")]b.qdy\")]", "/a\")]b.qdy"},
                      OpenCommandCase{"Utf8Path", "[open(\"/h/Gr\xC3\xBC\xC3\x9F.qdy\")]",
                                      "/h/Gr\xC3\xBC\xC3\x9F.qdy"},
                      OpenCommandCase{"EmptyPath", "[open(\"\")]", std::nullopt},
                      OpenCommandCase{"Empty", "", std::nullopt},
                      OpenCommandCase{"OnlyBlanks", "  \n", std::nullopt},
                      OpenCommandCase{"OtherVerb", "[print(\"/d.qdy\")]", std::nullopt},
                      OpenCommandCase{"MissingBracket", "[open(\"/d.qdy\")", std::nullopt},
                      OpenCommandCase{"MissingQuotes", "[open(/d.qdy)]", std::nullopt},
                      OpenCommandCase{"TrailingGarbage", "[open(\"/d.qdy\")]x", std::nullopt},
                      OpenCommandCase{"LeadingGarbage", "x[open(\"/d.qdy\")]", std::nullopt},
                      OpenCommandCase{"NulInPath", "[open(\"/d\0.qdy\")]"s, std::nullopt},
                      OpenCommandCase{"Binary", "\xFF\xFE\x00\x01"s, std::nullopt}),
    [](const ::testing::TestParamInfo<OpenCommandCase>& p) { return std::string(p.param.name); });

TEST(OpenCommand, RoundTripsAnyPathWithoutNul)
{
    // The third path contains a quote, the closing sequence and the opening one, so a reader that
    // stops at the first match fails here.
    for (const std::string path :
         {"/a.qdy", "/with space/x.qdy", "/q\"uote/\")]/[open(\"", "rel/ative.qdy"}) {
        std::string text = MakeOpenCommand(path);
        EXPECT_EQ(ParseOpenCommand(text), path) << text;
    }
    // The round trip would also pass if writer and reader changed their format together; this pins
    // the exact text, with the verb in small letters and nothing after the bracket.
    EXPECT_EQ(MakeOpenCommand("/d.qdy"), "[open(\"/d.qdy\")]");
}

} // namespace
