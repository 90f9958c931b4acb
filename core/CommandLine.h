#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the program does at start, as its command line asks.
enum class StartAction
{
    NewDay,      // no arguments: a new empty day, with the splash window
    WaitForOpen, // "-e" or "/e": no day, no splash; an open request will name the day
    OpenFile,    // anything else: that path opened as a day, no splash
};

struct CCommandLine
{
    StartAction action = StartAction::NewDay;
    std::string path; // the day file to open (OpenFile only), exactly as given

    // True when the splash window belongs to this start.
    bool ShowsSplash() const { return action == StartAction::NewDay; }
};

// Reads the arguments after the program's name (Qt's own options already taken out). Empty arguments are
// skipped; a first argument of exactly "-e", "/e", "-E" or "/E" waits for an open request; otherwise the
// arguments joined by one space are the path, so an unquoted path with spaces still opens. Never fails.
CCommandLine ParseCommandLine(const std::vector<std::string>& args);

// The open request a second start sends to the running program: [open("path")]. path is bytes as given.
std::string MakeOpenCommand(std::string_view path);

// Reads an open request, allowing blanks around it; returns the path between [open(" and the final ")],
// quotes and brackets inside it kept, or nothing when the text is not exactly one such request, the path is
// empty or it holds a NUL byte.
std::optional<std::string> ParseOpenCommand(std::string_view text);
