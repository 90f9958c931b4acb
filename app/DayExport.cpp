/*
 * Exports one day to a PDF, CSV or JSON file. A path is proposed from the day's title, the save
 * dialog lets the user change name and type, the finished dialog is reduced to a path and a
 * format, and the writer renders the day and stores it. EXPORT_TYPES ties these steps together:
 * its filter texts, endings and formats serve the dialog, the reading of its result and the
 * proposed name alike. Its first entry is the default throughout. Failures to write come back as
 * text for the caller to show.
 */
#include "app/DayExport.h"

#include "controls/PrintService.h"
#include "controls/WaitCursor.h"
#include "core/AtomicFileWriter.h"
#include "core/DayArchive.h"
#include "core/DayReport.h"
#include "core/FileError.h"
#include "core/Nutrients.h"
#include "core/ProfileFile.h"
#include "core/UserFoodFile.h"
#include "core/VytDoc.h"
#include "output/ReportExport.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>

#include <array>

namespace {

// One row of the export table. The filter text is also the key by which a chosen filter is found
// again, so the dialog must be given exactly this text.
struct SExportType
{
    const char* filter;
    // Without the dot; the callers add it.
    const char* suffix;
    ReportFormat format;
};

// The types in the order the dialog offers them.
constexpr std::array<SExportType, 3> EXPORT_TYPES = {{
    {"PDF document (*.pdf)", "pdf", ReportFormat::Pdf},
    {"Spreadsheet (*.csv)", "csv", ReportFormat::Csv},
    {"JSON (*.json)", "json", ReportFormat::Json},
}};

// Compares the whole filter text and returns null when no type has it.
const SExportType* TypeOfFilter(const QString& filter)
{
    for (const SExportType& type : EXPORT_TYPES) {
        if (filter == QLatin1String(type.filter))
            return &type;
    }
    return nullptr;
}

// The type a file name's own ending names, if it is one of ours.
const SExportType* TypeOfName(const QString& path)
{
    // Only the part after the last dot counts: "week.1.CSV" gives "CSV", which matches "csv"
    // below.
    const QString suffix = QFileInfo(path).suffix();
    for (const SExportType& type : EXPORT_TYPES) {
        if (suffix.compare(QLatin1String(type.suffix), Qt::CaseInsensitive) == 0)
            return &type;
    }
    return nullptr;
}

// Paths are held as bytes in the file system's encoding; this and ToLocal convert them with Qt's
// file name rules, not as plain text.
QString FromLocal(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string ToLocal(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

} // namespace

QString ProposeExportPath(const CVytDoc& doc)
{
    QString name = FromLocal(doc.GetTitle());
    // "monday.qdy" becomes "monday" here and "monday.pdf" at the end; a title without the ending
    // is kept whole.
    if (name.endsWith(QLatin1String(DAY_FILE_EXTENSION), Qt::CaseInsensitive))
        name.chop(static_cast<int>(std::char_traits<char>::length(DAY_FILE_EXTENSION)));
    // Reached by an empty title or one that is nothing but the ending.
    if (name.isEmpty())
        name = QStringLiteral("day");
    const QString folder = doc.GetPathName().empty() ? QDir::currentPath()
                                                     : QFileInfo(FromLocal(doc.GetPathName())).absolutePath();
    return QDir(folder).filePath(name + QLatin1Char('.') + QLatin1String(EXPORT_TYPES[0].suffix));
}

std::unique_ptr<QFileDialog> MakeExportDialog(QWidget* parent, const QString& proposedPath)
{
    auto dialog = std::make_unique<QFileDialog>(parent, QStringLiteral("Export"));
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    QStringList filters;
    for (const SExportType& type : EXPORT_TYPES)
        filters << QLatin1String(type.filter);
    dialog->setNameFilters(filters);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    // Completes a name typed without an ending; the handler below keeps it in step with the chosen
    // type.
    dialog->setDefaultSuffix(QLatin1String(EXPORT_TYPES[0].suffix));
    const QFileInfo proposed(proposedPath);
    dialog->setDirectory(proposed.absolutePath());
    dialog->selectFile(proposed.fileName());

    // Another type gives the name that type's ending, so "monday.pdf" becomes "monday.csv".
    QFileDialog* pDialog = dialog.get();
    // The lambda holds the plain pointer, because ownership moves to the caller on return. With
    // the dialog as context too, the connection ends when the dialog does.
    QObject::connect(pDialog, &QFileDialog::filterSelected, pDialog, [pDialog](const QString& filter) {
        const SExportType* type = TypeOfFilter(filter);
        if (!type)
            return;
        pDialog->setDefaultSuffix(QLatin1String(type->suffix));
        const QStringList selected = pDialog->selectedFiles();
        if (selected.isEmpty())
            return;
        const QFileInfo info(selected.constFirst());
        // With no name entered the selection can be the folder itself, whose name must not be
        // turned into a file name.
        if (info.fileName().isEmpty() || info.isDir())
            return;
        // Only the last ending is exchanged: "week.1.pdf" becomes "week.1.csv".
        pDialog->selectFile(info.completeBaseName() + QLatin1Char('.') + QLatin1String(type->suffix));
    });
    return dialog;
}

std::optional<CExportTarget> ExportTargetOf(const QFileDialog& dialog)
{
    // The result is Accepted only after the dialog has run and been confirmed, so call this after
    // exec().
    if (dialog.result() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString path = dialog.selectedFiles().constFirst();
    // A name typed with one of the types' endings is that type, whichever filter is shown.
    const SExportType* type = TypeOfName(path);
    if (!type)
        type = TypeOfFilter(dialog.selectedNameFilter());
    // If neither the name nor the filter gives a type, the format is that of the first entry, PDF.
    return CExportTarget{path, type ? type->format : EXPORT_TYPES[0].format};
}

std::optional<QString> WriteDayExport(const CVytDoc& doc, const CExportTarget& target)
{
    const std::string path = ToLocal(QFileInfo(target.path).absoluteFilePath());
    // Checked before any work is done, so an export does not replace a day file, this day's own
    // included.
    if (IsDayFileTarget(path, {doc.GetPathName()}))
        return QStringLiteral("%1\nis a day file. Choose another name for the export.").arg(target.path);

    const CWaitCursor wait;
    CReportTargets targets = LoadReportTargets(AppProfile().Snapshot());
    // The marks of the day window and the print-out, with the level the program holds now.
    targets.nFatWarning = GetFatWarning();
    std::vector<CReportedDay> days;
    {
        CUserFoodBatch batch;
        // The report is built from the document in memory, so unsaved changes are in it. The batch
        // ends with this block, before rendering starts.
        days.push_back({doc.GetTitle(), BuildDayReport(doc, targets.nFatWarning)});
    }
    // Only a PDF has pages; they are the program printer's, which the print module holds.
    QPageLayout layout;
    // CSV and JSON skip this and pass on a default layout, so they can be exported even when the
    // print service is unavailable.
    if (target.format == ReportFormat::Pdf) {
        QString message;
        IPrintService* service = PrintService(message);
        if (!service)
            return message;
        layout = service->PageLayout();
    }
    std::string error;
    // The whole report is rendered into memory first; if that fails, the target file has not been
    // touched.
    const std::optional<std::string> bytes = RenderReport(days, targets, target.format, layout, error);
    if (!bytes)
        return QString::fromStdString(error);
    const CFileWriteResult written = WriteFileAtomically(path, *bytes);
    // The error number of the failed write is turned into a message that names the absolute path.
    if (!written.Ok())
        return QString::fromStdString(
            CFileError::FromErrno(written.nError, FileOperation::Writing).Message(path));
    return std::nullopt;
}
