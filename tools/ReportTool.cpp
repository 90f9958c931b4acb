#include "tools/ReportTool.h"

#include "core/AtomicFileWriter.h"
#include "core/DayReport.h"
#include "core/FileError.h"
#include "core/ProfileFile.h"
#include "core/ReportFormats.h"
#include "core/UserFoodFile.h"
#include "core/VytDoc.h"
#include "output/ReportExport.h"
#include "tools/ReportCommandLine.h"

#include <cerrno>
#include <cstring>
#include <string_view>
#include <unistd.h>
#include <variant>

#ifndef GRAVIDEL_VERSION
#define GRAVIDEL_VERSION "unknown"
#endif

namespace {

// Writes all of bytes to fd; 0, or the errno of the write that failed.
int WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

// One line on the error descriptor: the program's name, then text with its line breaks made blanks.
void Complain(int err, std::string text)
{
    for (char& ch : text) {
        if (ch == '\n' || ch == '\r')
            ch = ' ';
    }
    (void)WriteAll(err, "vyt-report: " + text + "\n");
}

// The message of a failed day or output file, naming the file even where the fixed text does not. A text
// that puts the file's name on a line of its own ("%1\nUnexpected file format.") reads "name: text" on the
// one line.
std::string FileMessage(const CFileError& error, const std::string& path)
{
    const std::string message = error.Message(path);
    if (message.size() > path.size() && message.compare(0, path.size(), path) == 0 &&
        message[path.size()] == '\n')
        return path + ": " + message.substr(path.size() + 1);
    return message.find(path) == std::string::npos ? path + ": " + message : message;
}

// The targets of the settings, each option given taking the place of its setting.
CReportTargets ResolveTargets(const CReportCommandLine& cmd, const CProfileSnapshot& profile)
{
    CReportTargets targets = LoadReportTargets(profile);
    if (cmd.age)
        targets.nAge = *cmd.age;
    if (cmd.weight)
        targets.nWeight = *cmd.weight;
    if (cmd.activity)
        targets.nActivity = *cmd.activity;
    if (cmd.state != ReportMotherState::FromSettings) {
        targets.bPregnant = cmd.state == ReportMotherState::Pregnant;
        targets.bLactating = cmd.state == ReportMotherState::Lactating;
    }
    if (cmd.fatWarning)
        targets.nFatWarning = *cmd.fatWarning;
    UpdateRecommended(targets);
    return targets;
}

} // namespace

bool ReportNeedsGui(const std::vector<std::string>& args)
{
    const auto parsed = ParseReportCommandLine(args);
    const auto* cmd = std::get_if<CReportCommandLine>(&parsed);
    return cmd != nullptr && !cmd->bHelp && !cmd->bVersion && cmd->format == ReportFormat::Pdf;
}

int RunReport(const std::vector<std::string>& args, int out, int err)
{
    const auto parsed = ParseReportCommandLine(args);
    if (const auto* usage = std::get_if<std::string>(&parsed)) {
        Complain(err, *usage + " (see vyt-report --help)");
        return REPORT_EXIT_USAGE;
    }
    const CReportCommandLine& cmd = std::get<CReportCommandLine>(parsed);
    if (cmd.bHelp || cmd.bVersion) {
        const std::string text =
            cmd.bHelp ? ReportUsageText()
                      : std::string("vyt-report (Quorvanta Gravidel) ") + GRAVIDEL_VERSION + "\n";
        return WriteAll(out, text) == 0 ? REPORT_EXIT_OK : REPORT_EXIT_FAILED;
    }

    if (cmd.output && IsDayFileTarget(*cmd.output, cmd.days)) {
        Complain(err, "--output " + *cmd.output +
                          " is a day file: a report never replaces one (see vyt-report --help)");
        return REPORT_EXIT_USAGE;
    }

    const CReportTargets targets = ResolveTargets(cmd, AppProfile().Snapshot());
    int status = REPORT_EXIT_OK;
    std::vector<CReportedDay> days;
    {
        // One state of the personal food file for the whole report.
        CUserFoodBatch batch;
        for (const std::string& path : cmd.days) {
            CVytDoc doc;
            if (const auto error = doc.OnOpenDocument(path)) {
                Complain(err, FileMessage(*error, path));
                status = REPORT_EXIT_FAILED;
                continue;
            }
            days.push_back({path, BuildDayReport(doc, targets.nFatWarning)});
        }
    }
    if (days.empty())
        return status; // nothing to report: an earlier output file stays as it was

    const QPageSize::PageSizeId paper = cmd.paper == ReportPaper::Letter ? QPageSize::Letter
                                        : cmd.paper == ReportPaper::A4   ? QPageSize::A4
                                                                         : DefaultReportPaper();
    std::string error;
    const std::optional<std::string> bytes =
        RenderReport(days, targets, cmd.format, ReportPageLayout(paper), error);
    if (!bytes) {
        Complain(err, error);
        return REPORT_EXIT_FAILED;
    }

    if (cmd.output) {
        const CFileWriteResult written = WriteFileAtomically(*cmd.output, *bytes);
        if (!written.Ok()) {
            Complain(err,
                     FileMessage(CFileError::FromErrno(written.nError, FileOperation::Writing), *cmd.output));
            return REPORT_EXIT_FAILED;
        }
        return status;
    }
    if (const int e = WriteAll(out, *bytes); e != 0) {
        // A reader that went away wants no more and needs no message.
        if (e != EPIPE)
            Complain(err, std::string("cannot write the report: ") + std::strerror(e));
        return REPORT_EXIT_FAILED;
    }
    return status;
}
