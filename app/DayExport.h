#pragma once

#include "core/ReportFormats.h"

#include <QString>

#include <memory>
#include <optional>

class CVytDoc;
class QFileDialog;
class QWidget;

// Where File Export writes, and as what.
struct CExportTarget
{
    QString path;
    ReportFormat format = ReportFormat::Pdf;
};

// The file File Export proposes: the day's title without ".qdy", with ".pdf", in the day's folder (the
// current folder for a day never saved).
QString ProposeExportPath(const CVytDoc& doc);

// The save dialog of File Export, titled "Export", offering "PDF document (*.pdf)", "Spreadsheet (*.csv)"
// and "JSON (*.json)" and proposing proposedPath; choosing another type changes the name's ending to it.
std::unique_ptr<QFileDialog> MakeExportDialog(QWidget* parent, const QString& proposedPath);
// The target a finished dialog chose, or nothing when it was cancelled. Its type is the one the name's
// ending names (.pdf, .csv, .json, in any case), else the type of the filter chosen.
std::optional<CExportTarget> ExportTargetOf(const QFileDialog& dialog);

// Writes the day as it stands now (saved or not) as vyt-report writes that one day: its analysis with the
// targets of the settings and the program's fat-warning level; a PDF on the program printer's paper. The
// file is replaced only once complete. Returns the message for the user on failure, nothing on success.
std::optional<QString> WriteDayExport(const CVytDoc& doc, const CExportTarget& target);
