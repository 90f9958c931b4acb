#pragma once

#include <string>
#include <vector>

// Exit statuses of vyt-report.
inline constexpr int REPORT_EXIT_OK = 0;
inline constexpr int REPORT_EXIT_FAILED = 1; // a day file could not be read, or the output not written
inline constexpr int REPORT_EXIT_USAGE = 2;  // the command line asks for something the tool cannot do

// Runs vyt-report with the arguments after the program's name: the report goes to --output or to the file
// descriptor out, messages (one line each) to the descriptor err. Returns the exit status. A PDF needs a
// QGuiApplication; the caller creates one when NeedsGui says so.
int RunReport(const std::vector<std::string>& args, int out, int err);

// Whether these arguments ask for a report that draws pages (and so need the Qt Gui application).
bool ReportNeedsGui(const std::vector<std::string>& args);
